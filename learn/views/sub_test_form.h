// One question panel: asks a word in three steps (do you know it; pick the meaning among four;
// the verdict), fills the answer report, and tells its owner what happened through one event
// callback. The test window keeps three of them; opened modally by itself it is the word card.
// What it shows and has decided lives in its model (TQuestionPanelModel, question_rules.h):
// each handler moves the model one step and the panel draws what the model holds.
#pragma once

#include <QTimer>
#include <array>
#include <functional>

#include "learn/views/question_rules.h"
#include "ui/modal_form.h"

class QStackedWidget;

namespace zabko {

class IViewHost;
class ITickClock;
class TLabel2;
class TLinkLabel2;
class TMyShape;
class TNBitmapComponent;
class TNButton;
class TNManager;
class TNStatic;
class TExtraInfoForm;
class TRoundedPanel;
class TTntLabel;
class TWord;

class TSubTestForm : public TModalForm {
  Q_OBJECT

 public:
  using TEventCallback = TSubTestEventCallback;

  // With a parent (a panel of the test window) the form is a plain child of it; without one it
  // is a dialog window (the word card).
  TSubTestForm(QWidget* parent, IViewHost& host, TNManager* manager, const ITickClock& clock);

  void SetEventCallback(TEventCallback callback) { eventCallback_ = std::move(callback); }

  void ShowQuestion(const TTestQuestion& question, bool exam, TQuestionKind kind, int seconds,
                    int position);
  void ShowSummary(int rightCount, int wrongCount, int number, bool exam, int notKnownCount);
  // The word card's mode: Word's headword on an even panel with its definition, nothing to
  // answer.
  void ShowAsWordCard(const TWord& word);
  TDataPacket& GetAnswerPacket() { return model_.Report(); }
  void HandleKey(int virtualKey);
  void PauseCountDown();
  void ResumeCountDown();
  void MakeWordClickable();
  void MakeWordInert();
  void ApplyLeftToRight();
  void LoadCaptions();

  // One second of the exam countdown (the timer's handler).
  void CountDownTimer();
  // What the panel shows and has decided: its step, answers, verdict and report.
  const TQuestionPanelModel& Model() const { return model_; }
  bool IsEvenQuestion() const { return model_.IsEven(); }
  TPanelPage Page() const { return model_.Page(); }
  TQuestionKind Kind() const { return model_.Kind(); }
  bool IsPractice() const { return model_.IsPractice(); }

  // Handlers.
  void KnowBtnClick();
  void DontKnowBtnClick();
  void AnswerBtnClick(int index);
  void CheckAnswerBtnClick(bool timeOut = false);
  void NextLblClick();
  void NextLbl2Click();
  void MoreTestBtnClick();
  void BackToDefBtnClick();
  // The example link: the extra-information window, modally.
  void Lbl3Click();
  void FillExtraInfo(TExtraInfoForm& info) const;

  void FormResize();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The part drawers of one parity: the summary's and the verdict bar's strips.
  struct TParityDrawers {
    int Summary = -1;
    int Footer = -1;
  };

  void BuildControls();
  void Send(TSubTestEvent event);
  void LoadDrawers();
  const TParityDrawers& DrawersOf(bool even) const { return drawers_[even ? 0 : 1]; }
  // Shows and hides, enables and presses the controls that follow the step: the page, the
  // know buttons, the "next" links, the check button, the verdict bar, the time, the chosen
  // radio button and the summary's buttons.
  void ShowStep();
  // The answers page of a new question: radio buttons up, answer labels plain and black.
  void ShowChoosing();
  void ShowAnswers();
  void ShowVerdict();
  // The learner goes on by the "next" link, when it shows.
  void GoOn();
  void SetQuestionWord(const QString& text);
  // The side where the answers and definition lines start.
  static Qt::Alignment ReadingStart(bool leftToRight);
  // The summary's right and wrong links' rows in a practice; an exam, without the don't-know
  // link, lifts them by kExamRowLift.
  static constexpr int kCorrectRow = 37;
  static constexpr int kWrongRow = 65;
  static constexpr int kExamRowLift = 15;
  // The "next" links' distance from the panel's edge and their least gap to the verdict bar.
  static constexpr int kNextLinkMargin = 6;
  static constexpr int kNextLinkGap = 4;
  void ShowDefinition(const TWord* word);
  void EnableAnswers(bool enable);
  // The question's colour and its buttons' sprite columns, from the model's look.
  void ApplyParity();
  void ShowTime();
  void BackgroundClick();
  TWord* FindWord(qint32 id) const;

  IViewHost& host_;
  TNManager* manager_;
  TQuestionPanelModel model_;
  QTimer countDownTimer_;
  TEventCallback eventCallback_;
  bool leftToRight_ = false;
  bool shown_ = false;
  bool bitmapsLoaded_ = false;
  bool wordClickable_ = false;
  std::array<TParityDrawers, 2> drawers_{};

  QStackedWidget* notebook_;
  QWidget* firstPage_;
  QWidget* questionPage_;
  QWidget* summaryPage_;
  TRoundedPanel* firstBkgrd_;
  TMyShape* headerBkg_;
  TLabel2* wordLbl_;
  TTntLabel* countLbl_;
  TNButton* knowBtn_;
  TNButton* dontKnowBtn_;
  std::array<TTntLabel*, 5> lbl_{};
  TLinkLabel2* nextLbl_;
  TRoundedPanel* secondBkg_;
  TMyShape* questHdrBkg_;
  TLabel2* questLbl_;
  TTntLabel* questCountLbl_;
  TTntLabel* timeLbl_;
  std::array<TTntLabel*, 4> aLbl_{};
  std::array<TNButton*, 4> aBtn_{};
  TNButton* checkAnswerBtn_;
  TLinkLabel2* nextLbl2_;
  TNStatic* fotterBkg_;
  TTntLabel* anwerLbl_;
  TRoundedPanel* lastBkg_;
  TTntLabel* headerLbl_;
  TNStatic* sumSpace_;
  TLinkLabel2* dontKnowLbl_;
  TLinkLabel2* correctLbl_;
  TLinkLabel2* wrongLbl_;
  TNButton* backToDefBtn_;
  TNButton* moreTestBtn_;
  TNBitmapComponent* orngBtns_;
  TNBitmapComponent* radioBtns_;
};

// The modal word card of a word: its headword, meanings and the example link; a click on the
// word sends TSubTestEvent::PlayWord to the callback, the example link's card PlayExample.
void ShowWordCard(TWord* word, const TSubTestForm::TEventCallback& callback, IViewHost& host,
                  TNManager* manager);

}  // namespace zabko
