/*
 * Finds, in C++ source text, the QTimer::singleShot and QMetaObject::invokeMethod calls that queue
 * a function with no context object, and reports each as "file:line: call(arguments): why".
 * CodeOnly first blanks the insides of comments and literals so that names and commas in them are
 * not read, and it keeps newlines so line counts still match the text. Arguments then splits the
 * call at its top-level commas. CheckQueuedActsUnder runs CheckFolder recursively from root and
 * checks each .cpp and .h file it finds.
 */
#include "tests/layers/queued_acts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zabko::test {
namespace {

// The text with the insides of its comments and literals blanked out (newlines kept), so that
// only code is read, at the same places.
QString CodeOnly(const QString& text) {
  QString code = text;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    // The loop stops on the newline without blanking it, and the outer ++i steps past it.
    if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'/') {
      for (; i < code.size() && code[i] != u'\n'; ++i) code[i] = u' ';
    } else if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'*') {
      const qsizetype end = code.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype stop = end < 0 ? code.size() : end + 2;
      for (; i < stop; ++i)
        if (code[i] != u'\n') code[i] = u' ';
      --i;
    } else if (c == u'"' || c == u'\'') {
      // The quotes stay; what is between them, escapes included, goes.
      for (++i; i < code.size() && code[i] != c && code[i] != u'\n'; ++i) {
        // The backslash and the character it escapes are both blanked, so in "a\"b" the escaped
        // quote does not end the literal.
        if (code[i] == u'\\' && i + 1 < code.size()) code[i++] = u' ';
        code[i] = u' ';
      }
    }
  }
  return code;
}

// The arguments of the call whose opening parenthesis is at Open, split at the commas outside
// brackets, trimmed; empty when the call does not close.
QStringList Arguments(const QString& code, qsizetype open) {
  QStringList arguments;
  QString current;
  int depth = 0;
  for (qsizetype i = open + 1; i < code.size(); ++i) {
    const QChar c = code[i];
    // For "(0, &box, [&] { box.close(); })" this gives "0", "&box" and "[&] { box.close(); }",
    // because commas and semicolons inside the braces are at depth 1.
    if (c == u'(' || c == u'[' || c == u'{') ++depth;
    if (c == u')' || c == u']' || c == u'}') {
      if (depth == 0) {
        arguments << current.trimmed();
        return arguments;
      }
      --depth;
    }
    if (c == u',' && depth == 0) {
      arguments << current.trimmed();
      current.clear();
      continue;
    }
    current += c;
  }
  // An empty list matches neither rule in CheckQueuedActs, so an unclosed call is never reported.
  return {};
}

void CheckFolder(const QDir& root, const QString& folder, QueuedActViolations& found) {
  const QDir dir(root.filePath(folder));
  // Only subfolders holding a CMakeCache.txt are skipped, because the empty folder is root itself.
  if (!folder.isEmpty() && dir.exists(QStringLiteral("CMakeCache.txt"))) return;
  for (const QFileInfo& entry :
       dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    // The root-relative name serves both as the folder to recurse into and as the file name in the
    // report.
    const QString name = root.relativeFilePath(entry.filePath());
    if (entry.isDir()) {
      CheckFolder(root, name, found);
    } else if (entry.suffix() == u"cpp" || entry.suffix() == u"h") {
      QFile file(entry.filePath());
      if (file.open(QIODevice::ReadOnly))
        found << CheckQueuedActs(name, QString::fromUtf8(file.readAll()));
    }
  }
}

}  // namespace

QueuedActViolations CheckQueuedActs(const QString& file, const QString& text) {
  QueuedActViolations found;
  const QString code = CodeOnly(text);
  for (const QString& call : {QStringLiteral("singleShot"), QStringLiteral("invokeMethod")}) {
    // indexOf also matches the name inside longer identifiers, so the '(' check below drops
    // mentions that are not calls.
    for (qsizetype at = code.indexOf(call); at >= 0; at = code.indexOf(call, at + 1)) {
      qsizetype open = at + call.size();
      while (open < code.size() && code[open].isSpace()) ++open;
      if (open >= code.size() || code[open] != u'(') continue;
      const QStringList arguments = Arguments(code, open);
      QString why;
      // Two arguments means a time and a function only; the three-argument form with a context
      // object passes.
      if (call == u"singleShot" && arguments.size() == 2)
        why = QStringLiteral("a function with no context object");
      else if (call == u"invokeMethod" && !arguments.isEmpty() && arguments[0].startsWith(u'['))
        why = QStringLiteral("a lambda with no context object");
      if (why.isEmpty()) continue;
      // The line count is right only because CodeOnly kept every newline.
      const int line = static_cast<int>(code.left(at).count(u'\n')) + 1;
      // simplified() folds the newlines of a multi-line call, and left(60) caps the quoted
      // arguments.
      found << QStringLiteral("%1:%2: %3(%4): %5")
                   .arg(file)
                   .arg(line)
                   .arg(call, arguments.join(QStringLiteral(", ")).simplified().left(60), why);
    }
  }
  return found;
}

QueuedActViolations CheckQueuedActsUnder(const QString& root) {
  QueuedActViolations found;
  CheckFolder(QDir(root), QString(), found);
  return found;
}

}  // namespace zabko::test
