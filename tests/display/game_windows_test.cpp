// The game on a real X server with a window manager: where its boxes stand, how it ends when it
// cannot connect, and what the mouse and the keyboard do in play and in its dialogs, sent
// through the X server as a player's hand sends them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "apps/game_body.h"
#include "core/language_code.h"
#include "devserver/dev_server.h"
#include "game/action_form.h"
#include "game/play/game_utils.h"
#include "game/play/shoot_game.h"
#include "game/progress_form.h"
#include "game/send_to_form.h"
#include "game/zabko_game_main_form.h"
#include "platform/exception_handler.h"
#include "tests/common/test_util.h"
#include "tests/display/top_bar.h"
#include "tests/display/x_windows.h"
#include "ui/download_form.h"
#include "ui/n_button.h"

namespace zabko {
namespace {

using test::RunTool;
using test::StackIndex;
using test::StackingOrder;
using test::Text;
using test::Viewable;
using test::WaitUntil;

// A box stands over its window: centred on it, give or take the window manager's frames.
bool CentredOver(const QRect& box, const QRect& window) {
  const QPoint off = box.center() - window.center();
  return std::abs(off.x()) <= 30 && std::abs(off.y()) <= 30;
}

// The frame of a window on the screen, as xwininfo gives it.
QRect FrameOf(quint64 window) {
  const QString info =
      QString::fromLatin1(RunTool(QStringLiteral("xwininfo"), {"-id", QString::number(window)}));
  const auto field = [&](const char* name) {
    const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
    return re.match(info).captured(1).toInt();
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
               field("Height"));
}

void Click(const QPoint& global, int times = 1, int delayMs = 0) {
  RunTool(QStringLiteral("xdotool"),
          {"mousemove", QString::number(global.x()), QString::number(global.y())});
  RunTool(QStringLiteral("xdotool"),
          {"click", "--repeat", QString::number(times), "--delay", QString::number(delayMs), "1"});
}

// The word databases that the learning program leaves in the data folder.
void CopyWordDatabases() {
  const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/Kestrani Zabkolex";
  QDir().mkpath(folder);
  for (const char* name : {"ClientPsyHebrew.dat", "ClientPsyEnglish.dat"})
    QFile::copy(QStringLiteral(ZABKO_DATA_OUT "/") + name, folder + "/" + name);
}

// The game program started against a server that refuses every connection, with the word
// databases the learning program leaves and a runtime folder of its own; killed at the end of
// the test where it still runs.
struct TUnreachableGame {
  QTemporaryDir runtime;
  QProcess process;

  bool Start() {
    CopyWordDatabases();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(ZABKO_GAME_PROGRAM), {"http://127.0.0.1:1/app/", "10"});
    return process.waitForStarted(5000);
  }
  ~TUnreachableGame() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(5000);
  }
};

// The game program against a server that refuses every connection: it tells so in a box that
// stands over its window, and after Return it ends with status 1.
TEST(GameProgramOnScreen, AnUnreachableServerEndsTheGameWithStatusOneAfterItsBox) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  TUnreachableGame run;
  ASSERT_TRUE(run.Start());
  QProcess& game = run.process;

  // The main window is 800 x 600 and the progress dialog 380 x 84: the box is the other one.
  quint64 main = 0, box = 0;
  const bool shown = WaitUntil(
      [&] {
        main = box = 0;
        for (quint64 w : test::VisibleWindowsOf(game.processId())) {
          const QSize size = FrameOf(w).size();
          if (size == QSize(800, 600)) {
            main = w;
          } else if (size != QSize(380, 84)) {
            box = w;
          }
        }
        return main && box;
      },
      20000);
  ASSERT_TRUE(shown) << "no box over the game's window";
  // The window manager places and stacks a window after it is mapped: looked at until it has,
  // within a bound.
  QRect mainFrame, boxFrame;
  int boxAt = -1, mainAt = -1;
  WaitUntil([&] {
    mainFrame = FrameOf(main);
    boxFrame = FrameOf(box);
    const QList<quint64> order = StackingOrder();
    boxAt = StackIndex(order, box);
    mainAt = StackIndex(order, main);
    return CentredOver(boxFrame, mainFrame) && boxAt > mainAt;
  });
  EXPECT_TRUE(CentredOver(boxFrame, mainFrame))
      << "box " << Text(boxFrame) << ", window " << Text(mainFrame);
  EXPECT_GT(boxAt, mainAt) << "the box is not over the window";

  // Return goes to the window that has the keyboard: the box, once the manager has given it.
  const bool boxHasKeyboard = WaitUntil([&] { return test::HasKeyboard(box); });
  EXPECT_TRUE(boxHasKeyboard) << "the box does not have the keyboard";
  if (boxHasKeyboard) RunTool(QStringLiteral("xdotool"), {"key", "Return"});
  ASSERT_TRUE(game.waitForFinished(10000)) << "the game goes on after its connection failed";
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game.exitCode(), 1);
}

