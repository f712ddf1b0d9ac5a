// Brings a folder up to date with a server file list: each file is fetched only when the folder's
// index file does not already record the same hash and version for it, every fetched file must
// pass the hash test, and the index records what is now in the folder.
//
// File list: one sub-packet per file, Strings[0] URL, Strings[1] file name, Strings[2] hash,
// Integers[0] version. Index entry: Strings[0] file name, Strings[1] URL, Strings[2] hash,
// Integers[0] version.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "net/win_http.h"

namespace zabko {

class TDataPacket;
class THttpFileDownload;

class TFileDownloader {
 public:
  using TNotifyEvent = std::function<void(TFileDownloader& sender)>;

  static constexpr int kAttempts = 3;

  TFileDownloader(const QString& folder, const QString& indexName);
  virtual ~TFileDownloader() = default;

  // Removes what earlier downloads left (RemoveStaleTempFiles), then every file in order; stops
  // at the first file that fails its attempts. True when all are current (an empty list gives
  // true).
  bool DownloadAll(const TDataPacket& fileList);
  // Up to three attempts of DownloadOne; true at the first that raises nothing.
  bool DownloadFileWithRetries(const QByteArray& name, const QByteArray& url, qint32 version,
                               const QByteArray& hash);
  // Skips a current file, else fetches it and records it; raises on failure. A name that is not
  // a plain file name ("", "..", a path) fails with "Invalid file name: ".
  void DownloadOne(const QByteArray& name, const QByteArray& url, qint32 version,
                   const QByteArray& hash);
  // One transfer of URL into the file Path (virtual so that a test can stand in a transfer that
  // fails in its own way).
  virtual void DownloadFile(const QByteArray& url, const QString& path);
  // Hash test of the fetched file at TempPath; on success it replaces Path and the index entry
  // is rewritten. A mismatch deletes the fetched file and fails with "Downloaded file failed
  // HASH test"; the file that was at Path stays.
  void RecordEntry(const QByteArray& name, const QByteArray& url, qint32 version,
                   const QByteArray& hash, const QString& tempPath, const QString& path);
  void OnFileProgress(const TTransferProgress& progress);
  // Ends the list (from an event handler during a transfer's wait): the transfer under way
  // stops, no attempt follows, and DownloadAll gives false.
  void Cancel();
  bool Cancelled() const { return cancelled_; }

  // A plain file name from the server that may be joined to a folder.
  static bool IsSafeFileName(const QByteArray& name);
  // Whether Name (no folder) is a file that a download into the folder writes before the file
  // is in place: Name + ".download", or the transfer's temporary file of that.
  static bool IsDownloadTempName(const QString& name);
  // Removes the files of the folder that a download killed halfway left behind.
  void RemoveStaleTempFiles() const;
  // Drops the index entry of the file Name, so that the next download of a list naming it
  // fetches it again (whatever its hash and version). True when there was one.
  bool ForgetEntry(const QByteArray& name) const;

  QString Folder;
  QString IndexName;
  int FileNumber = 0;
  QByteArray CurrentName;
  QByteArray CurrentURL;
  TTransferProgress Progress;
  TNotifyEvent OnProgress;

 private:
  QString IndexPath() const;
  // The index, or an empty packet when there is none or it cannot be read.
  void LoadIndex(TDataPacket& index) const;

  bool cancelled_ = false;
  THttpFileDownload* transfer_ = nullptr;  // the transfer under way
};

}  // namespace zabko
