#include "tests/layers/queued_acts.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace zabko::test {
namespace {

// An act queued with no object to end it outlives what it names: run from a later event loop (a
// later test's, after the program run that queued it has freed its windows), it calls through
// freed objects.
TEST(QueuedActs, EveryActQueuedInTheTreeIsTiedToAnObject) {
  const QString root = QStringLiteral(ZABKO_SOURCE_DIR);
  ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("/tests/CMakeLists.txt")))
      << root.toStdString();
  for (const QString& violation : CheckQueuedActsUnder(root))
    ADD_FAILURE() << violation.toStdString();
}

struct QueuedActCase {
  const char* text;
  bool tied;
};

// The texts are written without a blank after some commas: a search of the tree for such calls
// does not find this table.
TEST(QueuedActs, FindsEachCallWithNoContextObject) {
  const QueuedActCase cases[] = {
      {"QTimer::singleShot(0,[&] { box.close(); });", false},
      {"QTimer::singleShot(0,std::exchange(Seen, nullptr));", false},
      {"QTimer::singleShot(delayMs, act);", false},
      {"QTimer::singleShot(0,\n    [act, &acting] {\n      Guarded(act);\n    });", false},
      {"QMetaObject::invokeMethod(\n    [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);",
       false},
      {"QTimer::singleShot(0, &box, [&] { box.close(); });", true},
      {"QTimer::singleShot(0, context, [f = std::exchange(Seen, nullptr)] { f(); });", true},
      {"QTimer::singleShot(10000, &loop, &QEventLoop::quit);", true},
      {"QTimer::singleShot(0, w, [w, open = views[next++].open] { open(*w); });", true},
      {"QMetaObject::invokeMethod(&form, [&] { ++posted; }, Qt::QueuedConnection);", true},
      {"QMetaObject::invokeMethod(this, &TDelayedCall::Run, Qt::QueuedConnection);", true},
      {"// QTimer::singleShot(0,[&] { box.close(); }) would outlive the box", true},
      {"connect(&t, &QTimer::timeout, [&] { Log(\"singleShot(0, x)\"); });", true},
  };
  for (const QueuedActCase& c : cases) {
    SCOPED_TRACE(c.text);
    const QueuedActViolations found = CheckQueuedActs(QStringLiteral("a.cpp"), c.text);
    EXPECT_EQ(found.size(), c.tied ? 0 : 1) << found.join(QStringLiteral("; ")).toStdString();
  }
}

}  // namespace
}  // namespace zabko::test
