#include "tests/layers/include_layers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace zabko::test {
namespace {

// A folder of the rule: the folders it stands on, and whether it makes windows (and so may
// include QtWidgets and QtPrintSupport). A folder may include itself and, through the folders
// it stands on, everything below them; a test folder named here (tests/common, tests/net) is
// a helper that may be included, and what it stands on is not passed on.
struct FolderRule {
  QString folder;
  QStringList standsOn;
  bool windows;
};

// The layers, lowest first: apps -> learn, game -> ui -> net, audio -> core -> platform, with the
// window helpers of platform/gui under ui; net and audio never include each other, nor does ui
// include audio; learn and game never include each other. Inside learn the folders go one way
// too (main -> production -> views -> frames, start), and inside game the windows stand on play.
// The generators, the stand-in server, the tests, the benchmarks and the fuzz targets stand on
// what each needs.
const QList<FolderRule>& Rules() {
  static const QList<FolderRule> rules{
      {"platform", {}, false},
      {"platform/gui", {"platform"}, true},
      {"core", {"platform"}, false},
      {"net", {"core"}, false},
      {"audio", {"core"}, false},
      {"ui", {"net", "platform/gui"}, true},
      {"learn/frames", {"ui", "audio"}, true},
      {"learn/start", {"ui", "audio"}, true},
      {"learn/views", {"learn/frames", "learn/start"}, true},
      {"learn/production", {"learn/views"}, true},
      {"learn/main", {"learn/production", "learn/views", "learn/frames", "learn/start"}, true},
      {"game/play", {"ui", "audio"}, true},
      {"game", {"game/play"}, true},
      {"apps", {"learn/main", "game"}, true},
      // The pronunciation generator reads production's silence lengths.
      {"tools", {"audio"}, false},
      {"devserver", {"core"}, false},
      {"tests/common", {"ui"}, true},
      {"tests/platform", {"platform", "tests/common"}, false},
      {"tests/core", {"core", "tools", "tests/common"}, false},
      {"tests/net", {"net", "tools", "devserver", "tests/common"}, false},
      // The closing box's text is read back with the markup parser of ui.
      {"tests/audio", {"audio", "ui", "tools", "tests/common"}, true},
      {"tests/tools", {"tools", "tests/common"}, false},
      {"tests/devserver", {"devserver", "tests/common"}, false},
      {"tests/ui", {"ui", "tests/net", "tests/common"}, true},
      {"tests/learn",
       {"learn/main", "tools", "devserver", "tests/ui", "tests/net", "tests/common"},
       true},
      {"tests/game",
       {"game", "tools", "devserver", "tests/ui", "tests/audio", "tests/net", "tests/common"},
       true},
      // The whole program's tests print the main window's views by name (tests/learn).
      {"tests/apps",
       {"apps", "tools", "devserver", "tests/learn", "tests/net", "tests/common"},
       true},
      {"tests/display",
       {"apps", "tools", "devserver", "tests/learn", "tests/ui", "tests/net", "tests/common"},
       true},
      {"tests/layers", {"tests/common"}, false},
      // The benchmarks share the tests' fake main window.
      {"bench", {"learn/main", "game", "tools", "devserver", "tests/learn"}, true},
      {"fuzz", {"ui", "net", "devserver"}, true},
  };
  return rules;
}

const FolderRule* RuleOf(const QString& folder) {
  for (const FolderRule& rule : Rules()) {
    if (rule.folder == folder) return &rule;
  }
  return nullptr;
}

// The folder of the rule that a path relative to the root lies in: the longest that holds it
// (platform/gui/x.h lies in platform/gui, not in platform). Empty for a path in none.
QString FolderOf(const QString& path) {
  QString best;
  for (const FolderRule& rule : Rules()) {
    if (path.startsWith(rule.folder + u'/') && rule.folder.size() > best.size()) best = rule.folder;
  }
  return best;
}

void AddReachable(const QString& folder, QSet<QString>& reachable) {
  if (reachable.contains(folder)) return;
  reachable.insert(folder);
  if (folder.startsWith(QLatin1String("tests/"))) return;
  for (const QString& below : RuleOf(folder)->standsOn) AddReachable(below, reachable);
}

// The folders that files of folder may include: itself, and what it stands on, followed down.
QSet<QString> Reachable(const QString& folder) {
  QSet<QString> reachable{folder};
  for (const QString& below : RuleOf(folder)->standsOn) AddReachable(below, reachable);
  return reachable;
}

bool IsSourceFile(const QString& name) {
  for (const char* suffix : {".cpp", ".h", ".hpp", ".cc", ".cxx", ".hxx"}) {
    if (name.endsWith(QLatin1String(suffix))) return true;
  }
  return false;
}

// Every source file under root, relative to it; build folders and hidden folders are skipped.
QStringList SourceFiles(const QString& root) {
  QStringList files;
  QStringList folders{root};
  while (!folders.isEmpty()) {
    const QDir dir(folders.takeFirst());
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
      if (entry.isDir()) {
        if (!QFileInfo::exists(entry.filePath() + QStringLiteral("/CMakeCache.txt"))) {
          folders.append(entry.filePath());
        }
      } else if (IsSourceFile(entry.fileName())) {
        files.append(QDir(root).relativeFilePath(entry.filePath()));
      }
    }
  }
  return files;
}

