// The learning program's main window and the owner of its run. It creates the central object,
// the connection flow and the windows the flow works through; runs the start-up (text pack,
// splash load steps, connection, log-on, data files, first view); hosts one view at a time in
// a scrolling client area under the header and letters bars and beside the side panels; routes
// answers to the answer holder and saves the pending ones within a second of a change and every
// minute once logged on; handles
// every exception that reaches the event loop; and runs the shut-down (leave the view, upload,
// log off). The frames (bars and side panels) reach it through IFrameHost, the flow through
// IMainWindowHooks.
#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <set>

#include "core/word_list.h"
#include "learn/main/docked_view.h"
#include "learn/views/view_host.h"
#include "net/flow_hooks.h"
#include "net/zabkolex_central.h"
#include "ui/modal_form.h"

class QLabel;
class QScrollArea;
class QTimer;

namespace zabko {

class TCanvasTextMeasure;
class TDelayedCall;
class TFotterFrm;
class THeaderFrm;
class TLetterFrm;
class TSearchFrm;
class THotWordsFrm;
class TFollowFrm;
class TExtraInfoForm;
class TFilterForm;
class TFlowWindows;
class THelpForm;
class TLogin;
class TDeadlineChannel;
class TQuietMessages;
class TMyShape;
class TNBitmapComponent;
class TNButton;
class TNFrameStatic;
class TNManager;
class TNStatic;
class TOptionsForm;
class TProdForm;
class TSplashForm;
class TTestForm;
class TTntLabel;
class TWelcomForm;
class TWordSummary;
class TZabkolexFlow;

class TZabkolexMainForm : public QWidget, public IMainWindowHooks, public IViewHost {
  Q_OBJECT

 public:
  // Starts a program with its arguments in a folder; true when it started.
  using TLauncher = std::function<bool(const QString& program, const QStringList& arguments,
                                       const QString& folder)>;

  struct TOptions {
    // The folder of the program file, of "Data.res" and of the game's folder; default the
    // running program's.
    QString programFolder;
    // The screen's size in pixels; default the primary screen's.
    std::function<QSize()> screenSize;
    // The part of the screen that windows may take (the screen less the desktop's panels);
    // default the primary screen's, or the whole screenSize when only that is given.
    std::function<QRect()> availableArea;
    // Starts the game program; default TFile::Execute.
    TLauncher launcher;
    // The plain and wide message boxes (before the skin's boxes can be used); default a
    // QMessageBox.
    std::function<void(const QString& text)> plainBox;
    TZabkolexCentral::THooks centralHooks;
  };

  // How the program is to end, which decides what a close does: normal (the exit question, then
  // the shut-down steps), start failed (no question, no steps, exit status 1) or log-on
  // abandoned (no question; the steps run). The numbers are the exit modes' own.
  enum class TExitMode : quint8 { LogOnAbandoned = 0, StartFailed = 1, Normal = 2 };

  // The life cycle. The start-up enters Created to Running in this order (FormShow; splash step
  // 0 makes the frames); a close can begin in any of them and goes through Asking (only when it
  // asks the exit question) and ShuttingDown to Ended, or back to the start-up's phase when the
  // learner answers no. Terminate goes to Ended from any phase. EnterPhase makes every move.
  enum class TPhase : quint8 {
    // Built: the central object, the flow and the windows it works through.
    Created,
    // The first showing runs: text pack, splash; no frames yet.
    Showing,
    // The frames exist: an error shows in the program's own box, not a plain one.
    FramesMade,
    // The log-on took the learner's own answers file: answers are saved to it from now on.
    LoggedOn,
    // The start-up is complete: the first view shows and the learner works.
    Running,
    // The exit question is open.
    Asking,
    // The close goes on: the shut-down steps (none after a failed start).
    ShuttingDown,
    // The event loops were told to end; the channel sends nothing more.
    Ended,
  };

  static constexpr int kSaverInterval = 60000;
  // The answers file is written this long after the first change that it does not hold yet, so
  // that a burst of answers (a sorter's flush) costs one write.
  static constexpr int kAnswersSaveDelay = 1000;
  // An end asked for by a signal gives its uploads, and then its log-off, this long each.
  static constexpr int kSignalStepMs = 5000;
  static constexpr int kFormVersion = 30;
  static constexpr std::array<qint32, 8> kColorTable{0xFFFFFF, 0x6A240A, 0x808080, 0xC0C0C0,
                                                     0xF3ECD9, 0x38AA61, 0x0070FF, 0xA56E3A};

  explicit TZabkolexMainForm(TOptions options = {}, QWidget* parent = nullptr);
  ~TZabkolexMainForm() override;

