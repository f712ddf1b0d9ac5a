// TFile over the platform's shell calls: folder deletion to the trash, temporary files, folders.
#include "core/file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/exception_log.h"
#include "platform/shell.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

// Converts UTF-8 literals so the Hebrew folder names below reach Qt intact.
QString W(const char* utf8) {
  return QString::fromUtf8(utf8);
}

TEST(FileTest, DeleteFolderDropsOneTrailingSeparator) {
  QTemporaryDir dir;
  // Each pass rebuilds the folder, since the previous pass deleted it; a path ending in either
  // separator must delete the same folder.
  for (const char* suffix : {"", "/", "\\"}) {
    const QString folder = dir.filePath(W("old"));
    // ASSERT, because deleting a folder that was never made would prove nothing.
    ASSERT_TRUE(TFile::ForceDirectories(folder + W("/a/b")));
    EXPECT_TRUE(TFile::DirectoryExists(folder + W("/a/b")));
    EXPECT_TRUE(TFile::DeleteFolder(folder + W(suffix))) << suffix;
    EXPECT_FALSE(QFileInfo::exists(folder)) << suffix;
  }
  // A missing folder and an empty path report failure rather than success.
  EXPECT_FALSE(TFile::DeleteFolder(dir.filePath(W("never-there"))));
  EXPECT_FALSE(TFile::DeleteFolder(QString()));
}

TEST(FileTest, TempFilesAndFolders) {
  // The trailing '/' lets a file name be appended without adding a separator.
  EXPECT_TRUE(TFile::GetTempPath().endsWith(u'/'));
  EXPECT_TRUE(TFile::DirectoryExists(TFile::GetTempPath()));
  const QString a = TFile::GetTempFileName(W(".mp3"));
  const QString b = TFile::GetTempFileName(W(".mp3"));
  EXPECT_NE(a, b);
  for (const QString& name : {a, b}) {
    // The name must be a real file, not just a free name; it is removed afterwards.
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith(W("TMP")));
    EXPECT_TRUE(name.endsWith(W(".mp3")));
    QFile::remove(name);
  }
  QTemporaryDir dir;
  EXPECT_TRUE(TFile::ForceDirectories(dir.filePath(W("א/ב/ג"))));
  EXPECT_TRUE(TFile::DirectoryExists(dir.filePath(W("א/ב"))));
  // ForceDirectories makes only the levels it is given, so nothing exists below ג.
  EXPECT_FALSE(TFile::DirectoryExists(dir.filePath(W("א/ב/ג/ד"))));
  EXPECT_FALSE(TFile::ForceDirectories(QString()));
}

// Links and folders open with the desktop's own handler, which must be on the machine.
TEST(FileTest, TheDesktopsDocumentOpenerIsInstalled) {
  EXPECT_FALSE(QStandardPaths::findExecutable(DocumentOpener()).isEmpty())
      << DocumentOpener().toStdString() << " is not in PATH: links and folders would open nothing";
}

// A failed open shows nothing to the learner, so the log is where it can be found: the target
// whole and why it failed.
TEST(FileTest, AFailedOpenIsLoggedWholeWithItsReason) {
  QTemporaryDir dir;
  const QString log = dir.filePath(W("MainLog.txt"));
  // The log goes into the temporary folder, so the test reads only its own lines.
  SetLogFileName(log);
  ASSERT_TRUE(InstallLogger());
  const QString previous = DocumentOpener();
  // An opener name that is on no PATH makes the link case fail for that reason; the previous
  // opener is restored afterwards.
  SetDocumentOpener(W("zabko-no-such-opener"));
  const QString link =
      W("https://example.com/help/a-rather-long-path/that-goes-on-and-on/to-the-end?page=%D7%90");
  const QString missing = dir.filePath(W("תיקייה/Track 01.mp3"));
  struct Case {
    QString target;
    const char* reason;
  } cases[] = {
      {link, "zabko-no-such-opener is not installed"},
      {missing, "no such file or folder"},
      {W("javascript:alert(1)"), "only http and https links"},
  };
  for (const Case& c : cases) EXPECT_FALSE(TFile::ShellOpen(c.target)) << c.target.toStdString();
  SetDocumentOpener(previous);
  CloseLog();
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // Each line must hold the target whole, including the long link with its query and the Hebrew
  // path, quoted and followed by its reason.
  for (const Case& c : cases) {
    EXPECT_TRUE(text.contains(W("Cannot open \"") + c.target + W("\": ") + W(c.reason)))
        << c.target.toStdString() << "\n"
        << text.toStdString();
  }
}

}  // namespace
}  // namespace zabko
