// The learning program's whole start and end against the stand-in server: the forms and the
// event loop of ProgramBody, with its modal windows answered from a script as a learner would.
#include "apps/program_body.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include "core/exception_log.h"
#include "learn/frames/footer_frame.h"
#include "learn/frames/header_frame.h"
#include "learn/frames/letter_frame.h"
#include "learn/frames/word_frame.h"
#include "learn/production/prod_form.h"
#include "learn/start/login.h"
#include "learn/views/filter_form.h"
#include "learn/views/options_form.h"
#include "learn/views/test_form.h"
#include "learn/views/word_summary.h"
#include "net/answer_holder.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "tests/common/test_util.h"
#include "tests/learn/view_names.h"
#include "tests/net/flow_fixture.h"
#include "ui/download_form.h"
#include "ui/flow_windows.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

// What is on screen for the script: the log-on dialog and message box while they run modally.
struct TScreen {
  TZabkolexMainForm& window;
  TLogin* Login() const {
    TLogin* login = window.Login();
    return login && login->InModalLoop() ? login : nullptr;
  }
  // The box waiting for an answer: one answered already is on its way out.
  TMessageForm* Box() const {
    TMessageForm& box = window.FlowWindows().Messages();
    return box.InModalLoop() && box.ModalResult() == mrNone ? &box : nullptr;
  }
  QString BoxText() const {
    QStringList parts;
    if (TMessageForm* box = Box())
      for (TTntLabel* label : box->findChildren<TTntLabel*>()) parts << label->Caption();
    return parts.join("");
  }
};

// The names of the bar buttons shown pressed.
QStringList PressedButtons(const TZabkolexMainForm& window) {
  QStringList names;
  const THeaderFrm* header = window.HeaderFrame();
  const TFotterFrm* footer = window.FooterFrame();
  const TNButton* buttons[] = {header->FilterBtn(), header->TestBtn(), header->ExamBtn(),
                               header->HelpBtn(),   footer->ProdBtn(), footer->PrintBtn(),
                               footer->PlayerBtn(), footer->CDBtn()};
  for (const TNButton* button : buttons)
    if (button->Down()) names << button->objectName();
  return names;
}

class ProgramTest : public test::ProgramRunTest {
 protected:
  struct TStep {
    std::function<bool(TScreen&)> when;
    std::function<void(TScreen&)> act;
  };

  void SetUp() override {
    ProgramRunTest::SetUp();
    SetLogOn(kUser, kPassword);
  }
  void TearDown() override {
    SetTraceLevel(0);
    CloseLog();
    ProgramRunTest::TearDown();
  }

  static TRegistryIniFile Settings() { return TRegistryIniFile("Software\\Kestrani\\Zabkolex"); }
  void SetLogOn(const QByteArray& user, const QByteArray& password) {
    TRegistryIniFile settings = Settings();
    settings.WriteString("Login", "User", user);
    settings.WriteString("Login", "Password", password);
  }

  // Runs the program; the script's steps run in turn, each once its condition holds.
  int Run(std::vector<TStep> steps, const QStringList& arguments = {"zabkolex"}) {
    TProgramOptions options;
    options.mainForm.programFolder = ZABKO_DATA_OUT;
    options.mainForm.screenSize = [this] { return screen_; };
    options.mainForm.launcher = [this](const QString& program, const QStringList& args,
                                       const QString&) {
      launches << (QStringList{program} + args);
      return false;
    };
    options.mainForm.plainBox = [this](const QString& text) { plainBoxes << text; };
    options.splashInterval = 1;
    size_t next = 0;
    actPending_ = false;
    test::TRunActs acts;
    QTimer script;
    options.started = [&](TZabkolexMainForm& window) {
      QObject::connect(&script, &QTimer::timeout, [&, window = &window] {
        TScreen screen{*window};
        // The next step looks only once the one before has acted: two steps that match one
        // box (any box, then any box) would otherwise both answer it.
        if (actPending_) return;
        if (next < steps.size() && steps[next].when(screen)) {
          // The step acts from the next event, so that the script keeps running while the
          // step's own modal windows are open.
          auto act = steps[next++].act;
          actPending_ = true;
          acts.Later([this, act, window] {
            actPending_ = false;
            TScreen now{*window};
            ++actsRunning_;
            Guarded([&] { act(now); });
            --actsRunning_;
          });
        }
      });
      script.start(5);
    };
    const test::HangGuard hung(hungMs_);
    const int status = ProgramBody(arguments, options);
    stepsDone = next;
    return status;
  }

  // Script steps.
  static TStep EnterInLogin() {
    return {[](TScreen& s) { return s.Login() && s.Login()->isVisible(); },
            [](TScreen& s) { s.Login()->EnterBtnClick(); }};
  }
  TStep AnswerBox(const char* key, bool yes = true) {
    const QString text = TextOf(key);
    return {[text](TScreen& s) { return s.Box() && s.BoxText().contains(text.left(20)); },
            [this, yes](TScreen& s) {
              boxTexts << s.BoxText();
              s.Box()->SetModalResult(yes ? mrOk : mrCancel);
            }};
  }
  // Once the program is up and idle: no box or other modal window, and every earlier step's
  // action has returned (an action still waiting, on the server for one, may change the view
  // after this step looked).
  TStep WhenStarted(std::function<void(TScreen&)> act) {
    return {[this](TScreen& s) {
              return actsRunning_ == 0 && s.window.StartupComplete() && !s.Box() &&
                     !QApplication::activeModalWidget();
            },
            std::move(act)};
  }
  static QString TextOf(const char* key) {
    TZabkolexStrings strings;
    strings.LoadLanguage(0);
    return strings.GetString(key);
  }
  QString UserDataPath(const QString& name) const {
    return dir_.path() + "/data/Kestrani Zabkolex/Users/" + name;
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  int Count(const QByteArray& method) const { return int(Requests(method).size()); }

  size_t stepsDone = 0;
  QSize screen_{1280, 1024};
  int actsRunning_ = 0;      // step actions that have not returned yet
  bool actPending_ = false;  // a step's action is posted and has not begun
  int hungMs_ = 60000;       // a run still going after this long has hung
  QStringList boxTexts, plainBoxes;
  QList<QStringList> launches;
};

TEST_F(ProgramTest, NewUserStartsWithTraceLinesAndClosingAsksUploadsLogsOffAndWritesTheDataFile) {
  const int status =
      Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"), AnswerBox("SwitchLangNotice"),
           WhenStarted([](TScreen& s) {
             // The window manager shows the program's own icon on its windows.
             EXPECT_FALSE(s.window.windowIcon().availableSizes().isEmpty());
             s.window.AddAnswer(s.window.CurrentLanguagePack()->WordList().GetWord(0)->Id,
                                kAnswerRight, nullptr);
             s.window.GamesBtnClick();
             s.window.Close();
           }),
           AnswerBox("DoYouWantToExit")},
          {"zabkolex", "log", "TRACE"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 5u);