  // The forms the program body creates, handed over before the first showing (any may be none).
  void SetForms(TWelcomForm* welcome, THelpForm* help, TSplashForm* splash,
                TExtraInfoForm* extraInfo);

  // Life cycle.
  void FormCreate();
  // The first showing, run from the event loop; it shows the window at its end.
  void FormShow();
  void SplashStep(int step);
  void DelayedStart();
  // The three ways to end. Each, asked for while a server request is under way, is held until
  // the request has returned (the steps would otherwise run inside it and send its answers
  // again), and then runs as asked.
  // The learner's close (the Exit button, the window manager's close, the log-on dialog's exit):
  // the exit question in exit mode normal, then the shut-down steps; true when the window
  // closed. During a close already under way it does nothing.
  bool Close();
  // The start-up's own end, in exit mode start failed or log-on abandoned: neither asks the
  // question.
  void CloseWithoutQuestion(TExitMode mode);
  // SIGTERM or SIGINT: the end without a question or a box, the uploads and then the log-off a
  // few seconds each, and no exit page. During a close already under way, an open exit question
  // is answered yes and the steps still to come become so.
  void EndBySignal();
  // The close's question and steps: asks "DoYouWantToExit" in exit mode normal when Ask (false
  // after a signal), then, unless the start failed, runs the shut-down steps with the answers
  // saved before and after them. False when the close does not go on: the learner answered no,
  // or Terminate ended the program while the question was open.
  bool FormCloseQuery(bool ask);
  void FormDestroy();
  // Ends the application now with exit status 1.
  void Terminate();
  void ApplicationEvents1Exception(const std::exception_ptr& error);
  // A failure before the frames exist: the whole text logged and in a plain box, exit mode start
  // failed, and the application ends with status 1.
  void FailBeforeFrames(const QString& text);
  // The skin's resource database, "Data.res" in the program folder.
  QString ResourceFile() const;
  // The message of a failure to read the skin, with the resource database's path when the
  // message does not name it.
  QString ResourceFailureText(const QString& message) const;

  // Views and answers.
  // Ends the current view: asks first about a practice or exam in progress (unless Force), then
  // undocks its form, keeps what the learner did and uploads the answers. Returns true when the
  // learner refused to leave: the view stays as it was, with its button pressed again.
  [[nodiscard]] bool LeaveView(bool force);
  void DockView(QWidget* form);
  void HighlightButton(TNButton* button);
  void ResizeCurrentView();
  void OnAnswer(int languageCode, qint32 wordId, TWordStatus status, bool removed);
  void SaverTimerTimer();

  // View buttons.
  void HomeBtnClick();
  void FilterBtnClick();
  void TestBtnClick();
  void ExamBtnClick();
  void ProdBtnClick();
  void PrintBtnClick();
  void PlayerBtnClick();
  void CDBtnClick();
  void ExitBtnClick();

  // Commands.
  void HelpBtnClick();
  void ContactBtnClick();
  void SendFriendBtnClick();
  void LogoClickLblDblClick();
  void MobileBtnClick();
  void GamesBtnClick();
  void FormClick();
  void HintPnlClick();
  void ShowLanguageHint();
  QString GetGameFolder() const;
  QString GetGameProgramPath() const;

  // Panels, captions, mirroring, display.
  void CreateFrames();
  void ApplyLeftToRightToAll();
  void LoadCaptions();
  void InitForms();
  void UpdateMainCaption();
  void FitWindowToScreen();
  bool ChangeDisplayMode();
  bool CheckOSVersion();
  TLanguagePack* CurrentLanguagePack() const;
  TWordList* CurrentWordList() const;
  void SetHotWordsVisible(bool visible);

  // IMainWindowHooks.
  QString GetAnswersFileName() override;
  QString GetUserDataFileName() override;
  std::vector<qint32> GetFollowStates() override;
  void SetHotWords(const TDataPacket& hotWords) override;
  void ShowConnectionError() override;
  void ShowInvalidServer() override;

  // IFrameHost.
  void FocusCurrentView() override;
  void SelectLanguagePack(int languageCode) override;
  void RefreshView() override;
  bool LeaveViewForSwitch() override;
  bool CanChangeLetter(TLanguagePack& pack, ILetterButton* button) override;
  void LetterChosen(TLanguagePack& pack, ILetterButton* button) override;
  void ShowWords(const QString& title, const TWordItemList& words) override;
  void ShowStringList(const QString& title, const TWordItemList& list) override;
  void StackLeftPanel(QWidget* changedFrame) override;
  IProgressRunner& ProgressRunner() override;
  IMessageService& MessageService() override;
  IFlowClock& FlowClock() override;
  TZabkolexFlow& Flow() override;

