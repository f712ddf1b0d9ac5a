/*
 * Splits, joins and picks a word's meanings, orders words, and fills a word from a word packet of
 * either database format. LoadFromPacket takes a format 1000 word's texts from the packet and
 * builds its sound names from the id. NewLoad reads a format 3010 word's id, letter number, sound
 * files and sort keys, then hands texts to a fill function such as FillWordTexts or
 * FillWordWithMp3Names. Every random choice goes through DrawRandomIndex, so a supplied function
 * can fix the draws.
 */
#include "core/word.h"

#include <QRandomGenerator>

#include "platform/code_page.h"
#include "platform/text_compare.h"

namespace zabko {

namespace {

// Text split at Separator, each part trimmed of spaces; the rest after the last separator is the
// final part.
TArrOfStrings SplitTrimmed(const QString& text, QChar separator) {
  // Example: "cat ; dog;" at ';' gives "cat", "dog" and "", and an empty text gives one empty
  // part, so the result is never empty.
  TArrOfStrings parts;
  QString rest = text;
  for (qsizetype at; (at = rest.indexOf(separator)) >= 0;) {
    parts.append(TWStr::Trim(rest.left(at)));
    rest = TWStr::Trim(rest.mid(at + 1));
  }
  parts.append(TWStr::Trim(rest));
  return parts;
}

// The five texts of a word packet, shared by both database formats.
void ReadTexts(TWord& word, const TDataPacket& wordPacket) {
  word.Text = wordPacket.GetUTFString(0);
  word.SetMeanings(wordPacket.GetUTFString(1));
  word.AltText = wordPacket.GetUTFString(2);
  word.SearchText = wordPacket.GetUTFString(3);
  word.Headword = wordPacket.GetUTFString(4);
}

}  // namespace

int DrawRandomIndex(const TRandomIndex& random, int count) {
  // Clamp bounds a supplied function's draw, so a draw of 7 for a count of 3 becomes index 2.
  if (random) return Clamp(random(count), 0, count - 1);
  return static_cast<int>(QRandomGenerator::global()->bounded(count));
}

int TWord::Compare(const TWord& other) const {
  // Words without sort keys come first, and two such words are equal with no headword tie-break.
  if (SortKeys.Count() == 0) return other.SortKeys.Count() == 0 ? 0 : -1;
  if (other.SortKeys.Count() == 0) return 1;
  const int byKey = CompareInt(SortKeys.Get(0), other.SortKeys.Get(0));
  if (byKey != 0) return byKey;
  // Headwords are converted to code page 1255 because the Hebrew-letter comparison works on 8-bit
  // text.
  return CompareHebrewTexts(WideToCp1255(Headword), WideToCp1255(other.Headword));
}

void TWord::SetMeanings(const QString& text) {
  Meanings = SplitTrimmed(text, SplitChar);
}

QString TWord::JoinMeanings(const QString& separator) const {
  // A single meaning is never numbered: ["dog"] gives "dog", while ["dog", "hound"] with "; " and
  // NumberMeanings gives "1. dog; 2. hound".
  if (Meanings.isEmpty()) return QString();
  if (Meanings.size() == 1) return Meanings[0];
  QString result;
  for (int i = 0; i < Meanings.size(); ++i) {
    if (i > 0) result += separator;
    if (NumberMeanings) result += QString::number(i + 1) + QStringLiteral(". ");
    result += Meanings[i];
  }
  return result;
}

QString TWord::PickMeaning(const TRandomIndex& random) const {
  // The whole-line mode ignores Random.
  if (PickWholeLine) return MeaningsLine();
  if (Meanings.isEmpty()) return QString();
  // Two draws: a meaning, then one of its parts split at SubSplitChar, so "big, large" yields
  // "big" or "large"; SplitTrimmed returns at least one part, so the second index is valid.
  const QString& meaning = Meanings[DrawRandomIndex(random, static_cast<int>(Meanings.size()))];
  const TArrOfStrings parts = SplitTrimmed(meaning, SubSplitChar);
  return parts[DrawRandomIndex(random, static_cast<int>(parts.size()))];
}

bool TWord::Matches(const QString& text) const {
  const QString wanted = text.toUpper();
  if (SearchText.toUpper().contains(wanted)) return true;
  for (const QString& m : Meanings)
    if (m.toUpper().contains(wanted)) return true;
  return false;
}

qint64 TWord::ExtraAudioTotal() const {
  qint64 total = 0;
  // Summed as 64-bit so that many 32-bit lengths cannot overflow the total.
  for (const TWordFile& f : ExtraSounds) total += f.Length;
  return total;
}

void TWord::LoadFromPacket(const TDataPacket& wordPacket) {
  // Format 1000 names the sounds after the id: id 42 gives "42.mp3" with length integer 1 and a
  // single extra "42a.mp3" with length integer 2.
  ReadTexts(*this, wordPacket);
  Id = wordPacket.GetInteger(0);
  const QByteArray id = QByteArray::number(Id);
  MainSound = {id + ".mp3", wordPacket.GetInteger(1)};
  ExtraSounds = {TWordFile{id + "a.mp3", wordPacket.GetInteger(2)}};
  SortKeys.Assign(wordPacket.GetPacket(0));
}

void TWord::NewLoad(const TDataPacket& wordPacket, const TFillWord& fillWord) {
  Id = wordPacket.GetInteger(0);
  LetterNumber = wordPacket.GetInteger(1);
  // In the files packet, a name and its length share an index: 0 is the main sound and 1 onward
  // are the extra sounds.
  const TDataPacket& files = *wordPacket.GetPacket(1);
  ReadWordFile(files, 0, MainSound);
  // Cleared so that loading again does not append to the previous extras.
  ExtraSounds.clear();
  for (int k = 1; k < files.IntegerCount(); ++k) {
    TWordFile f;
    ReadWordFile(files, k, f);
    ExtraSounds.push_back(f);
  }
  // Only the names of the example sounds are cleared; their lengths keep earlier values.
  if (files.PacketCount() == 0) {
    ExampleSound1.Name.clear();
    ExampleSound2.Name.clear();
  } else {
    const TDataPacket& examples = *files.GetPacket(0);
    ReadWordFile(examples, 0, ExampleSound1);
    ReadWordFile(examples, 1, ExampleSound2);
  }
  SortKeys.Assign(wordPacket.GetPacket(0));
  // The fill runs last, so it can change the names read above.
  if (fillWord) fillWord(*this, wordPacket);
}

void ReadWordFile(const TDataPacket& packet, int index, TWordFile& target) {
  target.Name = packet.GetString(index);
  target.Length = packet.GetInteger(index);
}

int CompareWordItems(const TWord* a, const TWord* b) {
  return a->Compare(*b);
}

int CompareHebrewTexts(const QByteArray& a, const QByteArray& b) {
  // The result is reduced to -1, 0 or 1 whatever magnitude CompareText8 returns.
  const int c = CompareText8(FilterHebrewLetters(a, false), FilterHebrewLetters(b, false));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareItemTexts(const QString& a, const QString& b) {
  return LocaleCompare(a, b, true);
}

void FillWordTexts(TWord& word, const TDataPacket& wordPacket) {
  ReadTexts(word, wordPacket);
  // Format 3010 words number their meanings and pick single parts.
  word.PickWholeLine = false;
  word.NumberMeanings = true;
}

void FillWordWithMp3Names(TWord& word, const TDataPacket& wordPacket) {
  FillWordTexts(word, wordPacket);
  // Only the main and extra names get ".mp3"; example sounds keep their names.
  word.MainSound.Name += ".mp3";
  for (TWordFile& f : word.ExtraSounds) f.Name += ".mp3";
}

}  // namespace zabko
