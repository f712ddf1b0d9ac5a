/*
 * Wraps desktop and file-system work: it opens documents, starts programs, moves folders to the
 * trash and makes temporary files, through platform helpers and Qt's QDir and QFileInfo. Failures
 * come back as false; ShellOpenWith logs its failure and DeleteFolder records any exception it
 * catches.
 */
#include "core/file.h"

#include <QDir>
#include <QFileInfo>

#include "core/exception_log.h"
#include "platform/exception_handler.h"
#include "platform/shell.h"

namespace zabko {

bool TFile::ShellOpenWith(QObject* ownerWindow, const QString& target) {
  if (target.isEmpty()) return false;
  QString whyNot;
  // OpenDocumentOrLink fills whyNot when it fails, and that reason goes into both the log line and
  // the warning.
  if (OpenDocumentOrLink(target, &whyNot)) return true;
  const QString line = QStringLiteral("Cannot open \"") + target + QStringLiteral("\": ") + whyNot;
  LogLine(line.toUtf8());
  qWarning("%s", qUtf8Printable(line));
  return false;
}

bool TFile::Execute(const QString& fileName, const QStringList& parameters, const QString& folder,
                    bool show) {
  return StartProgram(fileName, parameters, folder);
}

bool TFile::DeleteFolder(const QString& path) {
  try {
    QString p = path;
    // Only one trailing separator is dropped. A lone "/" is kept so that the path does not become
    // empty.
    if (p.endsWith(u'\\') || (p.endsWith(u'/') && p.size() > 1)) p.chop(1);
    return MoveToTrash(p);
  } catch (...) {
    // Every exception from MoveToTrash is recorded and turned into false, so none reaches the
    // caller.
    RecordCaughtException(std::current_exception());
    return false;
  }
}

QString TFile::GetTempPath() {
  QString path = QDir::tempPath();
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}

QString TFile::GetTempFileName(const QString& ext) {
  return CreateUniqueFile(QDir::tempPath(), QStringLiteral("TMP"), ext);
}

bool TFile::DirectoryExists(const QString& path) {
  return QFileInfo(path).isDir();
}

bool TFile::ForceDirectories(const QString& path) {
  // The folder must exist after mkpath, not only be reported as made. An empty path answers false
  // before anything is tried.
  return !path.isEmpty() && QDir().mkpath(path) && QFileInfo(path).isDir();
}

}  // namespace zabko
