/*
 * Builds and drives the practice test and exam view. The constructor lays out an options page and
 * a test page; the test page has three panels, and each panel holds one TSubTestForm. run_ (a
 * TTestRun) keeps the series, and this class answers its host calls: it fetches batches under a
 * progress job, passes on answers and word moves, and shows each next question. The upper, lower
 * and sliding pointers stay fixed to their panels, and only the forms move between them by
 * reparenting, so UpperForm and its siblings look up the form each time. After an answer, the
 * answered form slides down on timer_, then playTimer_ plays the new question's sound.
 */
#include "learn/views/test_form.h"

#include <QStackedWidget>
#include <algorithm>

#include "audio/res_player.h"
#include "core/app_type_specific.h"
#include "core/language_pack.h"
#include "core/settings_keys.h"
#include "core/window_services.h"
#include "core/word.h"
#include "core/word_list.h"
#include "learn/views/options_form.h"
#include "learn/views/question_rules.h"
#include "learn/views/sub_test_form.h"
#include "learn/views/view_host.h"
#include "learn/views/word_summary.h"
#include "net/zabkolex_central.h"
#include "net/zabkolex_client.h"
#include "net/zabkolex_flow.h"
#include "platform/exception_handler.h"
#include "platform/registry_ini_file.h"
#include "ui/anchors.h"
#include "ui/component.h"
#include "ui/form_loading.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"
#include "ui/win_color.h"
#include "ui/win_font.h"

namespace zabko {

TTestForm::TTestForm(QWidget* parent, IViewHost& host, TNManager* manager, TOptionsForm& options,
                     TWordSummary* summary, const ITickClock& clock)
    : QWidget(parent),
      host_(host),
      manager_(manager),
      options_(options),
      summary_(summary),
      run_(*this, [](qint32 id) {
        // The word id is looked up in whichever list is current when the call happens, and gives
        // null when no list is loaded.
        TWordList* list = Central().CurrentWordList();
        return list ? list->FindById(id) : nullptr;
      }) {
  setObjectName(QStringLiteral("TestForm"));
  resize(568, 398);
  setLayoutDirection(Qt::RightToLeft);
  TFormLoading loading(this);
  notebook_ = new QStackedWidget(this);
  notebook_->setObjectName(QStringLiteral("Notebook"));
  notebook_->setGeometry(rect());
  notebook_->setFont(WinFont(QStringLiteral("Arial"), 0, -11));
  SetBackgroundColor(notebook_, 0xF3ECD9);
  notebook_->setAutoFillBackground(true);
  introPage_ = new QWidget(notebook_);
  introPage_->setObjectName(QStringLiteral("Intro"));
  testPage_ = new QWidget(notebook_);
  testPage_->setObjectName(QStringLiteral("Test"));
  notebook_->addWidget(introPage_);
  notebook_->addWidget(testPage_);

  questionCountLbl_ = new TTntLabel(testPage_, QStringLiteral("QuestionCountLbl"));
  questionCountLbl_->setGeometry(128, 3, 311, 19);
  questionCountLbl_->SetAutoSize(false);
  questionCountLbl_->setAlignment(Qt::AlignCenter);
  questionCountLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, -15, TFontStyle::Bold));
  SetFontColor(questionCountLbl_, 0x9F7829);
  static const char* kPanels[] = {"Pnl1", "Pnl2", "Pnl3"};
  // The sliding panel starts at the same top as the upper one (24); FormResize later replaces
  // these positions with ones worked out from the window size.
  static const int kTops[] = {24, 204, 24};
  for (int i = 0; i < 3; ++i) {
    pnl_[i] = new QWidget(testPage_);
    pnl_[i]->setObjectName(QString::fromLatin1(kPanels[i]));
    pnl_[i]->setGeometry(16, kTops[i], 536, 173);
    pnl_[i]->hide();
  }
  // These role pointers never change; SwapForms moves the sub-forms between the panels instead.
  upperPanel_ = pnl_[0];
  lowerPanel_ = pnl_[1];
  slidingPanel_ = pnl_[2];

  speakerCmp_ = new TNBitmapComponent(this, QStringLiteral("SpeackerManager"));
  speakerCmp_->SetManager(manager);
  speakerCmp_->SetFilename(QStringLiteral("tirgul\\Speakers.bmp"));
  speakerBtn_ = new TNButton(testPage_, QStringLiteral("SpeakerBtn"));
  // 568 - 29 - 16 = 523, so the button sits 16 px from the right edge of the initial width, the
  // same margin FormResize keeps.
  speakerBtn_->setGeometry(568 - 29 - 16, 0, 29, 21);
  speakerBtn_->SetManager(manager);
  speakerBtn_->SetBitmapComponent(speakerCmp_);
  speakerBtn_->SetCanBeDown(true);
  speakerBtn_->SetClickableWhenDown(true);
  SetAnchors(speakerBtn_, TAnchorKind::Top | TAnchorKind::Right);

  finishCmp_ = new TNBitmapComponent(this, QStringLiteral("FinishBtnCmp"));
  finishCmp_->SetManager(manager);
  finishCmp_->SetFilename(QStringLiteral("tirgul\\FinishBtn.bmp"));
  finishBtn_ = new TNButton(testPage_, QStringLiteral("FinishBtn"));
  finishBtn_->setGeometry(16, 0, 40, 19);
  finishBtn_->SetManager(manager);
  finishBtn_->SetBitmapComponent(finishCmp_);
  finishBtn_->SetSize(10);
  finishBtn_->SetDeltaYPlain(-2);
  finishBtn_->SetDeltaYDown(-1);
  finishBtn_->SetDeltaYOver(-1);
  finishBtn_->setFont(WinFont(QStringLiteral("Arial"), 0, -12, TFontStyle::Bold));
  SetFontColor(finishBtn_, 0x033333);
  loading.Finish();

  // Each panel gets exactly one TSubTestForm as a direct child, which FormOf relies on, and all
  // three forms forward their events to run_.
  for (QWidget* panel : pnl_) {
    auto* form = new TSubTestForm(panel, host, manager, clock);
    form->setGeometry(panel->rect());
    form->SetEventCallback([this](TSubTestEvent event) { OnSubTestEvent(event); });
    form->show();
  }
  // timer_ drives the slide in 10 ms steps; playTimer_ fires once, 1 ms after the slide ends, so
  // the sound starts from the event loop and not inside the timer tick.
  timer_.setInterval(10);
  playTimer_.setInterval(1);
  playTimer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(); }); });
  connect(&playTimer_, &QTimer::timeout, this, [this] { Guarded([this] { PlayTimerTimer(); }); });
  connect(speakerBtn_, &TNBase::OnClick, this, &TTestForm::SpeakerBtnClick);
  connect(finishBtn_, &TNBase::OnClick, this, &TTestForm::FinishBtnClick);
}

