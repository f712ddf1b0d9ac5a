/*
 * Opens documents and links with a settable opener program, starts detached programs, moves items
 * into a freedesktop-style trash and creates uniquely named files. It uses POSIX calls where
 * exclusive creation or device checks matter. OpenDocumentOrLink checks its target and turns it
 * into a single file or http(s) URL argument, then hands it to StartProgram, which checks the
 * program and folder before starting it. MoveToTrash uses TrashFor to find a trash on the item's
 * own device, reserves a name by creating the info file exclusively, then renames the item into
 * files/. Failures return false, with an optional reason; CreateUniqueFile throws instead.
 */
#include "platform/shell.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <cerrno>

#include "platform/exception.h"

namespace zabko {

namespace {

// A function-local static shared by SetDocumentOpener, DocumentOpener and OpenDocumentOrLink; it
// holds "xdg-open" until set.
QString& OpenerProgram() {
  static QString program = QStringLiteral("xdg-open");
  return program;
}

bool LooksLikeLink(const QString& target) {
  const qsizetype colon = target.indexOf(u':');
  if (colon < 2) return false;  // no scheme (a one-letter scheme would be a drive letter)
  for (qsizetype i = 0; i < colon; ++i) {
    const QChar c = target[i];
    const bool ok = c.isLetter() || (i > 0 && (c.isDigit() || c == u'+' || c == u'-' || c == u'.'));
    if (!ok || c.unicode() > 127) return false;
  }
  return true;
}

// lstat reports the device of a symbolic link itself rather than its target, which is the entry
// that rename moves.
bool DeviceOf(const QByteArray& path, dev_t& device) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return false;
  device = st.st_dev;
  return true;
}

// An existing folder, or EEXIST from mkdir, counts as success. Parent folders are not created.
bool MakePrivateDir(const QString& path) {
  if (QFileInfo(path).isDir()) return true;
  return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST;
}

// A trash folder on the item's device with files/ and info/ ready, or empty. Top is set for a
// file system's own trash, whose info files keep paths relative to its top folder.
QString TrashFor(const QString& item, dev_t itemDevice, QString& top) {
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // The home trash is chosen only when it lies on the item's device, since the item is moved with
  // rename, which cannot cross file systems.
  const QString home = dataHome + QStringLiteral("/Trash");
  dev_t device;
  // mkpath is needed because MakePrivateDir creates only the last component.
  if (QDir().mkpath(dataHome) && MakePrivateDir(home) &&
      DeviceOf(QFile::encodeName(home), device) && device == itemDevice) {
    top.clear();
    return home;
  }
  // Otherwise the mount root of the item's folder is used. For example, root /media/usb and uid
  // 1000 give /media/usb/.Trash-1000.
  const QString root = QStorageInfo(QFileInfo(item).absolutePath()).rootPath();
  if (root.isEmpty()) return QString();
  // The slash test avoids "//" when the root is "/".
  const QString own = root + (root.endsWith(u'/') ? QString() : QStringLiteral("/")) +
                      QStringLiteral(".Trash-") + QString::number(::getuid());
  if (!MakePrivateDir(own) || !DeviceOf(QFile::encodeName(own), device) || device != itemDevice)
    return QString();
  top = root;
  return own;
}

}  // namespace

void SetDocumentOpener(const QString& program) {
  OpenerProgram() = program;
}
QString DocumentOpener() {
  return OpenerProgram();
}

namespace {

// Stores the reason only when the caller asked for one. It always returns false, so callers can
// return its result directly.
bool Refuse(QString* whyNot, const QString& reason) {
  if (whyNot) *whyNot = reason;
  return false;
}

}  // namespace

bool OpenDocumentOrLink(const QString& target, QString* whyNot) {
  if (target.isEmpty()) return Refuse(whyNot, QStringLiteral("nothing to open"));
  QString argument;
  if (LooksLikeLink(target)) {
    const QUrl url(target, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && url.isLocalFile()) {
      if (!QFileInfo::exists(url.toLocalFile()))
        return Refuse(whyNot, QStringLiteral("no such file or folder"));
      // Rebuilt from the local path, so the opener gets a single fully encoded file URL.
      argument = QUrl::fromLocalFile(url.toLocalFile()).toString(QUrl::FullyEncoded);
    } else if (url.isValid() && (scheme == u"http" || scheme == u"https") &&
               !url.host().isEmpty()) {
      argument = url.toString(QUrl::FullyEncoded);
    } else {
      return Refuse(whyNot, QStringLiteral("only http and https links are opened"));
    }
  } else {
    // A plain target is a path, relative to the current folder unless absolute.
    const QFileInfo info(target);
    if (!info.exists()) return Refuse(whyNot, QStringLiteral("no such file or folder"));
    // As a file URL, so that a name starting with "-" is never read as an option.
    argument = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
  }
  // An empty folder keeps the current working folder.
  return StartProgram(OpenerProgram(), {argument}, QString(), whyNot);
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder,
                  QString* whyNot) {
  if (program.isEmpty()) return Refuse(whyNot, QStringLiteral("no program given"));
  // Each check runs before the start, so every failure gets its own reason.
  if (!folder.isEmpty() && !QFileInfo(folder).isDir())
    return Refuse(whyNot, QStringLiteral("no folder ") + folder);
  // A bare name is looked up in PATH here, so that a missing program is named as such (the
  // process would only say that it failed to start).
  if (!program.contains(u'/') && QStandardPaths::findExecutable(program).isEmpty())
    return Refuse(whyNot, program + QStringLiteral(" is not installed (not found in PATH)"));
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(folder);
  // Detached, so the child keeps running after the local QProcess is destroyed on return.
  if (process.startDetached()) return true;
  return Refuse(whyNot, process.errorString());
}

