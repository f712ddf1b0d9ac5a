// The main window's life cycle, views and answer path.
#include "learn/main/zabkolex_main_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <vector>

#include "audio/file_player.h"
#include "audio/res_player.h"
#include "core/exception_log.h"
#include "core/file.h"
#include "core/language_pack.h"
#include "core/settings_keys.h"
#include "core/str.h"
#include "core/word_list.h"
#include "core/zabkolex_strings.h"
#include "learn/frames/follow_frame.h"
#include "learn/frames/footer_frame.h"
#include "learn/frames/header_frame.h"
#include "learn/frames/hot_words_frame.h"
#include "learn/frames/letter_frame.h"
#include "learn/frames/search_frame.h"
#include "learn/main/zabkolex_main_form_shutdown.h"
#include "learn/production/prod_form.h"
#include "learn/start/extra_info_form.h"
#include "learn/start/help_form.h"
#include "learn/start/login.h"
#include "learn/start/splash_form.h"
#include "learn/start/welcom_form.h"
#include "learn/views/filter_form.h"
#include "learn/views/options_form.h"
#include "learn/views/test_form.h"
#include "learn/views/tick_clock.h"
#include "learn/views/word_summary.h"
#include "net/answer_holder.h"
#include "net/zabkolex_client.h"
#include "net/zabkolex_flow.h"
#include "platform/delayed_call.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "platform/registry_ini_file.h"
#include "ui/event_guard.h"
#include "ui/flow_windows.h"
#include "ui/n_button.h"
#include "ui/text_measure.h"
#include "ui/zabkolex_utils.h"

namespace zabko {

namespace {

// The default player maker used when the options give none; the player is deleted through the
// deleter given here.
TZabkolexCentral::TPlayerPtr MakeResPlayer(TResManager* manager, int audioOption, int maxCount) {
  return TZabkolexCentral::TPlayerPtr(
      new TResPlayer(manager, maxCount, SoundPlayTypeFromOption(audioOption)),
      [](TResPlayer* player) { delete player; });
}

// The default plain box: a modal warning with the application's name as its title. It is used
// where the program's own message windows are not available.
void ShowQtBox(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok);
  box.exec();
}

// An unexpected error's message as its box shows it. The messages end with what failed (a
// file's path, a name, a number), so one too long for the box keeps its start and its end.
QString ErrorBoxMessage(const QString& whole) {
  // Worked through: a 200-character message keeps its first 80 characters, an ellipsis and its
  // last 79, which is 160 in all.
  constexpr qsizetype kMaxLength = 160;
  if (whole.size() <= kMaxLength) return whole;
  constexpr qsizetype kHead = kMaxLength / 2;
  return whole.left(kHead) + QChar(0x2026) + whole.right(kMaxLength - kHead - 1);
}

}  // namespace

// Notices are held until the window is on screen: a box over an empty screen, its overlay
// covering nothing, stands alone where the learner does not expect it. Questions need their
// answer at once and are never held.
class TZabkolexMainForm::THeldNotices : public IMessageService {
 public:
  // Target must outlive the held notices. FormShow makes them over the flow windows' messages, and
  // DelayedStart releases them.
  explicit THeldNotices(IMessageService& target) : target_(target) {}
  void ShowMessageWithLinks(const QString& caption, const QString& text,
                            const QStringList& links) override {
    // A notice is queued, not shown; it keeps its caption, text and links.
    held_.push_back({caption, text, links});
  }
  bool AskYesNo(const QString& caption, const QString& text, int flags) override {
    // A question is passed straight on, because its caller needs the answer now.
    return target_.AskYesNo(caption, text, flags);
  }
  // Shows the held notices in the order they were asked for.
  void Release() {
    for (const TNotice& notice : held_)
      target_.ShowMessageWithLinks(notice.caption, notice.text, notice.links);
    // Cleared so that a second release shows nothing twice.
    held_.clear();
  }

 private:
  struct TNotice {
    QString caption, text;
    QStringList links;
  };
  IMessageService& target_;
  std::vector<TNotice> held_;
};