// A box shown over a window at once, before the window manager has told the window's frame (as
// when the connection fails on a loaded machine, right after the window maps): the box still
// stands centred over the window, its middle on the window's middle.
TEST(GameProgramOnScreen, ABoxShownBeforeTheWindowsFrameIsKnownStandsCentredOverIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  QWidget window;
  window.setFixedSize(800, 600);
  window.show();
  QRect boxRect, windowRect;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !Viewable(box)) return;
    look.stop();
    // Read where the X server has both, once the window manager has placed and framed them.
    WaitUntil([&] {
      boxRect = FrameOf(box->winId());
      windowRect = FrameOf(window.winId());
      const QPoint off = boxRect.center() - windowRect.center();
      return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
    });
    box->reject();
  });
  look.start(20);
  PlainBox(&window, QStringLiteral("Server connection failed"), QMessageBox::Ok);
  ASSERT_FALSE(boxRect.isEmpty()) << "no box";
  EXPECT_LE(std::abs(boxRect.center().x() - windowRect.center().x()), 2)
      << "box " << Text(boxRect) << ", window " << Text(windowRect);
  EXPECT_LE(std::abs(boxRect.center().y() - windowRect.center().y()), 2)
      << "box " << Text(boxRect) << ", window " << Text(windowRect);
}

// The game program's window in the screen's available area (ZABKO_SCREEN, ZABKO_TOP_BAR of
// scripts/display-test): it keeps its fixed 800 x 600; its title bar lies in the area, and where
// the area can hold its frame, the whole frame does. The window is read while its connection
// fails, before its box is answered.
TEST(GameProgramOnScreen, TheWindowStandsInTheAvailableArea) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  test::TopBarOfThisRun();
  TUnreachableGame run;
  ASSERT_TRUE(run.Start());
  QProcess& game = run.process;

  quint64 main = 0;
  const bool shown = WaitUntil(
      [&] {
        for (quint64 w : test::VisibleWindowsOf(game.processId()))
          if (FrameOf(w).size() == QSize(800, 600) && !test::FrameExtents(w).isNull()) main = w;
        return main != 0;
      },
      20000);
  ASSERT_TRUE(shown) << "the game's window never showed framed";
  // A window placed again once framed moves within moments: waited for, with a bound.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QMargins extents;
  QRect frame;
  WaitUntil(
      [&] {
        extents = test::FrameExtents(main);
        frame = FrameOf(main).marginsAdded(extents);
        return test::PlacedInArea(frame, extents.top(), area);
      },
      5000);
  test::ExpectPlacedInArea("the game's window", frame, extents.top(), area);
}

// The game connected to the stand-in server, its main window and play screen in this process.
class GameOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    CopyWordDatabases();
    const QDir data(QStringLiteral(ZABKO_DATA_OUT));
    dev::TDevServerOptions options;
    options.memberCount = 1;
    server_ = std::make_unique<dev::TDevServer>(options);
    server_->WithState([&](dev::TDevProtocol& p) {
      p.Words().LoadDatabase(data.filePath("ClientPsyHebrew.dat"), kHebrewCode);
      p.Words().LoadDatabase(data.filePath("ClientPsyEnglish.dat"), kEnglishCode);
    });
    server_->Start();
    TZabkoGameMainForm::TOptions mainOptions;
    mainOptions.arguments = {"Zabkoplay",
                             QString::fromUtf8(server_->BaseUrl(dev::TDevServer::MemberName(0)))};
    mainOptions.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
    mainOptions.terminate = [] {};
    main_ = std::make_unique<TZabkoGameMainForm>(mainOptions);
    TActionForm::TOptions playOptions;
    playOptions.programFolder = mainOptions.programFolder;
    play_ = std::make_unique<TActionForm>(*main_, playOptions);
    main_->CreateDialogs();
    main_->show();
    ASSERT_TRUE(WaitUntil([&] { return StartScreenUp(); }, 20000)) << "the game did not connect";
    main_->activateWindow();
    WaitUntil([&] { return QApplication::activeWindow() == main_.get(); }, 2000);
  }
  void TearDown() override {
    play_.reset();
    main_.reset();
    server_->Stop();
  }

  bool StartScreenUp() const {
    return main_->Activated() && main_->StartScreenShown() && !QApplication::activeModalWidget() &&
           Viewable(main_.get());
  }
  // A start-screen button's middle on the screen.
  QPoint ButtonAt(const char* name) const {
    QWidget* button = main_->Button(name);
    return button->mapToGlobal(QPoint(button->width() / 2, button->height() / 2));
  }
  bool Playing() const {
    return play_->InGame() && play_->Timer()->isActive() && !play_->InProgressJob();
  }

  std::unique_ptr<dev::TDevServer> server_;
  std::unique_ptr<TZabkoGameMainForm> main_;
  std::unique_ptr<TActionForm> play_;
};

