// The flow's windows on a real X server with a window manager: which window the manager stacks
// over which, which are mapped, and where their frames lie on the screen. Offscreen runs cannot
// see any of that. Run under xvfb-run with a window manager already up (.ci/run).
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "core/data_packet.h"
#include "core/hasher.h"
#include "learn/start/login.h"
#include "learn/views/options_form.h"
#include "learn/views/sub_test_form.h"
#include "learn/views/test_form.h"
#include "net/answer_holder.h"
#include "platform/stream.h"
#include "tests/common/test_util.h"
#include "tests/display/program_fixture.h"
#include "tests/display/wait_until.h"
#include "tests/display/x_windows.h"
#include "tests/net/test_server.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/alpha_blend_form.h"
#include "ui/component.h"
#include "ui/download_form.h"
#include "ui/flow_windows.h"
#include "ui/message_form.h"
#include "ui/modal_form.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"
#include "ui/zabko_progress_form.h"

namespace zabko {
namespace {

// Counts the key presses that reach a window.
class TKeyCounter : public QObject {
 public:
  TKeyCounter(QWidget* window, int& count) : count_(count) { window->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++count_;
    return false;
  }

 private:
  int& count_;
};

using test::PressKey;
using test::RunTool;
using test::StackIndex;
using test::StackingOrder;
using test::Viewable;
using test::WaitUntil;

class DisplayTest : public ::testing::Test, protected test::TDialogFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(RunTool(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains("window id"))
        << "no window manager runs";
    main.setWindowTitle("Main");
    main.resize(900, 650);
    main.move(40, 40);
    main.show();
    ASSERT_TRUE(WaitUntil([&] {
      return Viewable(&main) && StackIndex(StackingOrder(), &main) >= 0;
    })) << "the window manager does not list the main window in _NET_CLIENT_LIST_STACKING";
    main.activateWindow();
    WaitUntil([&] { return QApplication::activeWindow() == &main; }, 1000);
  }

  QRect Available() const { return main.screen()->availableGeometry(); }

  QWidget main;
};

// The download dialog during a data update: the always-on-top progress window is hidden while it
// is up, the dialog stands over the main window, nothing covers it, and it lies on the screen;
// afterwards the progress window is back.
TEST_F(DisplayTest, TheDownloadDialogStandsOverTheWindowsOfTheJob) {
  test::TestServer server;
  QTemporaryDir dir;
  TFlowWindows windows(&manager, strings, &main);
  windows.ApplyLeftToRight();
  TDownloadDialog& dialog = windows.Download();
  dialog.ShowFailure = [](const QString&, bool) {};
  dialog.Terminate = [] {};
  TDataPacket list;
  for (const char* name : {"a.dat", "b.dat"}) {
    const QByteArray body = test::ServedBody(20 * 1000);
    TMemoryStream stream(body);
    TDataPacket* file = list.AddNewPacket();
    file->AddString(server.Url("/slow/20/40"));
    file->AddString(name);
    file->AddString(HashStream(stream));
    file->AddInteger(1);
  }

  bool checked = false, progressHidden = false, dialogAbove = false, uncovered = false,
       onScreen = false;
  bool downloaded = false, progressBack = false;
  QString stacking;
  windows.Progress().RunJob(1, "Updating", [&](IProgress&) {
    // Looked at while the transfer runs, once the manager has mapped and stacked the dialog.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      TDownloadForm* form = dialog.Form();
      if (checked || !form || !form->isVisible()) return;
      const QList<quint64> order = StackingOrder();
      const int at = StackIndex(order, form);
      if (at < 0 || !Viewable(form)) return;
      checked = true;
      progressHidden = !Viewable(&windows.Progress());
      dialogAbove = at > StackIndex(order, &main);
      uncovered = true;
      for (QWidget* other : QApplication::topLevelWidgets()) {
        const int index = StackIndex(order, other);
        if (other == form || index <= at || !Viewable(other)) continue;
        if (other->frameGeometry().intersects(form->frameGeometry())) uncovered = false;
      }
      onScreen = Available().contains(form->frameGeometry());
      for (quint64 id : order) stacking += QString::number(id, 16) + ' ';
    });
    probe.start(25);
    downloaded = dialog.DownloadFilesWithProgress(dir.path(), "Index.dat", list, "one", "two",
                                                  "three", false);
    progressBack = windows.Progress().isVisible();
  });
  EXPECT_TRUE(downloaded);
  ASSERT_TRUE(checked) << "the dialog never showed on the display";
  EXPECT_TRUE(progressHidden) << "the progress window is up while the dialog shows";
  EXPECT_TRUE(dialogAbove) << "stacking " << stacking.toStdString();
  EXPECT_TRUE(uncovered) << "a window lies over the dialog";
  EXPECT_TRUE(onScreen);
  EXPECT_TRUE(progressBack) << "the progress window is back after the download";
}