  QStringList lines =
      QString::fromLatin1(ReadFile(dir_.path() + "/data/KestraniLog.txt")).split("\r\n");
  const QStringList expected{"Trace level",
                             "FormCreate start",
                             "  Creating central",
                             "  Seting up central",
                             "  Creating flow",
                             "FormCreate end",
                             "FormShow start",
                             "  After change RTL",
                             "  After CheckOSVersion",
                             "  After SetLanguage",
                             "  After Additional Language File",
                             "  Splash form",
                             "  PreLogonConnect",
                             "  After MustClose",
                             "  Logon",
                             "  PostLogon",
                             "FormShow end",
                             "DelayedCall start",
                             "DelayedCall end"};
  qsizetype at = 0;
  for (const QString& line : expected) {
    at = lines.indexOf(line, at);
    EXPECT_GE(at, 0) << line.toStdString();
    if (at < 0) break;
  }

  EXPECT_EQ(Count("UpdateWords"), 1);
  ASSERT_EQ(Count("LogOff"), 1);
  // The follow-up panel's face for each pack: on schedule at the first day (letter 0 both).
  const TDataPacket& logOff = *Requests("LogOff")[0].arguments;
  ASSERT_EQ(logOff.IntegerCount(), 2);
  EXPECT_EQ(logOff.GetInteger(0), 1);
  EXPECT_EQ(logOff.GetInteger(1), 1);
  EXPECT_TRUE(boxTexts[0].contains(TextOf("TimeToStudyLetter") + QString::fromUtf8("א'.")))
      << boxTexts[0].toStdString();
  EXPECT_TRUE(QFile::exists(UserDataPath(QString::fromLatin1(userKey_) + ".data")));
  // The answers file holds what is left after the upload: nothing.
  TAnswerHolder left;
  left.LoadFromFile(UserDataPath(QString::fromLatin1(userKey_) + ".answers"));
  EXPECT_TRUE(left.IsEmpty());
  ASSERT_EQ(launches.size(), 1);
  EXPECT_TRUE(launches[0][0].endsWith("/Game/Zabkoplay"));
  EXPECT_EQ(launches[0].mid(2), QStringList{"10"});  // the Hebrew pack is current
  EXPECT_TRUE(launches[0][1].startsWith("http://127.0.0.1:"));
  EXPECT_TRUE(plainBoxes.isEmpty()) << plainBoxes.join("; ").toStdString();
}

TEST_F(ProgramTest, WrongPasswordKeepsTheDialogAndExitAsksOnceLeavingTheAnswersFileAsItWas) {
  SetLogOn(kUser, "wrong");
  const QString answers = UserDataPath(QString::fromLatin1(userKey_) + ".answers");
  QDir().mkpath(QFileInfo(answers).path());
  {
    TAnswerHolder pending;
    pending.AddAnswer(kEnglishCode, 20001, nullptr, kAnswerRight);
    pending.SaveToFile(answers);
  }
  const QByteArray before = ReadFile(answers);
  bool dialogStayed = false;
  const int status = Run({EnterInLogin(),
                          AnswerBox("WrongLogingFull"),
                          {[](TScreen& s) { return s.Login() && !s.Box() && !s.Login()->Busy(); },
                           [&](TScreen& s) {
                             dialogStayed = s.Login()->isVisible();
                             s.Login()->ExitBtnClick();
                           }},
                          AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 4u);
  EXPECT_TRUE(dialogStayed);
  EXPECT_EQ(boxTexts.size(), 2);  // the wrong log-on and one exit question
  EXPECT_EQ(Settings().ReadString("Login", "LastUsername", ""), kUser);
  EXPECT_EQ(Settings().ReadString("Login", "LastPassword", ""), "wrong");
  EXPECT_EQ(ReadFile(answers), before);
  EXPECT_EQ(Count("UpdateWords"), 0);
  EXPECT_EQ(Count("LogOff"), 0);
}

TEST_F(ProgramTest, FailedLanguageUpdateEndsWithStatusOneAndSendsNothingMore) {
  Fault("default", "GetPreDownloadFiles", dev::TFaultKind::Http500);
  const int status = Run({AnswerBox("PreFileError")});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(stepsDone, 1u);
  EXPECT_EQ(Count("CheckVersion"), 0);
  EXPECT_EQ(Count("LogOn"), 0);
  EXPECT_EQ(Count("LogOff"), 0);
}

TEST_F(ProgramTest, AnswersSavedByAWindowThatNeverClosedGoUpAtTheNextStart) {
  int status = Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"), AnswerBox("SwitchLangNotice"),
                    WhenStarted([](TScreen& s) {
                      const qint32 id = s.window.CurrentLanguagePack()->WordList().GetWord(0)->Id;
                      s.window.AddAnswer(id, kAnswerRight, nullptr);
                      s.window.AddAnswer(id, kAnswerWrong, nullptr);
                      s.window.SaverTimerTimer();
                      // The end of a run without its shut-down, as after a crash.
                      s.window.Terminate();
                    })});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Count("UpdateWords"), 0);
  server_->ClearLog();

  status = Run({EnterInLogin(), AnswerBox("SwitchLangNotice"), WhenStarted([](TScreen& s) {
                  ::raise(SIGTERM);  // ends the program as closing does, without the question
                })});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Count("UpdateWords"), 1);
  EXPECT_EQ(Count("LogOff"), 1);
}