TTestForm::~TTestForm() {
  // The options page is shared with production: it is docked here, never owned.
  if (isAncestorOf(&options_)) options_.setParent(nullptr);
}

TSubTestForm* TTestForm::FormOf(QWidget* panel) {
  // Only direct children count, so widgets nested inside a sub-form never match; a panel with no
  // form gives null, which only FormResize checks for.
  return panel->findChild<TSubTestForm*>(QString(), Qt::FindDirectChildrenOnly);
}

TSubTestForm* TTestForm::UpperForm() const {
  return FormOf(upperPanel_);
}
TSubTestForm* TTestForm::LowerForm() const {
  return FormOf(lowerPanel_);
}
TSubTestForm* TTestForm::SlidingForm() const {
  return FormOf(slidingPanel_);
}

// Both panels must hold a form. Reparenting hides a widget, so each form is shown again and
// resized to fill its new panel.
void TTestForm::SwapForms(QWidget* a, QWidget* b) {
  TSubTestForm* fa = FormOf(a);
  TSubTestForm* fb = FormOf(b);
  fa->setParent(b);
  fb->setParent(a);
  for (TSubTestForm* f : {fa, fb}) {
    f->setGeometry(f->parentWidget()->rect());
    f->show();
  }
}

bool TTestForm::OnIntroPage() const {
  return notebook_->currentWidget() == introPage_;
}