// Message boxes on a screen 1024 wide: a box of short lines stays narrow, a long text never gets
// wider than the screen, and every box lies wholly on it.
TEST_F(DisplayTest, MessageBoxesFitTheScreen) {
  ASSERT_LE(Available().width(), 1024) << "run on a screen at most 1024 wide";
  TMessageForm box(&manager, strings, &main);
  QStringList hebrew;
  for (int i = 0; i < 60; ++i) hebrew << QString::fromUtf8("שלום");
  const struct {
    const char* name;
    QString text;
    int width;  // the box's client width; 0: only within the screen
  } cases[] = {
      {"four short lines", "~one~\\n~two~\\n~three~\\n~four~", 448},
      {"a long Hebrew text", hebrew.join(' '), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QRect frame, client;
    bool viewable = false;
    test::WhenLoopRuns(&box, [&] {
      WaitUntil([&] { return Viewable(&box) && box.frameGeometry() != box.geometry(); }, 2000);
      viewable = Viewable(&box);
      frame = box.frameGeometry();
      client = box.geometry();
      box.SetModalResult(mrOk);
    });
    box.ShowMessageBox("Caption", c.text, kButtonOK, {});
    EXPECT_TRUE(viewable);
    if (c.width > 0) {
      EXPECT_EQ(client.width(), c.width);
    }
    EXPECT_TRUE(Available().contains(frame)) << "frame " << frame.x() << "," << frame.y() << " "
                                             << frame.width() << "x" << frame.height();
  }
}

// A box right after another: the window system gives activation back late, so no window is
// active when the second opens; its overlay still covers the window the box belongs to.
TEST_F(DisplayTest, ABoxRightAfterAnotherCoversItsWindow) {
  TMessageForm box(&manager, strings, &main);
  QWidget* covered[2] = {nullptr, nullptr};
  bool shown[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    test::WhenLoopRuns(&box, [&, i] {
      TAlphaBlendForm* overlay = box.Overlay();
      covered[i] = overlay ? overlay->Covered() : nullptr;
      shown[i] = overlay && overlay->isVisible() && overlay->geometry() == main.rect();
      box.SetModalResult(mrOk);
    });
    // The first box has just gone and the window manager has not handed activation back yet.
    if (i == 1) QApplication::setActiveWindow(nullptr);
    box.ShowMessageBox("Caption", "Text", kButtonOK, {});
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(covered[i], &main);
    EXPECT_TRUE(shown[i]);
  }
}

// Calls Seen from the event loop once Qt has taken in the X server's FocusIn for Window.
class TFocusInWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !Seen) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN ||
        static_cast<const xcb_focus_in_event_t*>(message)->event != Window)
      return false;
    QTimer::singleShot(0, Context, std::exchange(Seen, nullptr));
    return false;
  }
  quint64 Window = 0;
  const QObject* Context = nullptr;  // the window Seen acts on: Seen goes with it
  std::function<void()> Seen;
};

