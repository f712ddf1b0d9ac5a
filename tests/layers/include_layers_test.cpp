#include "tests/layers/include_layers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/common/test_util.h"

namespace zabko::test {
namespace {

QStringList QtWidgetHeaderFolders() {
  // The build passes the widget header folders as one colon-separated string; empty pieces, such
  // as from a trailing colon, are dropped.
  return QString::fromUtf8(ZABKO_WIDGET_HEADERS).split(u':', Qt::SkipEmptyParts);
}

TEST(IncludeLayers, TheTreeKeepsItsLayers) {
  const QString root = QStringLiteral(ZABKO_SOURCE_DIR);
  // Failing here means the macro does not point at the source root, and an empty or wrong tree
  // would pass the check with nothing to report.
  ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("/core/CMakeLists.txt")))
      << root.toStdString();
  const QStringList widgetFolders = QtWidgetHeaderFolders();
  // Two folders, one for each window-making module; a folder holding QWidget or QPrinter shows it
  // is a module folder whose headers can be listed.
  ASSERT_EQ(widgetFolders.size(), 2);
  for (const QString& folder : widgetFolders) {
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/QWidget")) ||
                QFileInfo::exists(folder + QStringLiteral("/QPrinter")))
        << folder.toStdString();
  }
  // Each violation is its own failure, so one run shows every include that breaks the rule rather
  // than only the first.
  for (const QString& violation : CheckIncludeLayers(root, widgetFolders)) {
    ADD_FAILURE() << violation.toStdString();
  }
}

// A tree of one source file with one include on its third line, beside a header of its own
// folder, a header of core and stand-ins for the window-making Qt modules.
class IncludeLayersTree {
 public:
  // The two core headers have no includes and lie in core, so they never add a violation of their
  // own; they give targets for "beside.h", "../beside.h" and the include of extras/a.cpp.
  IncludeLayersTree(const QString& file, const QString& include) {
    Write(QStringLiteral("core/beside.h"), "#pragma once\n");
    Write(QStringLiteral("core/sub/beside.h"), "#pragma once\n");
    Write(QStringLiteral("qt/QtWidgets/QWidget"), "");
    Write(QStringLiteral("qt/QtWidgets/qlabel.h"), "");
    Write(QStringLiteral("qt/QtPrintSupport/QPrinter"), "");
    Write(file, "// A file of the tree.\n\n" + include.toUtf8() + "\n\nint x;\n");
  }

  LayerViolations Check() const {
    return CheckIncludeLayers(dir_.path() + QStringLiteral("/tree"),
                              {dir_.path() + QStringLiteral("/qt/QtWidgets"),
                               dir_.path() + QStringLiteral("/qt/QtPrintSupport")});
  }

  void Write(const QString& name, const QByteArray& text) {
    const bool qt = name.startsWith(QLatin1String("qt/"));
    // Names under qt/ go beside the tree; every other name goes inside it.
    const QString path = dir_.path() + (qt ? QStringLiteral("/") : QStringLiteral("/tree/")) + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(text);
  }

  // Removes only from inside the tree, which is where build/CMakeCache.txt lives.
  void Remove(const QString& name) { QFile::remove(dir_.path() + QStringLiteral("/tree/") + name); }

 private:
  // Deleted with the object, so each case starts from an empty folder.
  QTemporaryDir dir_;
};

struct IncludeCase {
  const char* file;
  const char* include;
  const char* violation;  // null where the include keeps the rule
};

