/*
 * Gathers subjects and words, checks them, and writes them as a nested TDataPacket word database
 * in format 1000 or 3010. ReadSubjects and ReadWords parse tab-separated list files through
 * ReadTable and pass each row to AddSubject or AddWord. Subjects must come first, because AddWord
 * accepts a word only under a known subject with a nonzero parent. Build writes the format number,
 * two subject packets, per-letter subject counts, and the words sorted by letter and then
 * headword. SaveToFile writes the result in one step.
 */
#include "tools/word_db_writer.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <set>

#include "core/str.h"
#include "platform/code_page.h"
#include "platform/exception.h"

namespace zabko {

namespace {

// The 22 letters of the Hebrew alphabet in order; final forms count as their letter.
int HebrewLetterIndex(QChar ch) {
  static const char16_t kLetters[22] = {
      0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7, 0x05D8, 0x05D9, 0x05DB,
      0x05DC, 0x05DE, 0x05E0, 0x05E1, 0x05E2, 0x05E4, 0x05E6, 0x05E7, 0x05E8, 0x05E9, 0x05EA};
  // Each of the five final-form code points becomes the next code point, which the table holds as
  // the ordinary letter. A character not in the table gives -1.
  char16_t u = ch.unicode();
  switch (u) {
    case 0x05DA:
    case 0x05DD:
    case 0x05DF:
    case 0x05E3:
    case 0x05E5: ++u; break;
    default: break;
  }
  const auto* end = kLetters + 22;
  const auto* at = std::find(kLetters, end, u);
  return at == end ? -1 : static_cast<int>(at - kLetters);
}

// A subject name in the old word databases' Hebrew coding: letters as their code page 1255
// bytes, ASCII as it is.
QByteArray ToOldHebrewCoding(const QString& text) {
  QByteArray result;
  for (QChar c : text) {
    // Hebrew letters are mapped to single bytes, other ASCII passes through unchanged, and
    // anything else becomes '?'.
    if (IsHebrewLetter(c))
      result += static_cast<char>(TWStr::HebrewToAnsiChar(c));
    else
      result += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
  }
  return result;
}

QString SortText(const TWordEntry& w, WordLanguage language) {
  // English headwords are compared lower-cased, so case does not change their order.
  return language == WordLanguage::Hebrew ? HebrewLettersOnly(w.Headword) : w.Headword.toLower();
}

// The data lines of a list file split at tabs: blank lines and "#" comments skipped.
QList<std::pair<int, QStringList>> ReadTable(const QString& fileName, int columns) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot read ") + fileName);
  QList<std::pair<int, QStringList>> rows;
  int lineNumber = 0;
  while (!f.atEnd()) {
    ++lineNumber;
    // Both CR and LF are stripped, so CRLF files read the same as LF files.
    const QString line = QString::fromUtf8(f.readLine()).remove(u'\r').remove(u'\n');
    // Skipped lines still advance lineNumber, so error messages point at the real line.
    if (TWStr::IsBlank(line) || line.startsWith(u'#')) continue;
    QStringList cells = line.split(u'\t');
    // The column count must match exactly; a stray trailing tab adds an empty column and fails the
    // row.
    if (cells.size() != columns)
      throw Exception(QStringLiteral("%1:%2: expected %3 tab-separated columns")
                          .arg(fileName)
                          .arg(lineNumber)
                          .arg(columns));
    for (QString& c : cells) c = TWStr::Trim(c);
    rows.append({lineNumber, cells});
  }
  return rows;
}

qint32 ToNumber(const QString& text) {
  bool ok = false;
  // toInt fails on empty text, on non-digits and on values outside int, and each of these throws.
  const qint32 n = text.toInt(&ok);
  if (!ok) throw Exception(QStringLiteral("not a number: ") + text);
  return n;
}

}  // namespace

void TWordDBWriter::AddSubject(const TWordDBSubject& subject) {
  // Every new subject is checked against each earlier subject; a repeated Id throws before
  // anything is added.
  for (const TWordDBSubject& s : subjects_)
    if (s.Id == subject.Id) throw Exception(QStringLiteral("Duplicate subject %1").arg(subject.Id));
  subjects_.append(subject);
}