// A modal window (a progress window's short job) closes just after the window manager has
// handed the keyboard back to the window under it: Qt, which holds that window blocked, asks
// the manager to focus the modal window again, which is gone by the time the manager acts. The
// keys typed next go to the window under it all the same.
TEST_F(DisplayTest, KeysGoToTheWindowUnderAModalWindowThatClosedAsTheFocusCameBack) {
  int keysOnMain = 0;
  TKeyCounter counter(&main, keysOnMain);
  TModalForm modal(nullptr, "Modal");
  modal.resize(300, 80);
  TFocusInWatch watch;
  watch.Window = main.winId();
  watch.Context = &modal;
  qApp->installNativeEventFilter(&watch);
  bool modalHadFocus = false;
  test::WhenLoopRuns(&modal, [&] {
    modalHadFocus =
        WaitUntil([&] { return QGuiApplication::focusWindow() == modal.windowHandle(); });
    watch.Seen = [&] { modal.SetModalResult(mrOk); };
    RunTool(QStringLiteral("xdotool"), {"windowfocus", QString::number(main.winId())});
    // Without the FocusIn (the manager kept the focus where it was) the window closes anyway;
    // the timer goes with the window.
    QTimer::singleShot(3000, &modal, [&] { modal.SetModalResult(mrOk); });
  });
  modal.ShowModal();
  qApp->removeNativeEventFilter(&watch);
  ASSERT_TRUE(modalHadFocus) << "the modal window never had the keyboard";
  EXPECT_TRUE(WaitUntil([&] { return test::HasKeyboard(&main); }))
      << "the X server's focus is not on the window under the modal window";
  const bool typed = PressKey(&main, "a", [&] { return keysOnMain > 0; });
  const QWindow* focus = QGuiApplication::focusWindow();
  EXPECT_TRUE(typed) << "the key went to "
                     << (!focus                          ? "no window"
                         : focus == modal.windowHandle() ? "the closed modal window"
                                                         : "another window");
}

// ---- The learning program on the display ----

// The windows of this process that the X server shows.
std::set<quint64> VisibleWindowsOfThisProcess() {
  const QList<quint64> ids = test::VisibleWindowsOf(getpid());
  return std::set<quint64>(ids.begin(), ids.end());
}

// The share of pixels in which the screen, at the widget's place, shows what the widget paints.
double ShareShownOnScreen(QWidget* widget) {
  const QImage painted = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  const QImage screen = widget->screen()
                            ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32)
                            .scaled(painted.size());
  qint64 same = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x)
      same += painted.pixel(x, y) == screen.pixel(x, y) ? 1 : 0;
  return painted.isNull() ? 0.0 : double(same) / (double(painted.width()) * painted.height());
}

class ProgramWindowsTest : public test::ProgramOnDisplayTest {
 protected:
  // Every visible top-level window that is neither the main window nor one the program asks
  // for (its boxes and their overlay, the progress window, the log-on dialog, the splash, the
  // download dialog).
  void NoteStrayWindows() {
    static const std::set<QString> kAsked{
        "zabko::TZabkolexMainForm",  "zabko::TMessageForm", "zabko::TAlphaBlendForm",
        "zabko::TZabkoProgressForm", "zabko::TLogin",       "zabko::TSplashForm",
        "zabko::TDownloadForm"};
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w->windowType() == Qt::ToolTip) continue;
      const QString name = QString::fromLatin1(w->metaObject()->className());
      if (kAsked.count(name)) continue;
      strays.insert(QStringLiteral("%1 \"%2\" %3x%4 at %5,%6")
                        .arg(name, w->objectName())
                        .arg(w->width())
                        .arg(w->height())
                        .arg(w->x())
                        .arg(w->y()));
    }
  }

  // What the X server shows while question 1 of a practice or an exam is up: only the main
  // window, the question painted inside its panel.
  struct TQuestionSeen {
    bool reached = false;
    std::set<quint64> visible;
    quint64 main = 0;
    bool subFormIsWindow = true;
    double painted = 0;
    QString question;
  };
  TQuestionSeen LookAtQuestion(TZabkolexMainForm& window) {
    TQuestionSeen seen;
    TTestForm* test = window.TestForm();
    TSubTestForm* upper = test->UpperForm();
    seen.reached =
        WaitUntil([&] { return !test->OnIntroPage() && upper->isVisible() && !OpenBox(); }, 5000);
    seen.main = window.winId();
    // The display settles (the window manager maps and stacks, the view paints, the keyboard
    // comes back from the progress window): looked at until it shows the main window alone with
    // the question painted and the keys going to it, within a bound.
    WaitUntil(
        [&] {
          seen.visible = VisibleWindowsOfThisProcess();
          // A hint that the pointer happens to call up is no window of the program's.
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::ToolTip && w->testAttribute(Qt::WA_WState_Created))
              seen.visible.erase(w->winId());
          seen.painted = ShareShownOnScreen(upper);
          return seen.visible == std::set<quint64>{seen.main} && seen.painted > 0.9 &&
                 QGuiApplication::focusWindow() == window.windowHandle();
        },
        5000);
    seen.subFormIsWindow = upper->isWindow();
    seen.question = test->Run().NextNumber() == 2 ? QStringLiteral("question 1")
                                                  : QStringLiteral("another question");
    return seen;
  }

  std::set<QString> strays;
};