TEST_F(ProgramTest, SorterMarksGoUpOnLeavingItsViewAndTheSummaryHandsItsListToProduction) {
  struct TSeen {
    std::optional<TView> sorterView, homeView, prodView;
    bool filterDown = false, filterDownAtHome = true, prodDown = false;
    int pendingAtHome = -1, uploadsAtHome = -1;
    qint32 marked = 0, summarised = 0;
    QStringList prodWords;
    QString prodTitle;
  } seen;
  const auto summaryOpen = [](TScreen& s) {
    return s.window.WordSummary()->InModalLoop() && s.window.WordSummary()->isVisible();
  };
  const int status = Run(
      {EnterInLogin(),
       AnswerBox("TimeToStudyLetter"),
       AnswerBox("SwitchLangNotice"),
       WhenStarted([&, this](TScreen& s) {
         s.window.FilterBtnClick();
         seen.sorterView = s.window.ShownView();
         seen.filterDown = s.window.HeaderFrame()->FilterBtn()->Down();
         TLanguagePack* pack = s.window.CurrentLanguagePack();
         TWord* word = pack->WordList().GetWord(0);
         TFilterForm* sorter = s.window.FilterForm();
         sorter->ShowLetter(pack->GetLetterIndex(*word));
         seen.marked = sorter->Row(0)->Word()->Id;
         sorter->MarkClicked(sorter->Row(0));
         s.window.HomeBtnClick();
         seen.homeView = s.window.ShownView();
         seen.filterDownAtHome = s.window.HeaderFrame()->FilterBtn()->Down();
         seen.pendingAtHome = s.window.AppCentral().AnswerHolder().Count();
         seen.uploadsAtHome = Count("UpdateWords");
         seen.summarised = word->Id;
         s.window.ShowWords("My words", {TWordItem{QString(), word}});  // modal until the next step
       }),
       {summaryOpen, [](TScreen& s) { s.window.WordSummary()->ProdBtnClick(); }},
       WhenStarted([&](TScreen& s) {
         seen.prodView = s.window.ShownView();
         seen.prodDown = s.window.FooterFrame()->ProdBtn()->Down();
         seen.prodWords = s.window.OptionsForm()->ProdWords;
         seen.prodTitle = s.window.OptionsForm()->ProdTitle;
         s.window.Close();
       }),
       AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 7u);
  EXPECT_EQ(seen.sorterView, TView::Sorter);
  EXPECT_TRUE(seen.filterDown);
  // Leaving the sorter reports its mark and sends it up at once.
  EXPECT_EQ(seen.homeView, TView::Welcome);
  EXPECT_FALSE(seen.filterDownAtHome);
  EXPECT_EQ(seen.pendingAtHome, 0);
  EXPECT_EQ(seen.uploadsAtHome, 1);
  EXPECT_EQ(Count("UpdateWords"), 1);
  const auto uploads = Requests("UpdateWords");
  ASSERT_EQ(uploads.size(), 1u);
  const TDataPacket& batch = *uploads[0].arguments;
  ASSERT_EQ(batch.PacketCount(), 1);
  EXPECT_EQ(batch.GetPacket(0)->GetInteger(1), seen.marked);
  EXPECT_TRUE(batch.GetPacket(0)->GetBoolean(0)) << "a mark";
  EXPECT_TRUE(batch.GetPacket(0)->GetBoolean(1)) << "set, not removed";
  // The summary's production button opens the production view on its list.
  EXPECT_EQ(seen.prodView, TView::Production);
  EXPECT_TRUE(seen.prodDown);
  EXPECT_EQ(seen.prodWords, QStringList{QString::number(seen.summarised)});
  EXPECT_EQ(seen.prodTitle, "My words");
  TAnswerHolder left;
  left.LoadFromFile(UserDataPath(QString::fromLatin1(userKey_) + ".answers"));
  EXPECT_TRUE(left.IsEmpty());
}

// The learner's close and what may come while its question is open: a "no" lets the learner go
// on where they were, answers kept as before; a second close asks nothing more; a signal
// answers the question and the program ends as a close does, with no further box.
TEST_F(ProgramTest, ANoToTheExitQuestionGoesOnAndASignalWhileItIsOpenEndsTheProgram) {
  struct TSeen {
    bool closingAfterNo = true, saverAfterNo = false, secondClose = true;
    std::optional<TView> viewAfterNo;
  } seen;
  const QString question = TextOf("DoYouWantToExit").left(20);
  const int status = Run({EnterInLogin(),
                          AnswerBox("TimeToStudyLetter"),
                          AnswerBox("SwitchLangNotice"),
                          WhenStarted([](TScreen& s) {
                            s.window.FilterBtnClick();
                            s.window.Close();
                          }),
                          AnswerBox("DoYouWantToExit", false),
                          WhenStarted([&](TScreen& s) {
                            seen.closingAfterNo = s.window.Closing();
                            seen.viewAfterNo = s.window.ShownView();
                            seen.saverAfterNo = s.window.SaverTimer()->isActive();
                            const qint32 id =
                                s.window.CurrentLanguagePack()->WordList().GetWord(0)->Id;
                            s.window.AddAnswer(id, kAnswerRight, nullptr);
                            s.window.Close();
                          }),
                          {[&](TScreen& s) { return s.Box() && s.BoxText().contains(question); },
                           [&](TScreen& s) {
                             boxTexts << s.BoxText();
                             seen.secondClose = s.window.Close();
                             ::raise(SIGTERM);
                           }}});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 7u);
  EXPECT_FALSE(seen.closingAfterNo);
  EXPECT_EQ(seen.viewAfterNo, TView::Sorter);
  EXPECT_TRUE(seen.saverAfterNo);
  EXPECT_FALSE(seen.secondClose);
  // The first start's two notices and the exit question twice; none after the signal.
  EXPECT_EQ(boxTexts.size(), 4) << boxTexts.join(" | ").toStdString();
  EXPECT_EQ(Count("UpdateWords"), 1);
  EXPECT_EQ(Count("LogOff"), 1);
  TAnswerHolder left;
  left.LoadFromFile(UserDataPath(QString::fromLatin1(userKey_) + ".answers"));
  EXPECT_TRUE(left.IsEmpty());
}

