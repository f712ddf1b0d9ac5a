/*
 * Implements the string routines declared in core/str.h: byte and wide text edits, a "%s"/"%d"
 * formatter, conversion between the old word databases' Hebrew bytes and Unicode, padding, and
 * date and time texts. Every free routine and static member returns a new value and keeps no state
 * between calls. Only the two builders hold data: Append calls gather parts in a list, and
 * GetLength and GetText read it later. Case-insensitive comparison goes through the platform's
 * LocaleEqual, and byte decoding goes through Cp1255ToUnicode and SystemCodePageToWide.
 */
#include "core/str.h"

#include "platform/code_page.h"
#include "platform/exception.h"
#include "platform/text_compare.h"

namespace zabko {

namespace {

constexpr QChar kSpace = u' ';

// HebrewAnsiToWide tests only the first byte with this to choose the decoding for the whole text.
bool IsAsciiPrintable(quint8 b) {
  return b >= 32 && b <= 126;
}

}  // namespace

QByteArray TStr::ReplaceChar(const QByteArray& text, char find, char replacement) {
  QByteArray result = text;
  for (char& c : result)
    if (c == find) c = replacement;
  return result;
}

QString TWStr::Trim(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && text[start] == kSpace) ++start;
  while (end > start && text[end - 1] == kSpace) --end;
  return text.mid(start, end - start);
}

bool TWStr::IsBlank(const QString& text) {
  for (QChar c : text)
    if (c != kSpace) return false;
  return true;
}

bool TWStr::SameText(const QString& a, const QString& b) {
  return LocaleEqual(a, b, true);
}

bool TWStr::Contains(const QString& part, const QString& text) {
  // The part comes first and the searched text second, the reverse of IndexOf's order.
  return text.toUpper().contains(part.toUpper());
}

int TWStr::IndexOf(const TArrOfStrings& items, const QString& text, bool exact) {
  for (int i = 0; i < items.size(); ++i) {
    // In the case-sensitive branch an empty Text is contained in every item, so it matches index 0
    // of a non-empty list.
    if (exact ? SameText(text, items[i]) : items[i].contains(text, Qt::CaseSensitive)) return i;
  }
  return -1;
}

QString TWStr::ReplaceAll(const QString& text, const QString& find, const QString& replacement) {
  // An empty Find would match at the same index on every pass and never advance, so the loop would
  // not end.
  if (find.isEmpty()) return text;
  QString result;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = text.indexOf(find, from, Qt::CaseSensitive);
    if (at < 0) break;
    result += QStringView(text).mid(from, at - from);
    result += replacement;
    // Resuming after the match keeps replacements from being rescanned: "aaa" with "aa"→"X" gives
    // "Xa".
    from = at + find.size();
  }
  result += QStringView(text).mid(from);
  return result;
}

QString TWStr::SafeFileName(const QString& text) {
  static const QString kBad = QStringLiteral("/\\:*\"?<>|");
  QString result;
  result.reserve(text.size());
  for (QChar c : text)
    if (!kBad.contains(c)) result += c;
  return result;
}

QString TWStr::Unquote(const QString& text) {
  auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
  qsizetype start = 0;
  qsizetype end = text.size();
  // Each end is checked on its own, so mismatched quotes are both dropped, and a lone quote
  // character yields an empty text.
  if (start < end && isQuote(text[start])) ++start;
  if (end > start && isQuote(text[end - 1])) --end;
  return text.mid(start, end - start);
}

bool TWStr::ReadsRightToLeft(const QString& text, bool declared) {
  // Decoding to UCS-4 gives surrogate pairs as whole code points, so their direction is looked up
  // correctly.
  for (const char32_t c : QStringView(text).toUcs4()) {
    switch (QChar::direction(c)) {
      case QChar::DirL: return false;
      case QChar::DirR:
      case QChar::DirAL: return true;
      default: break;
    }
  }
  return declared;
}

QString TWStr::Format(const QString& pattern, std::initializer_list<TFormatArg> arguments) {
  return Format(pattern, QList<TFormatArg>(arguments));
}