  // IViewHost.
  void AddAnswer(qint32 wordId, AnswerKind kind, const TDataPacket* detail) override;
  void MoveWord(TWord& word, TWordStatus fromStatus, TWordStatus toStatus) override;
  bool ConfirmLeaveTest() override;
  bool IsLeftToRight() const override;
  void ClearLetter() override;
  void SelectLetter(int index) override;
  int SelectedLetter() const override;
  void AddWordsOfLetters(TWordItemList& list, int first, int last, bool skipKnown) override;
  void BuildSubjectList(TSubjectItemList& list, TLetterSpan letters) override;
  void BuildSubjectListOfSubject(qint32 subject, TSubjectItemList& list,
                                 TLetterSpan letters) override;
  void SetComboDropWidth(QComboBox* box, int limit) override;

  // The frames, once made at splash step 0.
  THeaderFrm* HeaderFrame() const { return headerFrm_; }
  TFotterFrm* FooterFrame() const { return fotterFrm_; }
  TLetterFrm* LetterFrame() const { return letterFrm_; }
  TSearchFrm* SearchFrame() const { return searchFrm_; }
  THotWordsFrm* HotWordsFrame() const { return hotWordsFrm_; }
  TFollowFrm* FollowFrame() const { return followFrm_; }

  // State.
  TZabkolexCentral& AppCentral() const { return *central_; }
  TFlowWindows& FlowWindows() const { return *flowWindows_; }
  TLogin* Login() const { return login_.get(); }
  TNManager* Manager() const { return manager_; }
  TExitMode ExitMode() const { return exitMode_; }
  int ExitStatus() const { return exitStatus_; }
  // What the start-up reached; a close keeps it.
  bool StartupComplete() const { return startPhase_ == TPhase::Running; }
  bool FramesCreated() const { return startPhase_ >= TPhase::FramesMade; }
  bool LoggedOn() const { return startPhase_ >= TPhase::LoggedOn; }
  // From the start of a close (its question included) that the learner has not refused, and
  // after Terminate.
  bool Closing() const { return phase_ >= TPhase::Asking; }
  bool EndingBySignal() const { return signalEnd_; }
  // The view that shows (CurrentView is the panel that hosts it).
  TView ShownView() const { return currentView_; }
  int ColorIndex() const { return colorIndex_; }
  QWidget* CurrentView() const { return currentView_widget_; }
  // The views' forms (the sorter, the practice and exam window, the production view, the
  // options page they share and the word summary), made together on the first use of one.
  TFilterForm* FilterForm();
  TTestForm* TestForm();
  TProdForm* ProdForm();
  TOptionsForm* OptionsForm();
  TWordSummary* WordSummary();
  QScrollArea* MainScrollBox() const { return mainScrollBox_; }
  QWidget* HintPnl() const { return hintPnl_; }
  TNButton* GamesBtn() const { return gamesBtn_; }
  QTimer* SaverTimer() const { return saverTimer_; }
  QTimer* AnswersSaveTimer() const { return answersSaveTimer_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildComponents();
  void AlignPanels();
  // The bars follow their panels' size.
  void DockFrames();
  QString Text(const char* key) const;
  QString UserFile(const char* extension);
  QSize ScreenSize() const;
  void SaveAnswersOnceLoggedOn();
  // The coalesced write of the answers file after a change.
  void ScheduleAnswersSave();
  // Makes a move of the life cycle (see TPhase) and what comes with it: the start of the saver
  // on log-on; the end of the timers, the window, the channel and the event loops at Ended.
  void EnterPhase(TPhase next);
  // The start-up has entered Showing and not yet reached Running, so the main window is not
  // shown yet: a close then leaves the window as it is.
  bool InFirstShowing() const {
    return startPhase_ >= TPhase::Showing && startPhase_ < TPhase::Running;
  }
  // A close that is not under way yet: held during a request, otherwise the question (unless a
  // signal came), the steps and the end; true when the window closed.
  bool StartClose();
  // The held close, once no request is under way.
  void RunHeldClose();
  void ShutDownSteps();
  void ApplyColor();
  void MakeViewForms();
  // The view that shows, as the main window deals with it.
  IDockedView& Shown() const { return views_[currentView_]; }
  // The one way from view to view, for every bar button: shows Button pressed, makes the view's
  // form, then leaves the shown view (LeaveView: the learner may refuse) and docks the view as the
  // current one. A view that shows already stays docked, and only a practice or exam in progress
  // asks first (MayLeave). True when the view shows and its entry step is to run, again for a
  // view that showed already.
  [[nodiscard]] bool SwitchView(TView view, TNButton* button);
  // Makes the view the current one and docks its form (none: no home page was given).
  void EnterView(TView view);
  // The word summary hands its list to production.
  void ProduceList(const QStringList& ids, const QString& title);
  // The entries of a subject list: the pairs Collect gives, merged, those of 10 words and more
  // named and sorted, after the "all subjects" entry.
  TSubjectItemList SubjectEntries(
      const std::function<void(const TWordList&, TSubjectCountList&)>& collect) const;

  // The learner's way out of a step that waits on a server (the start-up's connection steps,
  // the exit's upload and log-off): while a scope lives, Esc or the window manager's close on the
  // splash, the progress window or the download dialog ends the request under way and the
  // download (TakeWayOut), and the step's later requests fail at once, so that the step ends as
  // its own failure does. A scope per run (the log-on dialog's jobs, each a new try) fails only
  // the rest of the run in which the way out was taken.
  class TWayOutScope {
   public:
    TWayOutScope(TZabkolexMainForm& form, bool wholeStep);
    ~TWayOutScope();
    TWayOutScope(const TWayOutScope&) = delete;
    TWayOutScope& operator=(const TWayOutScope&) = delete;

   private:
    TZabkolexMainForm& form_;
  };
  void TakeWayOut();
  bool wayOutWholeStep_ = false;
  bool wayOutTaken_ = false;

  // Notices asked for while the first showing runs, before the window is on screen; shown over
  // the window from DelayedStart.
  class THeldNotices;
  std::unique_ptr<THeldNotices> heldNotices_;

  TOptions options_;
  TNManager* manager_ = nullptr;
  std::unique_ptr<TZabkolexCentral> central_;
  std::unique_ptr<TFlowWindows> flowWindows_;
  std::unique_ptr<TLogin> login_;
  std::unique_ptr<TZabkolexFlow> flow_;
  std::unique_ptr<TCanvasTextMeasure> measure_;
  TDelayedCall* delayedCall_ = nullptr;
  TSystemFlowClock clock_;
  // Owned by the server client.
  TDeadlineChannel* channel_ = nullptr;
  std::unique_ptr<TQuietMessages> quietMessages_;

  QPointer<TWelcomForm> welcome_;
  QPointer<THelpForm> help_;
  QPointer<TSplashForm> splash_;
  QPointer<TExtraInfoForm> extraInfo_;

  QTimer* saverTimer_ = nullptr;
  QTimer* answersSaveTimer_ = nullptr;
  QWidget* headerPnl_ = nullptr;
  QWidget* lettersPnl_ = nullptr;
  QWidget* fotterPnl_ = nullptr;
  QScrollArea* leftScrollBox_ = nullptr;  // the side column, around LeftPnl
  QWidget* leftPnl_ = nullptr;
  QWidget* hotWordsPnl_ = nullptr;
  QWidget* searchPnl_ = nullptr;
  QWidget* followPnl_ = nullptr;
  TNBitmapComponent* gamesCmp_ = nullptr;
  TNButton* gamesBtn_ = nullptr;
  QWidget* hintPnl_ = nullptr;
  TMyShape* hintShp_ = nullptr;
  TNStatic* tntImage1_ = nullptr;
  TTntLabel* tntLabel1_ = nullptr;
  TNFrameStatic* nFrameStatic1_ = nullptr;
  QScrollArea* mainScrollBox_ = nullptr;
  QWidget* currentView_widget_ = nullptr;
  // Keys pressed while the view had the focus and not released yet: only their releases reach
  // the test window.
  std::set<int> keysPressedInView_;
  QPointer<QWidget> dockedForm_;
  THeaderFrm* headerFrm_ = nullptr;
  TFotterFrm* fotterFrm_ = nullptr;
  TLetterFrm* letterFrm_ = nullptr;
  TSearchFrm* searchFrm_ = nullptr;
  THotWordsFrm* hotWordsFrm_ = nullptr;
  TFollowFrm* followFrm_ = nullptr;
  // The options page the views share and the views' forms; docked while their view shows.
  QPointer<TOptionsForm> optionsForm_;
  QPointer<TProdForm> prodForm_;
  QPointer<TFilterForm> filterForm_;
  QPointer<TTestForm> testForm_;
  QPointer<TWordSummary> wordSummary_;
  TDockedViews views_;

  TView currentView_ = TView::Welcome;
  TExitMode exitMode_ = TExitMode::Normal;
  int exitStatus_ = 0;
  TPhase phase_ = TPhase::Created;
  // The last start-up phase entered (Created to Running): phase_ itself outside a close.
  TPhase startPhase_ = TPhase::Created;
  // A signal asked for the end: no box, short steps. It may come before a close is under way
  // (while one is held) and stays.
  bool signalEnd_ = false;
  // A close was asked for during a request; StartClose runs once the request has returned.
  bool closeHeld_ = false;
  bool leftPanelRight_ = false;
  int colorIndex_ = 2;
  bool displayModeChanged_ = false;
};

}  // namespace zabko