// Each view as its bar button enters it, in a window too low for some views (a 1024 x 620
// screen): the view that shows, the bar button shown pressed, the height the view host keeps (the
// scroll box's, or the view's least height when that is more), and a letter chosen under the view.
TEST_F(ProgramTest, EachViewTakesItsButtonItsLeastHeightAndTheLetterChosenUnderIt) {
  screen_ = QSize(1024, 620);
  using TMain = TZabkolexMainForm;
  struct TCase {
    const char* name;
    void (TMain::*click)();
    TView view;
    QStringList down;  // the bar buttons pressed once the view shows
    int leastHeight;
    QStringList downAfterLetter;
  } const cases[] = {
      {"sorter", &TMain::FilterBtnClick, TView::Sorter, {"FilterBtn"}, 453, {"FilterBtn"}},
      {"practice", &TMain::TestBtnClick, TView::Practice, {"TestBtn"}, 417, {"TestBtn"}},
      {"exam", &TMain::ExamBtnClick, TView::Exam, {"ExamBtn"}, 453, {"ExamBtn"}},
      {"print", &TMain::PrintBtnClick, TView::Production, {"PrintBtn"}, 449, {"ProdBtn"}},
      {"CD", &TMain::CDBtnClick, TView::Production, {"CDBtn"}, 449, {"ProdBtn"}},
      {"home", &TMain::HomeBtnClick, TView::Welcome, {}, 453, {}},
  };
  struct TSeen {
    std::optional<TView> view, viewAfterLetter;
    QStringList down, downAfterLetter;
    int hostHeight = -1, boxHeight = -1;
    int letterShown = -2;  // the sorter's first row's letter; the options' single letter
  };
  std::vector<TSeen> seen;
  int letter = -1;
  const int status = Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"),
                          AnswerBox("SwitchLangNotice"), WhenStarted([&](TScreen& s) {
                            TZabkolexMainForm& window = s.window;
                            TLanguagePack* pack = window.CurrentLanguagePack();
                            letter = pack->GetLetterIndex(*pack->WordList().GetWord(0));
                            for (const TCase& c : cases) {
                              TSeen now;
                              pack->ClearLetter();
                              (window.*c.click)();
                              now.view = window.ShownView();
                              now.down = PressedButtons(window);
                              now.hostHeight = window.CurrentView()->height();
                              now.boxHeight = window.MainScrollBox()->contentsRect().height();
                              pack->ClickLetter(letter);
                              now.viewAfterLetter = window.ShownView();
                              now.downAfterLetter = PressedButtons(window);
                              if (now.view == TView::Sorter) {
                                now.letterShown =
                                    pack->GetLetterIndex(*window.FilterForm()->Row(0)->Word());
                              } else if (now.view != TView::Welcome) {
                                const TOptionsForm* options = window.OptionsForm();
                                const int from = options->GetFromLetter();
                                now.letterShown = from == options->GetToLetter() ? from : -1;
                              }
                              seen.push_back(now);
                            }
                            window.Close();
                          }),
                          AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    const TCase& c = cases[i];
    const TSeen& now = seen[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(now.view, c.view);
    EXPECT_EQ(now.down.join(' ').toStdString(), c.down.join(' ').toStdString());
    const std::string downAfterLetter = now.downAfterLetter.join(' ').toStdString();
    // Higher than the practice's least height and lower than the others', so that both show.
    ASSERT_GT(now.boxHeight, 417);
    ASSERT_LT(now.boxHeight, 449);
    EXPECT_EQ(now.hostHeight, std::max(now.boxHeight, c.leastHeight));
    EXPECT_EQ(now.viewAfterLetter, c.view);
    EXPECT_EQ(downAfterLetter, c.downAfterLetter.join(' ').toStdString());
    EXPECT_EQ(now.letterShown, c.view == TView::Welcome ? -2 : letter);
  }
}

// Enough words under one letter for a whole practice.
class ProgramPracticeTest : public ProgramTest {
 protected:
  QStringList HebrewWords() const override { return WithPracticeWords(ProgramTest::HebrewWords()); }
};

TEST_F(ProgramPracticeTest, LeavingAPracticeInProgressAsksAndARefusalKeepsItsViewAndButton) {
  Settings().WriteBool("Test", "DidYouKnowShowTest", true);
  struct TSeen {
    std::optional<TView> testView, refusedView, examView;
    bool testDown = false, inProgress = false, testDownAfterRefusal = false,
         examDownAfterRefusal = true;
    bool stillInProgress = false, examDown = false, exam = false, examIntro = false;
  } seen;
  const auto buttons = [](TScreen& s) { return s.window.HeaderFrame(); };
  const int status = Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"),
                          AnswerBox("SwitchLangNotice"), WhenStarted([&](TScreen& s) {
                            s.window.TestBtnClick();
                            seen.testView = s.window.ShownView();
                            seen.testDown = buttons(s)->TestBtn()->Down();
                            s.window.TestForm()->StartTest();
                            seen.inProgress = s.window.TestForm()->IsTestInProgress();
                            s.window.ExamBtnClick();  // asks, modally until the next step
                          }),
                          AnswerBox("MiddleOfTirgul", false), WhenStarted([&](TScreen& s) {
                            seen.refusedView = s.window.ShownView();
                            seen.testDownAfterRefusal = buttons(s)->TestBtn()->Down();
                            seen.examDownAfterRefusal = buttons(s)->ExamBtn()->Down();
                            seen.stillInProgress = s.window.TestForm()->IsTestInProgress();
                            s.window.ExamBtnClick();
                          }),
                          AnswerBox("MiddleOfTirgul"), WhenStarted([&](TScreen& s) {
                            seen.examView = s.window.ShownView();
                            seen.examDown =
                                buttons(s)->ExamBtn()->Down() && !buttons(s)->TestBtn()->Down();
                            seen.exam = s.window.TestForm()->IsExam;
                            seen.examIntro = s.window.TestForm()->OnIntroPage();
                            s.window.Close();  // nothing in progress: only the exit question
                          }),
                          AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 9u);
  EXPECT_EQ(seen.testView, TView::Practice);
  EXPECT_TRUE(seen.testDown);
  ASSERT_TRUE(seen.inProgress);
  EXPECT_EQ(seen.refusedView, TView::Practice);
  EXPECT_TRUE(seen.testDownAfterRefusal);
  EXPECT_FALSE(seen.examDownAfterRefusal);
  EXPECT_TRUE(seen.stillInProgress);
  EXPECT_EQ(seen.examView, TView::Exam);
  EXPECT_TRUE(seen.examDown);
  EXPECT_TRUE(seen.exam);
  EXPECT_TRUE(seen.examIntro);
  EXPECT_EQ(boxTexts.size(),
            5);  // the letter to study, the language notice, two questions, the exit question
}

