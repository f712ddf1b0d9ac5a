/*
 * Keeps a cache of opened sound files keyed by path and plays them through the engine that the
 * type selects. The cache is a vector sorted case-insensitively. PlayFile looks the key up with
 * Find. On a miss, CacheSoundFile creates the file through the virtual CreateSoundFile (which
 * calls NewSoundFile), evicts the first entry when the cache is full, and inserts the new entry at
 * its sorted position. A play that throws removes its entry and rethrows. ShutdownMedia releases
 * the process-wide decoder library, the media-player pool and the wave-output manager.
 */
#include "audio/file_player.h"

#include <algorithm>

#include "audio/acm_wrapper.h"
#include "audio/dshow_sound_file.h"
#include "audio/mci_sound_file.h"
#include "audio/media_play_sound_file.h"
#include "audio/mpg123_sound_file.h"
#include "audio/mpg123_wrapper.h"
#include "platform/exception.h"

namespace zabko {

// Option 5 yields 4, which has no case in NewSoundFile and so raises "Invalid SoundPlayType". Any
// value outside 1 to 5, including 0 and negatives, yields 5.
SoundPlayType SoundPlayTypeFromOption(int option) {
  switch (option) {
    case 1: return 1;
    case 2: return 0;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 5;
  }
}

TFilePlayer::TFilePlayer(SoundPlayType type, int maxCount) : maxCount_(maxCount), type_(type) {}

// Entries are freed front to back. Inside a destructor, C++ runs this class's EvictFirst even when
// a subclass overrides it.
TFilePlayer::~TFilePlayer() {
  while (!items_.empty()) EvictFirst();
}

std::vector<TFilePlayer::Entry>::iterator TFilePlayer::Find(const QByteArray& key, bool& found) {
  // This is a binary search under qstricmp, so "Beep.wav" and "beep.wav" are one key; lower_bound
  // is valid only because the vector stays sorted and free of duplicates.
  const auto it = std::lower_bound(items_.begin(), items_.end(), key,
                                   [](const Entry& entry, const QByteArray& k) {
                                     return qstricmp(entry.first.constData(), k.constData()) < 0;
                                   });
  found = it != items_.end() && qstricmp(it->first.constData(), key.constData()) == 0;
  return it;
}

void TFilePlayer::CacheSoundFile(const QByteArray& key) {
  // The file is created before anything is evicted, so a failed creation leaves the cache
  // unchanged. With maxCount 0 one entry is still kept, because an empty cache skips eviction.
  std::unique_ptr<TSoundFile> file = CreateSoundFile(key);
  if (static_cast<int>(items_.size()) >= maxCount_ && !items_.empty()) EvictFirst();
  bool found = false;
  const auto it = Find(key, found);
  items_.insert(it, Entry(key, std::move(file)));
}

void TFilePlayer::PlayFile(const QByteArray& key) {
  bool found = false;
  auto it = Find(key, found);
  if (!found) {
    CacheSoundFile(key);
    // Eviction and insertion move entries and invalidate the old iterator. This second Find lands
    // on the entry just inserted.
    it = Find(key, found);
  }
  try {
    it->second->PlayFile();
  } catch (...) {
    items_.erase(it);
    throw;
  }
}

std::unique_ptr<TSoundFile> TFilePlayer::NewSoundFile(const QByteArray& path, bool deleteAfterUse) {
  switch (type_) {
    case 0: return OpenSoundFile<TMCISoundFile>(path, deleteAfterUse);
    case 1: return OpenSoundFile<TDShowSoundFile>(path, deleteAfterUse, false);
    case 2: return OpenSoundFile<TDShowSoundFile>(path, deleteAfterUse, true);
    case 3: return OpenSoundFile<TMediaPlaySoundFile>(path, deleteAfterUse);
    case 5: return OpenSoundFile<TMPG123SoundFile>(path, deleteAfterUse);
    default: throw Exception("Invalid SoundPlayType");
  }
}

void TFilePlayer::EvictFirst() {
  if (!items_.empty()) items_.erase(items_.begin());
}

std::unique_ptr<TSoundFile> TFilePlayer::CreateSoundFile(const QByteArray& key) {
  return NewSoundFile(key, false);
}

QList<QByteArray> TFilePlayer::Keys() const {
  QList<QByteArray> keys;
  for (const Entry& entry : items_) keys.append(entry.first);
  return keys;
}

TSoundFile* TFilePlayer::Cached(const QByteArray& key) const {
  bool found = false;
  // The const_cast only lets this const method reuse Find, which changes nothing.
  const auto it = const_cast<TFilePlayer*>(this)->Find(key, found);
  return found ? it->second.get() : nullptr;
}

void ShutdownMedia() {
  ExitMpg123();
  FreeMediaPlayerPool();
  FreeACMManager();
}

}  // namespace zabko
