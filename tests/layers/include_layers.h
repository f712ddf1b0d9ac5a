// The layers' rule over the includes of the source tree: every source file belongs to a folder
// of the rule, and may include only the folders that folder stands on (down the layers), its
// own, and - where the folder has windows - the widget modules of Qt.
#pragma once

#include <QString>
#include <QStringList>

namespace zabko::test {

// One include that breaks the rule, as "<file>:<line>: <include>: <why>".
using LayerViolations = QStringList;

// Reads every C++ source file under root (build folders, which hold a CMakeCache.txt, and hidden
// folders are left out) and returns each include that breaks the rule. widgetHeaderFolders are
// the folders of the Qt modules that make windows (QtWidgets, QtPrintSupport): a header named in
// one of them counts as a widget header however it is spelt (<QWidget>, <QtWidgets/QWidget>).
LayerViolations CheckIncludeLayers(const QString& root, const QStringList& widgetHeaderFolders);

}  // namespace zabko::test