// For the scope's life, the progress window, the download dialog and the splash (when present)
// each get the way out. WholeStep decides whether taking it sets wayOutTaken_, which the channel's
// Stopped hook reads.
TZabkolexMainForm::TWayOutScope::TWayOutScope(TZabkolexMainForm& form, bool wholeStep)
    : form_(form) {
  form_.wayOutWholeStep_ = wholeStep;
  form_.wayOutTaken_ = false;
  const auto wayOut = [&form] { form.TakeWayOut(); };
  form_.flowWindows_->Progress().WayOut = wayOut;
  form_.flowWindows_->Download().WayOut = wayOut;
  if (form_.splash_) form_.splash_->WayOut = wayOut;
}

// Removes the handlers and resets both flags, so the next step starts without a taken way out.
TZabkolexMainForm::TWayOutScope::~TWayOutScope() {
  form_.flowWindows_->Progress().WayOut = nullptr;
  form_.flowWindows_->Download().WayOut = nullptr;
  if (form_.splash_) form_.splash_->WayOut = nullptr;
  form_.wayOutWholeStep_ = false;
  form_.wayOutTaken_ = false;
}

// The views hold references to the form pointers, not copies of them, so they see each form once
// it is made.
TZabkolexMainForm::TZabkolexMainForm(TOptions options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      views_(*this, {welcome_, filterForm_, testForm_, prodForm_}) {
  // Each missing option gets its default before anything uses it: the program's folder, the player
  // maker, the launcher and the plain box.
  if (options_.programFolder.isEmpty())
    options_.programFolder = QCoreApplication::applicationDirPath();
  if (!options_.centralHooks.makePlayer) options_.centralHooks.makePlayer = MakeResPlayer;
  if (!options_.launcher) {
    options_.launcher = [](const QString& program, const QStringList& arguments,
                           const QString& folder) {
      return TFile::Execute(program, arguments, folder);
    };
  }
  if (!options_.plainBox) options_.plainBox = ShowQtBox;
  // When the components cannot be built, FormCreate is skipped and central_ stays null. FormShow
  // and FormDestroy check central_ and then do nothing.
  try {
    BuildComponents();
  } catch (const Exception& e) {
    // The skin cannot be read (a missing or damaged "Data.res"): nothing can be shown but a
    // plain box.
    FailBeforeFrames(ResourceFailureText(e.Message()));
    return;
  }
  FormCreate();
}

QString TZabkolexMainForm::ResourceFile() const {
  return options_.programFolder + QStringLiteral("/Data.res");
}

QString TZabkolexMainForm::ResourceFailureText(const QString& message) const {
  const QString file = ResourceFile();
  // A message that already names the resource file is kept. Any other gets a line with the file's
  // path added: programFolder + "/Data.res".
  return message.contains(file) ? message : message + QLatin1Char('\n') + file;
}

// Logs the text, shows the plain box, then ends the program.
void TZabkolexMainForm::FailBeforeFrames(const QString& text) {
  LogLine(text.toUtf8());
  options_.plainBox(text);
  Terminate();
}

TZabkolexMainForm::~TZabkolexMainForm() {
  FormDestroy();
}

// The key is looked up in the central object's strings, so central_ must exist.
QString TZabkolexMainForm::Text(const char* key) const {
  return central_->Strings().GetString(QString::fromLatin1(key));
}

void TZabkolexMainForm::SetForms(TWelcomForm* welcome, THelpForm* help, TSplashForm* splash,
                                 TExtraInfoForm* extraInfo) {
  welcome_ = welcome;
  help_ = help;
  splash_ = splash;
  extraInfo_ = extraInfo;
  // The login dialog is made in FormCreate, so SetForms passes the splash on only when it is
  // called after that.
  if (login_) login_->SetSplash(splash);
  if (welcome_) welcome_->ClearLetterHandler = [this] { ClearLetter(); };
}

// The order matters. The central object is made and registered first, and the answer callback is
// wired. The channel is then moved into the client, with channel_ kept as a pointer into it. Next
// come the flow windows, the quiet messages and the login dialog. The flow is made last, over
// services that point at them.
void TZabkolexMainForm::FormCreate() {
  TraceLog("FormCreate start");
  try {
    TraceLog("  Creating central");
    central_ = std::make_unique<TZabkolexCentral>(options_.centralHooks);
    TraceLog("  Seting up central");
    SetCentral(central_.get());
    QCoreApplication::setApplicationName(central_->AppType().GetProductName());
    // The answer holder calls back for each known mark the server answered.
    central_->AnswerHolder().OnMarkResult = [this](qint32 code, qint32 wordId, TWordStatus status,
                                                   bool removed) {
      OnAnswer(code, wordId, status, removed);
    };
    // The client's channel tells when a request is under way, so that a close waits for it.
    TZabkolexClient& client = central_->Client();
    auto channel = std::make_unique<TDeadlineChannel>();
    channel->BaseURL = client.GetBaseURL();
    channel->OnRequestEnd = [this] {
      // The held close runs on a later turn of the event loop, not inside the channel's own
      // callback.
      if (closeHeld_) QTimer::singleShot(0, this, [this] { Guarded([this] { RunHeldClose(); }); });
    };
    channel_ = channel.get();
    client.SetChannel(std::move(channel));
    // Requests stop once a whole-step way out was taken, or once the progress window reports its
    // own way out.
    channel_->Stopped = [this] { return wayOutTaken_ || flowWindows_->Progress().WayOutTaken(); };
    // The windows the flow works through, and the log-on dialog, exist before the flow.
    flowWindows_ = std::make_unique<TFlowWindows>(manager_, central_->Strings(), this);
    // A failed download ends the start-up as a failed start does; once the program ends
    // anyway, it tells nothing more.
    TDownloadDialog& download = flowWindows_->Download();
    // Wraps the dialog's previous ShowFailure, captured at this point, so that nothing is shown
    // once the program is closing.
    download.ShowFailure = [this, show = download.ShowFailure](const QString& text, bool hebrew) {
      if (!Closing() && show) show(text, hebrew);
    };
    download.Terminate = [this] {
      if (!Closing()) Terminate();
    };
    quietMessages_ =
        std::make_unique<TQuietMessages>(flowWindows_->Messages(), [this] { return signalEnd_; });
    login_ = std::make_unique<TLogin>(manager_, central_->Strings(), nullptr, this);
    login_->OnExit = [this] { Close(); };
    TFlowServices services;
    flowWindows_->FillServices(services);
    // The flow's messages go through the quiet messages, which read signalEnd_ each time they are
    // used.
    services.messages = quietMessages_.get();
    services.mainWindow = this;
    services.loginDialog = login_.get();
    services.clock = &clock_;
    TraceLog("  Creating flow");
    flow_ = std::make_unique<TZabkolexFlow>(*central_, services);
    exitMode_ = TExitMode::Normal;
    measure_ = std::make_unique<TCanvasTextMeasure>(font());
    delayedCall_ = new TDelayedCall(this);
  } catch (const Exception& e) {
    options_.plainBox(QStringLiteral("Failed to create main window.\n\r") + e.Message());
    Terminate();
    return;
  }
  // The handler is installed only after a complete build; a failed build returns before this line.
  SetApplicationExceptionHandler(
      [this](const std::exception_ptr& error) { ApplicationEvents1Exception(error); });
  TraceLog("FormCreate end");
}

void TZabkolexMainForm::FormShow() {
  if (Closing() || !central_) return;
  EnterPhase(TPhase::Showing);

  TraceLog("FormShow start");
  SetMeasureCanvas(measure_.get());
  if (IsLeftToRight()) {
    flowWindows_->ApplyLeftToRight();
    if (splash_) splash_->ApplyLeftToRight();
  }
  TraceLog("  After change RTL");
  if (!CheckOSVersion()) return;
  TraceLog("  After CheckOSVersion");
  TZabkolexStrings& strings = central_->Strings();
  // Left-to-right windows load language 1, all others language 0.
  strings.LoadLanguage(IsLeftToRight() ? 1 : 0);
  TraceLog("  After SetLanguage");
  const QString additional = central_->AppType().GetAdditionalGUITextName();
  if (!additional.isEmpty()) strings.MergeFile(additional);
  TraceLog("  After Additional Language File");
  SetHintHidePause(central_->AppType().HintHidePause());
  InstallHintWindow();

  TraceLog("  Splash form");
  if (splash_) {
    splash_->ShowPoweredBy();
    splash_->StepCallback = [this](int step) { SplashStep(step); };
    const int result = splash_->ShowModal();
    splash_->StepCallback = nullptr;
    // A failed or raising step has ended the start-up.
    if (result != mrOk || Closing() || exitMode_ == TExitMode::StartFailed) return;
  } else {
    // Without a splash, the four steps run directly and stop as soon as the window is closing.
    for (int step = 0; step < 4 && !Closing(); ++step) SplashStep(step);
  }
  if (Closing()) return;

  TraceLog("  PreLogonConnect");
  {
    // The server connection uses a whole-step way out, so taking it also stops the channel's
    // requests.
    const TWayOutScope wayOut(*this, true);
    flow_->ConnectToServer();
  }
  if (Closing()) return;
  if (flow_->MustClose) {
    CloseWithoutQuestion(TExitMode::StartFailed);
    return;
  }
  TraceLog("  After MustClose");
  TraceLog("  Logon");
  {
    // The log-on uses a way out that aborts the request under way, but does not set wayOutTaken_.
    const TWayOutScope wayOut(*this, false);
    flow_->RunLoginDialog();
  }
  if (Closing()) return;
  if (flow_->MustClose) {
    CloseWithoutQuestion(TExitMode::LogOnAbandoned);
    return;
  }
  EnterPhase(TPhase::LoggedOn);

  TraceLog("  PostLogon");
  try {
    const TWayOutScope wayOut(*this, true);
    flow_->UpdateDataFiles();
  } catch (...) {
    // A download that failed has ended the program and said so; a data file it left missing
    // is no further news.
    if (!Closing()) throw;
    RecordCaughtException(std::current_exception());
    LogLine(
        ("After the end of the program: " + ExceptionMessage(std::current_exception())).toUtf8());
  }
  if (Closing()) return;
  if (searchFrm_) searchFrm_->FillPacks();
  if (TLanguagePack* pack = CurrentLanguagePack()) pack->RefreshCounts(kSelectedLetter);

  EnterView(TView::Welcome);
  // The follow-up panel's first-start notice waits until the window shows.
  heldNotices_ = std::make_unique<THeldNotices>(flowWindows_->Messages());
  if (followFrm_) followFrm_->Init();
  if (hotWordsFrm_) hotWordsFrm_->Init();

  TRegistryIniFile& settings = central_->Settings();
  const int stored = ReadSetting(settings, kMainColorIndex);
  // A negative stored index would give a negative remainder: it takes the default.
  colorIndex_ = stored < 0 ? kMainColorIndex.DeclaredDefault() : stored % 8;
  ApplyColor();
  WriteSetting(settings, kMainVersion, kFormVersion);

  FitWindowToScreen();
  EnterPhase(TPhase::Running);
  if (central_->AppType().FullScreen() && !ChangeDisplayMode()) {
    options_.plainBox(QStringLiteral("Failed to change screen resolution."));
    Terminate();
    return;
  }
  if (TLanguagePack* pack = CurrentLanguagePack()) SelectLanguagePack(pack->GetCode());
  StackLeftPanel(nullptr);
  mainScrollBox_->viewport()->setAutoFillBackground(true);

  show();
  // Runs after show(), so held notices and hints appear over a window that is on screen.
  delayedCall_->Post([this] { DelayedStart(); });
  TraceLog("FormShow end");
}

// The splash calls the steps in order: 0 makes the frames; 1 updates the language files; 2 sets up
// the letters and packs; 3 sets up the search frame, the forms and the captions.
void TZabkolexMainForm::SplashStep(int step) {
  switch (step) {
    case 0:
      EnterPhase(TPhase::FramesMade);
      CreateFrames();
      break;
    case 1: {
      bool updated = false;
      {
        const TWayOutScope wayOut(*this, true);
        updated = flow_->UpdateLanguageFiles();
      }
      if (!updated) {
        // Clears the callback so that the splash runs no further steps after the failure.
        if (splash_) splash_->StepCallback = nullptr;
        // A failed download has told the learner and ended the program already.
        if (Closing()) break;
        flowWindows_->Messages().ShowMessageWithLinks(Text("ErrorDetection"), Text("PreFileError"),
                                                      {Text("HomepageURL")});
        CloseWithoutQuestion(TExitMode::StartFailed);
      }
      break;
    }
    case 2: {
      // The letter buttons, and the language packs that take their clicks and load their words;
      // a word database that fails to load is fetched again, with the language files' way out.
      const TWayOutScope wayOut(*this, true);
      letterFrm_->SetupLetters();
      break;
    }
    case 3:
      searchFrm_->Setup(ScreenSize().height());
      ApplyLeftToRightToAll();
      InitForms();
      LoadCaptions();
      break;
    default: break;
  }
}

void TZabkolexMainForm::DelayedStart() {
  TraceLog("DelayedCall start");
  // Moving the held notices out leaves heldNotices_ null, so MessageService goes straight to the
  // flow windows from then on.
  if (std::unique_ptr<THeldNotices> held = std::move(heldNotices_)) held->Release();
  // Maximizes in full-screen mode, or on a screen at most 660 pixels wide.
  if (central_->AppType().FullScreen() || ScreenSize().width() <= 660) showMaximized();
  flow_->ShowPendingMessages();
  ShowLanguageHint();
  TraceLog("DelayedCall end");
}

void TZabkolexMainForm::FormDestroy() {
  if (!central_) return;
  // The views go before the options page and the summary they use.
  delete prodForm_;
  delete testForm_;
  delete filterForm_;
  delete wordSummary_;
  delete optionsForm_;
  SetApplicationExceptionHandler(nullptr);
  SetMeasureCanvas(nullptr);
  central_->Settings().UpdateFile();
  // The windows go before the flow and the central object they show.
  login_.reset();
  flow_.reset();
  flowWindows_.reset();
  SetCentral(nullptr);
  channel_ = nullptr;  // the client's, going with the central object
  central_.reset();
  // Media are shut down last, after the central object is gone.
  ShutdownMedia();
}

void TZabkolexMainForm::ApplicationEvents1Exception(const std::exception_ptr& error) {
  const QString whole = ExceptionMessage(error);
  // The log keeps the message whole, whatever the box can show.
  LogLine(whole.toUtf8());
  // The program's own box is used only once the frames exist and the strings have "AppError".
  // During start-up, the program also ends after the box.
  if (FramesCreated() && central_ && central_->Strings().HasString(QStringLiteral("AppError"))) {
    const QString text = TWStr::Format(Text("AppError"), {ErrorBoxMessage(whole)});
    flowWindows_->Messages().ShowMessageWithLinks(Text("ErrorDetection"), text,
                                                  {Text("ContactUsLink")});
    if (!StartupComplete()) Terminate();
    return;
  }
  options_.plainBox(whole);
  Terminate();
}

// Views.

bool TZabkolexMainForm::LeaveView(bool force) {
  // Returns true when the learner refused and the view stays as it was, and false once the view
  // has been left; Force skips the question.
  FocusCurrentView();
  IDockedView& view = Shown();
  if (!force && !view.MayLeave()) {
    HighlightButton(view.Button());
    return true;
  }
  if (dockedForm_) {
    dockedForm_->hide();
    // The form is undocked, not destroyed: FormDestroy deletes the views' forms.
    dockedForm_->setParent(nullptr);
    dockedForm_ = nullptr;
  }
  // The view keeps its work before the answers are uploaded, so the upload includes it.
  view.Left();
  flow_->UploadAnswersWithProgress();
  return false;
}

// Returns true when the caller may go on in the view. For the view already shown, it only asks
// MayLeave, so starting that view again from its button also asks the learner.
bool TZabkolexMainForm::SwitchView(TView view, TNButton* button) {
  HighlightButton(button);
  // The views' forms are made before the shown view is left.
  views_[view].Form();
  if (view == currentView_) return Shown().MayLeave();
  const bool refused = LeaveView(false);
  if (refused) return false;
  EnterView(view);
  return true;
}

void TZabkolexMainForm::EnterView(TView view) {
  // Set first, so that Shown() is the new view in Entering and in Form.
  currentView_ = view;
  Shown().Entering();
  // Asked again after the leaving, whose upload runs the event loop.
  if (QWidget* form = Shown().Form()) DockView(form);
}

void TZabkolexMainForm::DockView(QWidget* form) {
  // The form fills the view host. The scroll box returns to the top, so each view opens at its
  // start.
  form->setParent(currentView_widget_);
  form->setGeometry(currentView_widget_->rect());
  form->show();
  form->raise();
  dockedForm_ = form;
  ResizeCurrentView();
  mainScrollBox_->verticalScrollBar()->setValue(0);
}

bool TZabkolexMainForm::ConfirmLeaveTest() {
  if (!testForm_) return true;
  // The countdown is paused before the question. Only an exam the learner chose to stay in has it
  // resumed; a practice stays paused.
  testForm_->PauseCountDown();
  if (!testForm_->IsTestInProgress()) return true;
  const bool practice = currentView_ == TView::Practice;
  const bool leave = flowWindows_->Messages().AskYesNo(
      Text("ConfirmCaption"), Text(practice ? "MiddleOfTirgul" : "MiddleOfExam"),
      kButtonYes | kButtonNo);
  if (!leave && currentView_ == TView::Exam) testForm_->ResumeCountDown();
  return leave;
}

void TZabkolexMainForm::HighlightButton(TNButton* button) {
  // Releases all eight bar buttons, skipping any that is missing, then presses the given one; a
  // null button leaves none pressed.
  std::vector<TNButton*> buttons;
  if (headerFrm_)
    buttons = {headerFrm_->FilterBtn(), headerFrm_->ExamBtn(), headerFrm_->TestBtn(),
               headerFrm_->HelpBtn()};
  if (fotterFrm_) {
    for (TNButton* b : {fotterFrm_->ProdBtn(), fotterFrm_->PrintBtn(), fotterFrm_->PlayerBtn(),
                        fotterFrm_->CDBtn()})
      buttons.push_back(b);
  }
  for (TNButton* b : buttons) {
    if (b) b->SetDown(false);
  }
  if (button) button->SetDown(true);
}

void TZabkolexMainForm::ResizeCurrentView() {
  const int minimum = Shown().MinimumHeight();
  // The viewport's own size follows only once the scroll box has had its resize event; the
  // box's size is already right.
  const QRect inner = mainScrollBox_->contentsRect();
  const bool verticalBar = mainScrollBox_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
  // Worked through: an inner rectangle of 800x380 with a 17-pixel bar gives a host of 783x417 for
  // the practice view, so that view scrolls.
  const int barWidth =
      verticalBar ? mainScrollBox_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  currentView_widget_->resize(qMax(0, inner.width() - barWidth), qMax(inner.height(), minimum));
  if (dockedForm_) dockedForm_->setGeometry(currentView_widget_->rect());
}

void TZabkolexMainForm::AddAnswer(qint32 wordId, AnswerKind kind, const TDataPacket* detail) {
  TLanguagePack* pack = CurrentLanguagePack();
  // Without a current pack, the answer is dropped.
  if (!pack) return;
  central_->AnswerHolder().AddAnswer(pack->GetCode(), wordId, detail, kind);
  ScheduleAnswersSave();
}

void TZabkolexMainForm::MoveWord(TWord& word, TWordStatus fromStatus, TWordStatus toStatus) {
  if (TLanguagePack* pack = CurrentLanguagePack())
    pack->MoveWord(pack->GetLetterIndex(word), fromStatus, toStatus);
}

void TZabkolexMainForm::OnAnswer(int languageCode, qint32 wordId, TWordStatus status,
                                 bool removed) {
  // The sorter reports a word marked and unmarked before a flush as a removal, so a count
  // moves only when the word's known state really changed. A pack or word this program does not
  // know changes nothing.
  TLanguagePack* pack = central_->PackByCode(languageCode);
  if (!pack || !pack->ApplyMarkResult(wordId, status, !removed)) return;
  // Counts are not refreshed while the login dialog shows.
  if (!login_ || !login_->isVisible()) pack->RefreshCounts(kSelectedLetter);
}

void TZabkolexMainForm::SaverTimerTimer() {
  SaveAnswersOnceLoggedOn();
}

void TZabkolexMainForm::HomeBtnClick() {
  // No bar button is pressed for the home page.
  if (SwitchView(TView::Welcome, nullptr) && welcome_) welcome_->ShowOpenPage(IsLeftToRight());
}

void TZabkolexMainForm::MakeViewForms() {
  // The forms are made once; optionsForm_ marks that they exist. The options and the summary come
  // first because the test and production forms take them.
  if (optionsForm_) return;
  optionsForm_ = new TOptionsForm(nullptr, *this, manager_);
  wordSummary_ = new TWordSummary(nullptr, *this, manager_);
  wordSummary_->OnProduce = [this](const QStringList& ids, const QString& title) {
    ProduceList(ids, title);
  };
  filterForm_ = new TFilterForm(nullptr, *this, manager_);
  testForm_ =
      new TTestForm(nullptr, *this, manager_, *optionsForm_, wordSummary_, SystemTickClock());
  prodForm_ = new TProdForm(nullptr, *this, manager_, optionsForm_);
  prodForm_->OnBackToOptions = [this] { ProdBtnClick(); };
  if (IsLeftToRight()) {
    prodForm_->ApplyLeftToRight();
    wordSummary_->ApplyLeftToRight();
    optionsForm_->ApplyLeftToRight();
    testForm_->ApplyLeftToRight();
    filterForm_->ApplyLeftToRight();
  }
  optionsForm_->LoadCaptions();
  testForm_->LoadCaptions();
  prodForm_->LoadCaptions();
  filterForm_->LoadCaptions();
}

TFilterForm* TZabkolexMainForm::FilterForm() {
  MakeViewForms();
  return filterForm_;
}

TTestForm* TZabkolexMainForm::TestForm() {
  MakeViewForms();
  return testForm_;
}

TProdForm* TZabkolexMainForm::ProdForm() {
  MakeViewForms();
  return prodForm_;
}

TOptionsForm* TZabkolexMainForm::OptionsForm() {
  MakeViewForms();
  return optionsForm_;
}

TWordSummary* TZabkolexMainForm::WordSummary() {
  MakeViewForms();
  return wordSummary_;
}

void TZabkolexMainForm::FilterBtnClick() {
  // Every bar button's action below runs only when the switch went through.
  if (!SwitchView(TView::Sorter, headerFrm_ ? headerFrm_->FilterBtn() : nullptr)) return;
  ClearLetter();
  filterForm_->ShowOpenPage();
}

void TZabkolexMainForm::TestBtnClick() {
  if (SwitchView(TView::Practice, headerFrm_ ? headerFrm_->TestBtn() : nullptr))
    testForm_->ShowIntro();
}
void TZabkolexMainForm::ExamBtnClick() {
  if (SwitchView(TView::Exam, headerFrm_ ? headerFrm_->ExamBtn() : nullptr)) testForm_->ShowIntro();
}

void TZabkolexMainForm::ProdBtnClick() {
  if (SwitchView(TView::Production, fotterFrm_ ? fotterFrm_->ProdBtn() : nullptr))
    prodForm_->ShowIntro();
}

void TZabkolexMainForm::PrintBtnClick() {
  if (SwitchView(TView::Production, fotterFrm_ ? fotterFrm_->PrintBtn() : nullptr))
    prodForm_->ShowPrintPanel();
}

void TZabkolexMainForm::PlayerBtnClick() {
  if (SwitchView(TView::Production, fotterFrm_ ? fotterFrm_->PlayerBtn() : nullptr))
    prodForm_->ShowMp3Panel();
}

void TZabkolexMainForm::CDBtnClick() {
  if (SwitchView(TView::Production, fotterFrm_ ? fotterFrm_->CDBtn() : nullptr))
    prodForm_->ShowCdPanel();
}

void TZabkolexMainForm::ProduceList(const QStringList& ids, const QString& title) {
  TOptionsForm* options = OptionsForm();
  options->ProdWords = ids;
  options->ProdTitle = title;
  ProdBtnClick();
  // The special list shows only if the learner let the current view go and production is now
  // shown.
  if (currentView_ == TView::Production) prodForm_->ShowSpecialList();
}

void TZabkolexMainForm::ExitBtnClick() {
  FocusCurrentView();
  Close();
}

// The flow's hooks.

QString TZabkolexMainForm::UserFile(const char* extension) {
  // The file lies in the "Users" folder under the application data, named by the client's user key
  // plus the extension, e.g. ".answers".
  TFile::ForceDirectories(central_->ResolveAppDataPath(QStringLiteral("Users")));
  return central_->ResolveAppDataPath(QStringLiteral("Users\\") +
                                      QString::fromLatin1(central_->Client().UserKey) +
                                      QString::fromLatin1(extension));
}

QString TZabkolexMainForm::GetAnswersFileName() {
  return UserFile(".answers");
}
QString TZabkolexMainForm::GetUserDataFileName() {
  return UserFile(".data");
}

std::vector<qint32> TZabkolexMainForm::GetFollowStates() {
  // One value per language pack, all taken from the follow-up panel's single state, or 0 when
  // there is no panel.
  return std::vector<qint32>(central_->LanguagePacks().size(),
                             followFrm_ ? followFrm_->FollowState() : 0);
}

void TZabkolexMainForm::ShowConnectionError() {
  // Requests fail on purpose while the program ends: no box.
  if (signalEnd_ || (channel_ && channel_->Closed())) return;
  flowWindows_->Messages().ShowMessageWithLinks(Text("ErrorDetection"), Text("ConnectionError"),
                                                {Text("HomepageURL")});
}

void TZabkolexMainForm::ShowInvalidServer() {
  // The program's own box, over the progress window of the version check, which hides while it
  // is open, and with the keyboard.
  quietMessages_->ShowMessageWithLinks(Text("ErrorDetection"),
                                       QStringLiteral("Server is of invalid type."), {});
}

void TZabkolexMainForm::TakeWayOut() {
  LogLine("The learner ended the server work under way");
  // The request is aborted and the download cancelled in every scope; only a whole-step scope also
  // marks the way out as taken.
  if (wayOutWholeStep_) wayOutTaken_ = true;
  if (channel_) channel_->AbortRequest();
  flowWindows_->Download().Cancel();
}

// The frames' host.

void TZabkolexMainForm::FocusCurrentView() {
  currentView_widget_->setFocus();
}

void TZabkolexMainForm::RefreshView() {
  Shown().Refresh();
  if (followFrm_) followFrm_->Recompute();
}

bool TZabkolexMainForm::LeaveViewForSwitch() {
  IDockedView& view = Shown();
  // The view keeps its work and the answers go up even when the learner refused; the caller gets
  // the answer.
  const bool answer = view.MayLeave();
  view.Keep();
  // Whatever the answer, the answers go up.
  flow_->UploadAnswersWithProgress();
  return answer;
}

bool TZabkolexMainForm::CanChangeLetter(TLanguagePack&, ILetterButton*) {
  return Shown().MayLeave();
}

void TZabkolexMainForm::LetterChosen(TLanguagePack& pack, ILetterButton* button) {
  FocusCurrentView();
  // The pack gives the button's index, -1 for none.
  Shown().LetterChosen(pack.IndexOfButton(button));
}

void TZabkolexMainForm::ShowWords(const QString& title, const TWordItemList& words) {
  WordSummary()->ShowWords(title, words);
}

void TZabkolexMainForm::ShowStringList(const QString& title, const TWordItemList& list) {
  WordSummary()->ShowStringList(title, list);
}

IProgressRunner& TZabkolexMainForm::ProgressRunner() {
  return flowWindows_->Progress();
}
IMessageService& TZabkolexMainForm::MessageService() {
  // While notices are held, between FormShow and DelayedStart, they go to the queue.
  if (heldNotices_) return *heldNotices_;
  return flowWindows_->Messages();
}
IFlowClock& TZabkolexMainForm::FlowClock() {
  return clock_;
}
TZabkolexFlow& TZabkolexMainForm::Flow() {
  return *flow_;
}

}  // namespace zabko