QString TWStr::Format(const QString& pattern, const QList<TFormatArg>& arguments) {
  QString result;
  qsizetype literalStart = 0;
  qsizetype next = 0;
  qsizetype argument = 0;
  for (;;) {
    // literalStart moves only when a directive is filled; skipping an unknown "%" moves next
    // alone, so "50%x %d" with 7 copies "50%x " and then "7".
    const qsizetype at = pattern.indexOf(u'%', next);
    // A "%" in the last position ends the scan and is copied with the tail; arguments left over
    // are ignored.
    if (at < 0 || at == pattern.size() - 1) break;
    const QChar directive = pattern[at + 1];
    if (directive != u's' && directive != u'd') {
      // Not a directive of ours: the "%" stays in the text.
      next = at + 1;
      continue;
    }
    if (argument >= arguments.size()) throw Exception("Too few arguments in Format");
    const TFormatArg& value = arguments[argument];
    result += QStringView(pattern).mid(literalStart, at - literalStart);
    if (directive == u's') {
      const auto* text = std::get_if<QString>(&value);
      if (!text) throw Exception("Invalid String in Format");
      result += *text;
    } else {
      const auto* number = std::get_if<qint32>(&value);
      if (!number) throw Exception("Invalid Integer in Format");
      result += QString::number(*number);
    }
    ++argument;
    // Both characters of the directive are skipped in the output.
    literalStart = next = at + 2;
  }
  result += QStringView(pattern).mid(literalStart);
  return result;
}

quint8 TWStr::HebrewToAnsiChar(QChar ch) {
  // Tav U+05EA has low byte 0xEA, which becomes 0xFA, the last letter byte; for a character
  // outside the Hebrew block the sum is still cut to 8 bits.
  return static_cast<quint8>((ch.unicode() & 0xFF) + 0x10);
}

QChar TWStr::AnsiToHebrewChar(quint8 byte) {
  if (byte < 0x80) return QChar(byte);
  // Adding 0x4F0 maps 0xC0 to U+05B0 and 0xE0 to U+05D0, keeping the order inside each range.
  if ((byte >= 0xC0 && byte <= 0xD3) || (byte >= 0xE0 && byte <= 0xFA))
    return QChar(static_cast<char16_t>(byte + 0x4F0));
  return QChar(Cp1255ToUnicode(byte));
}

void TWideStringBuilder::AppendWithSeparator(const QString& part, const QString& separator,
                                             bool addSeparator) {
  parts_.append(part);
  if (addSeparator) parts_.append(separator);
}

qsizetype TWideStringBuilder::GetLength() const {
  qsizetype total = 0;
  for (const QString& p : parts_) total += p.size();
  return total;
}

QString TWideStringBuilder::GetText() const {
  QString result;
  // Reserving the summed length lets the joins below run without reallocating.
  result.reserve(GetLength());
  for (const QString& p : parts_) result += p;
  return result;
}

qsizetype TStringBuilder::GetLength() const {
  qsizetype total = 0;
  for (const QByteArray& p : parts_) total += p.size();
  return total;
}

QByteArray TStringBuilder::GetText() const {
  QByteArray result;
  result.reserve(GetLength());
  for (const QByteArray& p : parts_) result += p;
  return result;
}

int CompareInt(qint64 a, qint64 b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

QByteArray AddTrailingBackslash(const QByteArray& path) {
  // An empty path stays empty rather than becoming a bare "\".
  if (path.isEmpty() || path.endsWith('\\')) return path;
  return path + '\\';
}

QString AddTrailingBackslashW(const QString& path) {
  if (path.isEmpty() || path.endsWith(u'\\')) return path;
  return path + u'\\';
}

QString RemoveTrailingBackslashW(const QString& path) {
  // Only one "\" is dropped; "a\\\\" keeps one.
  return path.endsWith(u'\\') ? path.chopped(1) : path;
}

QString QuoteText(const QString& text) {
  // Empty text stays empty instead of becoming a pair of quotes.
  if (text.isEmpty()) return text;
  QString result = text;
  if (!result.startsWith(u'"')) result.prepend(u'"');
  if (!result.endsWith(u'"')) result.append(u'"');
  return result;
}

QByteArray PadLeft(const QByteArray& text, char ch, int width) {
  // A text already at least Width long comes back unchanged, never cut.
  if (text.size() >= width) return text;
  return QByteArray(width - text.size(), ch) + text;
}

QString PadLeftW(const QString& text, QChar ch, int width) {
  if (text.size() >= width) return text;
  return QString(width - text.size(), ch) + text;
}

QString FormatDateDMY(TDateTime date) {
  const DateTimeFields f = DecodeDateTime(date);
  return QStringLiteral("%1-%2-%3").arg(f.day).arg(f.month, 2, 10, QChar(u'0')).arg(f.year);
}

QString SecondsToTimeText(qint64 seconds) {
  // The double modulo wraps negative values too: -1 gives 86399, "23:59:59"; 90061 gives 3661,
  // "1:01:01".
  const qint64 s = ((seconds % 86400) + 86400) % 86400;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600)
      .arg((s / 60) % 60, 2, 10, QChar(u'0'))
      .arg(s % 60, 2, 10, QChar(u'0'));
}

