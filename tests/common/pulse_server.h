// A private PulseAudio server with a null sink, for tests that need a sound device that plays in
// real time, as a desktop's does. It listens on a socket of its own (no other program on the
// machine reaches it) and, while it lives, ALSA's "pulse" device of this process goes to it
// (PULSE_SERVER and ZABKO_ALSA_DEVICE are set). Start() says why it could not start, so that a
// test can skip with the reason.
#pragma once

#include <alsa/asoundlib.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <optional>

namespace zabko::test {

// Threads of this process now.
inline int ThreadCount() {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class PulseServer {
 public:
  PulseServer() = default;
  ~PulseServer() { Stop(); }
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // Starts the server and points this process at it; returns an empty text, or why it failed.
  QString Start() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) return QStringLiteral("pulseaudio is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
      return QStringLiteral("pactl (pulseaudio-utils) is not installed");
    }
    // A short path: a socket's name has room for about 100 bytes.
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zabko-pulse-XXXXXX"));
    if (!dir_->isValid()) return QStringLiteral("no temporary folder");
    socket_ = dir_->filePath(QStringLiteral("native"));
    QFile script(dir_->filePath(QStringLiteral("server.pa")));
    if (!script.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the server script");
    script.write(
        "load-module module-null-sink sink_name=zabko_null\n"
        "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
        QFile::encodeName(socket_) +
        "\n"
        "set-default-sink zabko_null\n");
    script.close();
    for (const char* sub : {"home", "runtime"}) QDir(dir_->path()).mkdir(QString::fromLatin1(sub));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_->filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.remove(QStringLiteral("DISPLAY"));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(
        program, {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                  QStringLiteral("--system=false"), QStringLiteral("--use-pid-file=false"),
                  QStringLiteral("-n"), QStringLiteral("--log-target=stderr"), QStringLiteral("-F"),
                  script.fileName()});
    if (!server_.waitForStarted(5000)) return QStringLiteral("pulseaudio does not start");

    previousServer_ = qgetenv("PULSE_SERVER");
    previousDevice_ = qgetenv("ZABKO_ALSA_DEVICE");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket_));
    qputenv("ZABKO_ALSA_DEVICE", "pulse");
    pointed_ = true;

    QElapsedTimer timer;
    timer.start();
    while (!Pactl({QStringLiteral("info")})) {
      if (server_.state() != QProcess::Running || timer.elapsed() > 10000) {
        return QStringLiteral("pulseaudio did not come up: ") +
               QString::fromLocal8Bit(server_.readAll());
      }
      QThread::msleep(50);
    }
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "pulse", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
      return QStringLiteral("ALSA has no \"pulse\" device (libasound2-plugins is not installed)");
    }
    snd_pcm_close(pcm);
    return {};
  }

  // Playback streams open on the server (one for every open ALSA "pulse" device).
  int SinkInputs() {
    return Lines({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
  }
  // Clients connected to the server (each open ALSA "pulse" device is one).
  int Clients() {
    return Lines({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("clients")});
  }
  // Suspends the sink, so that its streams take no more data, or resumes it; may be called from
  // any thread.
  bool SuspendSink(bool suspend) {
    return Pactl({QStringLiteral("suspend-sink"), QStringLiteral("zabko_null"),
                  suspend ? QStringLiteral("1") : QStringLiteral("0")})
        .has_value();
  }

 private:
  // What pactl prints, or nothing when it fails.
  std::optional<QByteArray> Pactl(const QStringList& arguments) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit ||
        pactl.exitCode() != 0) {
      return std::nullopt;
    }
    return pactl.readAllStandardOutput();
  }
  // The lines pactl prints, -1 when it fails.
  int Lines(const QStringList& arguments) {
    const std::optional<QByteArray> out = Pactl(arguments);
    if (!out) return -1;
    const QByteArray text = out->trimmed();
    return text.isEmpty() ? 0 : static_cast<int>(text.count('\n') + 1);
  }

  void Stop() {
    if (pointed_) {
      qputenv("PULSE_SERVER", previousServer_);
      qputenv("ZABKO_ALSA_DEVICE", previousDevice_);
      if (previousServer_.isEmpty()) qunsetenv("PULSE_SERVER");
    }
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(5000)) server_.kill();
      server_.waitForFinished(1000);
    }
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QString socket_;
  QProcess server_;
  QByteArray previousServer_;
  QByteArray previousDevice_;
  bool pointed_ = false;
};

}  // namespace zabko::test