void TWordDBWriter::AddWord(const TWordEntry& word) {
  const bool known = std::any_of(subjects_.begin(), subjects_.end(), [&](const TWordDBSubject& s) {
    // Only subjects with a nonzero parent can hold words; a subject with parent 0 is refused like
    // an unknown one.
    return s.Id == word.Subject && s.Parent != 0;
  });
  if (!known) throw Exception(QStringLiteral("Unknown subject %1").arg(word.Subject));
  for (const TWordEntry& w : words_)
    if (w.Id == word.Id) throw Exception(QStringLiteral("Duplicate word id %1").arg(word.Id));
  words_.append(word);
}

void TWordDBWriter::AddWord(const QString& text, const QString& meanings, qint32 subject) {
  TWordEntry w;
  // The nth word added through this overload gets FirstId() + n - 1. If an entry added directly
  // already holds that id, the inner AddWord throws.
  w.Id = FirstId() + static_cast<qint32>(words_.size());
  w.LetterNumber = LetterNumberOf(text);
  // For Hebrew, a first character outside the alphabet gives -1 + 1 = 0, which lands here.
  if (w.LetterNumber == 0) throw Exception(QStringLiteral("No letter for ") + text);
  w.Subject = subject;
  w.Text = w.AltText = w.SearchText = w.Headword = text;
  w.Meanings = meanings;
  w.SoundName = QByteArray::number(w.Id);
  w.SoundLength = EstimateSpokenLength(text);
  // One extra sound is made per ';'-separated meaning, even when there is no ';'. Id 1005 with
  // "cat; kitty" gives "1005_1" and "1005_2".
  const QStringList parts = meanings.split(u';');
  for (qsizetype k = 0; k < parts.size(); ++k) {
    w.ExtraSounds.append(
        {w.SoundName + '_' + QByteArray::number(k + 1), EstimateSpokenLength(parts[k].trimmed())});
  }
  AddWord(w);
}

qint32 EstimateSpokenLength(const QString& text) {
  // The estimate is 500 plus 60 per character: "cat" gives 680.
  return 500 + 60 * static_cast<qint32>(text.size());
}

qint32 TWordDBWriter::LetterNumberOf(const QString& text) const {
  if (text.isEmpty()) return 0;
  if (language_ == WordLanguage::Hebrew) return HebrewLetterIndex(text[0]) + 1;
  QString upper = text.toUpper();
  // A leading "to " is dropped so verbs file under their stem: "to run" gives R, 18.
  if (upper.startsWith(QStringLiteral("TO "))) upper = upper.mid(3);
  if (upper.isEmpty() || upper[0] < u'A' || upper[0] > u'Z') return 0;
  return upper[0].unicode() - u'A' + 1;
}

QList<TWordEntry> TWordDBWriter::SortedWords() const {
  QList<TWordEntry> sorted = words_;
  // A stable sort keeps insertion order for words with the same letter and sort text.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const TWordEntry& a, const TWordEntry& b) {
    if (a.LetterNumber != b.LetterNumber) return a.LetterNumber < b.LetterNumber;
    return SortText(a, language_) < SortText(b, language_);
  });
  return sorted;
}

std::unique_ptr<TDataPacket> TWordDBWriter::BuildSubjectCounts() const {
  // level -> top subject -> sub-subject -> count, all in ascending id order.
  std::map<int, std::map<qint32, std::map<qint32, qint32>>> counts;
  std::map<qint32, qint32> parentOf;
  for (const TWordDBSubject& s : subjects_) parentOf[s.Id] = s.Parent;
  // The level is LetterNumber - 1. std::map keeps tops and subs in ascending id order without
  // extra sorting.
  for (const TWordEntry& w : words_) ++counts[w.LetterNumber - 1][parentOf[w.Subject]][w.Subject];
  auto packet = std::make_unique<TDataPacket>();
  // Every level up to LetterCount() gets a packet, even an empty one. Each top subject adds its
  // id, then a packet holding parallel packets of sub ids and counts.
  for (int level = 0; level < LetterCount(); ++level) {
    TDataPacket* byLevel = packet->AddNewPacket();
    for (const auto& [top, subs] : counts[level]) {
      byLevel->AddInteger(top);
      TDataPacket* entry = byLevel->AddNewPacket();
      TDataPacket* ids = entry->AddNewPacket();
      TDataPacket* numbers = entry->AddNewPacket();
      for (const auto& [sub, count] : subs) {
        ids->AddInteger(sub);
        numbers->AddInteger(count);
      }
    }
  }
  return packet;
}