// A bar button of the view that shows starts the view again without leaving it, so the pending
// answers stay, and shows its own button pressed: the sorter at its open page with no letter
// chosen, production at the button's page, home as it was. A practice in progress asks first:
// a refusal keeps it, a yes shows the options again.
TEST_F(ProgramPracticeTest, TheShownViewsButtonStartsItAgainAndOnlyATestInProgressAsksFirst) {
  Settings().WriteBool("Test", "DidYouKnowShowTest", true);
  struct TSeen {
    std::string name;
    TView view;
    QStringList down;
    int pending;
    bool started;  // the view's own start: its page, or the practice's state
  };
  std::vector<TSeen> seen;
  const auto look = [&](TZabkolexMainForm& window, const char* name, bool started) {
    seen.push_back({name, window.ShownView(), PressedButtons(window),
                    window.AppCentral().AnswerHolder().Count(), started});
  };
  const auto answer = [](TZabkolexMainForm& window) {
    window.AddAnswer(window.CurrentLanguagePack()->WordList().GetWord(0)->Id, kAnswerRight,
                     nullptr);
  };
  const int status =
      Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"), AnswerBox("SwitchLangNotice"),
           WhenStarted([&](TScreen& s) {
             TZabkolexMainForm& w = s.window;
             TLanguagePack* pack = w.CurrentLanguagePack();
             w.FilterBtnClick();
             pack->ClickLetter(pack->GetLetterIndex(*pack->WordList().GetWord(0)));
             answer(w);
             w.FilterBtnClick();
             look(w, "sorter", w.FilterForm()->OnOpenPage() && w.SelectedLetter() == -1);
             w.CDBtnClick();
             answer(w);
             w.PrintBtnClick();
             look(w, "print after CD", w.ProdForm()->ShownPanel() == TProdForm::kPrintPanel);
             w.ProdBtnClick();
             look(w, "production", w.ProdForm()->IntroShowing());
             w.HomeBtnClick();
             answer(w);
             w.HomeBtnClick();
             look(w, "home", true);
             w.TestBtnClick();
             w.TestForm()->StartTest();
             answer(w);
             w.TestBtnClick();  // asks, modally until the next step
           }),
           AnswerBox("MiddleOfTirgul", false), WhenStarted([&](TScreen& s) {
             look(s.window, "practice, refused", s.window.TestForm()->IsTestInProgress());
             s.window.TestBtnClick();
           }),
           AnswerBox("MiddleOfTirgul"), WhenStarted([&](TScreen& s) {
             TTestForm* test = s.window.TestForm();
             look(s.window, "practice", test->OnIntroPage() && !test->IsTestInProgress());
             s.window.Close();
           }),
           AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 9u);
  const TSeen expected[] = {
      {"sorter", TView::Sorter, {"FilterBtn"}, 1, true},
      {"print after CD", TView::Production, {"PrintBtn"}, 1, true},
      {"production", TView::Production, {"ProdBtn"}, 1, true},
      {"home", TView::Welcome, {}, 1, true},
      {"practice, refused", TView::Practice, {"TestBtn"}, 1, true},
      {"practice", TView::Practice, {"TestBtn"}, 1, true},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(seen[i].view, expected[i].view);
    EXPECT_EQ(seen[i].down, expected[i].down);
    EXPECT_EQ(seen[i].pending, expected[i].pending);
    EXPECT_TRUE(seen[i].started);
  }
}

// A letter of 14 words (ו), eight to a page: at log-on one word of page 2 is already marked
// known on the server (status 1) and another is partly known (status 2).
class ProgramSorterTest : public ProgramTest {
 protected:
  static constexpr int kLetter = 5;  // ו
  static constexpr int kWords = 14;
  static constexpr qint32 kFirstId = 10004;  // after the three base words
  QStringList HebrewWords() const override {
    QStringList words = ProgramTest::HebrewWords();
    for (int i = 0; i < kWords; ++i) words << QString::fromUtf8("ו") + QChar(0x05D0 + i);
    return words;
  }
  void SetUp() override {
    ProgramTest::SetUp();
    WithStore([this](dev::TDevStore& store) {
      store.SetWordState(userKey_, kHebrewCode, kFirstId + 12, {1, true});
      store.SetWordState(userKey_, kHebrewCode, kFirstId + 11, {2, false});
    });
  }
};

