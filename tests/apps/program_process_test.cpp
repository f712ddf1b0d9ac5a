// The learning program run as a process of its own (the real program body under a learner's
// script, tests/apps/driver) against the stand-in server in the test: what a kill leaves in the
// answers file, how the program ends on SIGTERM while a request waits for the server, and the
// window system it runs on in a Wayland session.
#include <sys/types.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "net/answer_holder.h"
#include "platform/registry_ini_file.h"
#include "tests/apps/scripted_process.h"
#include "tests/apps/wayland_desktop.h"
#include "tests/net/flow_fixture.h"

namespace zabko {
namespace {

class ProgramProcessTest : public test::FlowTest, protected test::TWaylandSessionRuns {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    EndRun();  // the program makes its own central object
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    TRegistryIniFile settings("Software\\Kestrani\\Zabkolex");
    settings.WriteString("Login", "User", kUser);
    settings.WriteString("Login", "Password", kPassword);
  }
  void TearDown() override {
    EndProgram();
    server_->ReleaseHeld();
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    FlowTest::TearDown();
  }

  // Folder: the program folder, where "Data.res" is looked for (none: the build's).
  void Start(int answers, const QString& folder = QString()) {
    QStringList arguments{"--answers", QString::number(answers)};
    if (!folder.isEmpty()) arguments << "--program-folder" << folder;
    ASSERT_TRUE(StartProgram(QStringLiteral(ZABKO_SCRIPTED_PROGRAM), arguments));
  }
  // The downloads of the file of that name.
  int Fetches(const QByteArray& name) const {
    int n = 0;
    for (const dev::TLoggedRequest& r : Requests("GET")) n += r.arguments->GetString(0) == name;
    return n;
  }
  // The boxes the program showed, each as one text: the driver writes a box's line breaks as
  // "\n", and each reads here as the blank that the layouter dropped where it wrapped the line.
  QStringList Boxes() const {
    QStringList boxes;
    for (const QString& line : lines_.filter(QRegularExpression("^(box|plain box): "))) {
      QString text;
      for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\\' && i + 1 < line.size()) {
          text += line[++i] == u'n' ? u' ' : line[i];
        } else {
          text += line[i];
        }
      }
      boxes << text;
    }
    return boxes;
  }

  QString AnswersFile() const {
    return dir_.path() + "/data/Kestrani Zabkolex/Users/" + QString::fromLatin1(userKey_) +
           ".answers";
  }
  // The numbers that the answers' detail packets carry, in the file's order.
  std::vector<int> InAnswersFile() const {
    TAnswerHolder holder;
    holder.LoadFromFile(AnswersFile());
    std::vector<int> numbers;
    const TDataPacket& details = *holder.Data().GetPacket(3);
    for (int i = 0; i < details.PacketCount(); ++i)
      numbers.push_back(details.GetPacket(i)->GetInteger(0));
    return numbers;
  }
  // The same numbers of every answer the server received, in the order received.
  std::vector<int> Received() const {
    std::vector<int> numbers;
    for (const dev::TLoggedRequest& request : Requests("UpdateWords"))
      for (int i = 0; i < request.arguments->PacketCount(); ++i)
        numbers.push_back(request.arguments->GetPacket(i)->GetPacket(0)->GetInteger(0));
    return numbers;
  }
  static std::vector<int> Numbers(int count, int first = 0) {
    std::vector<int> numbers(static_cast<size_t>(count));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
  }
  // Runs the program until its answers are added, then ends it as a session manager does.
  void RunSession(int answers) {
    lines_.clear();
    Start(answers);
    ASSERT_TRUE(WaitForLine(QStringLiteral("added %1").arg(answers)))
        << lines_.join("\n").toStdString();
    QElapsedTimer clock;
    clock.start();
    Signal(SIGTERM);
    ASSERT_TRUE(EndsCleanlyAfterSignal(clock, 30000));
  }
  // A queue that an earlier run could not upload, numbered as the script numbers its answers
  // (from First on).
  void WritePendingAnswers(int count, int first = 0) {
    QDir().mkpath(QFileInfo(AnswersFile()).path());
    TAnswerHolder pending;
    for (int i = 0; i < count; ++i) {
      TDataPacket detail;
      detail.AddInteger(first + i);
      pending.AddAnswer(kHebrewCode, 10001, &detail, kAnswerRight);
    }
    pending.SaveToFile(AnswersFile());
  }

  QTemporaryDir runtime_;
  QByteArray savedRuntime_;
};