QByteArray FilterHebrewLetters(const QByteArray& text, bool keepPunctuation) {
  QByteArray result;
  result.reserve(text.size());
  for (char c : text) {
    // Bytes are compared unsigned so the letter range 0xE0..0xFA can be tested.
    const auto b = static_cast<quint8>(c);
    if (b == ' ' || b == '\'' || (b >= 0xE0 && b <= 0xFA) ||
        (keepPunctuation && (b == ',' || b == ';')))
      result += c;
  }
  return result;
}

bool IsHebrewLetter(QChar ch) {
  return ch.unicode() >= 0x05D0 && ch.unicode() <= 0x05EA;
}

QString HebrewLettersOnly(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (QChar c : text)
    if (IsHebrewLetter(c)) result += c;
  return result;
}

QString HebrewAnsiToWide(const QByteArray& text) {
  if (text.isEmpty()) return QString();
  if (IsAsciiPrintable(static_cast<quint8>(text[0]))) return SystemCodePageToWide(text);
  // Every position is written by the loop, so the uninitialized buffer is fully filled.
  QString result(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    result[i] = TWStr::AnsiToHebrewChar(static_cast<quint8>(text[i]));
  return result;
}

QString HebrewLetterName(QChar ch) {
  // By letter from alef (U+05D0) to tav (U+05EA); final forms share their letter's name.
  static const char* const kNames[27] = {
      "Alef", "Bet", "Gimel", "Daled",  "Hey",    "Vav", "Zain",  "Chet", "Tet",
      "Yud",  "Kaf", "Kaf",   "Lamed",  "Mem",    "Mem", "Nun",   "Nun",  "Samech",
      "Ain",  "Peh", "Peh",   "Tzadik", "Tzadik", "Kuf", "Reish", "Shin", "Taf"};
  if (!IsHebrewLetter(ch)) return QString();
  // The index runs from 0 to 26 because IsHebrewLetter has already bounded ch to alef..tav, the 27
  // entries of the table.
  return QString::fromLatin1(kNames[ch.unicode() - 0x05D0]);
}

void SplitW(const QString& text, QChar delimiter, TArrOfStrings& list, bool keepEmpty) {
  qsizetype start = 0;
  for (;;) {
    const qsizetype at = text.indexOf(delimiter, start);
    const qsizetype end = at < 0 ? text.size() : at;
    // "a,,b" gives "a","b", or "a","","b" with KeepEmpty; with KeepEmpty an empty text appends one
    // empty string.
    if (keepEmpty || end > start) list.append(text.mid(start, end - start));
    if (at < 0) break;
    start = at + 1;
  }
}

int CompareText8(const QByteArray& a, const QByteArray& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    auto fold = [](char c) {
      const auto u = static_cast<quint8>(c);
      // Only a..z fold; other bytes, Hebrew included, compare by their unsigned value, so 0xE0
      // sorts after "Z".
      return (u >= 'a' && u <= 'z') ? u - 32 : u;
    };
    const int ca = fold(a[i]);
    const int cb = fold(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Equal up to the shorter length: the shorter text sorts first.
  return CompareInt(a.size(), b.size());
}

}  // namespace zabko