// The counts the letters bar shows after the sorter is left, against the lists those counts
// open (the server's words of the letter in each status) and the sorter's own unmarked words.
// Each way of marking runs in turn on the same letter, so a count that drifts stays wrong.
TEST_F(ProgramSorterTest, CountsShownAfterLeavingEqualTheListsAfterEveryWayOfMarking) {
  using TAct = std::function<void(TFilterForm&)>;
  // The rows are copied: an initializer list's array ends with the expression that made it.
  const auto toggle = [](std::initializer_list<int> list) {
    return [rows = std::vector<int>(list)](TFilterForm& sorter) {
      for (int row : rows) sorter.MarkClicked(sorter.Row(row));
    };
  };
  struct TCase {
    const char* name;
    TAct act;
  } const cases[] = {
      {"mark and unmark one word", toggle({0, 0})},
      {"mark all then unmark all",
       [](TFilterForm& sorter) {
         sorter.MarkAllBtnClick();
         sorter.MarkAllBtnClick();
       }},
      {"mix over two pages",
       [&](TFilterForm& sorter) {
         toggle({0, 1, 2, 3, 4, 5, 5})(sorter);  // five marked, one marked and unmarked
         sorter.NextBtnClick();
         toggle({0, 1, 1, 1, 3, 4})(sorter);  // three marked, the word known at log-on unmarked
         sorter.PrevBtnClick();
         toggle({0, 6, 6})(sorter);  // the first unmarked again
       }},
      {"unmark all of a page with marked words",
       [](TFilterForm& sorter) {
         sorter.MarkAllBtnClick();  // marks the three unmarked ones too
         sorter.MarkAllBtnClick();
       }},
  };
  struct TSeen {
    std::string name;
    QStringList shown;   // the box: not known, partly known, known, total
    QStringList listed;  // the sizes of the lists those counts open
    int unmarked = -1;   // the sorter's words of the letter without the known mark
  };
  std::vector<TSeen> seen;
  const int status =
      Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"), AnswerBox("SwitchLangNotice"),
           WhenStarted([&](TScreen& s) {
             TLanguagePack* pack = s.window.CurrentLanguagePack();
             const auto look = [&](const char* name) {
               pack->ClickLetter(kLetter);
               TSeen now{name, {}, {}, -1};
               for (const char* label : {"NoLbl", "PartialLbl", "YesLbl", "TotalLbl"})
                 now.shown << s.window.LetterFrame()->findChild<TTntLabel*>(label)->Caption();
               for (auto [lowest, highest] : {std::pair{0, 0}, {1, 1}, {2, 2}, {0, 2}}) {
                 QStringList list;
                 s.window.AppCentral().Client().GetFilterList2(
                     list, kLetter, kLetter, quint8(lowest), quint8(highest), kHebrewCode);
                 now.listed << QString::number(list.size());
               }
               TWordItemList unmarked;
               pack->AddWordsOfLetters(unmarked, kLetter, kLetter, true);
               now.unmarked = int(unmarked.size());
               seen.push_back(now);
             };
             look("at log-on");
             for (const TCase& c : cases) {
               s.window.FilterBtnClick();
               pack->ClickLetter(kLetter);
               TFilterForm* sorter = s.window.FilterForm();
               sorter->FirstPageBtnClick();
               c.act(*sorter);
               s.window.HomeBtnClick();
               look(c.name);
             }
             s.window.Close();
           }),
           AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  ASSERT_EQ(seen.size(), std::size(cases) + 1);
  for (const TSeen& now : seen) {
    SCOPED_TRACE(now.name);
    EXPECT_EQ(now.shown, now.listed);
    EXPECT_EQ(now.shown.value(3), QString::number(now.unmarked));
  }
  EXPECT_EQ(seen.front().shown, (QStringList{"12", "0", "1", "13"}));
  // Marked at the end: three words of page 2; the word known at log-on is not.
  EXPECT_EQ(seen.back().shown, (QStringList{"10", "1", "0", "11"}));
}

// A burst of answers (a sorter's flush of many marks) goes to the answers file in one write
// about a second later, not in one write per answer.
TEST_F(ProgramTest, ABurstOfAnswersIsWrittenOnceAboutASecondLater) {
  const QString answers = UserDataPath(QString::fromLatin1(userKey_) + ".answers");
  const auto countInFile = [&] {
    TAnswerHolder holder;
    holder.LoadFromFile(answers);
    return holder.Count();
  };
  int rightAfter = -1, later = -1;
  QElapsedTimer sinceBurst;
  const int status =
      Run({EnterInLogin(),
           AnswerBox("TimeToStudyLetter"),
           AnswerBox("SwitchLangNotice"),
           WhenStarted([&](TScreen& s) {
             const qint32 id = s.window.CurrentLanguagePack()->WordList().GetWord(0)->Id;
             for (int i = 0; i < 30; ++i) s.window.AddAnswer(id, kAnswerMarkedKnown, nullptr);
             rightAfter = countInFile();
             sinceBurst.start();
           }),
           {[&](TScreen&) { return countInFile() == 30 || sinceBurst.elapsed() > 5000; },
            [&](TScreen& s) {
              later = countInFile();
              s.window.Terminate();  // no shut-down: as after a crash
            }}});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(rightAfter, 0);
  EXPECT_EQ(later, 30);
  EXPECT_EQ(Count("UpdateWords"), 0);
}

// A later start whose data-file update fails (the server's hashes never match what it sends):
// the failure is told, the program ends with status 1, and the first showing stops there.
TEST_F(ProgramTest, AFailedDataFileDownloadEndsWithStatusOneBeforeTheFirstView) {
  ASSERT_EQ(Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"), AnswerBox("SwitchLangNotice"),
                 WhenStarted([](TScreen& s) { s.window.Close(); }), AnswerBox("DoYouWantToExit")}),
            0);
  Fault("", "GetDownloadFiles", dev::TFaultKind::WrongHash);
  server_->ClearLog();
  QString failure;
  const auto standardBox = [] {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  };
  const int status = Run({EnterInLogin(),
                          {[&](TScreen&) { return standardBox() != nullptr; },
                           [&](TScreen&) {
                             if (QMessageBox* box = standardBox()) {
                               failure = box->text();
                               box->button(QMessageBox::Ok)->click();
                             }
                           }}},
                         {"zabkolex", "log", "TRACE"});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(stepsDone, 2u);
  EXPECT_EQ(failure, TDownloadDialog::FailureText(true));
  const QString log = QString::fromLatin1(ReadFile(dir_.path() + "/data/KestraniLog.txt"));
  EXPECT_TRUE(log.contains("  PostLogon"));
  EXPECT_FALSE(log.contains("FormShow end")) << "the first showing went on after the failure";
  // A failed start runs no shut-down steps.
  EXPECT_EQ(Count("LogOff"), 0);
}

