// The learning program, started as a learner starts it, from a program folder without its
// "Data.res": it cannot show a window of its own, so a plain box tells why, stands on the screen
// with the keyboard, and Return ends the program with status 1 (no crash). The kinds of damage
// and the box's text: tests/apps/program_process_test.cpp.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/display/x_windows.h"

namespace zabko {
namespace {

using test::RunTool;
using test::VisibleWindowsOf;
using test::WaitUntil;

TEST(StartFailureOnScreen, WithoutItsResourceFileTheProgramShowsABoxAndEndsWithStatusOne) {
  QTemporaryDir folder, home;
  const QString program = folder.filePath("zabkolex");
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZABKO_PROGRAM), program));  // no "Data.res" beside it
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    environment.insert(name, home.filePath(name));
  QDir(home.path()).mkpath("XDG_RUNTIME_DIR");
  QFile::setPermissions(home.filePath("XDG_RUNTIME_DIR"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(environment);
  process.start(program, {});
  ASSERT_TRUE(process.waitForStarted(5000));

  QList<quint64> windows;
  const bool shown = WaitUntil(
      [&] {
        windows = VisibleWindowsOf(process.processId());
        return !windows.isEmpty() || process.state() == QProcess::NotRunning;
      },
      10000);
  EXPECT_TRUE(shown && windows.size() == 1) << windows.size() << " windows shown";
  const bool active =
      WaitUntil([&] { return !windows.isEmpty() && test::HasKeyboard(windows.front()); });
  EXPECT_TRUE(active) << "the box does not have the keyboard";
  if (active) RunTool(QStringLiteral("xdotool"), {"key", "Return"});
  if (process.state() != QProcess::NotRunning && !process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
    ADD_FAILURE() << "Return did not end the program";
  }
  const QByteArray errors = process.readAllStandardError();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
  EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
}

}  // namespace
}  // namespace zabko