// "New game" when the server gives no questions: the play screen's box stands over the
// window, and Return leaves the start screen as it was.
TEST_F(GameOnScreenTest, ThePlayScreensBoxStandsOverTheWindow) {
  dev::TFault fault;
  fault.kind = dev::TFaultKind::Http500;
  server_->SetFault("", "Game.GetQuestions", fault);
  QRect boxFrame, mainFrame;
  bool above = false, closedByKey = false;
  QString text;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !text.isEmpty() || !Viewable(box)) return;
    look.stop();
    text = box->text();
    // The window manager frames and places the box after it maps, and Qt hears of each step
    // later: looked at until both have settled over the window, within a bound.
    WaitUntil([&] {
      boxFrame = box->frameGeometry();
      mainFrame = main_->frameGeometry();
      return boxFrame != box->geometry() && CentredOver(boxFrame, mainFrame);
    });
    const QList<quint64> order = StackingOrder();
    above = StackIndex(order, box) > StackIndex(order, main_.get());
    closedByKey = test::PressKey(box, "Return", [&] { return !box->isVisible(); });
    if (!closedByKey) box->reject();
  });
  look.start(20);
  Click(ButtonAt("NewGameBtn"));
  ASSERT_TRUE(WaitUntil([&] { return !text.isEmpty(); }, 10000)) << "no box";
  EXPECT_EQ(text, "Failed to get questions from server");
  EXPECT_TRUE(CentredOver(boxFrame, mainFrame))
      << "box " << Text(boxFrame) << ", window " << Text(mainFrame);
  EXPECT_TRUE(above);
  EXPECT_TRUE(closedByKey);
  EXPECT_TRUE(WaitUntil([&] { return StartScreenUp(); }));
}

// Two left presses at one place within a quarter of a second (the second one a double click
// for the window system) are two shots: two rounds are used.
TEST_F(GameOnScreenTest, TwoQuickPressesAtOnePlaceShootTwice) {
  main_->NewGameClick();
  ASSERT_TRUE(WaitUntil([&] { return Playing(); }, 10000));
  ASSERT_EQ(play_->Game().RoundsLeft, TActionForm::kRounds);
  Click(play_->mapToGlobal(QPoint(40, 300)), 2, 120);
  WaitUntil([&] { return play_->Game().RoundsLeft == TActionForm::kRounds - 2; }, 2000);
  EXPECT_EQ(play_->Game().RoundsLeft, TActionForm::kRounds - 2);
}

// The send-to dialog opens with its prompt in the address field: an address typed at once
// takes the prompt's place.
TEST_F(GameOnScreenTest, AnAddressTypedAtOnceIsTheWholeAddress) {
  TSendToForm& form = *main_->SendToForm();
  const QString address = QStringLiteral("friend@example.com");
  QString typed;
  bool closed = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (!form.InModalLoop() || !Viewable(&form) || QApplication::activeWindow() != &form) return;
    if (!test::KeyboardOn(&form)) return;  // the next look waits again
    look.stop();
    RunTool(QStringLiteral("xdotool"), {"type", "--delay", "20", address});
    WaitUntil([&] { return form.EmailEdt()->text().endsWith(address.right(4)); }, 3000);
    typed = form.EmailEdt()->text();
    // The modal loop ends once this has returned: the result tells that the key reached it.
    closed = test::PressKey(&form, "Escape", [&] { return form.ModalResult() == mrCancel; });
    if (!closed) form.SetModalResult(mrCancel);
  });
  look.start(20);
  Click(ButtonAt("SendToBtn"));
  ASSERT_TRUE(WaitUntil([&] { return !typed.isEmpty() && !form.InModalLoop(); }, 15000))
      << "the dialog never took keys";
  EXPECT_EQ(typed, address);
  EXPECT_TRUE(closed);
}

