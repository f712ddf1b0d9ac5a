#include "core/setting_key.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/settings_keys.h"
#include "platform/registry_ini_file.h"
#include "tests/common/setting_calls.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

using test::CListableAndErasable;
using test::CReadableFrom;
using test::CTestableAndErasable;
using test::CWritableTo;

// What a call may not do with a key on the learning program's store, checked by the compiler.
template <typename K>
concept CReadable = CReadableFrom<TRegistryIniFile, K>;
template <typename K, typename V>
concept CReadableWith = test::CReadableWithFrom<TRegistryIniFile, K, V>;
template <typename K, typename V>
concept CWritable = CWritableTo<TRegistryIniFile, K, V>;
// A key with run-time parts is read or written only with them filled in.
static_assert(!CReadable<decltype(kUserState)>);
static_assert(!CWritable<decltype(kFilterPackPage), int>);
static_assert(CReadable<decltype(kUserState.At(QByteArray()))>);
// A declared default is the only one; a key whose reads give theirs never reads without one.
static_assert(!CReadableWith<decltype(kMainColorIndex), int>);
static_assert(!CReadable<decltype(kMainTestDate)>);
static_assert(CReadableWith<decltype(kMainTestDate), double>);
// A key that is only written cannot be read, and a place (no default) neither.
static_assert(!CReadable<decltype(kMainVersion)> && !CReadableWith<decltype(kMainVersion), int>);
static_assert(!CReadable<TSettingPlace<bool>> && CWritable<TSettingPlace<bool>, bool>);

// A store of the game's file, saying so as the game's TParameters does; its methods are only
// named, for the compiler.
struct TGameFileStore {
  static constexpr TSettingFile kSettingFile = kGameSettings;
  QByteArray ReadString(const QString& section, const QString& name, const QByteArray& def) const;
  qint32 ReadInteger(const QString& section, const QString& name, qint32 def) const;
  bool ReadBool(const QString& section, const QString& name, bool def) const;
  void WriteString(const QString& section, const QString& name, const QByteArray& value);
  void WriteInteger(const QString& section, const QString& name, qint32 value);
  void WriteBool(const QString& section, const QString& name, bool value);
  bool ValueExists(const QString& section, const QString& name) const;
  void DeleteKey(const QString& section, const QString& name);
};
// A key is read and written only through its own program's store: the game's keys on the
// learning program's store, and the learning program's on the game's, do not compile.
static_assert(!CReadableFrom<TRegistryIniFile, decltype(kGameSoundOn)>);
static_assert(!CWritableTo<TRegistryIniFile, decltype(kGameUId), QByteArray>);
static_assert(!CTestableAndErasable<TRegistryIniFile, decltype(kGameAudio)>);
static_assert(!CReadableFrom<TGameFileStore, decltype(kMainShowHotWords)>);
static_assert(!CWritableTo<TGameFileStore, decltype(kMainColorIndex), int>);
static_assert(!CReadableFrom<TGameFileStore, decltype(kUserState.At(QByteArray()))>);
static_assert(!CWritableTo<TGameFileStore, TSettingPlace<bool>, bool>);
// Sections too: both files have a "Main".
static_assert(!CListableAndErasable<TRegistryIniFile, decltype(kSectionGameMain)>);
static_assert(!CListableAndErasable<TGameFileStore, decltype(kSectionMain)>);
static_assert(!CListableAndErasable<TGameFileStore, decltype(kSectionUser.At(QByteArray()))>);
// Each on its own store.
static_assert(CReadableFrom<TGameFileStore, decltype(kGameSoundOn)> &&
              CWritableTo<TGameFileStore, decltype(kGameUId), QByteArray> &&
              CTestableAndErasable<TGameFileStore, decltype(kGameAudio)>);
static_assert(CReadableFrom<TRegistryIniFile, decltype(kMainShowHotWords)> &&
              CWritableTo<TRegistryIniFile, decltype(kMainColorIndex), int> &&
              CTestableAndErasable<TRegistryIniFile, decltype(kMainColorIndex)> &&
              CListableAndErasable<TRegistryIniFile, decltype(kSectionUser.At(QByteArray()))>);