TEST(IncludeLayers, FindsEachIncludeThatBreaksTheRule) {
  const IncludeCase cases[] = {
      // Up a layer.
      {"core/a.cpp", R"(#include "learn/main/main_form.h")",
       R"(core/a.cpp:3: "learn/main/main_form.h": core may include only core, platform)"},
      {"platform/a.cpp", R"(#include "core/data_packet.h")",
       R"(platform/a.cpp:3: "core/data_packet.h": platform may include only platform)"},
      {"net/a.h", R"(#include "ui/n_button.h")",
       R"(net/a.h:3: "ui/n_button.h": net may include only core, net, platform)"},
      {"core/a.h", R"(#include <learn/main/main_form.h>)",
       R"(core/a.h:3: <learn/main/main_form.h>: core may include only core, platform)"},
      {"core/sub/a.cpp", R"(#include "../../ui/n_button.h")",
       R"(core/sub/a.cpp:3: "../../ui/n_button.h": core may include only core, platform)"},
      // Side by side: net and audio (ui stands on net only), learn and game.
      {"net/a.cpp", R"(#include "audio/wave.h")",
       R"(net/a.cpp:3: "audio/wave.h": net may include only core, net, platform)"},
      {"ui/a.cpp", R"(#include "audio/wave.h")",
       R"(ui/a.cpp:3: "audio/wave.h": ui may include only core, net, platform, platform/gui, ui)"},
      {"learn/views/a.cpp", R"(#include "game/play/words_center.h")",
       R"(learn/views/a.cpp:3: "game/play/words_center.h": learn/views may include only audio, )"
       R"(core, learn/frames, learn/start, learn/views, net, platform, platform/gui, ui)"},
      {"game/a.cpp", R"(#include "learn/views/sub_test_form.h")",
       R"(game/a.cpp:3: "learn/views/sub_test_form.h": game may include only audio, core, )"
       R"(game, game/play, net, platform, platform/gui, ui)"},
      // Up inside learn and game.
      {"learn/frames/a.cpp", R"(#include "learn/views/sub_test_form.h")",
       R"(learn/frames/a.cpp:3: "learn/views/sub_test_form.h": learn/frames may include only )"
       R"(audio, core, learn/frames, net, platform, platform/gui, ui)"},
      {"game/play/a.cpp", R"(#include "game/end_game_form.h")",
       R"(game/play/a.cpp:3: "game/end_game_form.h": game/play may include only audio, core, )"
       R"(game/play, net, platform, platform/gui, ui)"},
      // The window helpers of platform stand above the rest of it.
      {"platform/a.cpp", R"(#include "platform/gui/window_helpers.h")",
       R"(platform/a.cpp:3: "platform/gui/window_helpers.h": platform may include only platform)"},
      // No windows below ui, however the header is spelt.
      {"core/a.cpp", "#include <QWidget>", "core/a.cpp:3: <QWidget>: core makes no windows"},
      {"net/a.cpp", "#  include <QtWidgets/QWidget>",
       "net/a.cpp:3: <QtWidgets/QWidget>: net makes no windows"},
      {"audio/a.cpp", "#include <qlabel.h>", "audio/a.cpp:3: <qlabel.h>: audio makes no windows"},
      {"platform/a.cpp", "#include <QtPrintSupport>",
       "platform/a.cpp:3: <QtPrintSupport>: platform makes no windows"},
      // The code never includes its tests; a library's tests keep its layer.
      {"core/a.cpp", R"(#include "tests/common/test_util.h")",
       R"(core/a.cpp:3: "tests/common/test_util.h": core may include only core, platform)"},
      {"tests/learn/a_test.cpp", R"(#include "game/play/words_center.h")",
       R"(tests/learn/a_test.cpp:3: "game/play/words_center.h": tests/learn may include only )"
       R"(audio, core, devserver, learn/frames, learn/main, learn/production, learn/start, )"
       R"(learn/views, net, platform, platform/gui, tests/common, tests/learn, tests/net, )"
       R"(tests/ui, tools, ui)"},
      // A source file outside every folder of the rule.
      {"extras/a.cpp", R"(#include "core/beside.h")",
       "extras/a.cpp: lies in no folder of the layers' rule"},
      // Down the layers, beside the file, outside the tree, or no include at all.
      {"ui/a.cpp", R"(#include "platform/gui/window_helpers.h")", nullptr},
      {"ui/a.cpp", "#include <QWidget>", nullptr},
      {"learn/main/a.cpp", R"(#include "platform/code_page.h")", nullptr},
      {"learn/main/a.cpp", R"(#include "learn/production/prod_form.h")", nullptr},
      {"game/a.cpp", R"(#include "game/play/words_center.h")", nullptr},
      {"apps/a.cpp", R"(#include "game/zabko_game_main_form.h")", nullptr},
      {"core/sub/a.cpp", R"(#include "beside.h")", nullptr},
      {"core/sub/a.cpp", R"(#include "../beside.h")", nullptr},
      {"core/a.cpp", "#include <QString>", nullptr},
      {"core/a.cpp", R"(// #include "learn/main/main_form.h")", nullptr},
      {"tests/core/a_test.cpp", R"(#include "tests/common/test_util.h")", nullptr},
  };
  // A fresh tree per case keeps one case's file from adding violations to another.
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.include);
    const IncludeLayersTree tree(QString::fromUtf8(c.file), QString::fromUtf8(c.include));
    const LayerViolations found = tree.Check();
    // Equality with a one-item list also proves that nothing else in the tree was reported; in
    // expected messages the allowed folders are sorted.
    if (c.violation) {
      EXPECT_EQ(found, QStringList{QString::fromUtf8(c.violation)});
    } else {
      EXPECT_EQ(found, QStringList{});
    }
  }
}

// The build folders inside the tree (those with a CMakeCache.txt) hold generated sources of every
// layer, and hidden folders hold tools' caches: neither is read.
TEST(IncludeLayers, LeavesBuildAndHiddenFoldersOut) {
  // The tree's own include resolves beside the file to core/beside.h and keeps the rule, so any
  // violation can only come from the added folders.
  IncludeLayersTree tree(QStringLiteral("core/a.cpp"), QStringLiteral(R"(#include "beside.h")"));
  const QByteArray upward = R"(#include "learn/main/main_form.h")"
                            "\n";
  tree.Write(QStringLiteral("build/CMakeCache.txt"), "");
  // Were this file read, it would fail twice over: build lies in no folder of the rule, and the
  // include climbs above core.
  tree.Write(QStringLiteral("build/core/a.cpp"), upward);
  tree.Write(QStringLiteral(".cache/core/a.cpp"), upward);
  EXPECT_EQ(tree.Check(), QStringList{});

  // Without its CMakeCache.txt the folder is read like any other, and only the missing folder is
  // reported; the file's include is not checked. The .cache copy is still left out, since the list
  // holds this one line only.
  tree.Remove(QStringLiteral("build/CMakeCache.txt"));
  EXPECT_EQ(tree.Check(),
            QStringList{QStringLiteral("build/core/a.cpp: lies in no folder of the layers' rule")});
}

}  // namespace
}  // namespace zabko::test
