/*
 * Turns a text pack's bytes into the key/value table. DecodePack chooses the decoding by the
 * byte-order mark, SplitLines breaks the text into lines, PackLines joins brace blocks and drops
 * comments, and ParseLine splits each line into key and value. LoadFromStream replaces the table
 * only after every line has parsed. Lookups match keys without regard to case and take the first
 * match, and MergeFile lays a second pack over the table through SetValue.
 */
#include "core/zabkolex_strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

#include "core/rc_or_file_stream.h"
#include "platform/code_page.h"
#include "platform/exception.h"

namespace zabko {
namespace {

QString DecodePack(const QByteArray& bytes) {
  const auto decode = [&](QStringConverter::Encoding encoding, qsizetype markLength) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // The mark bytes are sliced off before decoding, so they never reach the first key.
    return QString(decoder(QByteArrayView(bytes).sliced(markLength)));
  };
  if (bytes.startsWith("\xFF\xFE")) return decode(QStringConverter::Utf16LE, 2);
  if (bytes.startsWith("\xFE\xFF")) return decode(QStringConverter::Utf16BE, 2);
  if (bytes.startsWith("\xEF\xBB\xBF")) return decode(QStringConverter::Utf8, 3);
  // Without a mark, the bytes are read as the system code page.
  return SystemCodePageToWide(bytes);
}

// Lines end in CR LF, CR or LF; a line break at the very end makes no empty last line.
QStringList SplitLines(const QString& text) {
  // Example: "a\r\nb\rc\n" gives "a", "b", "c", and "a\n\nb" gives "a", "", "b".
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.append(text.mid(start, i - start));
    // A CR followed by LF counts as one break.
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

bool IsComment(const QString& line) {
  if (line.startsWith('#')) return true;
  for (const QChar c : line) {
    // Any character at or below a space counts as blank, so lines holding only tabs or control
    // characters are comments too.
    if (c.unicode() > ' ') return false;
  }
  return true;
}

// Only spaces are trimmed; tabs stay in the piece.
QStringView TrimBlanks(QStringView text) {
  while (!text.isEmpty() && text.front() == u' ') text = text.sliced(1);
  while (!text.isEmpty() && text.back() == u' ') text.chop(1);
  return text;
}

bool IsQuote(QChar c) {
  return c == '\'' || c == '"';
}

}  // namespace

QStringList TZabkolexStrings::PackLines(const QByteArray& bytes, const QString& packName) {
  const QStringList raw = SplitLines(DecodePack(bytes));
  QStringList lines;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QString line = raw[i];
    // Example: "{Key: 'a'", "'b'", "}" gives "Key: 'a' + 'b'"; the closing line itself is skipped
    // by the outer loop's step.
    if (line.startsWith('{')) {
      const qsizetype opened = i;
      line.remove(0, 1);
      for (++i; i < raw.size() && !raw[i].startsWith('}'); ++i)
        line += QStringLiteral(" + ") + raw[i];
      // The line number is 1-based and counts decoded lines, comments included.
      if (i >= raw.size()) {
        throw Exception(QStringLiteral("Unclosed block in text pack %1 (opened on line %2)")
                            .arg(packName.isEmpty() ? QStringLiteral("(unnamed)") : packName)
                            .arg(opened + 1));
      }
    }
    // The comment check runs after joining, so a block that starts with "#" is dropped whole.
    if (!IsComment(line)) lines.append(line);
  }
  return lines;
}

TZabkolexStrings::Entry TZabkolexStrings::ParseLine(const QString& line) {
  // The first colon splits the line, so values may contain colons, and the key keeps any spaces
  // before the colon.
  const qsizetype colon = line.indexOf(':');
  if (colon < 0) throw Exception(QStringLiteral("Missing \":\" in: ") + line);
  QString value;
  // Every "+" splits the value, quoted or not: "Key: 'Hello, ' + 'world'" gives "Hello, world".
  for (QStringView piece : QStringView(line).sliced(colon + 1).split(u'+')) {
    piece = TrimBlanks(piece);
    if (!piece.isEmpty() && IsQuote(piece.front())) piece = piece.sliced(1);
    if (!piece.isEmpty() && IsQuote(piece.back())) piece.chop(1);
    value += piece;
  }
  return {line.left(colon), value};
}

void TZabkolexStrings::LoadFromStream(TStream& stream, const QString& packName) {
  stream.SetPosition(0);
  QByteArray bytes(stream.Size(), Qt::Uninitialized);
  // The buffer is cut to the bytes actually read.
  bytes.resize(stream.Read(bytes.data(), bytes.size()));
  std::vector<Entry> entries;
  for (const QString& line : PackLines(bytes, packName)) entries.push_back(ParseLine(line));
  // Assigned only after every line has parsed, so a failure keeps the old table.
  entries_ = std::move(entries);
}

void TZabkolexStrings::LoadResource(const QString& packName) {
  // An empty LooseDir means the program's own folder.
  const QString dir = looseDir_.isEmpty() ? QCoreApplication::applicationDirPath() : looseDir_;
  TRCOrFileStream stream(QDir(dir).filePath(packName), preferFile_);
  LoadFromStream(stream, packName);
}

void TZabkolexStrings::Load(const QString& packName) {
  LoadResource(packName);
  entries_.push_back({QStringLiteral("VersionNumber"), QStringLiteral("2.3")});
}

void TZabkolexStrings::LoadLanguage(unsigned char language) {
  try {
    switch (language) {
      case 0: Load(QString::fromLatin1(kHebrewGuiPack)); break;
      case 1: Load(QString::fromLatin1(kEnglishGuiPack)); break;
      // This throw is inside the try block, so it also gets the "Failed loading strings file"
      // prefix.
      default: throw Exception("Unknown GUI Language");
    }
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Failed loading strings file. Reason: ") + e.Message());
  } catch (const std::exception& e) {
    throw Exception(QStringLiteral("Failed loading strings file. Reason: ") +
                    QString::fromUtf8(e.what()));
  }
}

void TZabkolexStrings::MergeFile(const QString& packName) {
  // A separate table with the same file settings, so a failing pack leaves this table untouched.
  TZabkolexStrings other(preferFile_, looseDir_);
  other.LoadResource(packName);
  // Entries are applied in the pack's order, so a later entry wins.
  for (const Entry& e : other.entries_) SetValue(e.key, e.value);
}

int TZabkolexStrings::IndexOf(const QString& key) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    // A linear scan that stops at the first case-insensitive match.
    if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

void TZabkolexStrings::SetValue(const QString& key, const QString& value) {
  const int i = IndexOf(key);
  // An empty value removes only the first entry of that key.
  if (value.isEmpty()) {
    if (i >= 0) entries_.erase(entries_.begin() + i);
  } else if (i >= 0) {
    entries_[i].value = value;
  } else {
    entries_.push_back({key, value});
  }
}

QString TZabkolexStrings::GetString(const QString& key) const {
  const int i = IndexOf(key);
  // A missing key and an empty value both fail.
  if (i < 0 || entries_[i].value.isEmpty())
    throw Exception(QStringLiteral("Invalid string for: ") + key);
  return entries_[i].value;
}

}  // namespace zabko
