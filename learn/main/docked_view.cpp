// The main window's views: what each does when it is left, refreshed or resized, and with the
// letters and keys the main window passes it.
#include "learn/main/docked_view.h"

#include "learn/frames/follow_frame.h"
#include "learn/frames/footer_frame.h"
#include "learn/frames/header_frame.h"
#include "learn/main/zabkolex_main_form.h"
#include "learn/production/prod_form.h"
#include "learn/views/filter_form.h"
#include "learn/views/test_form.h"

namespace zabko {

namespace {

// The view host's least heights: the practice page and the production view fit in the lower.
constexpr int kLowViewHeight = 383;
constexpr int kViewHeight = 453;

// The home page: nothing to keep, and it follows no letter.
class TWelcomeView : public IDockedView {
 public:
  int MinimumHeight() const override { return kViewHeight; }
};

// The known-words sorter keeps its page and sends its marks on; a letter opens its first page.
class TSorterView : public IDockedView {
 public:
  explicit TSorterView(const QPointer<TFilterForm>& form) : form_(form) {}

  int MinimumHeight() const override { return kViewHeight; }
  void Keep() override {
    if (!form_) return;
    form_->SavePage();
    form_->FlushChanges();
  }
  void Refresh() override {
    if (form_) form_->ShowOpenPage();
  }
  void LetterChosen(int letter) override {
    if (!form_) return;
    form_->SavePage();
    form_->ShowLetter(letter);
  }

 private:
  const QPointer<TFilterForm>& form_;
};

// A practice or an exam: the learner is asked before one in progress is left, its answers move
// the follow-up panel, and the keys released in the view are its own.
class TTestView : public IDockedView {
 public:
  TTestView(TZabkolexMainForm& main, const QPointer<TTestForm>& form, bool exam)
      : main_(main), form_(form), exam_(exam) {}

  int MinimumHeight() const override { return exam_ ? kViewHeight : kLowViewHeight; }
  bool MayLeave() override { return main_.ConfirmLeaveTest(); }
  TNButton* Button() const override {
    const THeaderFrm* header = main_.HeaderFrame();
    if (!header) return nullptr;
    return exam_ ? header->ExamBtn() : header->TestBtn();
  }
  void Left() override {
    if (TFollowFrm* follow = main_.FollowFrame()) follow->Recompute();
  }
  void Refresh() override {
    if (form_) form_->ShowIntro();
  }
  void LetterChosen(int) override {
    if (form_) form_->LetterChosen();
  }
  bool TakesKeys() const override { return form_ != nullptr; }
  void KeyReleased(int virtualKey) override {
    if (form_) form_->KeyPressed(virtualKey);
  }

 private:
  TZabkolexMainForm& main_;
  const QPointer<TTestForm>& form_;
  const bool exam_;
};

// Production keeps its options; a letter shows its choices again, with its own button pressed.
class TProductionView : public IDockedView {
 public:
  TProductionView(TZabkolexMainForm& main, const QPointer<TProdForm>& form)
      : main_(main), form_(form) {}

  int MinimumHeight() const override { return kLowViewHeight; }
  void Keep() override {
    if (form_) form_->SaveOptionsIfIntro();
  }
  void Refresh() override {
    if (form_) form_->Refresh();
  }
  void LetterChosen(int) override {
    if (!form_) return;
    const TFotterFrm* footer = main_.FooterFrame();
    main_.HighlightButton(footer ? footer->ProdBtn() : nullptr);
    form_->LetterChosen();
  }

 private:
  TZabkolexMainForm& main_;
  const QPointer<TProdForm>& form_;
};

}  // namespace

TDockedViews MakeDockedViews(TZabkolexMainForm& main, const TDockedForms& forms) {
  return {std::make_unique<TWelcomeView>(), std::make_unique<TSorterView>(forms.sorter),
          std::make_unique<TTestView>(main, forms.test, false),
          std::make_unique<TTestView>(main, forms.test, true),
          std::make_unique<TProductionView>(main, forms.production)};
}

}  // namespace zabko
