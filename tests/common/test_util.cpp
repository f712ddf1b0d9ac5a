/*
 * Implements the shared test helpers, most of them scoped objects that change process or kernel
 * state in the constructor and undo it in the destructor: a tmpfs mount, a file-size rlimit with
 * its SIGXFSZ handler, an inotify descriptor. TinyFileSystem records a failed mount in why_, and
 * its destructor unmounts only when that stayed empty. RewriteCounter counts renames seen since
 * construction and keeps a running total across Count calls. The event-loop helpers drive
 * QCoreApplication directly, so they need the application object that main creates.
 */
#include "tests/common/test_util.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace zabko::test {

// Blanks are stripped before decoding, so "AA 99" gives two bytes.
QByteArray FromHex(const char* hex) {
  QByteArray digits(hex);
  digits.replace(' ', QByteArray());
  return QByteArray::fromHex(digits);
}

QString FixturePath(const QString& name) {
#ifdef ZABKO_TEST_DATA
  return QStringLiteral(ZABKO_TEST_DATA) + "/" + name;
#else
  return name;
#endif
}

TinyFileSystem::TinyFileSystem(const QString& folder, qint64 bytes)
    : folder_(QFile::encodeName(folder)) {
  QDir().mkpath(folder);
  // With bytes 1048576 the options read "size=1048576,mode=0755"; the size caps what Fill can
  // write.
  const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
  const unsigned long flags = MS_NOSUID | MS_NODEV;
  // On failure why_ gets the reason, which also makes Mounted() false, so the destructor then does
  // not unmount.
  if (::mount("zabko-test", folder_.constData(), "tmpfs", flags, options.constData()) != 0)
    why_ = QStringLiteral("cannot mount a tmpfs at %1: %2 (the test needs root)")
               .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

TinyFileSystem::~TinyFileSystem() {
  // Detached at once, even while a file on it is still open.
  if (Mounted()) ::umount2(folder_.constData(), MNT_DETACH);
}

bool TinyFileSystem::Fill() {
  const QByteArray filler = folder_ + "/filler";
  const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  static const char zeros[65536] = {};
  ssize_t n = 0;
  // Full 64 KiB writes go on until one fails; a short write near the end returns a positive count,
  // so the loop tries again and the next write reports ENOSPC. EINTR is retried.
  do {
    n = ::write(fd, zeros, sizeof zeros);
  } while (n > 0 || (n < 0 && errno == EINTR));
  // Any other error, or a write of zero bytes, counts as not full.
  const bool full = n < 0 && errno == ENOSPC;
  ::close(fd);
  return full;
}

bool TinyFileSystem::MakeReadOnly() {
  // A remount replaces the mount flags, so nosuid and nodev are given again here and in
  // MakeWritable.
  const unsigned long flags = MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV;
  return ::mount(nullptr, folder_.constData(), nullptr, flags, nullptr) == 0;
}

bool TinyFileSystem::MakeWritable() {
  const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV;
  return ::mount(nullptr, folder_.constData(), nullptr, flags, nullptr) == 0;
}

size_t HeapBytesInUse() {
  const struct mallinfo2 m = mallinfo2();
  // Bytes in use in the arena plus bytes in mmapped blocks, which uordblks alone leaves out.
  return m.uordblks + m.hblkhd;
}

int FileMode(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  // A regular file of mode 0100644 yields 0644.
  return static_cast<int>(st.st_mode & 0777);
}

FileSizeCap::FileSizeCap(qint64 bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  savedCur_ = static_cast<qint64>(limit.rlim_cur);
  savedMax_ = static_cast<qint64>(limit.rlim_max);
  // Ignoring SIGXFSZ turns a write past the cap into an EFBIG failure instead of a killed process;
  // the old handler is kept for the destructor.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit changes and the hard limit stays, so lowering it needs no privilege.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeCap::~FileSizeCap() {
  rlimit limit{static_cast<rlim_t>(savedCur_), static_cast<rlim_t>(savedMax_)};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

RewriteCounter::RewriteCounter(const QString& fileName)
    : name_("." + QFile::encodeName(QFileInfo(fileName).fileName()) + ".") {
  const QString folder = QFileInfo(fileName).absolutePath();
  QDir().mkpath(folder);
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Each rewrite renames a temporary file of its own name (".<name>.XXXXXX") away; counting
  // those is exact, where the kernel merges repeated events for the target's one name.
  if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_FROM);
}

RewriteCounter::~RewriteCounter() {
  if (fd_ >= 0) ::close(fd_);
}

int RewriteCounter::Count() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    // The descriptor is non-blocking, so read fails once the queue is empty and the loop ends; a
    // descriptor that could not be made counts nothing.
    const ssize_t n = fd_ < 0 ? -1 : ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && QByteArray(event->name).startsWith(name_)) ++count_;
      // Each record is the fixed header followed by len bytes of name, padding included.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  // The total keeps growing across calls, counting from construction.
  return count_;
}

bool PumpEventsUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Checked once more, so a condition met during the last pass still counts.
  return done();
}

void ResumeAfterQuit() {
  // The queued exit can only run inside the exec below, which it then ends at once.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  QCoreApplication::exec();
}

HangGuard::HangGuard(int ms) {
  timer_.setSingleShot(true);
  // exit ends whichever loop is running, the application's own or a nested one; destroying the
  // guard destroys timer_, which stops it.
  QObject::connect(&timer_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  timer_.start(ms);
}

}  // namespace zabko::test
