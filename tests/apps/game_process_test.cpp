// The game run as a process of its own (the real game body under a player's script,
// tests/apps/driver) against the stand-in server in the test: how it ends on SIGTERM or SIGINT
// with answers in hand and in the middle of its music download, and the window system it runs on
// in a Wayland session.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <map>

#include "core/language_code.h"
#include "devserver/dev_server.h"
#include "platform/registry_ini_file.h"
#include "tests/apps/scripted_process.h"
#include "tests/apps/wayland_desktop.h"

namespace zabko {
namespace {

struct TSignalCase {
  const char* name;
  int signal;
  QStringList script;  // the driver's options besides the answers
  bool silentUpload;   // the server takes the upload and never answers it
  bool handedIn;       // the server holds the answers afterwards
};
void PrintTo(const TSignalCase& c, std::ostream* os) {
  *os << c.name;
}

class GameProcessTest : public testing::Test, protected test::TWaylandSessionRuns {
 protected:
  static constexpr const char* kUser = "dana";
  static constexpr const char* kPassword = "secret";

  void SetUp() override {
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    const QDir data(QStringLiteral(ZABKO_DATA_OUT));
    dev::TDevServerOptions options;
    options.memberCount = 1;
    options.maxHoldMs = 30000;
    server_ = std::make_unique<dev::TDevServer>(options);
    server_->WithState([&](dev::TDevProtocol& p) {
      p.Words().LoadDatabase(data.filePath("ClientPsyHebrew.dat"), kHebrewCode);
      p.Words().LoadDatabase(data.filePath("ClientPsyEnglish.dat"), kEnglishCode);
    });
    userKey_ = server_->AddUser(kUser, kPassword);
    server_->Start();
    // The learning program leaves its log-on and the word databases behind.
    TRegistryIniFile learning("Software\\Kestrani\\Zabkolex");
    learning.WriteString("Login", "LastUsername", kUser);
    learning.WriteString("Login", "LastPassword", kPassword);
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/Kestrani Zabkolex";
    QDir().mkpath(folder);
    for (const char* name : {"ClientPsyHebrew.dat", "ClientPsyEnglish.dat"})
      ASSERT_TRUE(QFile::copy(data.filePath(name), folder + "/" + name));
  }
  void TearDown() override {
    EndProgram();
    server_->ReleaseHeld();
    server_->Stop();
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
  }

  // The game's command line: the stand-in server, then the driver's script.
  QStringList Arguments(const QStringList& script) const {
    const QString server = QString::fromUtf8(server_->BaseUrl(dev::TDevServer::MemberName(0)));
    return QStringList{server, "10"} + script;
  }
  void Start(const QStringList& script) {
    ASSERT_TRUE(StartProgram(QStringLiteral(ZABKO_SCRIPTED_GAME), Arguments(script)));
  }
  std::vector<dev::TLoggedRequest> Requests(const QByteArray& method) const {
    return server_->LogOf(method);
  }
  // The handshakes that ended the game's session.
  int ClosingHandShakes() const {
    int closing = 0;
    for (const dev::TLoggedRequest& request : Requests("Game.HandShake")) {
      closing += request.arguments->IntegerCount() > 1 && request.arguments->GetInteger(1) != -1;
    }
    return closing;
  }