// The whole program with its data folder ($XDG_DATA_HOME) on a tmpfs that a first run filled
// and that then cannot take a byte more, or became read-only: the learner logs on, answers 5
// questions and leaves. One box says, with the folder's whole path, that the answers cannot be
// kept on this computer; the answers reach the server once; the program logs off and ends with 0.
// (Enough words for 5 answers to different words.)
class ProgramDataFolderTest : public ProgramPracticeTest {
 protected:
  void RunOnSpoiledDataFolder(const std::function<bool(test::TinyFileSystem&)>& spoil,
                              const char* reason) {
    test::TinyFileSystem disk(dir_.path() + "/data", 4 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why().toStdString();
    ASSERT_EQ(
        Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"), AnswerBox("SwitchLangNotice"),
             WhenStarted([](TScreen& s) { s.window.Close(); }), AnswerBox("DoYouWantToExit")}),
        0);
    const QString folder = QDir::cleanPath(UserDataPath(""));
    ASSERT_TRUE(QFileInfo(folder).isDir());
    ASSERT_TRUE(spoil(disk));
    server_->ClearLog();
    boxTexts.clear();

    std::vector<qint32> answered;
    QElapsedTimer sinceAnswers;
    const int status =
        Run({EnterInLogin(),
             AnswerBox("AnswersNotKept"),
             AnswerBox("SwitchLangNotice"),
             WhenStarted([&](TScreen& s) {
               const TWordList& words = s.window.CurrentLanguagePack()->WordList();
               for (int i = 0; i < 5; ++i) {
                 answered.push_back(words.GetWord(i)->Id);
                 s.window.AddAnswer(answered.back(), i % 2 ? kAnswerWrong : kAnswerRight, nullptr);
               }
               sinceAnswers.start();
             }),
             // The save a second later fails again and is not told again.
             {[&](TScreen& s) {
                return sinceAnswers.isValid() && sinceAnswers.elapsed() > 1500 && !s.Box();
              },
              [](TScreen& s) { s.window.Close(); }},
             AnswerBox("DoYouWantToExit")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stepsDone, 6u);
    ASSERT_EQ(boxTexts.size(), 3) << boxTexts.join(" | ").toStdString();
    const auto compact = [](QString text) { return text.remove(' '); };
    EXPECT_TRUE(compact(boxTexts[0]).contains(compact(folder)))
        << boxTexts[0].toStdString() << " lacks " << folder.toStdString();
    EXPECT_TRUE(compact(boxTexts[0]).contains(compact(TextOf(reason))));
    ASSERT_EQ(Count("UpdateWords"), 1);
    const TDataPacket& batch = *Requests("UpdateWords")[0].arguments;
    ASSERT_EQ(batch.PacketCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(batch.GetPacket(i)->GetInteger(1), answered[size_t(i)]);
    qint64 counted = 0;
    WithStore([&](dev::TDevStore& store) { counted = store.Counter("answers"); });
    EXPECT_EQ(counted, 5);
    EXPECT_EQ(Count("LogOff"), 1);
    EXPECT_TRUE(plainBoxes.isEmpty()) << plainBoxes.join("; ").toStdString();
  }
};

TEST_F(ProgramDataFolderTest, OnAFullDiskTheAnswersReachTheServerAndTheProgramEndsWell) {
  RunOnSpoiledDataFolder([](test::TinyFileSystem& disk) { return disk.Fill(); }, "DiskFullReason");
}

TEST_F(ProgramDataFolderTest, InAReadOnlyDataFolderTheLearnerLogsOnAnswersAndLogsOff) {
  RunOnSpoiledDataFolder([](test::TinyFileSystem& disk) { return disk.MakeReadOnly(); },
                         "NotWritableReason");
}

// A full home disk: the data folder and the settings file's folder each on a tmpfs (on a real
// machine they are one disk) that cannot take a byte more. An earlier run left 150 answers that
// did not go up, and the user's record is not in the settings. The log-on cannot write the
// record: one box tells it with the settings file's path, another that the answers cannot be
// kept; the log-on completes, the 150 answers reach the server, and the program logs off and
// ends with 0.
TEST_F(ProgramTest, OnAFullHomeDiskTheLogOnCompletesTheAnswersGoUpAndTheProgramEndsWell) {
  test::TinyFileSystem config(dir_.path() + "/config", 1 << 20);
  if (!config.Mounted()) GTEST_SKIP() << config.Why().toStdString();
  test::TinyFileSystem data(dir_.path() + "/data", 4 << 20);
  if (!data.Mounted()) GTEST_SKIP() << data.Why().toStdString();
  Settings().WriteString("Main", "ConnectionURL", Url("default"));
  SetLogOn(kUser, kPassword);
  ASSERT_EQ(Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"), AnswerBox("SwitchLangNotice"),
                 WhenStarted([](TScreen& s) { s.window.Close(); }), AnswerBox("DoYouWantToExit")}),
            0);
  TAnswerHolder queued;
  for (int i = 0; i < 150; ++i)
    queued.AddAnswer(kEnglishCode, 20001 + i % 3, nullptr, kAnswerRight);
  queued.SaveToFile(UserDataPath(QString::fromLatin1(userKey_) + ".answers"));
  Settings().EraseSection("Users");
  const QString settingsFile = Settings().FileName();
  ASSERT_TRUE(config.Fill());
  ASSERT_TRUE(data.Fill());
  server_->ClearLog();
  boxTexts.clear();

  // The two boxes of the log-on, whichever comes first.
  const TStep anyBox{[](TScreen& s) { return s.Box() != nullptr; },
                     [this](TScreen& s) {
                       boxTexts << s.BoxText();
                       s.Box()->SetModalResult(mrOk);
                     }};
  const int status =
      Run({EnterInLogin(), anyBox, anyBox, AnswerBox("SwitchLangNotice"),
           WhenStarted([](TScreen& s) { s.window.Close(); }), AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 6u);
  const auto compact = [](QString text) { return text.remove(' '); };
  const auto told = [&](const char* key, const QString& path) {
    return std::count_if(boxTexts.begin(), boxTexts.end(), [&](const QString& text) {
      return text.contains(TextOf(key).left(20)) && compact(text).contains(compact(path)) &&
             compact(text).contains(compact(TextOf("DiskFullReason")));
    });
  };
  EXPECT_EQ(told("SettingsNotKept", settingsFile), 1) << boxTexts.join(" | ").toStdString();
  EXPECT_EQ(told("AnswersNotKept", QDir::cleanPath(UserDataPath(""))), 1)
      << boxTexts.join(" | ").toStdString();
  int uploaded = 0;
  for (const auto& upload : Requests("UpdateWords")) uploaded += upload.arguments->PacketCount();
  EXPECT_EQ(uploaded, 150);
  qint64 counted = 0;
  WithStore([&](dev::TDevStore& store) { counted = store.Counter("answers"); });
  EXPECT_EQ(counted, 150);
  EXPECT_EQ(Count("LogOff"), 1);
  EXPECT_TRUE(plainBoxes.isEmpty()) << plainBoxes.join("; ").toStdString();
}

