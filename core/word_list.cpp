/*
 * Loads a word database packet into a Contents record and moves that into the list only once every
 * part has been read, so an exception leaves the earlier words and tables. LoadFromStream reads
 * the format number and either builds the format 1000 subject tables itself or passes the packet
 * to NewLoadList. Both paths then share LoadWords for words, id index and subject counts. FindById
 * binary-searches the sorted id index of decimal id texts. GetSubjectCounts relies on the shape
 * that CheckSubjectCounts verified during the load.
 */
#include "core/word_list.h"

#include <algorithm>

#include "core/buffered_stream.h"
#include "platform/code_page.h"
#include "platform/exception.h"
#include "platform/text_compare.h"

namespace zabko {

namespace {

// Marked noreturn so callers can use it as a guard with no code after it.
[[noreturn]] void FailedWithId(qint32 id) {
  throw Exception(QStringLiteral("Failed with id %1").arg(id));
}

// Every entry that GetSubjectCounts reads must be there: per level, one entry packet per subject
// id, each with a sub-subject packet and a counts packet at least as long.
void CheckSubjectCounts(const TDataPacket& counts) {
  // Example: a level packet with integers [5, 7] needs at least two entry packets; an entry whose
  // packet 0 holds sub-ids [1, 2, 3] needs a packet 1 with at least three integers.
  for (int level = 0; level < counts.PacketCount(); ++level) {
    const TDataPacket& byLevel = *counts.GetPacket(level);
    bool ok = byLevel.PacketCount() >= byLevel.IntegerCount();
    for (int j = 0; ok && j < byLevel.IntegerCount(); ++j) {
      const TDataPacket& entry = *byLevel.GetPacket(j);
      ok = entry.PacketCount() >= 2 &&
           entry.GetPacket(1)->IntegerCount() >= entry.GetPacket(0)->IntegerCount();
    }
    if (!ok) throw Exception(QStringLiteral("Invalid subject counts at level %1").arg(level));
  }
}

}  // namespace

// The tables start as empty packets, so subject lookups before any load find nothing instead of
// dereferencing a null pointer.
TWordList::TWordList(TFillWord fillWord)
    : fillWord_(std::move(fillWord)),
      subjects_(std::make_unique<TDataPacket>()),
      altSubjects_(std::make_unique<TDataPacket>()),
      subjectCounts_(std::make_unique<TDataPacket>()) {}

TWordList::~TWordList() = default;

void TWordList::LoadFromFile(const QString& fileName) {
  try {
    auto stream = TBufferedStream::CreateFromFile(fileName);
    LoadFromStream(*stream);
  } catch (...) {
    throw Exception(QStringLiteral("Failed to load file ") + fileName);
  }
}

void TWordList::LoadFromStream(TStream& stream) {
  TDataPacket database;
  database.LoadFromStream(stream);
  // A packet with no integers gives format 0, which fails as invalid.
  const qint32 format = database.IntegerCount() > 0 ? database.GetInteger(0) : 0;
  if (format == kFormat3010) {
    // NewLoadList checks the format again and commits by itself.
    NewLoadList(database, fillWord_);
    return;
  }
  if (format != kFormat1000) throw Exception("Invalid DB format");

  Contents loaded;
  loaded.subjects->Assign(*database.GetPacket(0));
  // The count is taken before the loop, and each 8-bit Hebrew name is converted and added as a UTF
  // string, which is what GetSubjectName reads.
  const int names = loaded.subjects->StringCount();
  for (int i = 0; i < names; ++i)
    loaded.subjects->AddUTFString(HebrewAnsiToWide(loaded.subjects->GetString(i)));
  // Kept as it is; GetSubjectAltName reads its 8-bit Strings when there are any.
  loaded.altSubjects->Assign(*database.GetPacket(1));
  LoadWords(database, nullptr, loaded);
  Commit(loaded);
}

void TWordList::NewLoadList(const TDataPacket& database, const TFillWord& fillWord) {
  if (database.IntegerCount() == 0 || database.GetInteger(0) != kFormat3010)
    throw Exception("Invalid DB format");
  Contents loaded;
  // Each subject packet gives an id, a name and an alternative name, added to both tables so that
  // each id and its name share a position.
  const TDataPacket& subjects = *database.GetPacket(1);
  for (int i = 0; i < subjects.PacketCount(); ++i) {
    const TDataPacket& s = *subjects.GetPacket(i);
    const qint32 id = s.GetInteger(0);
    loaded.subjects->AddInteger(id);
    loaded.subjects->AddUTFString(s.GetUTFString(0));
    loaded.altSubjects->AddInteger(id);
    loaded.altSubjects->AddUTFString(s.GetUTFString(1));
  }
  LoadWords(database, &fillWord, loaded);
  Commit(loaded);
}

void TWordList::LoadWords(const TDataPacket& database, const TFillWord* fillWord, Contents& into) {
  // The counts are checked before any word is read, so a bad table fails the load early.
  into.subjectCounts->Assign(*database.GetPacket(2));
  CheckSubjectCounts(*into.subjectCounts);
  const TDataPacket& wordPackets = *database.GetPacket(3);
  const int count = wordPackets.PacketCount();
  into.words.reserve(static_cast<size_t>(count));
  into.idIndex.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto word = std::make_unique<TWord>();
    word->Index = i;
    try {
      if (fillWord)
        word->NewLoad(*wordPackets.GetPacket(i), *fillWord);
      else
        word->LoadFromPacket(*wordPackets.GetPacket(i));
    } catch (const Exception& e) {
      // Only Exception gets the word's position added; other exceptions pass through unchanged.
      throw Exception(QStringLiteral("Invalid word at position %1: %2").arg(i).arg(e.Message()));
    }
    // The pointer stays valid after the move below, because the word itself lives on the heap.
    into.idIndex.emplace_back(QString::number(word->Id), word.get());
    into.words.push_back(std::move(word));
  }
  // Decimal id texts hold only digits and "-", for which code-unit order is the locale's
  // case-insensitive order; the stable sort keeps database order among equal ids.
  std::stable_sort(into.idIndex.begin(), into.idIndex.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void TWordList::Commit(Contents& loaded) {
  // Commit only moves, so the list switches to the new contents all at once.
  words_ = std::move(loaded.words);
  idIndex_ = std::move(loaded.idIndex);
  subjects_ = std::move(loaded.subjects);
  altSubjects_ = std::move(loaded.altSubjects);
  subjectCounts_ = std::move(loaded.subjectCounts);
}

TWord* TWordList::GetWord(int index) const {
  if (index < 0 || index >= Count())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
  return words_[static_cast<size_t>(index)].get();
}

TWord* TWordList::FindById(qint32 id) const {
  // The key uses the same decimal form as the index, so textual order is enough even though "10"
  // sorts before "7"; with duplicate ids, lower_bound finds the one earliest in database order.
  const QString key = QString::number(id);
  auto it = std::lower_bound(idIndex_.begin(), idIndex_.end(), key,
                             [](const auto& item, const QString& k) { return item.first < k; });
  if (it == idIndex_.end() || it->first != key) return nullptr;
  return it->second;
}

TWord* TWordList::FindByText(const QString& text) const {
  // A linear scan that returns the first match in database order.
  for (const auto& word : words_)
    if (LocaleEqual(word->SearchText, text, true)) return word.get();
  return nullptr;
}

TWord* TWordList::RandomWord(const TRandomIndex& random) const {
  // Returns before drawing, because DrawRandomIndex needs a count above 0.
  if (words_.empty()) return nullptr;
  return words_[static_cast<size_t>(DrawRandomIndex(random, Count()))].get();
}

QString TWordList::GetSubjectName(qint32 subjectId) const {
  // The id's position among the integers is the position of its name; a missing or empty name
  // fails.
  const int i = subjects_->IndexOfInteger(subjectId);
  if (i < 0 || i >= subjects_->UTFStringCount()) FailedWithId(subjectId);
  const QString name = subjects_->GetUTFString(i);
  if (name.isEmpty()) FailedWithId(subjectId);
  return name;
}

QString TWordList::GetSubjectAltName(qint32 subjectId) const {
  const int i = altSubjects_->IndexOfInteger(subjectId);
  if (i < 0) FailedWithId(subjectId);
  QString name;
  // The 8-bit Strings win whenever any exist; an index beyond the chosen list leaves the name
  // empty, which then fails.
  if (altSubjects_->StringCount() > 0) {
    if (i < altSubjects_->StringCount()) name = SystemCodePageToWide(altSubjects_->GetString(i));
  } else if (i < altSubjects_->UTFStringCount()) {
    name = altSubjects_->GetUTFString(i);
  }
  if (name.isEmpty()) FailedWithId(subjectId);
  return name;
}

void TWordList::GetSubjectCounts(int level, qint32 subjectId, TSubjectCountList& list) const {
  // An absent level or subject leaves List as it was, and found items are appended, never
  // replacing what List holds.
  if (level < 0 || level >= subjectCounts_->PacketCount()) return;
  const TDataPacket& byLevel = *subjectCounts_->GetPacket(level);
  const int j = byLevel.IndexOfInteger(subjectId);
  if (j < 0) return;
  // These reads need no checks because the load verified the entry packets and their lengths.
  const TDataPacket& entry = *byLevel.GetPacket(j);
  const TDataPacket& subIds = *entry.GetPacket(0);
  const TDataPacket& counts = *entry.GetPacket(1);
  for (int k = 0; k < subIds.IntegerCount(); ++k)
    list.append({QString::number(subIds.GetInteger(k)), counts.GetInteger(k)});
}

}  // namespace zabko