void TTestForm::ShowIntro() {
  timer_.stop();
  playTimer_.stop();
  // The speaker state is restored from the saved kTestSound setting each time the intro page
  // appears.
  speakerBtn_->SetDown(ReadSetting(Central().Settings(), kTestSound));
  notebook_->setCurrentWidget(introPage_);
  options_.setParent(introPage_);
  options_.setGeometry(notebook_->rect());
  // Set up before showing: showing saves the page's controls, which must be this mode's.
  options_.Setup(IsExam ? kModeExam : kModeTest, false, [this] { StartTest(); });
  options_.show();
  // All three forms pause, not just the upper one, so no countdown keeps running behind the
  // options page.
  for (QWidget* p : pnl_) FormOf(p)->PauseCountDown();
}

bool TTestForm::IsTestInProgress() {
  // On the intro page the options are saved as a side effect before answering no.
  if (OnIntroPage()) {
    options_.SaveOptions();
    return false;
  }
  return run_.IsInProgress();
}

void TTestForm::PauseCountDown() {
  UpperForm()->PauseCountDown();
}

void TTestForm::ResumeCountDown() {
  UpperForm()->ResumeCountDown();
}

void TTestForm::KeyPressed(int virtualKey) {
  // Keys are ignored on the intro page and while the upper panel is hidden.
  if (OnIntroPage() || !upperPanel_->isVisible()) return;
  UpperForm()->HandleKey(virtualKey);
}

void TTestForm::LetterChosen() {
  // On the intro page a chosen letter narrows the options to that single letter; during a test it
  // saves the letter and leaves the test for the intro page.
  if (OnIntroPage()) {
    options_.TakeCurrentLetter();
    options_.LetterRangeClick(kRangeSingle);
    return;
  }
  options_.SaveCurrentLetter();
  ShowIntro();
}

void TTestForm::StartTest() {
  TRegistryIniFile& settings = Central().Settings();
  // The tip appears once per mode: its flag is written true right after the first display.
  if (Central().AppType().ShowDidYouKnow()) {
    const TSettingKey<bool>& shown = IsExam ? kTestDidYouKnowShowExam : kTestDidYouKnowShowTest;
    if (!ReadSetting(settings, shown)) {
      host_.MessageService().ShowMessageWithLinks(
          ViewText(QStringLiteral("Test.DidYouKnowCaption")),
          ViewText(QStringLiteral("Test.DidYouKnowContent")), {});
      WriteSetting(settings, shown, true);
    }
  }
  host_.FocusCurrentView();
  TTestSettings s;
  const TOptionValues& v = options_.Values();
  s.QuestionCount = v.QCount;
  s.Order = v.Order;
  s.QuestionKind = v.QuestionKind;
  s.FromLetter = options_.GetFromLetter();
  s.ToLetter = options_.GetToLetter();
  s.SubjectId = options_.GetSubjectId();
  s.SubSubjectId = options_.GetSubSubjectId();
  speakerBtn_->setToolTip(
      ViewText(s.QuestionKind == kKindUpsideDown  ? QStringLiteral("TestForm.SpeakerBtnHintB")
               : s.QuestionKind == kKindAudioOnly ? QStringLiteral("TestForm.SpeakerBtnHintC")
                                                  : QStringLiteral("TestForm.SpeakerBtnHintA")));
  // When the run does not start, the view stays on the intro page and no question is shown.
  if (!run_.Start(s)) return;
  notebook_->setCurrentWidget(testPage_);
  StartFirstQuestion();
}

bool TTestForm::FetchBatch(const TTestSettings& s, std::vector<TTestQuestion>& batch) {
  batch.clear();
  // Pending answers are uploaded first, and when that fails no questions are requested.
  if (!host_.Flow().UploadAnswersWithProgress()) return false;
  // Set before the job so that a job which stops before the fetch returns still counts as failed.
  fetchFailed_ = true;
  const TLanguagePack* pack = Central().CurrentLanguagePack();
  // Code 0 is sent when no language pack is loaded.
  const int code = pack ? pack->GetCode() : 0;
  // A job that raised never completed: its batch is dropped and no test starts.
  const bool completed = host_.ProgressRunner().RunJob(
      kFetchSteps, ViewText(QStringLiteral("TestForm.DownloadingQuestions")),
      [&](IProgress& progress) {
        progress.Step();
        fetchFailed_ = !Central().Client().GetQuestions(
            static_cast<quint8>(s.FromLetter), static_cast<quint8>(s.ToLetter), code, s.SubjectId,
            s.SubSubjectId, s.QuestionCount, s.Order == kAlphabeticalOrder,
            s.QuestionKind == kKindUpsideDown, batch);
      });
  // The connection error shows only when the job completed but the fetch failed; a job that did
  // not complete clears the batch without a message.
  if (!completed || fetchFailed_) {
    batch.clear();
    if (completed) host_.ShowConnectionError();
    return false;
  }
  return true;
}

