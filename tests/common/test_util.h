// Small helpers shared by the tests of every library.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <ostream>

#include "platform/exception.h"
#include "platform/exception_handler.h"

// Readable values in test failures.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
  *os << "\"" << bytes.toStdString() << "\" (hex " << bytes.toHex().toStdString() << ")";
}
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << "\"" << text.toStdString() << "\"";
}

namespace zabko::test {

// Bytes from a hex text such as "AA 99 11 EE" (blanks ignored).
QByteArray FromHex(const char* hex);

// The folder of the checked-in test fixtures.
QString FixturePath(const QString& name);

// The message of the zabko::Exception that F throws, or "(no exception)".
inline QString MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(no exception)");
}

// The permission bits of a file (0777 part of its mode), -1 when it is missing.
int FileMode(const QString& path);

// Caps the size of any file this process writes (RLIMIT_FSIZE) while it lives, so that a write
// growing a file past Bytes fails as on a full disk (EFBIG instead of SIGXFSZ).
class FileSizeCap {
 public:
  explicit FileSizeCap(qint64 bytes);
  ~FileSizeCap();
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

 private:
  qint64 savedCur_ = 0;
  qint64 savedMax_ = 0;
  void (*savedHandler_)(int) = nullptr;
};

// A tmpfs of its own mounted at Folder (made when missing) while it lives, for tests of a full
// disk or a read-only folder as a learner meets them. Mounting needs root (CAP_SYS_ADMIN); Why()
// says what failed, for GTEST_SKIP. Root writes through file modes, so a folder that root cannot
// write must be a read-only mount.
class TinyFileSystem {
 public:
  TinyFileSystem(const QString& folder, qint64 bytes);
  ~TinyFileSystem();
  TinyFileSystem(const TinyFileSystem&) = delete;
  TinyFileSystem& operator=(const TinyFileSystem&) = delete;

  bool Mounted() const { return why_.isEmpty(); }
  const QString& Why() const { return why_; }
  // Fills what is left with one file ("filler"), so that writing data fails (ENOSPC); creating
  // an empty file still works, as on a real full disk. Returns whether it is full.
  bool Fill();
  // Remounts it read-only (EROFS for every write), or writable again. Returns whether that
  // worked.
  bool MakeReadOnly();
  bool MakeWritable();

 private:
  QByteArray folder_;
  QString why_;
};

// Counts the complete rewrites of one file (a temporary file renamed over it) from its
// construction on.
class RewriteCounter {
 public:
  explicit RewriteCounter(const QString& fileName);
  ~RewriteCounter();
  RewriteCounter(const RewriteCounter&) = delete;
  RewriteCounter& operator=(const RewriteCounter&) = delete;
  int Count();

 private:
  int fd_ = -1;
  QByteArray name_;
  int count_ = 0;
};

// Bytes the heap hands out now, from the allocator's own figures (0 under the sanitizers,
// whose allocator keeps none).
size_t HeapBytesInUse();

// Processes events until Done holds or Ms milliseconds have passed; returns Done().
bool PumpEventsUntil(const std::function<bool()>& done, int ms = 10000);

// Under the sanitizers (tests/CMakeLists.txt defines ZABKO_SANITIZED_BUILD) every call is many
// times slower, and a bound on wall or CPU time says nothing about the code. A test checks such a
// bound only where this holds; what the code does it checks in every build.
#ifdef ZABKO_SANITIZED_BUILD
inline constexpr bool kTimeBoundsHold = false;
#else
inline constexpr bool kTimeBoundsHold = true;
#endif

// How long to wait for an event that must come within Ms milliseconds: Ms where time bounds hold,
// else long enough that only a missing event fails.
constexpr int TimeBound(int ms) {
  return kTimeBoundsHold || ms > 10000 ? ms : 10000;
}

// After QCoreApplication::exit: every event loop started later would return at once until the
// application's own loop has run, so this runs it for a moment.
void ResumeAfterQuit();

// Ends the running event loop with status 99 once Ms milliseconds have passed, so that a program
// run that hangs fails its test. It ends with its scope: a guard left pending would end a later
// run in the same process (a repeated or shuffled test run).
class HangGuard {
 public:
  explicit HangGuard(int ms);
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  QTimer timer_;
};

// The acts a test queues while a program runs (its program body, in process): each runs once from
// the event loop after the code that queued it has returned, so that a modal window it opens
// runs there. None runs once the run's main loop has ended, since the program then frees its
// windows, and what is still queued when this ends (with the run's scope) is dropped with it: an
// act never reaches a later run over the freed objects it names.
class TRunActs {
 public:
  TRunActs() {
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &context_, [this] { ended_ = true; });
  }
  TRunActs(const TRunActs&) = delete;
  TRunActs& operator=(const TRunActs&) = delete;

  void Later(std::function<void()> act, int delayMs = 0) {
    QTimer::singleShot(delayMs, &context_, [this, act = std::move(act)] {
      if (!ended_) Guarded(act);
    });
  }
  // Whether the run's main loop has ended.
  bool Ended() const { return ended_; }

 private:
  QObject context_;
  bool ended_ = false;
};

}  // namespace zabko::test
