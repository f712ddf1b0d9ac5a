/*
 * Helpers for tools that make sound files. WaveFileBytes wraps raw 16-bit PCM in a WAV header,
 * RunTool runs an external program and waits for it, ToolPresent looks a program up on the search
 * path, and PublishFile moves a finished file onto its target name.
 */
#include "tools/sound_tools.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "platform/exception.h"

namespace zabko {

QByteArray WaveFileBytes(const QByteArray& pcm16, int sampleRate, int channels) {
  QByteArray bytes;
  // All fields are written little-endian, byte by byte. The RIFF size is the 44-byte header minus
  // 8 plus the data. One second of mono at 22050 Hz gives 44100 data bytes, a byte rate of 44100
  // and a block align of 2.
  auto put32 = [&](qint32 v) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](qint16 v) {
    bytes.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
  };
  const qint32 dataBytes = static_cast<qint32>(pcm16.size());
  bytes.append("RIFF");
  put32(36 + dataBytes);
  bytes.append("WAVEfmt ");
  put32(16);
  put16(1);  // PCM
  put16(static_cast<qint16>(channels));
  put32(sampleRate);
  put32(sampleRate * channels * 2);
  put16(static_cast<qint16>(channels * 2));
  put16(16);
  bytes.append("data");
  put32(dataBytes);
  bytes.append(pcm16);
  return bytes;
}

bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The tool's error output goes to this process's stderr, and its normal output is discarded.
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program, arguments);
  // A run longer than 60 s is killed and waited for, then counts as failure.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool ToolPresent(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

void PublishFile(const QString& made, const QString& target) {
  // QFile::rename does not overwrite an existing file, so the old target is removed first.
  QFile::remove(target);
  if (!QFile::rename(made, target)) throw Exception("Cannot write " + target);
}

}  // namespace zabko