// From log-on through a practice and an exam, every box answered from the keyboard: the
// program's visible windows are the main window and the boxes it asks for; the first-start
// notice stands over the main window once that is on screen; question 1 of the practice and of
// the exam is painted inside its panel and answers the keys.
TEST_F(ProgramWindowsTest, APracticeAndAnExamShowNoWindowButTheMainWindowAndItsBoxes) {
  struct TBoxSeen {
    QString text;
    bool mainViewable = false, aboveMain = false, closedByKey = false;
  };
  std::vector<TBoxSeen> boxes;
  TQuestionSeen practice, exam;
  QString examPage;
  bool practiceKnown = false, practiceChosen = false, practiceChecked = false,
       practiceAnswered = false, examChoiceDown = false, examCountdown = false;
  bool examAnswered = false;
  int answersBeforeExam = -1, answersAfterExam = -1;

  const auto idle = [&] {
    return main->StartupComplete() && !OpenBox() && !QApplication::activeModalWidget();
  };
  // A box that is up, on screen and active, is looked at and answered with Return.
  const auto answerBox = [&](const char* key) {
    return TStep{[this, key] {
                   TMessageForm* box = OpenBox();
                   return IsBox(box, key) && Viewable(box);
                 },
                 [&] {
                   TMessageForm* box = OpenBox();
                   TBoxSeen seen;
                   seen.text = BoxText(box);
                   const QList<quint64> order = StackingOrder();
                   seen.mainViewable = Viewable(main);
                   seen.aboveMain = StackIndex(order, main) >= 0 &&
                                    StackIndex(order, box) > StackIndex(order, main);
                   // The keyboard may come late after another box.
                   seen.closedByKey =
                       PressKey(box, "Return", [&] { return box->ModalResult() != mrNone; });
                   if (!seen.closedByKey) box->SetModalResult(mrOk);
                   boxes.push_back(seen);
                 }};
  };

  std::vector<TStep> steps = {
      {[&] { return main->Login() && main->Login()->InModalLoop() && main->Login()->isVisible(); },
       [&] { main->Login()->EnterBtnClick(); }},
      answerBox("TimeToStudyLetter"),
      answerBox("SwitchLangNotice"),
      {idle,
       [&] {
         main->TestBtnClick();
         main->OptionsForm()->DoneBtnClick();
         practice = LookAtQuestion(*main);
         TSubTestForm* upper = main->TestForm()->UpperForm();
         // Right to left: the left arrow knows the word.
         practiceKnown =
             PressKey(main, "Left", [&] { return upper->Page() == TPanelPage::Question; });
         TNButton* first = FindComponent<TNButton>(upper, "A1Btn");
         practiceChosen = practiceKnown && PressKey(main, "1", [&] { return first->Down(); });
         TTntLabel* verdict = FindComponent<TTntLabel>(upper, "AnwerLbl");
         practiceChecked =
             practiceChosen && PressKey(main, "Return", [&] { return verdict->isVisible(); });
         practiceAnswered = practiceChecked && PressKey(main, "Return", [&] {
                              return main->AppCentral().AnswerHolder().Count() == 1;
                            });
       }},
      {idle, [&] { Later([&] { main->ExamBtnClick(); }); }},  // asks first: a practice runs
      answerBox("MiddleOfTirgul"),
      {[&] {
         return idle() && main->ShownView() == TView::Exam && main->TestForm()->OnIntroPage();
       },
       [&] {
         answersBeforeExam = main->AppCentral().AnswerHolder().Count();
         main->OptionsForm()->DoneBtnClick();
         exam = LookAtQuestion(*main);
         TSubTestForm* upper = main->TestForm()->UpperForm();
         examPage = upper->Page() == TPanelPage::Question ? "answers" : "not the answers";
         examCountdown = FindComponent<TTntLabel>(upper, "TimeLbl")->isVisible();
         TNButton* second = FindComponent<TNButton>(upper, "A2Btn");
         examChoiceDown = PressKey(main, "2", [&] { return second->Down(); });
         // An exam goes on at the check.
         examAnswered = examChoiceDown && PressKey(main, "Return", [&] {
                          return main->TestForm()->Run().NextNumber() == 3;
                        });
         answersAfterExam = main->AppCentral().AnswerHolder().Count();
         Later([&] { main->Close(); });  // asks
       }},
      answerBox("DoYouWantToExit"),
  };

  const int status = RunProgram(steps, [&] { NoteStrayWindows(); });

  EXPECT_EQ(status, 0);
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  std::string stray;
  for (const QString& s : strays) stray += s.toStdString() + "; ";
  EXPECT_TRUE(strays.empty()) << stray;

  EXPECT_EQ(boxes.size(), 4u);
  for (const TBoxSeen& box : boxes) {
    SCOPED_TRACE(box.text.left(40).toStdString());
    EXPECT_TRUE(box.mainViewable) << "a box over an empty screen";
    EXPECT_TRUE(box.aboveMain);
    EXPECT_TRUE(box.closedByKey);
  }
  for (const TQuestionSeen* q : {&practice, &exam}) {
    SCOPED_TRACE(q == &practice ? "practice" : "exam");
    EXPECT_TRUE(q->reached);
    EXPECT_EQ(q->question, "question 1");
    EXPECT_FALSE(q->subFormIsWindow);
    EXPECT_EQ(q->visible, std::set<quint64>{q->main})
        << "the X server shows " << q->visible.size() << " windows";
    EXPECT_GT(q->painted, 0.9) << "question 1 is not what the screen shows at its panel";
  }
  EXPECT_TRUE(practiceKnown) << "the know key";
  EXPECT_TRUE(practiceChosen) << "answer key 1";
  EXPECT_TRUE(practiceChecked) << "Return checks";
  EXPECT_TRUE(practiceAnswered);
  EXPECT_EQ(examPage, "answers");
  EXPECT_TRUE(examCountdown);
  EXPECT_TRUE(examChoiceDown) << "answer key 2";
  EXPECT_EQ(answersAfterExam, answersBeforeExam + 1);
  EXPECT_TRUE(examAnswered) << "Return checks and goes on";
}

