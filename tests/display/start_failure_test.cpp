// Both programs, started as a learner starts them, where they cannot start: the learning program
// from a program folder without its "Data.res", the game before the learning program has
// downloaded the word databases or beside a damaged "Graphics.dat". Neither can show a window of
// its own, so a plain box tells why, stands on the screen with the keyboard, and Return ends the
// program with status 1 (no crash). The kinds of damage and the learning program's texts:
// tests/apps/program_process_test.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <utility>
#include <vector>

#include "tests/display/x_windows.h"

namespace zabko {
namespace {

using test::RunTool;
using test::VisibleWindowsOf;
using test::WaitUntil;

// A program's environment with settings, data and runtime folders of its own under Home, on the
// display of the test.
QProcessEnvironment FreshUser(const QTemporaryDir& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    environment.insert(name, home.filePath(name));
  QDir(home.path()).mkpath("XDG_RUNTIME_DIR");
  QFile::setPermissions(home.filePath("XDG_RUNTIME_DIR"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment.remove("QT_QPA_PLATFORM");
  return environment;
}

// The windows the process shows, waited for (at most 10 s) until it shows one or ends.
QList<quint64> WindowsShownBy(const QProcess& process) {
  QList<quint64> windows;
  WaitUntil(
      [&] {
        windows = VisibleWindowsOf(process.processId());
        return !windows.isEmpty() || process.state() == QProcess::NotRunning;
      },
      10000);
  return windows;
}

// Waits (at most 5 s) for the process to end after the key that should end it; a process that
// goes on is killed, and the test fails with What.
void EndsAfterKey(QProcess& process, const char* what) {
  if (process.state() == QProcess::NotRunning || process.waitForFinished(5000)) return;
  process.kill();
  process.waitForFinished(5000);
  ADD_FAILURE() << what;
}

TEST(StartFailureOnScreen, WithoutItsResourceFileTheProgramShowsABoxAndEndsWithStatusOne) {
  QTemporaryDir folder, home;
  const QString program = folder.filePath("zabkolex");
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZABKO_PROGRAM), program));  // no "Data.res" beside it
  QProcess process;
  process.setProcessEnvironment(FreshUser(home));
  process.start(program, {});
  ASSERT_TRUE(process.waitForStarted(5000));

  const QList<quint64> windows = WindowsShownBy(process);
  EXPECT_EQ(windows.size(), 1) << windows.size() << " windows shown";
  const bool active =
      WaitUntil([&] { return !windows.isEmpty() && test::HasKeyboard(windows.front()); });
  EXPECT_TRUE(active) << "the box does not have the keyboard";
  if (active) RunTool(QStringLiteral("xdotool"), {"key", "Return"});
  EndsAfterKey(process, "Return did not end the program");
  const QByteArray errors = process.readAllStandardError();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
  EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
}

// A copy of the resource database From at To with the data of one entry, Name, zeroed: a
// database whose directory still reads, with one damaged picture.
bool CopyWithOneEntryZeroed(const QString& from, const QString& to, const QByteArray& name) {
  QFile in(from), out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes = in.readAll();
  const auto int32At = [&](qsizetype at) { return qFromLittleEndian<qint32>(bytes.data() + at); };
  qsizetype at = 4;
  std::vector<std::pair<QByteArray, qint32>> entries;
  for (qint32 i = 0, count = int32At(0); i < count; ++i) {
    const qint32 length = int32At(at);
    entries.emplace_back(bytes.mid(at + 4, length), int32At(at + 4 + length));
    at += 8 + length;
  }
  qsizetype data = at, zeroAt = -1, zeroSize = 0;
  for (const auto& [entry, size] : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) {
      zeroAt = data;
      zeroSize = size;
    }
    data += size;
  }
  if (zeroAt < 0 || data != bytes.size()) return false;
  bytes.replace(zeroAt, zeroSize, QByteArray(zeroSize, '\0'));
  return out.write(bytes) == bytes.size();
}

// The game as the README starts it (its program and a server's address) where it cannot start.
struct TGameStartCase {
  const char* name;
  bool wordDatabases;    // the learning program has downloaded them
  bool damagedGraphics;  // one picture of the play screen in "Graphics.dat" damaged
  QStringList fault;     // what the box's text names
};
// A picture that the play screen loads as the game starts, and the start screen does not.
const char* const kDamagedPicture = "controls\\timer_no.bmp";

void PrintTo(const TGameStartCase& c, std::ostream* os) {
  *os << c.name;
}

class GameStartFailureOnScreen : public testing::TestWithParam<TGameStartCase> {};

// The box stands alone on the screen (the game's window never shows), has the keyboard and names
// the fault: its text, as Ctrl+C copies it, holds it. Return ends the game with status 1.
TEST_P(GameStartFailureOnScreen, TheGameNamesTheFaultInABoxAndEndsWithStatusOneAfterReturn) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  const TGameStartCase& c = GetParam();
  QTemporaryDir folder, home;
  QString program = QStringLiteral(ZABKO_GAME_PROGRAM);
  if (c.damagedGraphics) {
    program = folder.filePath("Zabkoplay");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZABKO_GAME_PROGRAM), program));
    ASSERT_TRUE(CopyWithOneEntryZeroed(
        QFileInfo(QStringLiteral(ZABKO_GAME_PROGRAM)).dir().filePath("Graphics.dat"),
        folder.filePath("Graphics.dat"), kDamagedPicture));
  }
  const QProcessEnvironment environment = FreshUser(home);
  if (c.wordDatabases) {
    const QDir data(environment.value("XDG_DATA_HOME") + "/Kestrani Zabkolex");
    ASSERT_TRUE(data.mkpath("."));
    for (const char* name : {"ClientPsyHebrew.dat", "ClientPsyEnglish.dat"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(ZABKO_DATA_OUT "/") + name, data.filePath(name)));
  }
  QApplication::clipboard()->clear();
  QProcess game;
  game.setProcessEnvironment(environment);
  QElapsedTimer clock;
  clock.start();
  game.start(program, {"http://127.0.0.1:1/app/"});
  ASSERT_TRUE(game.waitForStarted(5000));

  const QList<quint64> windows = WindowsShownBy(game);
  if (windows.isEmpty()) {
    std::printf("the game ended after %lld ms with status %d and no window\n",
                static_cast<long long>(clock.elapsed()), game.exitCode());
  }
  ASSERT_EQ(windows.size(), 1) << "windows shown";
  const bool focused = WaitUntil([&] { return test::HasKeyboard(windows.front()); });
  ASSERT_TRUE(focused) << "the box does not have the keyboard";

  RunTool(QStringLiteral("xdotool"), {"key", "ctrl+c"});
  QString text;
  const bool named = WaitUntil([&] {
    text = QApplication::clipboard()->text();
    for (const QString& part : c.fault)
      if (!text.contains(part)) return false;
    return true;
  });
  EXPECT_TRUE(named) << "the box says: " << text.toStdString();
  std::printf("the box says: %s\n", qPrintable(text.simplified()));

  RunTool(QStringLiteral("xdotool"), {"key", "Return"});
  EndsAfterKey(game, "Return did not end the game");
  const QByteArray errors = game.readAllStandardError();
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(game.exitCode(), 1) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, GameStartFailureOnScreen,
    testing::Values(TGameStartCase{"NoWordDatabasesYet",
                                   false,
                                   false,
                                   {"Word database not found: ", "ClientPsyHebrew.dat"}},
                    TGameStartCase{
                        "DamagedGraphics", true, true, {"Invalid bitmap: ", kDamagedPicture}}),
    [](const testing::TestParamInfo<TGameStartCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zabko