std::unique_ptr<TDataPacket> TWordDBWriter::Build(int format) const {
  if (format != 1000 && format != 3010) throw Exception("Invalid DB format");
  auto db = std::make_unique<TDataPacket>();
  db->AddInteger(format);
  TDataPacket* first = db->AddNewPacket();
  TDataPacket* second = db->AddNewPacket();
  for (const TWordDBSubject& s : subjects_) {
    // Format 3010 leaves the first packet empty and puts one packet of id and UTF names per
    // subject into the second. Format 1000 writes id and name pairs into both, in the old byte
    // codings.
    if (format == 3010) {
      TDataPacket* entry = second->AddNewPacket();
      entry->AddInteger(s.Id);
      entry->AddUTFString(s.Name);
      entry->AddUTFString(s.AltName);
    } else {
      first->AddInteger(s.Id);
      first->AddString(ToOldHebrewCoding(s.Name));
      second->AddInteger(s.Id);
      second->AddString(WideToCp1255(s.AltName));
    }
  }
  db->AddPacket(BuildSubjectCounts());
  TDataPacket* words = db->AddNewPacket();
  for (const TWordEntry& w : SortedWords()) {
    TDataPacket* p = words->AddNewPacket();
    if (format == 3010) {
      p->AddInteger(w.Id);
      p->AddInteger(w.LetterNumber);
      p->AddNewPacket()->AddInteger(w.Subject);
      // The main sound and its length come first, followed by a name and length pair for each
      // extra sound.
      TDataPacket* files = p->AddNewPacket();
      files->AddString(w.SoundName);
      files->AddInteger(w.SoundLength);
      for (const TWordFile& extra : w.ExtraSounds) {
        files->AddString(extra.Name);
        files->AddInteger(extra.Length);
      }
    } else {
      p->AddInteger(w.Id);
      p->AddInteger(w.SoundLength);
      p->AddInteger(0);
      p->AddNewPacket()->AddInteger(w.Subject);
    }
    // Both formats end each word with the same five UTF strings, in this order.
    for (const QString* text : {&w.Text, &w.Meanings, &w.AltText, &w.SearchText, &w.Headword})
      p->AddUTFString(*text);
  }
  return db;
}

void TWordDBWriter::SaveToFile(const QString& fileName, int format) const {
  const QByteArray bytes = Build(format)->SaveToBytes();
  QSaveFile f(fileName);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open,
  // a short write or a failed commit leaves the old file in place.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw Exception(QStringLiteral("Cannot write ") + fileName);
}

void TWordDBWriter::ReadSubjects(const QString& fileName) {
  for (const auto& [line, cells] : ReadTable(fileName, 4)) {
    const QString where = QStringLiteral("%1:%2").arg(fileName).arg(line);
    try {
      // The four cells fill the subject in order, the first two as numbers. Any error is raised
      // again with file:line in front.
      AddSubject({ToNumber(cells[0]), ToNumber(cells[1]), cells[2], cells[3]});
    } catch (const Exception& e) {
      throw Exception(where + QStringLiteral(": ") + e.Message());
    }
  }
}

void TWordDBWriter::ReadWords(const QString& fileName) {
  std::set<QString> seen;
  for (const auto& [line, cells] : ReadTable(fileName, 3)) {
    const QString where = QStringLiteral("%1:%2").arg(fileName).arg(line);
    // The repeat check ignores case and runs before the emptiness check, so a second empty text is
    // reported as repeated.
    if (!seen.insert(cells[1].toLower()).second)
      throw Exception(where + QStringLiteral(": repeated word ") + cells[1]);
    if (cells[1].isEmpty() || TWStr::IsBlank(cells[2]))
      throw Exception(where + QStringLiteral(": a word needs its text and meanings"));
    try {
      // The cells are read as subject, text, meanings; the subject must already be added.
      AddWord(cells[1], cells[2], ToNumber(cells[0]));
    } catch (const Exception& e) {
      throw Exception(where + QStringLiteral(": ") + e.Message());
    }
  }
}

}  // namespace zabko
