/*
 * Keeps one catalogue of downloadable files per list. Each entry holds either in-memory bytes or a
 * disk path, plus a hash that the injected hasher computes once, when the file is added. Add and
 * AddFromDisk replace any entry with the same name. Find and Content serve a single file.
 * BuildList turns a whole list into reply sub-packets whose URLs come from ListFolder.
 */
#include "devserver/dev_files.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/data_packet.h"
#include "platform/exception.h"

namespace zabko::dev {

TDevFiles::TDevFiles(THashFunction hasher) : hasher_(std::move(hasher)) {}

void TDevFiles::Add(TFileList list, const QByteArray& name, const QByteArray& content,
                    qint32 version) {
  auto& files = files_[list];
  // Removing the same-named entry first keeps names unique within a list, so Find returns the
  // latest addition.
  std::erase_if(files, [&](const TDevFile& f) { return f.name == name; });
  files.push_back(TDevFile{name, content, QString(), version, hasher_(content)});
}

void TDevFiles::AddFromDisk(TFileList list, const QString& path, qint32 version) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot read " + path);
  const QByteArray name = QFileInfo(path).fileName().toUtf8();
  auto& files = files_[list];
  std::erase_if(files, [&](const TDevFile& f) { return f.name == name; });
  // Only the path is stored, and the hash comes from the bytes read now, so later edits on disk
  // are served by Content but leave the listed hash unchanged.
  files.push_back(TDevFile{name, QByteArray(), path, version, hasher_(file.readAll())});
}

void TDevFiles::Clear(TFileList list) {
  files_[list].clear();
}

const TDevFile* TDevFiles::Find(TFileList list, const QByteArray& name) const {
  const auto it = files_.find(list);
  if (it == files_.end()) return nullptr;
  // The pointer goes into the list's vector, so a later Add, AddFromDisk or Clear on the same list
  // may invalidate it.
  for (const TDevFile& f : it->second)
    if (f.name == name) return &f;
  return nullptr;
}

QByteArray TDevFiles::Content(const TDevFile& file) const {
  if (file.path.isEmpty()) return file.content;
  QFile f(file.path);
  // An unreadable file gives empty bytes rather than an exception.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray TDevFiles::ListFolder(TFileList list) {
  switch (list) {
    case TFileList::PreDownload: return "files/pre/";
    case TFileList::Download: return "files/data/";
    case TFileList::GameMusic: return "files/music/";
  }
  // Reached only for values outside the three enumerators.
  return "files/";
}

void TDevFiles::BuildList(TFileList list, const QByteArray& baseUrl, bool wrongHash,
                          TDataPacket& payload) const {
  const auto it = files_.find(list);
  if (it == files_.end()) return;
  for (const TDevFile& f : it->second) {
    TDataPacket* entry = payload.AddNewPacket();
    entry->AddString(baseUrl + ListFolder(list) +
                     QUrl::toPercentEncoding(QString::fromUtf8(f.name)));
    entry->AddString(f.name);
    QByteArray hash = f.hash;
    if (wrongHash) {
      // Every '0' becomes '1' and every other character becomes '0', so "A0F3" is listed as
      // "0100": the length is kept but each character differs from the real hash.
      for (char& c : hash) c = c == '0' ? '1' : '0';
    }
    entry->AddString(hash);
    entry->AddInteger(f.version);
  }
}

}  // namespace zabko::dev
