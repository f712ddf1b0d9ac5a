/*
 * Tests CheckSettingsKeys in two ways. The first test runs it over the programs' own source tree
 * and turns each reported problem into a failure. The second builds small trees in temporary
 * folders: each case writes the shared header and learn/uses.cpp, adds its own header lines or
 * source file, runs the check and expects exactly one problem string, or none. The base tree uses
 * every declaration it makes and declares nothing twice in one file, and its first case expects no
 * problem. So any expected message can only come from what a case adds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/common/test_util.h"
#include "tests/core/settings_keys_check.h"

namespace zabko::test {
namespace {

// The programs' sources read and write every settings key through its one declaration.
TEST(SettingsKeys, EveryKeyOfTheProgramsIsDeclaredOnceAndReadThroughItsDeclaration) {
  // QStringLiteral only takes a string literal, so ZABKO_SOURCE_DIR has to expand to one: the root
  // of the source tree being checked.
  const QString root = QStringLiteral(ZABKO_SOURCE_DIR);
  // Stops the test at once when the root lacks the header, with a plainer failure than the zero
  // counts below would give.
  ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("/core/settings_keys.h")));
  const SettingsKeysReport report = CheckSettingsKeys(root);
  // Guards the check itself: a header it could not read would leave nothing to compare.
  EXPECT_GT(report.sections, 0);
  EXPECT_GT(report.keys, 0);
  // Each problem becomes its own failure, already carrying its file and line, so one run shows
  // every breach and not just the first.
  for (const QString& problem : report.problems) ADD_FAILURE() << problem.toStdString();
}

// A small tree: a header of declarations and sources that use them; each case adds to the
// header, or adds a source file, or both. The same name lies in both programs' files.
const char* const kHeaderText = R"(#pragma once
inline constexpr TSettingSection kSectionMain{kLearningSettings, "Main"};
inline constexpr TSettingKey<bool> kMainShowHotWords{kSectionMain, "ShowHotWords", true};
inline constexpr TSettingKey<qint32, 1, kCallerDefault> kMainFollowSupposed{kSectionMain,
                                                                            "FollowSupposed%1"};
inline constexpr TSettingKey<qint32> kMainAudio{kSectionMain, "Audio", 6};
inline constexpr TSettingSection<0, kGameSettings> kSectionGameMain{kGameSettings, "Main"};
inline constexpr TSettingKey<qint32, 0, kDeclaredDefault, kGameSettings> kGameAudio{kSectionGameMain, "Audio", 6};
)";

// Reads or writes each of the header's four keys, and through them both of its sections, so the
// base tree has no unused declaration. The raw ReadBool call sits in a line comment, which the
// check must not read. kMainFollowSupposed is declared with kCallerDefault, so its read passes -1
// itself.
const char* const kUsesText = R"(#include "core/settings_keys.h"
// settings.ReadBool("Main", "Old", true) is how it was done.
void Use(TRegistryIniFile& s) {
  WriteSetting(s, kMainShowHotWords, ReadSetting(s, kMainShowHotWords));
  ReadSetting(s, kMainFollowSupposed.At(10), -1) + ReadSetting(s, kMainAudio);
  ReadSetting(parameters, kGameAudio);
}
)";

const char* const kRawCall =
    " names a settings key or section without its declaration in core/settings_keys.h: use "
    "ReadSetting, WriteSetting, ... with a key declared there";

struct Case {
  const char* name;
  const char* declarations;  // added to the header from its line 9, or null
  const char* file;          // a source file added to the tree, or null
  const char* text;
  QString problem;  // the one problem the check tells, empty for none
};

TEST(SettingsKeys, TellsEachBreachWithItsFileAndLine) {
  const Case cases[] = {
      {"the tree as it is", nullptr, nullptr, nullptr, {}},
      {"a raw read", nullptr, "learn/frames/search_frame.cpp",
       "#include \"net/zabkolex_central.h\"\n\n"
       "bool b = Central().Settings().ReadBool(QStringLiteral(\"Main\"), "
       "QStringLiteral(\"ShowSerch\"), true);\n",
       QStringLiteral("learn/frames/search_frame.cpp:3: ReadBool") + kRawCall},
      {"a raw read of the game's store", nullptr, "game/action_form.cpp",
       "int a = main_.Parameters()\n    .ReadInteger(kMain, kAudio, 6);\n",
       QStringLiteral("game/action_form.cpp:2: ReadInteger") + kRawCall},
      {"a section erased by name", nullptr, "core/cube_management.cpp",
       "void f() { users->EraseSection(key); }\n",
       QStringLiteral("core/cube_management.cpp:1: EraseSection") + kRawCall},
      {"the sections listed through a sub-key store", nullptr, "core/cube_management.cpp",
       "QStringList f() { return users->ReadSections(); }\n",
       QStringLiteral("core/cube_management.cpp:1: ReadSections") + kRawCall},
      {"a raw call from within a class of the store's own", nullptr, "platform/shell.cpp",
       "void TStore2::f() {\n  WriteBool(\"Main\", \"Shown\", true);\n}\n",
       QStringLiteral("platform/shell.cpp:2: WriteBool") + kRawCall},
      {"a raw call after a string holding //", nullptr, "learn/b.cpp",
       "const char* u = \"http://x\"; bool b = s.ReadBool(\"Main\", \"ShowSerch\", true);\n",
       QStringLiteral("learn/b.cpp:1: ReadBool") + kRawCall},
      {"a call written in a block comment or a string",
       nullptr,
       "learn/b.cpp",
       "/* s.ReadBool(\"Main\", \"Shown\", true); */\nconst char* t = \"ReadBool(x)\";\n",
       {}},
      {"a key declared in a source file", nullptr, "learn/b.cpp",
       "constexpr TSettingKey<bool> kShowSerch{kSectionMain, \"ShowSerch\", true};\n"
       "bool b = ReadSetting(s, kShowSerch);\n",
       "learn/b.cpp:1: kShowSerch declares a settings key or section outside "
       "core/settings_keys.h: declare it there, once"},
      {"a section declared in a source file", nullptr, "learn/b.cpp",
       "static const TSettingSection kMian{kLearningSettings, \"Mian\"};\n",
       "learn/b.cpp:1: kMian declares a settings key or section outside core/settings_keys.h: "
       "declare it there, once"},
      {"the store passes names along",
       nullptr,
       "platform/registry_ini_file.cpp",
       "bool f() { return store_->ReadBool(section, name, def); }\n",
       {}},
      {"a key declared twice, spelt in another case, with another default",
       "inline constexpr TSettingKey<bool> kShown{kSectionMain, \"showhotwords\", false};\n",
       "learn/b.cpp", "bool b = ReadSetting(s, kShown);\n",
       "core/settings_keys.h:9: key [Main] showhotwords of the learning program's file is "
       "declared twice: kMainShowHotWords (line 3) and kShown, read with two defaults: true and "
       "false"},
      {"a pattern declared twice, its read giving no default",
       "inline constexpr TSettingKey<qint32, 1> kSupposed{kSectionMain, \"followSupposed%1\", "
       "0};\n",
       "learn/b.cpp", "int b = ReadSetting(s, kSupposed.At(20));\n",
       "core/settings_keys.h:9: key [Main] followSupposed%1 of the learning program's file is "
       "declared twice: kMainFollowSupposed (line 4) and kSupposed, read with two defaults: the "
       "caller's and 0"},
      {"a section declared twice, spelt in another case",
       "inline constexpr TSettingSection kSectionMain2{kLearningSettings, \"MAIN\"};\n"
       "inline constexpr TSettingKey<qint32> kColor{kSectionMain2, \"ColorIndex\", 2};\n",
       "learn/b.cpp", "int b = ReadSetting(s, kColor);\n",
       "core/settings_keys.h:9: section [MAIN] of the learning program's file is declared twice: "
       "kSectionMain (line 2) and kSectionMain2"},
      {"a key in an undeclared section",
       "inline constexpr TSettingKey<qint32> kColor{kSectionMainWindow, \"ColorIndex\", 2};\n",
       "learn/b.cpp", "int b = ReadSetting(s, kColor);\n",
       "core/settings_keys.h:9: kColor names the section kSectionMainWindow, which is not "
       "declared before it"},
      {"a declaration nothing uses",
       "inline constexpr TSettingKey<qint32> kColor{kSectionMain, \"ColorIndex\", 2};\n", nullptr,
       nullptr, "core/settings_keys.h:9: kColor is declared, but no source reads or writes it"},
      {"a declaration of another form",
       "inline constexpr TSettingKey<qint32> kColor = MakeKey(kSectionMain, \"ColorIndex\", 2);\n",
       "learn/b.cpp", "int b = ReadSetting(s, kColor);\n",
       "core/settings_keys.h:9: a declaration this check cannot read: inline constexpr "
       "TSettingKey<qint32> kColor = MakeKey(kSectionMain, \"ColorIndex\", 2);"},
  };
  // Each case gets a fresh temporary folder, so no file from one case stays in the tree of the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    // mkpath creates nested folders such as learn/frames before the write. ASSERT_TRUE in this
    // lambda returns only from the lambda, so a failed open is recorded and the check still runs.
    const auto write = [&](const QString& name, const QByteArray& text) {
      const QString path = dir.path() + '/' + name;
      QDir().mkpath(QFileInfo(path).path());
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(text);
    };
    // The header is rebuilt for every case: the same eight lines, then the case's declarations.
    write("core/settings_keys.h", QByteArray(kHeaderText) + c.declarations);
    write("learn/uses.cpp", kUsesText);
    // A case with declarations and no file, such as the unused-declaration one, depends on
    // learn/uses.cpp never naming what it adds.
    if (c.file) write(QString::fromLatin1(c.file), c.text);
    const SettingsKeysReport report = CheckSettingsKeys(dir.path());
    // The whole list is compared, so a second, unexpected problem fails the case as well. The
    // joined list is printed to show what the check actually reported.
    EXPECT_EQ(report.problems, c.problem.isEmpty() ? QStringList{} : QStringList{c.problem})
        << report.problems.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace zabko::test
