#include "tests/core/settings_keys_check.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace zabko::test {
namespace {

constexpr const char* kHeader = "core/settings_keys.h";

// The folders of the programs' sources.
constexpr const char* kSourceFolders[] = {"platform", "core",  "net",  "audio",
                                          "ui",       "learn", "game", "apps"};

// The files that may declare keys: the declarations, and the types they are made of.
bool MayDeclare(const QString& file) {
  return file == QLatin1String(kHeader) || file == QLatin1String("core/setting_key.h");
}

// The store itself and the typed functions over it pass sections and names along.
bool IsStore(const QString& file) {
  static const QStringList stores = {
      "platform/registry_ini_file.h", "platform/registry_ini_file.cpp", "core/setting_key.h",
      "game/play/parameters.h",       "game/play/parameters.cpp",
  };
  return stores.contains(file);
}

struct Source {
  QString name;  // relative to the root
  QString text;
};

std::vector<Source> ReadSources(const QString& root) {
  std::vector<Source> sources;
  for (const char* folder : kSourceFolders) {
    QDirIterator it(root + '/' + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      sources.push_back({file.fileName().mid(root.size() + 1), QString::fromUtf8(file.readAll())});
    }
  }
  return sources;
}

int LineAt(const QString& text, qsizetype offset) {
  return static_cast<int>(text.left(offset).count('\n')) + 1;
}

// The text with its comments blanked out, and with the contents of its string and character
// literals blanked out too unless they are kept; lines and offsets stay where they were, so a
// match in it names the line of the source. A "//" inside a string is not a comment, and a call
// written in a comment or a string is not a call.
QString Blanked(const QString& text, bool keepStrings) {
  QString out = text;
  const qsizetype n = text.size();
  const auto blank = [&](qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to && i < n; ++i)
      if (out[i] != '\n') out[i] = ' ';
  };
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    const QChar next = i + 1 < n ? text[i + 1] : QChar();
    if (c == '/' && next == '/') {
      qsizetype end = text.indexOf('\n', i);
      if (end < 0) end = n;
      blank(i, end);
      i = end;
    } else if (c == '/' && next == '*') {
      qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      end = end < 0 ? n : end + 2;
      blank(i, end);
      i = end;
    } else if (c == 'R' && next == '"' && (i == 0 || !text[i - 1].isLetterOrNumber())) {
      const qsizetype open = text.indexOf('(', i + 2);
      if (open < 0) break;
      const QString close = ')' + text.mid(i + 2, open - i - 2) + '"';
      qsizetype end = text.indexOf(close, open + 1);
      end = end < 0 ? n : end + close.size();
      if (!keepStrings) blank(open + 1, end - close.size());
      i = end;
    } else if (c == '"' || (c == '\'' && (i == 0 || !text[i - 1].isLetterOrNumber()))) {
      qsizetype end = i + 1;
      while (end < n && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
      if (!keepStrings) blank(i + 1, end);
      i = end + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// A C++ string literal's text.
QString Unescape(const QString& literal) {
  QString out;
  for (qsizetype i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
    out += literal[i];
  }
  return out;
}

struct Section {
  QString constant;
  QString file;
  QString pattern;
  int line;
};

struct Key {
  QString constant;
  QString section;  // the section's constant
  QString name;
  QString def;  // the default as written, empty where reads give theirs
  int line;
};

QString FileLabel(const QString& file) {
  return file == QLatin1String("kGameSettings") ? QStringLiteral("the game's file")
                                                : QStringLiteral("the learning program's file");
}

// Names the store keeps without case; a run-time part matches any other.
QString Folded(const QString& pattern) {
  static const QRegularExpression part(QStringLiteral("%[1-9]"));
  return QString(pattern).replace(part, QStringLiteral("%")).toLower();
}

// One run of the check over a tree: the header's declarations, then each rule in turn, adding to
// the report's problems.
class TCheck {
 public:
  explicit TCheck(SettingsKeysReport& report) : problems_(report.problems) {}

  // Reads the header's declarations; false when there is no header to read.
  bool ReadDeclarations(const QString& root) {
    QFile headerFile(root + '/' + QLatin1String(kHeader));
    if (!headerFile.open(QIODevice::ReadOnly)) {
      problems_ << QStringLiteral("%1: cannot be read").arg(QLatin1String(kHeader));
      return false;
    }
    header_ = Blanked(QString::fromUtf8(headerFile.readAll()), true);
    // Every declaration is one statement "inline constexpr TSetting... k...{...};".
    static const QRegularExpression statement(
        QStringLiteral(R"re(inline\s+constexpr\s+TSetting[^;]*;)re"));
    static const QRegularExpression sectionDecl(QStringLiteral(
        R"re(^inline\s+constexpr\s+TSettingSection(?:\s*<[^>]*>)?\s+(k\w+)\s*\{\s*(k\w+)\s*,\s*"((?:[^"\\]|\\.)*)"\s*\}\s*;$)re"));
    static const QRegularExpression keyDecl(QStringLiteral(
        R"re(^inline\s+constexpr\s+TSettingKey\s*<[^>]*>\s+(k\w+)\s*\{\s*(k\w+)\s*,\s*"((?:[^"\\]|\\.)*)"\s*(?:,\s*([^{}]*?))?\s*\}\s*;$)re"));
    for (const auto& m : statement.globalMatch(header_)) {
      const QString text = m.captured();
      const int line = LineAt(header_, m.capturedStart());
      if (const auto s = sectionDecl.match(text); s.hasMatch()) {
        sections_.push_back({s.captured(1), s.captured(2), Unescape(s.captured(3)), line});
      } else if (const auto k = keyDecl.match(text); k.hasMatch()) {
        keys_.push_back({k.captured(1), k.captured(2), Unescape(k.captured(3)),
                         k.captured(4).simplified(), line});
      } else {
        Problem(kHeader, line,
                QStringLiteral("a declaration this check cannot read: ") + text.simplified());
      }
    }
    return true;
  }

  int Sections() const { return static_cast<int>(sections_.size()); }
  int Keys() const { return static_cast<int>(keys_.size()); }

  // Each section and key once in its file, and each key in a declared section.
  void CheckEachDeclaredOnce() {
    QHash<QString, const Section*> sectionByConstant;
    QHash<QString, const Section*> sectionByName;
    for (const Section& s : sections_) {
      sectionByConstant.insert(s.constant, &s);
      const QString id = s.file + '|' + Folded(s.pattern);
      if (const Section* first = sectionByName.value(id)) {
        Problem(kHeader, s.line,
                QStringLiteral("section [%1] of %2 is declared twice: %3 (line %4) and %5")
                    .arg(s.pattern, FileLabel(s.file), first->constant,
                         QString::number(first->line), s.constant));
      } else {
        sectionByName.insert(id, &s);
      }
    }
    QHash<QString, const Key*> keyByName;
    for (const Key& k : keys_) {
      const Section* section = sectionByConstant.value(k.section);
      if (!section) {
        Problem(kHeader, k.line,
                QStringLiteral("%1 names the section %2, which is not declared before it")
                    .arg(k.constant, k.section));
        continue;
      }
      const QString id = section->file + '|' + Folded(section->pattern) + '|' + Folded(k.name);
      if (const Key* first = keyByName.value(id)) {
        Problem(kHeader, k.line, TwiceDeclared(*section, *first, k));
      } else {
        keyByName.insert(id, &k);
      }
    }
  }

  // The programs' sources: no key without its declaration, no declaration outside the header,
  // and no declaration unused.
  void CheckSources(const QString& root) {
    // A call of the store's key-taking methods, through an object or from within a class of the
    // store's own (unqualified).
    static const QRegularExpression rawCall(QStringLiteral(
        R"re(\b(ReadString|WriteString|ReadWideString|WriteWideString|ReadInteger|WriteInteger|ReadBool|WriteBool|ReadDateTime|WriteDateTime|ReadFloat|WriteFloat|ValueExists|SectionExists|ReadSection\w*|ReadSubSections|EraseSection|DeleteKey|OpenSubKey)\s*\()re"));
    // A key or section declared outside the header, where this check would not see it.
    static const QRegularExpression declaration(
        QStringLiteral(R"re(\bTSetting(?:Key|Section)\b(?:\s*<[^;{}()]*>)?\s+(k\w+)\s*[{=])re"));
    QString used;
    for (const Source& source : ReadSources(root)) {
      if (source.name == QLatin1String(kHeader)) continue;
      const QString code = Blanked(source.text, false);
      used += Blanked(source.text, true);
      if (!MayDeclare(source.name)) {
        for (const auto& m : declaration.globalMatch(code)) {
          Problem(source.name, LineAt(code, m.capturedStart()),
                  QStringLiteral("%1 declares a settings key or section outside %2: declare it "
                                 "there, once")
                      .arg(m.captured(1), QLatin1String(kHeader)));
        }
      }
      if (IsStore(source.name)) continue;
      for (const auto& m : rawCall.globalMatch(code)) {
        Problem(source.name, LineAt(code, m.capturedStart()),
                QStringLiteral("%1 names a settings key or section without its declaration in "
                               "%2: use ReadSetting, WriteSetting, ... with a key declared there")
                    .arg(m.captured(1), QLatin1String(kHeader)));
      }
    }
    const auto isUsed = [](const QString& constant, const QString& text) {
      return text.contains(
          QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(constant))));
    };
    for (const Key& k : keys_) {
      if (!isUsed(k.constant, used))
        Problem(kHeader, k.line,
                QStringLiteral("%1 is declared, but no source reads or writes it").arg(k.constant));
    }
    for (const Section& s : sections_) {
      if (!isUsed(s.constant, used + header_.mid(header_.indexOf(s.constant) + s.constant.size())))
        Problem(kHeader, s.line,
                QStringLiteral("%1 is declared, but no key lies in it").arg(s.constant));
    }
  }

 private:
  // Each message takes its values in one arg() call: a pattern's "%1" among them must not be
  // filled in by a later call.
  void Problem(const QString& file, int line, const QString& what) {
    problems_ << QStringLiteral("%1:%2: %3").arg(file, QString::number(line), what);
  }

  static QString TwiceDeclared(const Section& section, const Key& first, const Key& k) {
    QString what = QStringLiteral("key [%1] %2 of %3 is declared twice: %4 (line %5) and %6")
                       .arg(section.pattern, k.name, FileLabel(section.file), first.constant,
                            QString::number(first.line), k.constant);
    if (first.def != k.def) {
      const auto shown = [](const QString& def) {
        return def.isEmpty() ? QStringLiteral("the caller's") : def;
      };
      what +=
          QStringLiteral(", read with two defaults: %1 and %2").arg(shown(first.def), shown(k.def));
    }
    return what;
  }

  QStringList& problems_;
  QString header_;
  std::vector<Section> sections_;
  std::vector<Key> keys_;
};

}  // namespace

SettingsKeysReport CheckSettingsKeys(const QString& root) {
  SettingsKeysReport report;
  TCheck check(report);
  if (!check.ReadDeclarations(root)) return report;
  report.sections = check.Sections();
  report.keys = check.Keys();
  check.CheckEachDeclaredOnce();
  check.CheckSources(root);
  return report;
}

}  // namespace zabko::test
