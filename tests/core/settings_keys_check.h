// The rule that every key of the settings store is declared once, in core/settings_keys.h, and
// read and written only through its declaration (core/setting_key.h).
#pragma once

#include <QString>
#include <QStringList>

namespace zabko::test {

// The declarations of a source tree's core/settings_keys.h, and each breach of the rule in the
// tree, as "<file>:<line>: <what>":
// - a call of the store's key-taking methods (ReadBool, WriteString, ValueExists, ReadSections,
//   EraseSection, OpenSubKey, ...), through an object or unqualified, in the programs' sources
//   (platform/ included), outside the store (platform/registry_ini_file.*, the game's
//   game/play/parameters.*) and the typed functions (core/setting_key.h); comments and the
//   contents of strings are not read;
// - a key or section declared anywhere but core/settings_keys.h;
// - a declaration the check cannot read;
// - a key or section declared twice in one settings file (names compare without case, as the
//   store compares them), naming both defaults where they differ;
// - a key whose section is not declared, and a declaration nothing uses.
struct SettingsKeysReport {
  int sections = 0;
  int keys = 0;
  QStringList problems;
};

SettingsKeysReport CheckSettingsKeys(const QString& root);

}  // namespace zabko::test