// A settings file the learner made read-only (0444) in a folder that can be written: the
// program runs as it does with a read-only folder. One box says that the settings cannot be
// kept, with the file's path; the file keeps its content and its mode through the whole run.
TEST_F(ProgramTest, AReadOnlySettingsFileIsToldOnceAndLeftAsItIs) {
  const QString settingsFile = Settings().FileName();
  const QByteArray file = QFile::encodeName(settingsFile);
  ASSERT_EQ(::chmod(file.constData(), 0444), 0);
  const QByteArray before = ReadFile(settingsFile);
  const int status =
      Run({EnterInLogin(), AnswerBox("SettingsNotKept"), AnswerBox("TimeToStudyLetter"),
           AnswerBox("SwitchLangNotice"), WhenStarted([](TScreen& s) { s.window.Close(); }),
           AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 6u) << boxTexts.join(" | ").toStdString();
  const auto compact = [](QString text) { return text.remove(' '); };
  ASSERT_GE(boxTexts.size(), 1);
  EXPECT_TRUE(compact(boxTexts[0]).contains(compact(settingsFile))) << boxTexts[0].toStdString();
  EXPECT_TRUE(compact(boxTexts[0]).contains(compact(TextOf("NotWritableReason"))))
      << boxTexts[0].toStdString();
  EXPECT_EQ(ReadFile(settingsFile), before);
  EXPECT_EQ(test::FileMode(settingsFile), 0444);
  EXPECT_EQ(Count("LogOff"), 1);
  EXPECT_TRUE(plainBoxes.isEmpty()) << plainBoxes.join("; ").toStdString();
}

// The texts on Qt's own message box buttons and folder picker.
QStringList QtButtonTexts() {
  QStringList texts;
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                         QMessageBox::Cancel);
  for (QAbstractButton* button : box.buttons()) texts << button->text();
  QFileDialog folders;
  folders.setOption(QFileDialog::DontUseNativeDialog);
  folders.setFileMode(QFileDialog::Directory);
  for (QDialogButtonBox* buttons : folders.findChildren<QDialogButtonBox*>())
    for (QAbstractButton* button : buttons->buttons()) texts << button->text();
  return texts;
}

bool AllHebrew(const QStringList& texts) {
  return !texts.isEmpty() && std::all_of(texts.begin(), texts.end(), [](const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA; });
  });
}

TEST_F(ProgramTest, QtsOwnButtonsAndDialogsReadHebrewInTheHebrewInterface) {
  const QStringList before = QtButtonTexts();
  QStringList during;
  const int status = Run({EnterInLogin(), AnswerBox("TimeToStudyLetter"),
                          AnswerBox("SwitchLangNotice"), WhenStarted([&](TScreen& s) {
                            during = QtButtonTexts();
                            s.window.Close();
                          }),
                          AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 5u);
  EXPECT_FALSE(AllHebrew(before)) << before.join(", ").toStdString();
  EXPECT_TRUE(AllHebrew(during)) << during.join(", ").toStdString();
  // Gone with the program.
  EXPECT_EQ(QtButtonTexts(), before);
}

// Two program runs in one process, as a repeated test run makes them: the second starts as a new
// process would, untouched by what the first left pending (its guard against hanging).
TEST_F(ProgramTest, ASecondRunInTheSameProcessIsNotEndedByTheFirstRunsGuard) {
  {
    TSingleInstance other("Zabkolex");
    ASSERT_EQ(other.Start(), TSingleInstance::TResult::First);
    hungMs_ = 200;
    ASSERT_EQ(Run({}), 0);  // ends at once: another instance runs
  }
  hungMs_ = 60000;
  QElapsedTimer clock;
  const int status = Run({EnterInLogin(),
                          AnswerBox("TimeToStudyLetter"),
                          AnswerBox("SwitchLangNotice"),
                          WhenStarted([&](TScreen&) { clock.start(); }),
                          {[&](TScreen&) { return clock.isValid() && clock.elapsed() > 500; },
                           [](TScreen& s) { s.window.Close(); }},
                          AnswerBox("DoYouWantToExit")});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stepsDone, 6u);
}

TEST_F(ProgramTest, SecondStartEndsAtOnceWithoutAWindow) {
  TSingleInstance first("Zabkolex");
  ASSERT_EQ(first.Start(), TSingleInstance::TResult::First);
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Count("GetPreDownloadFiles"), 0);
}

}  // namespace
}  // namespace zabko
