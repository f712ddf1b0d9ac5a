// A program run as a process of its own under a script that tells what it does in lines on its
// standard output (tests/apps/driver): started, its lines read and waited for, signalled, and
// ended by the test's tear-down when it still runs.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "tests/common/test_util.h"

namespace zabko::test {

class TScriptedProcess {
 protected:
  // Starts Program with Arguments, its errors to the test's; false when it does not start.
  bool StartProgram(const QString& program, const QStringList& arguments) {
    program_.setProgram(program);
    program_.setArguments(arguments);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start();
    return program_.waitForStarted(5000);
  }
  // Kills the program when it still runs.
  void EndProgram() {
    if (program_.state() == QProcess::NotRunning) return;
    program_.kill();
    program_.waitForFinished(5000);
  }
  // Reads the program's lines until one starts with Prefix; false after Ms milliseconds or
  // when the program ends first.
  bool WaitForLine(const QString& prefix, int ms = 30000) {
    return WaitFor(
        [&] {
          return std::any_of(lines_.begin(), lines_.end(),
                             [&](const QString& l) { return l.startsWith(prefix); });
        },
        ms);
  }
  bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms || program_.state() == QProcess::NotRunning) return done();
      program_.waitForReadyRead(20);
      ReadLines();
    }
    return true;
  }
  void ReadLines() {
    while (program_.canReadLine()) lines_ << QString::fromUtf8(program_.readLine()).trimmed();
  }
  void Signal(int signal) { ::kill(static_cast<pid_t>(program_.processId()), signal); }
  // Waits at most WaitMs for the end after a signal sent when Clock started: the program ends
  // within 10 s (where time bounds hold), normally, with status 0 (the time is recorded as the
  // test's ms_from_signal_to_end). False when it has not ended.
  bool EndsCleanlyAfterSignal(const QElapsedTimer& clock, int waitMs) {
    const bool ended = program_.waitForFinished(waitMs);
    const qint64 took = clock.elapsed();
    ReadLines();
    EXPECT_TRUE(ended) << lines_.join("\n").toStdString();
    if (!ended) return false;
    testing::Test::RecordProperty("ms_from_signal_to_end", static_cast<int>(took));
    if (kTimeBoundsHold) {
      EXPECT_LT(took, 10000);
    }
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    return true;
  }

  QProcess program_;
  QStringList lines_;
};

}  // namespace zabko::test
