/*
 * Brings a folder in line with a file list, one file after another. DownloadAll first deletes
 * leftover temporary files, then hands each entry to DownloadFileWithRetries, which runs
 * DownloadOne up to kAttempts times. DownloadOne skips a file whose index entry already matches
 * its hash and version and whose file exists; otherwise it fetches into name + ".download", and
 * RecordEntry hashes that file, moves it into place and rewrites the index entry. The index is
 * read from disk afresh on each use, and every rewrite goes through WriteFileAtomically. Cancel
 * sets a flag that stops further attempts and aborts the transfer held in transfer_, which is set
 * only while DownloadFile waits.
 */
#include "net/file_downloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "core/data_packet.h"
#include "core/exception_log.h"
#include "core/hasher.h"
#include "net/http_file_download.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"

namespace zabko {

TFileDownloader::TFileDownloader(const QString& folder, const QString& indexName)
    : Folder(folder), IndexName(indexName) {}

// Rejects the empty name, ".", "..", names over 255 bytes, and any name with a separator, NUL or
// colon; "a/b" fails on '/', "C:x" on ':'.
bool TFileDownloader::IsSafeFileName(const QByteArray& name) {
  if (name.isEmpty() || name == "." || name == ".." || name.size() > 255) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

namespace {

constexpr char kDownloadSuffix[] = ".download";

}  // namespace

bool TFileDownloader::IsDownloadTempName(const QString& name) {
  // When Name is the transfer's own temporary file, the suffix test applies to the file it stands
  // for, so both "a.download" and that file's temporary file count.
  const QString target = TransferTempTarget(name);
  const QString own = target.isEmpty() ? name : target;
  return own.endsWith(QLatin1String(kDownloadSuffix));
}

void TFileDownloader::RemoveStaleTempFiles() const {
  // Downloads into a folder run one after another, so none of ours is under way: whatever of
  // their names is there was left by a process that ended in the middle of one.
  const QDir folder(Folder);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!IsDownloadTempName(name)) continue;
    if (QFile::remove(folder.filePath(name)))
      LogLine(QStringLiteral("Removed what an interrupted download left: %1")
                  .arg(folder.filePath(name))
                  .toUtf8());
  }
}

QString TFileDownloader::IndexPath() const {
  return QDir(Folder).filePath(IndexName);
}

void TFileDownloader::LoadIndex(TDataPacket& index) const {
  const QString path = IndexPath();
  if (!QFileInfo::exists(path)) return;
  try {
    index.LoadFromFile(path, true);
  } catch (const Exception& e) {
    // An unreadable index only costs a fresh download of every file.
    LogLine(QStringLiteral("Ignoring unreadable index %1: %2").arg(path, e.Message()).toUtf8());
    index.Clear();
  }
}

bool TFileDownloader::ForgetEntry(const QByteArray& name) const {
  TDataPacket index;
  LoadIndex(index);
  bool found = false;
  // Walks backwards so that DeletePacket(i) shifts only entries already checked, and every
  // duplicate entry for the name goes.
  for (int i = index.PacketCount() - 1; i >= 0; --i) {
    const TDataPacket& entry = *index.GetPacket(i);
    if (entry.StringCount() > 0 && entry.GetString(0) == name) {
      index.DeletePacket(i);
      found = true;
    }
  }
  if (found) WriteFileAtomically(IndexPath(), index.SaveToBytes());
  return found;
}

bool TFileDownloader::DownloadAll(const TDataPacket& fileList) {
  RemoveStaleTempFiles();
  for (int i = 0; i < fileList.PacketCount(); ++i) {
    const TDataPacket& file = *fileList.GetPacket(i);
    // A malformed entry ends the whole list with false rather than being skipped.
    if (file.StringCount() < 3 || file.IntegerCount() < 1) {
      LogLine(QStringLiteral("File list entry %1 lacks its fields").arg(i).toUtf8());
      return false;
    }
    if (!DownloadFileWithRetries(file.GetString(1), file.GetString(0), file.GetInteger(0),
                                 file.GetString(2)))
      return false;
  }
  // A Cancel during the last file still makes the run give false.
  return !cancelled_;
}

namespace {

void LogFailedAttempt(const QByteArray& name, const QString& reason) {
  LogLine(
      QStringLiteral("Download of %1 failed: %2").arg(QString::fromLatin1(name), reason).toUtf8());
}

}  // namespace

