// The rule over the acts that code queues on the event loop: each is tied to an object (its
// context), so that it ends with that object and never runs over freed ones, in a later test's
// event loop least of all.
#pragma once

#include <QString>
#include <QStringList>

namespace zabko::test {

// One queued act with no context object, as "<file>:<line>: <call>: <why>".
using QueuedActViolations = QStringList;

// The calls in one source text that queue a function with no context object: QTimer::singleShot
// with a time and a function only (two arguments), and QMetaObject::invokeMethod whose first
// argument is a lambda. Calls in line comments are left out. File names the text in the report.
QueuedActViolations CheckQueuedActs(const QString& file, const QString& text);

// The same over every C++ source file under root (build folders, which hold a CMakeCache.txt,
// and hidden folders are left out); the files are named relative to root.
QueuedActViolations CheckQueuedActsUnder(const QString& root);

}  // namespace zabko::test