// Every header of the window-making Qt modules, by the names an include may give it: "QWidget",
// "qwidget.h", and the module itself ("QtWidgets") with its paths ("QtWidgets/QWidget").
QSet<QString> WidgetHeaders(const QStringList& folders) {
  QSet<QString> names;
  for (const QString& folder : folders) {
    const QString module = QFileInfo(folder).fileName();
    names.insert(module);
    for (const QString& header : QDir(folder).entryList(QDir::Files)) {
      names.insert(header);
      names.insert(module + u'/' + header);
    }
  }
  return names;
}

struct Include {
  int line;
  QString spelt;  // as written, with its quotes or angle brackets
  QString name;
  bool quoted;
};

QList<Include> IncludesOf(const QString& path) {
  static const QRegularExpression include(
      QStringLiteral(R"(^\s*#\s*include\s*(["<])([^">]+)[">])"));
  QList<Include> includes;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return includes;
  int number = 0;
  while (!file.atEnd()) {
    ++number;
    const QString text = QString::fromUtf8(file.readLine());
    const QRegularExpressionMatch m = include.match(text);
    if (!m.hasMatch()) continue;
    const bool quoted = m.captured(1) == QLatin1String("\"");
    const QString spelt = m.captured(1) + m.captured(2) + (quoted ? u'"' : u'>');
    includes.append({number, spelt, m.captured(2), quoted});
  }
  return includes;
}

// The file of the tree that an include names, relative to the root; empty for a header from
// outside the tree. A quoted name is looked for beside the including file first, as the
// compiler does (a name that climbs with "../" is always taken from there); any other name that
// starts with a folder of the rule is taken from the root.
QString Resolve(const QString& root, const QString& file, const Include& include) {
  if (include.quoted) {
    const QString beside = QDir::cleanPath(QFileInfo(file).path() + u'/' + include.name);
    if (include.name.startsWith(QLatin1String("../")) || QFileInfo::exists(root + u'/' + beside)) {
      return FolderOf(beside).isEmpty() ? QString() : beside;
    }
  }
  const QString fromRoot = QDir::cleanPath(include.name);
  return FolderOf(fromRoot).isEmpty() ? QString() : fromRoot;
}

QString Listed(QSet<QString> folders) {
  QStringList list(folders.begin(), folders.end());
  list.sort();
  return list.join(QStringLiteral(", "));
}

}  // namespace

LayerViolations CheckIncludeLayers(const QString& root, const QStringList& widgetHeaderFolders) {
  const QSet<QString> widgetHeaders = WidgetHeaders(widgetHeaderFolders);
  QHash<QString, QSet<QString>> reachable;
  LayerViolations violations;
  for (const QString& file : SourceFiles(root)) {
    const QString folder = FolderOf(file);
    if (folder.isEmpty()) {
      violations.append(file + QStringLiteral(": lies in no folder of the layers' rule"));
      continue;
    }
    if (!reachable.contains(folder)) reachable.insert(folder, Reachable(folder));
    const QSet<QString>& allowed = reachable[folder];
    const bool windows = RuleOf(folder)->windows;
    for (const Include& include : IncludesOf(root + u'/' + file)) {
      const QString where = file + u':' + QString::number(include.line) + QStringLiteral(": ") +
                            include.spelt + QStringLiteral(": ");
      const QString target = Resolve(root, file, include);
      if (target.isEmpty()) {
        if (!windows && widgetHeaders.contains(include.name)) {
          violations.append(where + folder + QStringLiteral(" makes no windows"));
        }
        continue;
      }
      const QString targetFolder = FolderOf(target);
      if (targetFolder.isEmpty() || !allowed.contains(targetFolder)) {
        violations.append(where + folder + QStringLiteral(" may include only ") + Listed(allowed));
      }
    }
  }
  return violations;
}

}  // namespace zabko::test
