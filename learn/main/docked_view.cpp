// The main window's views: what each does when it is left, refreshed or resized, and with the
// letters and keys the main window passes it.
#include "learn/main/docked_view.h"

#include <limits>
#include <type_traits>

#include "learn/frames/follow_frame.h"
#include "learn/frames/footer_frame.h"
#include "learn/frames/header_frame.h"
#include "learn/main/zabkolex_main_form.h"
#include "learn/production/prod_form.h"
#include "learn/start/welcom_form.h"
#include "learn/views/filter_form.h"
#include "learn/views/test_form.h"

namespace zabko {

namespace {

// The view host's least heights; a window lower than a view's least height scrolls the view.
// The practice takes 417, what the host has in a window of the form's own least height (600),
// for which its question panels are laid out: below 406 they crowd their answer and definition
// rows into each other. The exam and the other views need 453. Production takes its page's own
// height (TProdForm::kPageHeight), as the way back stands under its panels.
constexpr int kPracticeViewHeight = 417;
constexpr int kViewHeight = 453;

// The home page: nothing to keep, and it follows no letter.
class TWelcomeView : public IDockedView {
 public:
  explicit TWelcomeView(const QPointer<TWelcomForm>& form) : form_(form) {}

  int MinimumHeight() const override { return kViewHeight; }
  QWidget* Form() override { return form_; }

 private:
  const QPointer<TWelcomForm>& form_;
};

// The known-words sorter keeps its page and sends its marks on; a letter opens its first page.
class TSorterView : public IDockedView {
 public:
  TSorterView(TZabkolexMainForm& main, const QPointer<TFilterForm>& form)
      : main_(main), form_(form) {}

  int MinimumHeight() const override { return kViewHeight; }
  QWidget* Form() override { return main_.FilterForm(); }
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
  TZabkolexMainForm& main_;
  const QPointer<TFilterForm>& form_;
};

// A practice or an exam: the learner is asked before one in progress is left, its answers move
// the follow-up panel, and the keys released in the view are its own.
class TTestView : public IDockedView {
 public:
  TTestView(TZabkolexMainForm& main, const QPointer<TTestForm>& form, bool exam)
      : main_(main), form_(form), exam_(exam) {}

  int MinimumHeight() const override { return exam_ ? kViewHeight : kPracticeViewHeight; }
  // The practice and the exam share one form.
  QWidget* Form() override { return main_.TestForm(); }
  bool MayLeave() override { return main_.ConfirmLeaveTest(); }
  void Entering() override {
    if (form_) form_->IsExam = exam_;
  }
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

  int MinimumHeight() const override { return TProdForm::kPageHeight; }
  QWidget* Form() override { return main_.ProdForm(); }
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

using TViewPtr = std::unique_ptr<IDockedView>;
using TViewMaker = TViewPtr (*)(TZabkolexMainForm&, const TDockedForms&);

// How each view is made; none for a value that is no view. Every TView has its case and there is
// no default, so that a view added to TView without one is a warning here (an error in CI).
constexpr TViewMaker MakerOf(TView view) {
  switch (view) {
    case TView::Welcome:
      return [](TZabkolexMainForm&, const TDockedForms& forms) -> TViewPtr {
        return std::make_unique<TWelcomeView>(forms.welcome);
      };
    case TView::Sorter:
      return [](TZabkolexMainForm& main, const TDockedForms& forms) -> TViewPtr {
        return std::make_unique<TSorterView>(main, forms.sorter);
      };
    case TView::Practice:
      return [](TZabkolexMainForm& main, const TDockedForms& forms) -> TViewPtr {
        return std::make_unique<TTestView>(main, forms.test, false);
      };
    case TView::Exam:
      return [](TZabkolexMainForm& main, const TDockedForms& forms) -> TViewPtr {
        return std::make_unique<TTestView>(main, forms.test, true);
      };
    case TView::Production:
      return [](TZabkolexMainForm& main, const TDockedForms& forms) -> TViewPtr {
        return std::make_unique<TProductionView>(main, forms.production);
      };
  }
  return nullptr;
}

// Each value of TView's type below kViewCount is made, and no other: every view has its place in
// TDockedViews, and each place its view.
constexpr bool EachViewIsMadeInItsPlace() {
  using TNumber = std::underlying_type_t<TView>;
  for (unsigned number = 0; number <= std::numeric_limits<TNumber>::max(); ++number) {
    if ((MakerOf(static_cast<TView>(number)) != nullptr) != (number < kViewCount)) return false;
  }
  return true;
}
static_assert(EachViewIsMadeInItsPlace(),
              "kViewCount must count TView's values, numbered from 0, each made in MakerOf");

}  // namespace

TDockedViews::TDockedViews(TZabkolexMainForm& main, const TDockedForms& forms) {
  for (size_t place = 0; place < kViewCount; ++place)
    views_[place] = MakerOf(static_cast<TView>(place))(main, forms);
}

}  // namespace zabko