void TTestForm::ShowTooManyQuestions(int asked, int offered) {
  host_.MessageService().ShowMessageWithLinks(
      ViewText(QStringLiteral("AttentionCaption")),
      TWStr::Format(ViewText(QStringLiteral("TooManyQuestions")), {asked, offered}), {});
  // The option's question count is lowered to the offer only when more than 4 questions are
  // offered.
  if (offered > 4) options_.SetQuestionCount(offered);
  if (!OnIntroPage()) ShowIntro();
}

TDataPacket& TTestForm::CurrentReport() {
  return UpperForm()->GetAnswerPacket();
}

void TTestForm::AddAnswer(qint32 wordId, AnswerKind kind, const TDataPacket& report) {
  host_.AddAnswer(wordId, kind, &report);
}

void TTestForm::MoveWord(TWord& word, TWordStatus fromStatus, TWordStatus toStatus) {
  host_.MoveWord(word, fromStatus, toStatus);
}

void TTestForm::UpdateQuestionCount() {
  questionCountLbl_->SetCaption(TWStr::Format(ViewText(QStringLiteral("TestForm.QuestionCount")),
                                              {run_.NextNumber(), run_.Settings().QuestionCount}));
}

void TTestForm::ShowCurrentOn(TSubTestForm* form) {
  // The index passed is zero-based: with NextNumber() at 3 the form gets 2.
  form->ShowQuestion(run_.Current(), IsExam, run_.Settings().QuestionKind,
                     options_.GetTimePerQuestion(), run_.NextNumber() - 1);
}

void TTestForm::StartFirstQuestion() {
  FormResize();
  UpdateQuestionCount();
  slidingPanel_->hide();
  lowerPanel_->hide();
  // The question is popped before ShowCurrentOn so that Current() is the first question of the
  // batch.
  run_.PopQuestion();
  ShowCurrentOn(UpperForm());
  upperPanel_->show();
  PlayCurrentWord();
}

void TTestForm::NextQuestion() {
  // Read before Advance, which moves the run on past the answered question.
  const bool last = run_.IsLastAnswered();
  if (!last)
    UpdateQuestionCount();
  else
    questionCountLbl_->SetCaption(QString());
  run_.Advance();
  // Aligning the sliding panel with the upper one first makes the answered form look still when it
  // moves into the sliding panel; the spare form it held takes the upper panel for the next
  // question.
  slidingPanel_->move(slidingPanel_->x(), upperPanel_->y());
  SwapForms(slidingPanel_, upperPanel_);
  slidingPanel_->show();
  slidingPanel_->raise();
  if (!last) {
    ShowCurrentOn(UpperForm());
  } else {
    UpperForm()->ShowSummary(run_.RightCount(), run_.WrongCount(), run_.NextNumber(), IsExam,
                             run_.NotKnownCount());
  }
  upperPanel_->show();
  // The answered form takes no more input while it slides.
  SlidingForm()->MakeWordInert();
  timer_.start();
}

void TTestForm::TimerTimer() {
  // Each tick moves 10 px down, clamped at the lower panel's top; from 24 to 204 that takes 18
  // ticks, about 180 ms.
  slidingPanel_->move(slidingPanel_->x(), std::min(slidingPanel_->y() + 10, lowerPanel_->y()));
  if (slidingPanel_->y() < lowerPanel_->y()) return;
  timer_.stop();
  // The swap puts the answered form into the lower panel and sends the form shown there before
  // into the hidden sliding panel as the next spare.
  lowerPanel_->show();
  slidingPanel_->hide();
  SwapForms(slidingPanel_, lowerPanel_);
  playTimer_.start();
}

void TTestForm::PlayTimerTimer() {
  playTimer_.stop();
  PlayCurrentWord();
}

void TTestForm::PlayCurrentWord() {
  if (TWord* w = run_.CurrentWord()) PlaySound(w->MainSound.Name);
}