bool MoveToTrash(const QString& path) {
  if (path.isEmpty()) return false;
  const QString item = QFileInfo(path).absoluteFilePath();
  const QByteArray itemName = QFile::encodeName(item);
  dev_t device;
  // The root folder is refused, as is a path lstat cannot read.
  if (item == u"/" || !DeviceOf(itemName, device)) return false;
  QString top;
  const QString trash = TrashFor(item, device, top);
  if (trash.isEmpty() || !MakePrivateDir(trash + QStringLiteral("/files")) ||
      !MakePrivateDir(trash + QStringLiteral("/info")))
    return false;
  // Refuses the trash itself or anything inside it, which would move a folder into itself.
  if (item.startsWith(trash + u'/') || item == trash) return false;

  QString original = item;
  // For a file system's own trash the Path is relative to its top. For example,
  // /media/usb/docs/a.txt under top /media/usb gives docs/a.txt.
  if (!top.isEmpty()) original = QDir(top).relativeFilePath(item);
  // Percent-encoding leaves '/' plain. left(19) keeps only date and time to the second, dropping
  // anything ISODate adds after that.
  const QByteArray info =
      "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/") +
      "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8() +
      "\n";
  const QString base = QFileInfo(item).fileName();
  // Names are tried as base, base.2, base.3 and so on up to 9999; a second a.txt becomes a.txt.2.
  for (int n = 1; n < 10000; ++n) {
    const QString name = n == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(n);
    const QByteArray infoPath =
        QFile::encodeName(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    // The info file is created exclusively first: it reserves the name in the trash.
    const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // EEXIST means the name is taken in info/, so the next suffix is tried; any other error ends
    // the move.
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    // A short write counts as failure, and the reserved info file is then removed.
    const bool written = ::write(fd, info.constData(), info.size()) == info.size();
    ::close(fd);
    const QByteArray target = QFile::encodeName(trash + QStringLiteral("/files/") + name);
    // The item is renamed only when files/ has no entry of that name yet.
    if (written && ::access(target.constData(), F_OK) != 0 &&
        ::rename(itemName.constData(), target.constData()) == 0)
      return true;
    ::unlink(infoPath.constData());
    // After a failure the info file is unlinked to release the name. If files/ already held that
    // name, the next suffix is tried; any other failure returns false.
    if (written && ::access(target.constData(), F_OK) == 0) continue;  // a stray entry
    return false;
  }
  // Every name up to 9999 was taken.
  return false;
}

QString CreateUniqueFile(const QString& folder, const QString& prefix, const QString& suffix) {
  // A '/' in prefix or suffix would place the file in another folder.
  if (prefix.contains(u'/') || suffix.contains(u'/'))
    throw Exception(QStringLiteral("Cannot create temporary file in ") + folder);
  QString dir = folder.isEmpty() ? QStringLiteral(".") : folder;
  if (!dir.endsWith(u'/')) dir += u'/';
  const QByteArray encodedSuffix = QFile::encodeName(suffix);
  // For folder "tmp", prefix "a" and suffix ".txt" the template is "tmp/aXXXXXX.txt". mkostemps
  // fills the six X in place, using the suffix length to find where they end.
  QByteArray name = QFile::encodeName(dir + prefix) + "XXXXXX" + encodedSuffix;
  const int fd = ::mkostemps(name.data(), static_cast<int>(encodedSuffix.size()), O_CLOEXEC);
  if (fd < 0) throw Exception(QStringLiteral("Cannot create temporary file in ") + folder);
  ::close(fd);
  // The filled template is the path of the empty file, which stays on disk after the descriptor is
  // closed.
  return QFile::decodeName(name);
}

}  // namespace zabko