// A word database that an earlier run downloaded, damaged on disk since: the program fetches it
// once more and starts as usual. One that the server hands out damaged ends the start with a
// box that names the file, which the log names too.
TEST_F(ProgramProcessTest, ADamagedWordDatabaseIsFetchedOnceMore) {
  StartRun();
  ASSERT_TRUE(flow_->UpdateLanguageFiles());
  const QString words = DataPath("ClientPsyHebrew.dat");
  EndRun();
  QFile file(words);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QByteArray good = file.readAll();
  ASSERT_TRUE(file.resize(good.size() / 2));
  file.close();
  server_->ClearLog();

  Start(0);
  ASSERT_TRUE(WaitForLine("added 0")) << lines_.join("\n").toStdString();
  EXPECT_EQ(Boxes().filter("ClientPsyHebrew"), QStringList{});
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), good);
  EXPECT_EQ(Fetches("ClientPsyHebrew.dat"), 1);
  Signal(SIGTERM);
  EXPECT_TRUE(program_.waitForFinished(15000));
}

TEST_F(ProgramProcessTest, AWordDatabaseThatStillFailsIsNamedInTheBoxAndTheLog) {
  TRegistryIniFile("Software\\Kestrani\\Zabkolex").WriteBool("Main", "UseLog", true);
  server_->WithState([&](dev::TDevProtocol& p) {
    p.Files().Add(dev::TFileList::PreDownload, "ClientPsyHebrew.dat", "cut sho");
  });
  Start(0);
  ASSERT_TRUE(program_.waitForFinished(30000));
  ReadLines();
  EXPECT_EQ(program_.exitCode(), 1);
  EXPECT_EQ(Fetches("ClientPsyHebrew.dat"), 2) << "fetched once more, then no more";
  const QString words = dir_.path() + "/data/Kestrani Zabkolex/ClientPsyHebrew.dat";
  ASSERT_EQ(Boxes().size(), 1) << lines_.join("\n").toStdString();
  EXPECT_TRUE(Boxes()[0].contains("Failed to load file " + words)) << Boxes()[0].toStdString();
  QFile log(dir_.path() + "/data/Kestrani Zabkolex/MainLog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray logged = log.readAll();
  EXPECT_EQ(logged.count(("Failed to load file " + words).toUtf8()), 2) << logged.constData();
}

// A learner answers, and a second later the program is killed (a crash, a power cut): the
// answers file holds every answer.
TEST_F(ProgramProcessTest, AnswersReachTheirFileWithinASecondAndSurviveAKill) {
  Start(12);
  ASSERT_TRUE(WaitForLine("added 12")) << lines_.join("\n").toStdString();
  // About a second after the answers; the saver of every minute is far off.
  const bool saved = WaitFor([&] { return InAnswersFile() == Numbers(12); }, test::TimeBound(3000));
  Signal(SIGKILL);
  ASSERT_TRUE(program_.waitForFinished(5000));
  EXPECT_TRUE(saved);
  EXPECT_EQ(InAnswersFile(), Numbers(12));
  EXPECT_TRUE(Received().empty());
}

// A session manager or an impatient learner repeats the signal until the program is gone: it
// ends once, with status 0, whichever step each repeat meets (the shut-down, the forms going).
TEST_F(ProgramProcessTest, RepeatedSignalsEndTheProgramOnceWithStatusZero) {
  Start(12);
  ASSERT_TRUE(WaitForLine("added 12")) << lines_.join("\n").toStdString();
  QElapsedTimer clock;
  clock.start();
  while (program_.state() != QProcess::NotRunning && clock.elapsed() < 15000) {
    Signal(SIGTERM);
    program_.waitForFinished(20);
  }
  ReadLines();
  ASSERT_EQ(program_.state(), QProcess::NotRunning);
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
  EXPECT_EQ(Received(), Numbers(12));
  EXPECT_EQ(Requests("LogOff").size(), 1u);
  EXPECT_TRUE(InAnswersFile().empty());
}

// A full home disk for a whole session: the data folder and the settings file's folder each on
// a tmpfs (on a real machine they are one disk) that cannot take a byte more. An earlier run left
// 10 answers; the learner logs on (they go up), practises 10 more and ends the program (they go
// up). Neither the answers file nor the settings file (the user's record, for one) could be
// written all along. The disks freed, the next start sends nothing again: the server holds each
// of the 20 answers once.
TEST_F(ProgramProcessTest, AfterASessionOnAFullHomeDiskTheNextStartSendsNoAnswerAgain) {
  test::TinyFileSystem config(dir_.path() + "/config", 1 << 20);
  if (!config.Mounted()) GTEST_SKIP() << config.Why().toStdString();
  test::TinyFileSystem data(dir_.path() + "/data", 4 << 20);
  if (!data.Mounted()) GTEST_SKIP() << data.Why().toStdString();
  // The settings written before are under the new file system.
  TRegistryIniFile settings("Software\\Kestrani\\Zabkolex");
  settings.WriteString("Main", "ConnectionURL", Url("default"));
  settings.WriteString("Login", "User", kUser);
  settings.WriteString("Login", "Password", kPassword);
  // A first run fetches the word databases and keeps the user's record.
  RunSession(0);
  constexpr int kQueued = 10, kPractised = 10, kQueuedFrom = 100;
  WritePendingAnswers(kQueued, kQueuedFrom);
  // The user's record is not on this computer, so that the log-on must write the settings.
  settings.EraseSection("Users");
  ASSERT_TRUE(config.Fill());
  ASSERT_TRUE(data.Fill());
  server_->ClearLog();

  RunSession(kPractised);
  // Told once that the settings cannot be kept (the box wraps the path where it likes).
  const QStringList told = Boxes();
  const auto compact = [](QString text) { return text.remove(' '); };
  EXPECT_EQ(std::count_if(told.begin(), told.end(),
                          [&](const QString& box) {
                            return compact(box).contains(compact(settings.FileName()));
                          }),
            1)
      << told.join(" | ").toStdString();
  EXPECT_EQ(Received().size(), size_t(kQueued + kPractised));

  ASSERT_TRUE(QFile::remove(dir_.path() + "/config/filler"));
  ASSERT_TRUE(QFile::remove(dir_.path() + "/data/filler"));
  RunSession(0);
  std::vector<int> given = Numbers(kQueued, kQueuedFrom);
  for (int n : Numbers(kPractised)) given.push_back(n);
  EXPECT_EQ(Received(), given);
  qint64 counted = 0;
  WithStore([&](dev::TDevStore& store) { counted = store.Counter("answers"); });
  RecordProperty("answers_given", kQueued + kPractised);
  RecordProperty("answers_counted", static_cast<int>(counted));
  EXPECT_EQ(counted, kQueued + kPractised);
  EXPECT_TRUE(InAnswersFile().empty());
}

// A missing or damaged "Data.res": the program cannot show a window of its own, so it tells the
// whole message, with the file's path, in a plain box and ends with status 1, not a crash.
TEST_F(ProgramProcessTest, AMissingOrDamagedResourceFileEndsWithAPlainBoxAndStatusOne) {
  QFile real(QStringLiteral(ZABKO_DATA_OUT) + "/Data.res");
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  const QByteArray whole = real.readAll();
  // The blobs start after the directory; spoiled, every picture has an unknown kind.
  qint32 count = 0;
  std::memcpy(&count, whole.constData(), 4);
  qsizetype blobs = 4;
  for (qint32 i = 0; i < count; ++i) {
    qint32 length = 0;
    std::memcpy(&length, whole.constData() + blobs, 4);
    blobs += 4 + length + 4;
  }
  QByteArray spoiled = whole;
  for (qsizetype i = blobs; i < spoiled.size(); ++i)
    spoiled[i] = static_cast<char>(spoiled[i] * 7 + 13);
  const struct {
    const char* name;
    bool present;
    QByteArray content;
  } cases[] = {
      {"missing", false, {}},
      {"cut in its directory", true, whole.left(100)},
      {"pictures spoiled", true, spoiled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString file = folder.filePath("Data.res");
    if (c.present) {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.content);
    }
    lines_.clear();
    Start(0, folder.path());
    ASSERT_TRUE(program_.waitForFinished(20000));
    ReadLines();
    if (program_.bytesAvailable() > 0) lines_ << QString::fromUtf8(program_.readAll()).trimmed();
    const QString output = lines_.join("\n");
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program_.exitCode(), 1);
    EXPECT_EQ(Boxes().size(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(file)) << output.toStdString();
  }
}

// SIGTERM while an upload waits for the server's reply: during the shut-down's own upload (a
// second SIGTERM) and during the log-on job's upload of what an earlier run left (the first).
// The close waits for the request; each batch goes up once; the program shows no box and ends
// within 10 s with status 0; what the server did not take stays in the answers file.
struct TSignalCase {
  const char* name;
  bool atLogOn;   // the answers come from the file and the upload is the log-on job's
  bool answered;  // the held request is answered after the signal (else never)
};

class ProgramSignalTest : public ProgramProcessTest,
                          public testing::WithParamInterface<TSignalCase> {};

TEST_P(ProgramSignalTest, ASignalDuringAnUploadWaitsForItsRequestAndEndsWithinTenSeconds) {
  const TSignalCase& c = GetParam();
  constexpr int kAnswers = 150;
  dev::TFault hold;
  hold.kind = dev::TFaultKind::NoAnswer;
  hold.times = c.answered ? 1 : -1;
  server_->SetFault("", "UpdateWords", hold);
  if (c.atLogOn) {
    WritePendingAnswers(kAnswers);
    Start(0);
  } else {
    Start(kAnswers);
    ASSERT_TRUE(WaitForLine("added")) << lines_.join("\n").toStdString();
  }
  const qsizetype boxesBefore = Boxes().size();
  QElapsedTimer clock;
  clock.start();
  if (!c.atLogOn) Signal(SIGTERM);
  ASSERT_TRUE(WaitFor([&] { return server_->HeldCount() == 1; }, 30000))
      << lines_.join("\n").toStdString();
  if (c.atLogOn) clock.restart();
  Signal(SIGTERM);
  if (c.answered) {
    // The reply comes once the program's event loop has taken the signal (each signal sent).
    const qsizetype signalsSent = c.atLogOn ? 1 : 2;
    ASSERT_TRUE(WaitFor([&] { return lines_.count("signal taken") == signalsSent; }, 30000))
        << lines_.join("\n").toStdString();
    server_->ReleaseHeld();
  }
  ASSERT_TRUE(EndsCleanlyAfterSignal(clock, 15000));
  EXPECT_EQ(Received(), c.answered ? Numbers(kAnswers) : Numbers(TAnswerHolder::kBatchSize));
  EXPECT_EQ(InAnswersFile(), c.answered ? std::vector<int>{} : Numbers(kAnswers));
  // An upload that got no reply has given up the session (its re-logons could not be sent):
  // there is nothing to log off.
  EXPECT_EQ(Requests("LogOff").size(), c.answered ? 1u : 0u);
  EXPECT_EQ(Boxes().mid(boxesBefore), QStringList{}) << "a box during the end";
}

INSTANTIATE_TEST_SUITE_P(Uploads, ProgramSignalTest,
                         testing::Values(TSignalCase{"ShutDownUploadAnswered", false, true},
                                         TSignalCase{"ShutDownUploadNeverAnswered", false, false},
                                         TSignalCase{"LogOnUploadAnswered", true, true},
                                         TSignalCase{"LogOnUploadNeverAnswered", true, false}),
                         [](const testing::TestParamInfo<TSignalCase>& row) {
                           return std::string(row.param.name);
                         });

// On a Wayland desktop the program runs through its X server, where it places its windows (the
// main window inside the screen's free area, boxes over their window), unless the user names a
// platform; without an X server it starts on Wayland.
TEST_F(ProgramProcessTest, OnAWaylandDesktopItRunsWhereItCanPlaceItsWindows) {
  RunInEachSession(QStringLiteral(ZABKO_SCRIPTED_PROGRAM), {"--answers", "0"}, "added 0");
}

}  // namespace
}  // namespace zabko
