// A Wayland desktop for a program run as a process of its own: a headless weston as the
// compositor and an Xvfb standing in for its XWayland, in a runtime folder of their own, and the
// environment a program started in that session gets. Each server is waited for until it takes
// connections.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "tests/apps/scripted_process.h"

namespace zabko::test {

class TWaylandDesktop {
 public:
  static constexpr const char* kSocket = "zabko-test-wayland";

  // Why the desktop cannot be made here (a tool not installed), empty when it can.
  static QString Missing() {
    for (const char* tool : {"weston", "Xvfb", "xdotool"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        return QString::fromLatin1(tool) + " is not installed (scripts/deps installs it)";
    }
    return {};
  }

  ~TWaylandDesktop() {
    for (QProcess* server : {&weston_, &xServer_}) {
      if (server->state() == QProcess::NotRunning) continue;
      server->terminate();
      if (!server->waitForFinished(5000)) server->kill();
      server->waitForFinished(5000);
    }
  }

  // Starts both servers; false, with the reason in Error(), when one does not come up.
  bool Start() {
    if (!runtime_.isValid()) return Fail("no runtime folder");
    // Private, as a session's runtime folder is (weston refuses another).
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return StartWeston() && StartXServer();
  }
  const QString& Error() const { return error_; }
  // The X server's display name (":N").
  const QString& Display() const { return display_; }

  // What a program started on this desktop gets: the session type and the compositor's socket,
  // DISPLAY only where WithXServer, and QT_QPA_PLATFORM only where the user names one.
  QProcessEnvironment Session(bool withXServer, const QString& userPlatform) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("XDG_SESSION_TYPE", "wayland");
    environment.insert("WAYLAND_DISPLAY", kSocket);
    // Qt takes a GNOME Wayland session for an X11 one; this desktop is none.
    environment.remove("XDG_CURRENT_DESKTOP");
    environment.remove("XDG_SESSION_DESKTOP");
    environment.remove("QT_QPA_PLATFORM");
    if (!userPlatform.isEmpty()) environment.insert("QT_QPA_PLATFORM", userPlatform);
    if (withXServer) {
      environment.insert("DISPLAY", display_);
    } else {
      environment.remove("DISPLAY");
    }
#ifdef ZABKO_SANITIZED_BUILD
    // The keyboard map reader under Qt's platforms hands strndup a name that is not ended by a
    // zero inside its buffer, which strndup may do; the strict string checks read on past the
    // length asked for and stop the program before it starts. The program's own code is not
    // involved, so its child runs without them.
    const QString sanitizer = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS",
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + "strict_string_checks=0");
#endif
    return environment;
  }

  // The ids of the mapped windows of process Pid on the X server.
  QStringList WindowsOf(qint64 pid) const {
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    search.setProcessEnvironment(environment);
    search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    search.waitForFinished(5000);
    return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }

 private:
  bool Fail(const QString& why) {
    error_ = why;
    return false;
  }
  // Waits until Done holds, reading Process's output meanwhile; false after Ms milliseconds or
  // once Process has ended.
  static bool WaitWhileRunning(QProcess& process, const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms || process.state() == QProcess::NotRunning) return done();
      process.waitForReadyRead(20);
    }
    return true;
  }

  // A compositor without a screen; it serves once its socket takes a connection.
  bool StartWeston() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    weston_.setProcessEnvironment(environment);
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    weston_.start("weston", {"--backend=headless-backend.so", QStringLiteral("--socket=") + kSocket,
                             "--no-config"});
    if (!weston_.waitForStarted(5000)) return Fail("weston does not start");
    const QString socket = runtime_.filePath(kSocket);
    QLocalSocket probe;
    QByteArray log;
    const bool serving = WaitWhileRunning(
        weston_,
        [&] {
          log += weston_.readAll();
          if (!QFile::exists(socket)) return false;
          probe.connectToServer(socket);
          return probe.waitForConnected(100);
        },
        20000);
    probe.abort();
    return serving || Fail("weston does not serve: " + QString::fromLocal8Bit(log));
  }
  // A virtual X server on a display number of its own choosing, which it writes once it takes
  // connections.
  bool StartXServer() {
    xServer_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1366x768x24"});
    if (!xServer_.waitForStarted(5000)) return Fail("Xvfb does not start");
    QByteArray number;
    const bool up = WaitWhileRunning(
        xServer_,
        [&] {
          number += xServer_.readAllStandardOutput();
          return number.endsWith('\n');
        },
        20000);
    if (!up)
      return Fail("Xvfb does not serve: " +
                  QString::fromLocal8Bit(xServer_.readAllStandardError()));
    display_ = ":" + QString::fromLatin1(number.trimmed());
    return true;
  }

  QTemporaryDir runtime_;
  QProcess weston_;
  QProcess xServer_;
  QString display_;
  QString error_;
};

// A program run on that desktop as a user starts it, in each kind of session.
class TWaylandSessionRuns : protected TScriptedProcess {
 protected:
  struct TSessionCase {
    const char* name;
    bool xServer;               // an X server besides the compositor (DISPLAY set)
    const char* userPlatform;   // QT_QPA_PLATFORM as the user set it ("" for none)
    QStringList userArguments;  // the user's own command line
    const char* platform;       // what the program runs on
    const char* passedOn;       // QT_QPA_PLATFORM for what the program starts
  };

  // Starts Program with Arguments in each session and waits for the line that begins with
  // Started: the platform it runs on is the case's, what it starts inherits only the user's
  // platform, and on X11 its windows show on the X server. The program is killed after each.
  void RunInEachSession(const QString& program, const QStringList& arguments,
                        const QString& started) {
    const QString missing = TWaylandDesktop::Missing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    TWaylandDesktop desktop;
    ASSERT_TRUE(desktop.Start()) << desktop.Error().toStdString();
    const std::vector<TSessionCase> cases = {
        // A Wayland desktop with its XWayland: through X11, where windows can be placed.
        {"through XWayland", true, "", {}, "xcb", "(none)"},
        // No X server to reach: still started, on Wayland.
        {"without an X server", false, "", {}, "wayland", "(none)"},
        // The user's own choice wins, in the environment or on the command line.
        {"Wayland named by the user", true, "wayland", {}, "wayland", "wayland"},
        {"Wayland on the command line", true, "", {"-platform", "wayland"}, "wayland", "(none)"},
    };
    for (const TSessionCase& c : cases) {
      SCOPED_TRACE(c.name);
      lines_.clear();
      program_.setProcessEnvironment(desktop.Session(c.xServer, c.userPlatform));
      ASSERT_TRUE(StartProgram(program, arguments + c.userArguments));
      const bool up = WaitForLine(started);
      const std::string output = lines_.join("\n").toStdString();
      EXPECT_TRUE(up) << output;
      EXPECT_EQ(lines_.filter(QRegularExpression("^platform: ")),
                QStringList{QStringLiteral("platform: ") + c.platform})
          << output;
      EXPECT_EQ(lines_.filter(QRegularExpression("^passed on: ")),
                QStringList{QStringLiteral("passed on: ") + c.passedOn})
          << output;
      if (QLatin1String(c.platform) == QLatin1String("xcb")) {
        EXPECT_TRUE(
            WaitFor([&] { return !desktop.WindowsOf(program_.processId()).isEmpty(); }, 10000))
            << "no window of the program on the X server";
      }
      EndProgram();
    }
  }
};

}  // namespace zabko::test
