// What the question panel does: each handler moves the panel's model (question_rules.h) one
// step and draws what it now holds. The controls and their layout are in
// sub_test_form_layout.cpp.
#include "learn/views/sub_test_form.h"

#include <QStackedWidget>
#include <algorithm>

#include "core/app_type_specific.h"
#include "core/language_pack.h"
#include "core/window_services.h"
#include "core/word.h"
#include "core/word_list.h"
#include "learn/frames/text_fit.h"
#include "learn/start/extra_info_form.h"
#include "learn/views/tick_clock.h"
#include "learn/views/view_host.h"
#include "net/answer_report.h"
#include "net/zabkolex_central.h"
#include "platform/exception_handler.h"
#include "ui/my_shape.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"
#include "ui/win_color.h"
#include "ui/win_font.h"

namespace zabko {

namespace {

constexpr TColor kRightGreen = 0x008000;
constexpr TColor kWrongRed = 0x0000FF;

}  // namespace

// BuildControls has to run before the connects below, because they take the control pointers it
// creates. The model gets the clock that drives the exam countdown.
TSubTestForm::TSubTestForm(QWidget* parent, IViewHost& host, TNManager* manager,
                           const ITickClock& clock)
    : TModalForm(parent, QStringLiteral("SubTestForm"),
                 parent ? TFormKind::Docked : TFormKind::Dialog),
      host_(host),
      manager_(manager),
      model_(clock) {
  BuildControls();

  // The timer fires once a second. CountDownTimer counts a tick only while the model's countdown
  // runs, and PauseCountDown and ResumeCountDown stop and start the timer along with the model.
  countDownTimer_.setInterval(1000);
  connect(&countDownTimer_, &QTimer::timeout, this,
          [this] { Guarded([this] { CountDownTimer(); }); });
  connect(knowBtn_, &TNBase::OnClick, this, &TSubTestForm::KnowBtnClick);
  connect(dontKnowBtn_, &TNBase::OnClick, this, &TSubTestForm::DontKnowBtnClick);
  // The radio button and the answer's text label both pass the same index i, so a click on the
  // text picks the answer just as a click on its button does.
  for (int i = 0; i < 4; ++i) {
    connect(aBtn_[i], &TNBase::OnClick, this, [this, i] { AnswerBtnClick(i); });
    connect(aLbl_[i], &TTntLabel::OnClick, this, [this, i] { AnswerBtnClick(i); });
  }
  // A button click checks with timeOut false, so a check with nothing chosen asks the learner
  // first. Only the countdown's expiry checks with true.
  connect(checkAnswerBtn_, &TNBase::OnClick, this, [this] { CheckAnswerBtnClick(false); });
  connect(nextLbl_, &TTntLabel::OnClick, this, &TSubTestForm::NextLblClick);
  connect(nextLbl2_, &TTntLabel::OnClick, this, &TSubTestForm::NextLbl2Click);
  connect(moreTestBtn_, &TNBase::OnClick, this, &TSubTestForm::MoreTestBtnClick);
  connect(backToDefBtn_, &TNBase::OnClick, this, &TSubTestForm::BackToDefBtnClick);
  connect(correctLbl_, &TTntLabel::OnClick, this, [this] { Send(TSubTestEvent::ShowRight); });
  connect(wrongLbl_, &TTntLabel::OnClick, this, [this] { Send(TSubTestEvent::ShowWrong); });
  connect(dontKnowLbl_, &TTntLabel::OnClick, this, [this] { Send(TSubTestEvent::ShowNotKnown); });
  // The headword on either page plays the word only while MakeWordClickable has set wordClickable_
  // and an owner has given a callback. MakeWordInert turns it off again.
  const auto wordClick = [this] {
    if (wordClickable_ && eventCallback_) Send(TSubTestEvent::PlayWord);
  };
  connect(wordLbl_, &TTntLabel::OnClick, this, wordClick);
  connect(questLbl_, &TTntLabel::OnClick, this, wordClick);
  // A click on either question background goes on as the "next" link does, when the model allows
  // it. The summary's background only gives focus back to the host's view.
  connect(firstBkgrd_, &TRoundedPanel::Onclick, this, [this] { BackgroundClick(); });
  connect(secondBkg_, &TRoundedPanel::Onclick, this, [this] { BackgroundClick(); });
  connect(lastBkg_, &TRoundedPanel::Onclick, this, [this] { host_.FocusCurrentView(); });
  // lbl_[4] is the fifth definition line, built as a TLinkLabel2; ShowDefinition makes it the
  // example link.
  connect(lbl_[4], &TTntLabel::OnClick, this, &TSubTestForm::Lbl3Click);
}

// With no callback set, events are dropped, so a panel without an owner can still be driven.
void TSubTestForm::Send(TSubTestEvent event) {
  if (eventCallback_) eventCallback_(event);
}

// Returns null when there is no current word list or the id is not in it. Every caller checks for
// null before use.
TWord* TSubTestForm::FindWord(qint32 id) const {
  TWordList* list = Central().CurrentWordList();
  return list ? list->FindById(id) : nullptr;
}

// Runs once per form, and only when a manager was given; otherwise drawers_ keeps its -1 indices.
// Each parity gets one part drawer cut from each sheet at its look's offsets, kept for ShowVerdict
// and ShowSummary.
void TSubTestForm::LoadDrawers() {
  if (bitmapsLoaded_ || manager_ == nullptr) return;
  const QString summary = QStringLiteral("tirgul\\summary_bg.bmp");
  const QString footer = QStringLiteral("tirgul\\answer_bg.bmp");
  manager_->GetDrawer(summary);
  manager_->GetDrawer(footer);
  for (bool even : {true, false}) {
    const TParityLook look = ParityLook(even);
    TParityDrawers& drawers = drawers_[even ? 0 : 1];
    drawers.Summary = manager_->GetPartDrawer(look.SummaryX, 0, summary, 94, 207);
    drawers.Footer = manager_->GetPartDrawer(0, look.FooterY, footer, 21, 369);
  }
  bitmapsLoaded_ = true;
}

// All visibility comes from the model's step and page, so any handler can redraw by calling this
// after moving the model. For example, Asking shows only the know buttons, and Verdict shows the
// footer bar.
void TSubTestForm::ShowStep() {
  const TQuestionStep step = model_.Step();
  const TPanelPage page = model_.Page();
  // Any page other than Question or Summary shows the first page.
  notebook_->setCurrentWidget(page == TPanelPage::Question  ? questionPage_
                              : page == TPanelPage::Summary ? summaryPage_
                                                            : firstPage_);
  countLbl_->setVisible(step != TQuestionStep::WordCard);
  knowBtn_->setVisible(step == TQuestionStep::Asking);
  dontKnowBtn_->setVisible(step == TQuestionStep::Asking);
  nextLbl_->setVisible(page == TPanelPage::First && model_.NextShown());
  checkAnswerBtn_->setVisible(step == TQuestionStep::Choosing);
  fotterBkg_->setVisible(step == TQuestionStep::Verdict);
  nextLbl2_->setVisible(page == TPanelPage::Question && model_.NextShown());
  timeLbl_->setVisible(model_.TimeShown());
  // Only the radio button at ChosenIndex is down; a negative index, meaning no choice, leaves all
  // four up.
  for (int i = 0; i < 4; ++i) aBtn_[i]->SetDown(model_.ChosenIndex() == i);
  EnableAnswers(model_.AnswersOpen());
  for (TNButton* b : {moreTestBtn_, backToDefBtn_}) {
    b->setEnabled(step == TQuestionStep::Summary);
    b->setVisible(step == TQuestionStep::Summary);
  }
}

void TSubTestForm::MakeWordClickable() {
  wordClickable_ = true;
  wordLbl_->SetWork(true);
  questLbl_->SetWork(true);
}

void TSubTestForm::MakeWordInert() {
  wordClickable_ = false;
  wordLbl_->SetWork(false);
  questLbl_->SetWork(false);
}

void TSubTestForm::ShowQuestion(const TTestQuestion& question, bool exam, TQuestionKind kind,
                                int seconds, int position) {
  LoadDrawers();
  // Laid out for the question before, as the panel stands until this one takes it over.
  FormResize();
  // The model takes the new question before anything below reads its kind, look or step.
  model_.Ask(question, exam, kind, seconds, position);
  MakeWordClickable();
  countLbl_->SetCaption(QString::number(position));
  TWord* word = FindWord(question.WordId);
  QString text;
  // An upside-down question shows a meaning of the word, and an audio-only one shows a fixed
  // caption instead of the word. A word missing from the list gives empty text.
  if (model_.Kind() == kKindUpsideDown) {
    text = word ? word->PickMeaning() : QString();
  } else if (model_.Kind() == kKindAudioOnly) {
    text = ViewText(QStringLiteral("TestForm.AudioOnlyCaption"));
  } else {
    text = word ? word->Headword : QString();
  }
  SetQuestionWord(text);
  // Hides the definition lines that a previous "don't know" may have left showing.
  for (TTntLabel* l : lbl_) l->hide();
  // An exam goes straight to the answers and starts the countdown. A practice stops any countdown
  // left from an earlier question and draws the model's first step.
  if (exam) {
    ShowChoosing();
    ShowTime();
    countDownTimer_.start();
  } else {
    countDownTimer_.stop();
    ShowStep();
  }
}

void TSubTestForm::ShowTime() {
  // A negative remainder is shown as zero.
  timeLbl_->SetCaption(CountdownText(std::max(0, model_.Countdown().SecondsLeft())));
}

void TSubTestForm::PauseCountDown() {
  model_.Countdown().Pause();
  countDownTimer_.stop();
}

// A practice question, which shows no time, or a hidden panel never restarts the timer.
void TSubTestForm::ResumeCountDown() {
  if (!model_.TimeShown() || !isVisible()) return;
  model_.Countdown().Resume();
  countDownTimer_.start();
}

// Know returns false when the step does not allow it, and then nothing is redrawn.
void TSubTestForm::KnowBtnClick() {
  if (model_.Know()) ShowChoosing();
}

// Undoes the bold green that ShowVerdict gave the right answer of the previous question, and moves
// the radio buttons to this parity's column.
void TSubTestForm::ShowChoosing() {
  ShowStep();
  const TParityLook look = model_.Look();
  for (int i = 0; i < 4; ++i) {
    aBtn_[i]->SetX(look.RadioX);
    QFont f = aLbl_[i]->font();
    f.setBold(false);
    aLbl_[i]->setFont(f);
    SetFontColor(aLbl_[i], clBlack);
  }
  ShowAnswers();
}

void TSubTestForm::ShowAnswers() {
  FormResize();
  questCountLbl_->SetCaption(countLbl_->Caption());
  checkAnswerBtn_->SetX(model_.Look().ButtonX);
  const TTestQuestion& question = model_.Question();
  const bool upsideDown = model_.Kind() == kKindUpsideDown;
  // Index i of the ids is the answer at row i; all four are read, so AnswerIds must give at least
  // four.
  const std::vector<qint32> ids = AnswerIds(question);
  std::array<const TWord*, 4> words{};
  std::array<QString, 4> texts;
  std::array<qint32, 4> idArray{};
  for (int i = 0; i < 4; ++i) {
    idArray[i] = ids[i];
    TWord* w = FindWord(ids[i]);
    words[i] = w;
    // Upside-down answers are headwords and the others are meanings. An id with no word leaves its
    // text empty.
    if (w) texts[i] = upsideDown ? w->Headword : w->PickMeaning();
  }
  // Only meaning answers are made distinct. The lambda gives a random meaning from the current
  // list, or empty text when there is no list or word.
  if (!upsideDown) {
    MakeAnswersDistinct(texts, idArray, question.WordId, [] {
      TWordList* list = Central().CurrentWordList();
      TWord* w = list ? list->RandomWord() : nullptr;
      return w ? w->PickMeaning() : QString();
    });
  }
  const TLanguagePack* pack = Central().CurrentLanguagePack();
  // Both scores stay 0 without a language pack, and the letter score also stays 0 when the asked
  // word is not found.
  int letterScore = 0, average = 0;
  if (pack) {
    TWord* asked = FindWord(question.WordId);
    letterScore = asked ? pack->LetterScore(pack->GetLetterIndex(*asked)) : 0;
    average = pack->AverageScore();
  }
  model_.AnswersShown(texts, words, letterScore, average);
  // The answer font is the reverse of SetQuestionWord's choice: headword answers take the pack's
  // word font, and meanings take its meaning font. Arial is used without a pack.
  const QString fontName = pack ? (upsideDown ? pack->GetFontName() : pack->GetMeaningFontName())
                                : QStringLiteral("Arial");
  // Only headword answers of a left-to-right pack run left to right; meanings always run right to
  // left.
  const bool leftToRightAnswers = upsideDown && pack && !pack->IsRightToLeft();
  for (int i = 0; i < 4; ++i) {
    QFont f = aLbl_[i]->font();
    SetWinFontName(f, fontName);
    aLbl_[i]->setFont(f);
    aLbl_[i]->setLayoutDirection(leftToRightAnswers ? Qt::LeftToRight : Qt::RightToLeft);
    aLbl_[i]->setAlignment(ReadingStart(leftToRight_));
    // The captions come back from the model, which holds the answers it was given.
    aLbl_[i]->SetCaption(model_.Answers()[i]);
  }
}

// A click on a closed answer behaves like a click on the background.
void TSubTestForm::AnswerBtnClick(int index) {
  if (!model_.AnswersOpen()) {
    BackgroundClick();
    return;
  }
  host_.FocusCurrentView();
  model_.Choose(index);
  ShowStep();
}

void TSubTestForm::CheckAnswerBtnClick(bool timeOut) {
  // Only the answers on screen are checked.
  if (model_.Step() != TQuestionStep::Choosing || !isVisible()) return;
  // With nothing chosen, a click asks whether to go on; a time-out checks at once.
  if (model_.ChosenIndex() < 0 && !timeOut) {
    // The countdown waits while the learner is asked, so a time-out cannot check it twice.
    const bool running = model_.Countdown().Running();
    PauseCountDown();
    const bool goOn = host_.MessageService().AskYesNo(
        ViewText(QStringLiteral("ConfirmCaption")), ViewText(QStringLiteral("NoAnswer_DoContinue")),
        kButtonYes | kButtonNo);
    if (!goOn) {
      // When the learner declines, the countdown restarts only if it was running before the
      // question.
      if (running) ResumeCountDown();
      return;
    }
  }
  // The timer stops after the check, so a tick already queued finds the countdown done.
  model_.Check(timeOut);
  countDownTimer_.stop();
  ShowVerdict();
  // A practice goes on by its "next" link.
  if (!model_.IsPractice()) Send(model_.VerdictEvent());
}

void TSubTestForm::ShowVerdict() {
  // The right answer turns bold green whatever was chosen; ShowChoosing resets it for the next
  // question.
  TTntLabel* right = aLbl_[model_.RightIndex()];
  QFont f = right->font();
  f.setBold(true);
  right->setFont(f);
  SetFontColor(right, kRightGreen);
  fotterBkg_->SetDrawerIndex(DrawersOf(model_.IsEven()).Footer);
  const TVerdict verdict = model_.Verdict();
  SetFontColor(anwerLbl_, verdict == TVerdict::Right ? kRightGreen : kWrongRed);
  const char* caption = verdict == TVerdict::Right        ? "SubTestForm.CorrectAnswer"
                        : verdict == TVerdict::TimeIsOver ? "SubTestForm.TimeIsOver"
                                                          : "SubTestForm.WrongAnswer";
  anwerLbl_->SetCaption(ViewText(QString::fromLatin1(caption)));
  // An audio-only question reveals its headword only now, with the verdict.
  if (model_.Kind() == kKindAudioOnly) {
    TWord* w = FindWord(model_.Question().WordId);
    SetQuestionWord(w ? w->Headword : QString());
  }
  ShowStep();
}

// The tick is drawn first, so the zero shows before the verdict. On expiry, the timer stops and
// the check runs with timeOut true, so the learner is not asked.
void TSubTestForm::CountDownTimer() {
  if (!model_.Countdown().Running()) return;
  const bool expired = model_.Countdown().Tick();
  ShowTime();
  if (!expired) return;
  countDownTimer_.stop();
  ShowStep();
  CheckAnswerBtnClick(true);
}

// The definition shown is the asked word's, found again by its id.
void TSubTestForm::DontKnowBtnClick() {
  if (!model_.DontKnow()) return;
  ShowDefinition(FindWord(model_.Question().WordId));
  ShowStep();
}

// The model decides whether going on is allowed and which event it sends; without an event nothing
// is redrawn or sent.
void TSubTestForm::GoOn() {
  const std::optional<TSubTestEvent> event = model_.GoOn();
  if (!event) return;
  ShowStep();
  Send(*event);
}

void TSubTestForm::NextLblClick() {
  GoOn();
}

void TSubTestForm::NextLbl2Click() {
  GoOn();
}

// Focus goes back to the view even when the panel is hidden, but only a visible panel goes on.
void TSubTestForm::BackgroundClick() {
  host_.FocusCurrentView();
  if (isVisible()) GoOn();
}

// The summary's three links follow the same flag as the answers.
void TSubTestForm::EnableAnswers(bool enable) {
  for (TNButton* b : aBtn_) b->setEnabled(enable);
  checkAnswerBtn_->setEnabled(enable);
  for (QWidget* w : {static_cast<QWidget*>(dontKnowLbl_), static_cast<QWidget*>(wrongLbl_),
                     static_cast<QWidget*>(correctLbl_)})
    w->setEnabled(enable);
}

void TSubTestForm::ShowDefinition(const TWord* word) {
  for (TTntLabel* l : lbl_) l->show();
  lbl_[3]->SetCaption(QString());
  lbl_[4]->SetCaption(QString());
  SplitTextToLabels(word ? word->MeaningsLine() : QString(), lbl_[0], lbl_[2], lbl_[1]);
  for (TTntLabel* l : lbl_) {
    l->setAlignment(ReadingStart(leftToRight_));
  }
  // Words carry no comment text; the example link shows when an example sound is named.
  if (word && (!word->ExampleSound1.Name.isEmpty() || !word->ExampleSound2.Name.isEmpty())) {
    lbl_[4]->SetCaption(ViewText(QStringLiteral("SubTestForm.ExtraInfoCaption")));
    static_cast<TLinkLabel2*>(lbl_[4])->SetShowLink(true);
  } else {
    // Without a named example sound the link line is hidden, so nothing opens the
    // extra-information window.
    lbl_[4]->hide();
  }
}

void TSubTestForm::FillExtraInfo(TExtraInfoForm& info) const {
  TWord* word = FindWord(model_.Question().WordId);
  info.setWindowTitle(word ? word->Headword : QString());
  if (const TLanguagePack* pack = Central().CurrentLanguagePack()) {
    QFont f = info.Label1()->font();
    SetWinFontName(f, pack->GetFontName());
    info.Label1()->setFont(f);
  }
  // Words carry example sounds but no example texts: the captions stand alone, and the first
  // label plays the example when one is named.
  const bool hasExample = word && !word->ExampleSound1.Name.isEmpty();
  info.Label1()->SetCaption(ViewText(QStringLiteral("SubTestForm.ExampleSentenceCaption")));
  info.Label2()->SetCaption(ViewText(QStringLiteral("SubTestForm.ExampleSentenceExplainCaption")));
  // The link shows, and the callback is handed on, only when the word has a first example sound;
  // the link also needs a callback.
  info.Label1()->SetShowLink(hasExample && eventCallback_ != nullptr);
  info.Event = hasExample ? eventCallback_ : TEventCallback();
}

void TSubTestForm::Lbl3Click() {
  // The window lives on the stack for the modal call and is gone when ShowModal returns.
  TExtraInfoForm info(window());
  if (leftToRight_) info.ApplyLeftToRight();
  info.ApplyLargeLayout(Central().AppType().LargeTestLayout());
  FillExtraInfo(info);
  info.SetClosesOnEscape(true);
  info.CenterOnScreen();
  info.ShowModal();
}

void TSubTestForm::ShowSummary(int rightCount, int wrongCount, int number, bool exam,
                               int notKnownCount) {
  LoadDrawers();
  countDownTimer_.stop();
  model_.ShowSummary();
  const QString mode = exam ? QStringLiteral("Exam") : QStringLiteral("Test");
  moreTestBtn_->SetCaption(ViewText(QStringLiteral("SubTestForm.More") + mode));
  backToDefBtn_->SetCaption(ViewText(QStringLiteral("SubTestForm.Back") + mode));
  // The summary's colours follow the number it is given, not the question's position.
  const bool even = number % 2 == 0;
  const TParityLook look = ParityLook(even);
  lastBkg_->SetColor(look.Background);
  sumSpace_->SetDrawerIndex(DrawersOf(even).Summary);
  moreTestBtn_->SetX(look.ButtonX);
  backToDefBtn_->SetX(look.ButtonX);
  ShowStep();
  correctLbl_->SetCaption(
      TWStr::Format(ViewText(QStringLiteral("SubTestForm.CorrectCaption")), {rightCount}));
  wrongLbl_->SetCaption(
      TWStr::Format(ViewText(QStringLiteral("SubTestForm.WrongCaption")), {wrongCount}));
  // An exam has no don't-know link, so the other two rows move up 15 pixels, from 37 to 22 and
  // from 65 to 50.
  const int lift = exam ? kExamRowLift : 0;
  if (exam) {
    dontKnowLbl_->SetCaption(QString());
    dontKnowLbl_->hide();
    headerLbl_->SetCaption(ViewText(QStringLiteral("SubTestForm.ResultCaptionExam")));
  } else {
    dontKnowLbl_->SetCaption(
        TWStr::Format(ViewText(QStringLiteral("SubTestForm.NotKnowCaption")), {notKnownCount}));
    dontKnowLbl_->show();
    headerLbl_->SetCaption(ViewText(QStringLiteral("SubTestForm.ResultCaptionTest")));
  }
  correctLbl_->move(correctLbl_->x(), kCorrectRow - lift);
  wrongLbl_->move(wrongLbl_->x(), kWrongRow - lift);
  // FormResize re-centres the header, the summary block and the buttons for the panel's size.
  FormResize();
}

void TSubTestForm::MoreTestBtnClick() {
  // When the model refuses to leave the summary, no event is sent.
  if (!model_.LeaveSummary()) return;
  ShowStep();
  Send(TSubTestEvent::AnotherSeries);
}

void TSubTestForm::BackToDefBtnClick() {
  if (!model_.LeaveSummary()) return;
  ShowStep();
  Send(TSubTestEvent::BackToOptions);
}

void TSubTestForm::HandleKey(int virtualKey) {
  // The keys act on what the learner sees: nothing while the panel is off screen.
  const bool onScreen = isVisible();
  // The "next" key counts only while the panel is on screen and its link shows.
  const TKeyAction action =
      KeyActionFor(model_.Page(), leftToRight_, virtualKey, onScreen && model_.NextShown());
  switch (action) {
    case TKeyAction::Know:
      if (onScreen) KnowBtnClick();
      break;
    case TKeyAction::DontKnow:
      if (onScreen) DontKnowBtnClick();
      break;
    case TKeyAction::Next: GoOn(); break;
    case TKeyAction::Check: CheckAnswerBtnClick(false); break;
    case TKeyAction::Answer1:
    case TKeyAction::Answer2:
    case TKeyAction::Answer3:
    case TKeyAction::Answer4:
      if (model_.AnswersOpen())
        AnswerBtnClick(static_cast<int>(action) - static_cast<int>(TKeyAction::Answer1));
      break;
    case TKeyAction::None: break;
  }
}

// The card loads its own captions and drawers. The model takes the word card step before
// SetQuestionWord reads the model's kind and ShowStep reads the step.
void TSubTestForm::ShowAsWordCard(const TWord& word) {
  LoadCaptions();
  LoadDrawers();
  model_.ShowWordCard(word.Id);
  SetQuestionWord(word.Headword);
  ShowDefinition(&word);
  ShowStep();
  MakeWordClickable();
}

// A null word shows nothing. Without a parent the form is a dialog, and the card is destroyed when
// this function returns after ShowModal.
void ShowWordCard(TWord* word, const TSubTestForm::TEventCallback& callback, IViewHost& host,
                  TNManager* manager) {
  if (word == nullptr) return;
  auto card = std::make_unique<TSubTestForm>(nullptr, host, manager, SystemTickClock());
  if (host.IsLeftToRight()) card->ApplyLeftToRight();
  card->setWindowFlag(Qt::Tool);
  card->setWindowTitle(word->Headword);
  card->ShowAsWordCard(*word);
  card->SetEventCallback(callback);
  card->SetClosesOnEscape(true);
  card->CenterOnScreen();
  card->ShowModal();
}

}  // namespace zabko