  QTemporaryDir runtime_;
  QByteArray savedRuntime_;
  std::unique_ptr<dev::TDevServer> server_;
  QByteArray userKey_;
};

class GameSignalTest : public GameProcessTest, public testing::WithParamInterface<TSignalCase> {
 protected:
  // Each asked word and whether it was answered right, as the driver shot them.
  std::map<qint32, int> RightAnswers() const {
    std::map<qint32, int> right;
    static const QRegularExpression kAsked(QStringLiteral("^asked (\\d+) (right|wrong)$"));
    for (const QString& line : lines_) {
      const QRegularExpressionMatch m = kAsked.match(line);
      if (m.hasMatch()) right[m.captured(1).toInt()] += m.captured(2) == "right";
    }
    return right;
  }
};

// Three right answers and one wrong, then the signal: the game ends as closing its window does,
// without its question or a box, within seconds and with status 0. The answers are handed in
// when the player wanted the update (a server that never answers the upload keeps them, and
// the end is not held up by it); the session ends with its last handshake and the log-off.
TEST_P(GameSignalTest, ASignalHandsTheAnswersInAndEndsTheGame) {
  const TSignalCase& c = GetParam();
  if (c.silentUpload) {
    dev::TFault hold;
    hold.kind = dev::TFaultKind::NoAnswer;
    server_->SetFault("", "UpdateWords", hold);
  }
  Start(QStringList{"--answers", "rrrw"} + c.script);
  ASSERT_TRUE(WaitForLine("answered 4")) << lines_.join("\n").toStdString();
  if (c.script.contains("--menu")) {
    ASSERT_TRUE(WaitForLine("menu")) << lines_.join("\n").toStdString();
  }
  const qsizetype linesBefore = lines_.size();
  QElapsedTimer clock;
  clock.start();
  Signal(c.signal);
  ASSERT_TRUE(EndsCleanlyAfterSignal(clock, 20000));
  EXPECT_EQ(lines_.mid(linesBefore).filter(QRegularExpression("^box: ")), QStringList{})
      << "a box during the end";

  int received = 0;
  for (const dev::TLoggedRequest& request : Requests("UpdateWords")) {
    received += request.arguments->PacketCount();
  }
  EXPECT_EQ(received, c.handedIn || c.silentUpload ? 4 : 0) << "answers sent";
  qint64 counted = 0;
  std::map<qint32, dev::TWordState> states;
  server_->WithState([&](dev::TDevProtocol& p) {
    counted = p.Store().Counter("answers");
    for (const auto& [id, state] : p.Store().WordStates(userKey_, kHebrewCode)) states[id] = state;
  });
  EXPECT_EQ(counted, c.handedIn ? 4 : 0) << "answers the server holds";
  const std::map<qint32, int> right = RightAnswers();
  ASSERT_EQ(right.size(), 4u) << lines_.join("\n").toStdString();
  for (const auto& [id, times] : right) {
    SCOPED_TRACE(id);
    EXPECT_EQ(states[id].status, c.handedIn ? std::min(times, 2) : 0);
  }
  EXPECT_EQ(Requests("LogOff").size(), 1u);
  EXPECT_EQ(ClosingHandShakes(), 1);
}

// On a Wayland desktop the game runs through its X server, where it centres its dialogs on its
// overlay, unless the user names a platform; without an X server it starts on Wayland.
TEST_F(GameProcessTest, OnAWaylandDesktopItRunsWhereItCanPlaceItsWindows) {
  RunInEachSession(QStringLiteral(ZABKO_SCRIPTED_GAME), Arguments({"--answers", "r"}),
                   "answered 1");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GameSignalTest,
    testing::Values(TSignalCase{"TermInPlay", SIGTERM, {}, false, true},
                    TSignalCase{"IntUnderTheMenu", SIGINT, {"--menu"}, false, true},
                    TSignalCase{"TermWithoutUpdateWanted", SIGTERM, {"--no-update"}, false, false},
                    TSignalCase{"TermWithASilentServer", SIGTERM, {}, true, false}),
    [](const testing::TestParamInfo<TSignalCase>& row) { return std::string(row.param.name); });

// The music arriving at 10 KB/s (its ten files take about 90 s) and SIGTERM while the second
// file loads, as a session manager sends it at log-out: the download is cancelled, and the game
// ends within 5 s with status 0, without a box, after its last handshake and the log-off. The
// next start removes what an interrupted download left and fetches the music whole.
TEST_F(GameProcessTest, ASignalDuringTheMusicDownloadEndsTheGameAndTheNextStartFetchesItWhole) {
  const QDir served(QStringLiteral(ZABKO_DATA_OUT "/Game Music"));
  const QStringList names = served.entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(names.size(), 10);
  server_->WithState([&](dev::TDevProtocol& p) {
    for (const QString& name : names)
      p.Files().AddFromDisk(dev::TFileList::GameMusic, served.filePath(name));
  });
  dev::TFault drip{dev::TFaultKind::Drip};
  drip.dripMs = 10;
  drip.dripBytes = 100;
  server_->SetFault("", "GET", drip);
  Start({});
  // A second into the second file.
  ASSERT_TRUE(WaitFor([&] { return Requests("GET").size() >= 2; }, 30000))
      << lines_.join("\n").toStdString();
  WaitFor([] { return false; }, 1000);
  ASSERT_EQ(program_.state(), QProcess::Running) << lines_.join("\n").toStdString();
  QElapsedTimer clock;
  clock.start();
  Signal(SIGTERM);
  const bool ended = program_.waitForFinished(30000);
  const qint64 took = clock.elapsed();
  ReadLines();
  RecordProperty("ms_from_signal_to_end_during_download", static_cast<int>(took));
  ASSERT_TRUE(ended) << "the download ran on";
  if (test::kTimeBoundsHold) {
    EXPECT_LT(took, 5000) << "the download ran on";
  }
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
  EXPECT_EQ(lines_.filter(QRegularExpression("^box: ")), QStringList{}) << "a box during the end";
  EXPECT_LT(Requests("GET").size(), 4u) << "the download went on";
  EXPECT_EQ(Requests("LogOff").size(), 1u);
  EXPECT_EQ(ClosingHandShakes(), 1);
  const QDir folder(qEnvironmentVariable("XDG_DATA_HOME") + "/Kestrani Zabkolex/Game Music");
  const auto tempFiles = [&] {
    QStringList temp = folder.entryList(QDir::Files | QDir::Hidden);
    temp.removeIf([&](const QString& name) { return names.contains(name) || name == "Index.dat"; });
    return temp;
  };
  RecordProperty("temporary_files_left", static_cast<int>(tempFiles().size()));
  // The cancelled transfer removes its own file when it can; a download ended harder (SIGKILL,
  // a power cut) leaves it, and so does this stand-in for one.
  QFile left(folder.filePath("A2.mp3.download.0123456789abcdef.part"));
  ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  left.write(QByteArray(4096, 'x'));
  left.close();

  server_->ClearFaults();
  server_->ClearLog();
  lines_.clear();
  Start({});
  ASSERT_TRUE(WaitForLine("start screen", 60000)) << lines_.join("\n").toStdString();
  EXPECT_EQ(tempFiles(), QStringList{}) << "a temporary file stays";
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QFile got(folder.filePath(name)), want(served.filePath(name));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly));
    EXPECT_TRUE(got.readAll() == want.readAll()) << "not whole";
  }
  EXPECT_EQ(lines_.filter(QRegularExpression("^box: ")), QStringList{});
  clock.restart();
  Signal(SIGTERM);
  EXPECT_TRUE(EndsCleanlyAfterSignal(clock, 20000));
}

}  // namespace
}  // namespace zabko