bool TFileDownloader::DownloadFileWithRetries(const QByteArray& name, const QByteArray& url,
                                              qint32 version, const QByteArray& hash) {
  // With kAttempts at 3, a file that raises three times gives false; a Cancel stops the loop
  // before the next attempt.
  for (int attempt = 0; attempt < kAttempts && !cancelled_; ++attempt) {
    try {
      DownloadOne(name, url, version, hash);
      return true;
    } catch (const Exception& e) {
      LogFailedAttempt(name, e.Message());
    } catch (const std::exception& e) {
      // Whatever fails is one failed attempt (memory, a library's own exception): the next
      // attempt and the rest of the list go on.
      LogFailedAttempt(name, QString::fromLocal8Bit(e.what()));
    } catch (...) {
      LogFailedAttempt(name, QStringLiteral("Unknown exception"));
    }
  }
  return false;
}

void TFileDownloader::DownloadOne(const QByteArray& name, const QByteArray& url, qint32 version,
                                  const QByteArray& hash) {
  // FileNumber moves only when the URL changes, so retries of one file keep its number.
  if (url != CurrentURL) ++FileNumber;
  CurrentURL = url;
  CurrentName = name;
  // The list may not name the index itself, nor a name the download's temporary file uses.
  if (!IsSafeFileName(name) ||
      QString::fromLatin1(name).compare(IndexName, Qt::CaseInsensitive) == 0 ||
      IsDownloadTempName(QString::fromLatin1(name)))
    throw Exception(QStringLiteral("Invalid file name: ") + QString::fromLatin1(name));
  const QString path = QDir(Folder).filePath(QString::fromLatin1(name));

  TDataPacket index;
  LoadIndex(index);
  if (const TDataPacket* entry = index.FindPacketByString(name, 0)) {
    // A matching entry is not enough: a file missing from the folder is fetched again.
    if (entry->StringCount() > 2 && entry->GetString(2) == hash && entry->IntegerCount() > 0 &&
        entry->GetInteger(0) == version && QFileInfo(path).isFile())
      return;
  }
  QDir().mkpath(Folder);
  const QString tempPath = path + QLatin1String(kDownloadSuffix);
  DownloadFile(url, tempPath);
  // A cancelled transfer may have left a partial file; the throw keeps it from being hashed and
  // recorded, and the next RemoveStaleTempFiles deletes it.
  if (cancelled_) throw Exception("Download cancelled");
  RecordEntry(name, url, version, hash, tempPath, path);
}

void TFileDownloader::DownloadFile(const QByteArray& url, const QString& path) {
  THttpFileDownload download;
  download.OnProgress = [this](THttpFileDownload& sender) { OnFileProgress(sender.GetProgress()); };
  transfer_ = &download;
  // The guard clears transfer_ on every exit, exceptions included, so Cancel never reaches the
  // destroyed stack object.
  struct TUnderWay {
    THttpFileDownload*& transfer;
    ~TUnderWay() { transfer = nullptr; }
  } underWay{transfer_};
  download.Download(url, path, false);
}

void TFileDownloader::Cancel() {
  cancelled_ = true;
  if (transfer_) transfer_->Abort();
}

void TFileDownloader::RecordEntry(const QByteArray& name, const QByteArray& url, qint32 version,
                                  const QByteArray& hash, const QString& tempPath,
                                  const QString& path) {
  // A transfer that wrote nothing fails here with the file's open error.
  QByteArray digest;
  try {
    digest = HashFile(tempPath);
  } catch (...) {
    // Any hashing failure, a missing temporary file among them, deletes that file before the
    // exception goes on.
    QFile::remove(tempPath);
    throw;
  }
  if (digest != hash) {
    QFile::remove(tempPath);
    throw Exception("Downloaded file failed HASH test");
  }
  // The file is replaced before the index is written; if the process stops in between, the old
  // entry's hash no longer matches and the next run fetches the file again.
  ReplaceFile(tempPath, path);

  TDataPacket index;
  LoadIndex(index);
  TDataPacket* entry = index.FindPacketByString(name, 0);
  if (!entry) entry = index.AddNewPacket();
  // Clearing first gives new and reused entries the same field order: name, URL, hash, then
  // version.
  entry->Clear();
  entry->AddString(name);
  entry->AddString(url);
  entry->AddString(hash);
  entry->AddInteger(version);
  WriteFileAtomically(IndexPath(), index.SaveToBytes());
}

void TFileDownloader::OnFileProgress(const TTransferProgress& progress) {
  // Stored before the handler runs, so the handler can read it from the sender.
  Progress = progress;
  if (OnProgress) OnProgress(*this);
}

}  // namespace zabko