QByteArray FileBytes(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The learning program's settings, in this test's configuration folder.
TRegistryIniFile LearningSettings() {
  return TRegistryIniFile(QStringLiteral("Software\\Kestrani\\Zabkolex"));
}

// Writes through the declarations give the file the system's own sections and names: a key of
// each kind, with run-time parts in the section, in the name and in both.
TEST(SettingKey, WritesGiveTheSystemsSectionsAndNames) {
  TRegistryIniFile settings = LearningSettings();
  WriteSetting(settings, kMainColorIndex, 5);
  WriteSetting(settings, kMainShowFollow, false);
  WriteSetting(settings, kMainTestDate, 40242.5);
  WriteSetting(settings, kMainFollowSupposed.At(10), 7);
  WriteSetting(settings, kLoginLastUsername, QByteArray("\xE3\xE5\xE3"));
  WriteSetting(settings, kUserUsername.At(QByteArray("k1")), QByteArray("dana"));
  WriteSetting(settings, kCubeMemberURL.At(QByteArray("k1"), 0), QByteArray("http://a/"));
  WriteSetting(settings, kCubeMemberIndex.At(QByteArray("k1"), 0), 4);
  WriteSetting(settings, kMessageCount.At(42), 2);
  WriteSetting(settings, kOptionQCount.At(QStringLiteral("Exam"), 20), 30);
  WriteSetting(settings, kFilterPackPage.At(20, 3), 1);
  WriteSetting(settings, kProdMp3ExportPath, QString::fromUtf8("/tmp/קול"));
  EXPECT_EQ(FileBytes(settings.FileName()),
            QByteArray("[Main]\nColorIndex=5\nShowFollow=0\nTest=40242.5\nFollowSupposed10=7\n\n"
                       "[Login]\nLastUsername=") +
                QString::fromUtf8("דוד").toUtf8() +
                QByteArray("\n\n"
                           "[Users\\k1]\nUsername=dana\n\n"
                           "[Users\\k1\\CubeMembers]\n0=http://a/\n\n"
                           "[Users\\k1\\CubeMembers\\Indexes]\n0=4\n\n"
                           "[Messages\\42]\nCount=2\n\n"
                           "[Exam\\20]\nQCount=30\n\n"
                           "[Filter]\nL20_3=1\n\n"
                           "[Prod]\nMp3ExportPath=/tmp/") +
                QString::fromUtf8("קול").toUtf8() + QByteArray("\n\n"));
}

// A file as the system wrote it reads back through the declarations; what it lacks reads the
// declared default, or the caller's.
TEST(SettingKey, ReadsTakeTheFilesValuesAndTheDefaultsFillTheGaps) {
  const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Kestrani/Zabkolex.ini";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(
        "[main]\ncolorindex=6\nShowHotWords=0\nStart=40000.25\n\n"
        "[Users]\nLastUser=k1\n\n"
        "[Users\\k1]\nState=2\n\n"
        "[Users\\k1\\CubeMembers]\n0=http://a/\n1=http://b/\n\n"
        "[Test\\10]\nTime=30\n\n"
        "[Filter]\nL3=4\n\n"
        "[Prod]\nCDExportPath=\n\n");
  }
  const TRegistryIniFile settings = LearningSettings();
  EXPECT_EQ(ReadSetting(settings, kMainColorIndex), 6) << "names compare without case";
  EXPECT_FALSE(ReadSetting(settings, kMainShowHotWords));
  EXPECT_TRUE(ReadSetting(settings, kMainShowFollow)) << "declared default";
  EXPECT_EQ(ReadSetting(settings, kMainStartDate, 1.0), 40000.25);
  EXPECT_EQ(ReadSetting(settings, kMainTestDate, 40090.0), 40090.0) << "caller's default";
  EXPECT_EQ(ReadSetting(settings, kUsersLastUser), QByteArray("k1"));
  EXPECT_EQ(ReadSetting(settings, kUserState.At(QByteArray("k1"))), 2);
  EXPECT_EQ(ReadSetting(settings, kUserState.At(QByteArray("k2"))), 0);
  EXPECT_EQ(ReadSetting(settings, kCubeMemberURL.At(QByteArray("k1"), 1)), QByteArray("http://b/"));
  EXPECT_EQ(ReadSetting(settings, kCubeMemberIndex.At(QByteArray("k1"), 1)), -1);
  EXPECT_EQ(ReadSetting(settings, kOptionTime.At(QStringLiteral("Test"), 10)), 30);
  EXPECT_EQ(ReadSetting(settings, kOptionTime.At(QStringLiteral("Exam"), 10)), 20);
  EXPECT_EQ(ReadSetting(settings, kFilterLetterPage.At(3)), 4);
  EXPECT_TRUE(SettingExists(settings, kFilterLetterPage.At(3)));
  EXPECT_FALSE(SettingExists(settings, kFilterPackPage.At(10, 3)));
  // An empty default reads as the null array, as the programs passed it; "0" as itself.
  EXPECT_TRUE(ReadSetting(settings, kLoginUser).isNull());
  EXPECT_EQ(ReadSetting(settings, kProdRightSpace), QByteArray("0"));
  EXPECT_EQ(ReadSetting(settings, kProdCDExportPath, QStringLiteral("none")), QString())
      << "a stored empty text is not missing";
  EXPECT_EQ(SettingSubSections(settings, kSectionUsers), QStringList{"k1"});
}

TEST(SettingKey, SectionsAndKeysAreErasedWhole) {
  TRegistryIniFile settings = LearningSettings();
  const QByteArray key("k1");
  WriteSetting(settings, kUserSentAnswers.At(key), QByteArray("abc 3"));
  WriteSetting(settings, kCubeMemberURL.At(key, 0), QByteArray("http://a/"));
  WriteSetting(settings, kCubeMemberIndex.At(key, 0), 4);
  EraseSettingSection(settings, kSectionCubeMembers.At(key));
  EXPECT_FALSE(settings.SectionExists("Users\\k1\\CubeMembers\\Indexes")) << "sub-sections go too";
  EXPECT_TRUE(SettingExists(settings, kUserSentAnswers.At(key)));
  DeleteSetting(settings, kUserSentAnswers.At(key));
  EXPECT_FALSE(settings.ValueExists("Users\\k1", "SentAnswers"));
  // A place, as a function that writes one of several keys takes it.
  const TSettingPlace<bool> place = kMainShowSearch;
  WriteSetting(settings, place, true);
  EXPECT_TRUE(settings.ReadBool("Main", "ShowSearch", false));
}

}  // namespace
}  // namespace zabko