struct TDownloadKeyCase {
  const char* name;
  const char* key;  // "Escape", or "alt+F4": openbox's close
};
void PrintTo(const TDownloadKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class GameDownloadKeyTest : public testing::TestWithParam<TDownloadKeyCase> {};

// The game program (its body, in this process) while its music arrives at 10 KB/s: the download
// dialog stands alone (the connect job's window hides) and has the keyboard; Esc or the
// window manager's close on it ends the download as a
// failed one does: the dialog's failure box over it, with the keyboard, and after Return the game
// ends with status 1, within seconds of the key, without fetching the rest of the music.
TEST_P(GameDownloadKeyTest, TheKeyEndsTheDownloadAsAFailedOne) {
  const TDownloadKeyCase& c = GetParam();
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  CopyWordDatabases();
  const QDir data(QStringLiteral(ZABKO_DATA_OUT));
  dev::TDevServerOptions serverOptions;
  serverOptions.memberCount = 1;
  dev::TDevServer server(serverOptions);
  const QDir music(data.filePath("Game Music"));
  const QStringList names = music.entryList(QDir::Files, QDir::Name);
  server.WithState([&](dev::TDevProtocol& p) {
    p.Words().LoadDatabase(data.filePath("ClientPsyHebrew.dat"), kHebrewCode);
    p.Words().LoadDatabase(data.filePath("ClientPsyEnglish.dat"), kEnglishCode);
    for (const QString& name : names)
      p.Files().AddFromDisk(dev::TFileList::GameMusic, music.filePath(name));
  });
  dev::TFault drip{dev::TFaultKind::Drip};
  drip.dripMs = 10;
  drip.dripBytes = 100;
  server.SetFault("", "GET", drip);
  server.Start();

  TZabkoGameMainForm* main = nullptr;
  TDownloadForm* dialog = nullptr;
  bool acting = false, keySent = false, dialogActive = false, progressHidden = false;
  bool boxSeen = false;
  bool boxAbove = false, boxActive = false, closedByKey = false;
  QString boxText;
  QElapsedTimer sinceKey;
  const auto tick = [&] {
    if (acting || !main) return;
    acting = true;
    if (!dialog) dialog = main->findChild<TDownloadForm*>();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (keySent && !boxSeen && box && box->isVisible() && Viewable(box)) {
      boxSeen = true;
      boxText = box->text();
      const QList<quint64> order = StackingOrder();
      boxAbove = StackIndex(order, box) > StackIndex(order, dialog);
      boxActive = test::KeyboardOn(box);
      closedByKey = test::PressKey(box, "Return", [&] { return !box->isVisible(); });
      if (!closedByKey) box->done(QMessageBox::Ok);
    } else if (!keySent && dialog && dialog->isVisible() && Viewable(dialog) &&
               server.LogOf("GET").size() >= 2) {
      // Until the dialog has the keyboard the next tick looks again.
      dialogActive = test::KeyboardOn(dialog);
      if (!dialogActive) {
        acting = false;
        return;
      }
      progressHidden = !Viewable(GetProgressForm());
      keySent = true;
      sinceKey.start();
      RunTool(QStringLiteral("xdotool"), {"key", c.key});
    }
    acting = false;
  };
  QTimer script;
  QObject::connect(&script, &QTimer::timeout, [&] { Guarded(tick); });
  TGameBodyOptions options;
  options.mainForm.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
  options.actionForm.programFolder = options.mainForm.programFolder;
  options.instanceName = QStringLiteral("ZabkoplayDownloadKeyTest");
  options.started = [&](TZabkoGameMainForm& window) {
    main = &window;
    script.start(20);
  };
  RunTool(QStringLiteral("xdotool"), {"mousemove", "0", "0"});
  const test::HangGuard hung(60000);
  const int status = GameBody(
      {"zabkoplay", QString::fromUtf8(server.BaseUrl(dev::TDevServer::MemberName(0))), "10"},
      options);
  script.stop();
  const qint64 keyToEnd = keySent ? sinceKey.elapsed() : -1;
  server.Stop();

  ASSERT_TRUE(keySent) << "the download dialog never showed";
  EXPECT_TRUE(dialogActive) << "the download dialog did not have the keyboard";
  EXPECT_TRUE(progressHidden) << "the connect job's window stands behind the dialog";
  EXPECT_TRUE(boxSeen) << "no failure box";
  EXPECT_EQ(boxText, TDownloadDialog::FailureText(true));
  EXPECT_TRUE(boxAbove) << "the box is not over the dialog";
  EXPECT_TRUE(boxActive) << "the box did not have the keyboard";
  EXPECT_TRUE(closedByKey);
  EXPECT_EQ(status, 1);
  RecordProperty("ms_from_key_to_end", static_cast<int>(keyToEnd));
  EXPECT_LT(keyToEnd, 10000);
  EXPECT_LT(server.LogOf("GET").size(), static_cast<size_t>(names.size()))
      << "the download went on";
}

INSTANTIATE_TEST_SUITE_P(Keys, GameDownloadKeyTest,
                         testing::Values(TDownloadKeyCase{"Esc", "Escape"},
                                         TDownloadKeyCase{"WindowClose", "alt+F4"}),
                         [](const testing::TestParamInfo<TDownloadKeyCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace zabko