void TTestForm::PlaySound(const QByteArray& fileName) {
  // Nothing plays unless ShouldPlayTestSound allows it for the app's audio support, the speaker
  // state and the question kind, and the file name is non-empty.
  if (!ShouldPlayTestSound(Central().AppType().HasAudio(), speakerBtn_->Down(),
                           run_.Settings().QuestionKind))
    return;
  if (fileName.isEmpty()) return;
  try {
    // SoundSink takes priority over the central player; with neither, the sound is skipped.
    if (SoundSink)
      SoundSink(fileName);
    else if (TResPlayer* player = Central().ResPlayer())
      player->PlayFile(fileName);
  } catch (...) {
    // Playback failures never reach the learner.
    RecordCaughtException(std::current_exception());
  }
}

void TTestForm::ShowWordList(const QString& titleKey, const QList<TWord*>& words) {
  // Without a summary view the word list is not shown at all.
  if (summary_ == nullptr) return;
  TWordItemList list;
  for (TWord* w : words) list.append({w->Headword, w});
  summary_->ShowStringList(ViewText(titleKey), list);
}

void TTestForm::BackToOptions() {
  ShowIntro();
  // Answers are uploaded after the intro page is up, and the upload's result is not checked.
  host_.Flow().UploadAnswersWithProgress();
}

void TTestForm::OnSubTestEvent(TSubTestEvent event) {
  run_.HandleEvent(event);
}

void TTestForm::SpeakerBtnClick() {
  // The new state is saved at once, so the next ShowIntro restores it.
  speakerBtn_->SetDown(!speakerBtn_->Down());
  WriteSetting(Central().Settings(), kTestSound, speakerBtn_->Down());
}

void TTestForm::FinishBtnClick() {
  if (!host_.ConfirmLeaveTest()) return;
  BackToOptions();
}

void TTestForm::ApplyLeftToRight() {
  for (QWidget* p : pnl_) FormOf(p)->ApplyLeftToRight();
  questionCountLbl_->setLayoutDirection(Qt::LeftToRight);
  finishBtn_->setLayoutDirection(Qt::LeftToRight);
  // In left-to-right layouts the finish button is widened to 60 px.
  finishBtn_->resize(60, finishBtn_->height());
}

void TTestForm::LoadCaptions() {
  finishBtn_->SetCaption(ViewText(QStringLiteral("TestForm.FinishBtn.Caption")));
  for (QWidget* p : pnl_) FormOf(p)->LoadCaptions();
}

void TTestForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Guarded([this] {
    if (Central().AppType().LeftToRightLists())
      questionCountLbl_->setLayoutDirection(Qt::LeftToRight);
    speakerBtn_->setVisible(Central().AppType().HasAudio());
    FormResize();
  });
}

void TTestForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  notebook_->setGeometry(rect());
  // The options page hosted here fills the page, also after the view changed size.
  if (options_.parentWidget() == introPage_) options_.setGeometry(notebook_->rect());
  Guarded([this] { FormResize(); });
}

void TTestForm::FormResize() {
  const int w = width(), h = height();
  // Panels are w - 100 wide but at least 536, and half the height minus 30 tall; at 568x398 that
  // gives 536x169, upperTop (398 - 338) / 2 = 30 and a lower top of 30 + 169 + 15 = 214.
  const int panelWidth = std::max(536, w - 100);
  const int panelHeight = h / 2 - 30;
  questionCountLbl_->move((w - questionCountLbl_->width()) / 2, questionCountLbl_->y());
  for (QWidget* p : pnl_) p->setGeometry((w - panelWidth) / 2, p->y(), panelWidth, panelHeight);
  const int upperTop = (h - 2 * panelHeight) / 2;
  upperPanel_->move(upperPanel_->x(), upperTop);
  lowerPanel_->move(lowerPanel_->x(), upperTop + panelHeight + std::max(15, upperTop / 5));
  // When no slide is running, the sliding panel is parked at the lower panel's top; during a slide
  // it is left where it is, so a resize does not make it jump.
  if (!timer_.isActive()) slidingPanel_->move(slidingPanel_->x(), lowerPanel_->y());
  for (QWidget* p : pnl_) {
    if (TSubTestForm* f = FormOf(p)) f->setGeometry(p->rect());
  }
  speakerBtn_->move(w - speakerBtn_->width() - 16, speakerBtn_->y());
}

}  // namespace zabko