// A wrong password: the box of the log-on job stands over the log-on dialog, and its grey cover
// lies on the dialog (the window the learner is in), none on the main window.
TEST_F(ProgramWindowsTest, TheWrongPasswordsBoxCoversTheLogOnDialog) {
  TRegistryIniFile("Software\\Kestrani\\Zabkolex").WriteString("Login", "Password", "wrong");
  struct TCoverSeen {
    bool up = false, onDialog = false, visible = false, onMain = true;
    QRect cover, dialog;
  } seen;
  const auto login = [this] {
    TLogin* dialog = main->Login();
    return dialog && dialog->InModalLoop() && dialog->isVisible() ? dialog : nullptr;
  };
  const std::vector<TStep> steps = {
      {[&] { return login() && !login()->Busy(); },
       [&] { Later([&] { login()->EnterBtnClick(); }); }},
      {[&] { return IsBox(OpenBox(), "WrongLogingFull") && Viewable(OpenBox()); },
       [&] {
         TMessageForm* box = OpenBox();
         TAlphaBlendForm* cover = box->Overlay();
         seen.up = cover != nullptr;
         if (cover) {
           seen.onDialog = cover->parentWidget() == login();
           seen.visible = cover->isVisible();
           seen.cover = QRect(cover->mapToGlobal(QPoint(0, 0)), cover->size());
         }
         if (login()) seen.dialog = login()->geometry();
         seen.onMain = false;
         for (TAlphaBlendForm* c : main->findChildren<TAlphaBlendForm*>())
           seen.onMain = seen.onMain || c->window() == main;
         box->SetModalResult(mrOk);
       }},
      {[&] { return login() && !login()->Busy() && !OpenBox(); },
       [&] { Later([&] { login()->ExitBtnClick(); }); }},
      {[&] { return IsBox(OpenBox(), "DoYouWantToExit"); },
       [&] { OpenBox()->SetModalResult(mrOk); }},
  };
  const int status = RunProgram(steps);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  EXPECT_TRUE(seen.up) << "no cover";
  EXPECT_TRUE(seen.onDialog) << "the cover is not the log-on dialog's";
  EXPECT_TRUE(seen.visible);
  EXPECT_EQ(test::Text(seen.cover), test::Text(seen.dialog));
  EXPECT_FALSE(seen.onMain) << "the main window is covered";
}

}  // namespace
}  // namespace zabko
