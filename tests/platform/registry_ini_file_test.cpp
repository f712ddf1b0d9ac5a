#include "platform/registry_ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <vector>

#include "tests/common/test_util.h"

namespace zabko {
namespace {

// Records what the store tells of failed writes while it lives.
struct TToldFailures : ISettingsWriteFailure {
  struct TFailure {
    QString fileName;
    int error;
    QString message;
  };
  TToldFailures() : listening(this) {}
  void SettingsNotWritten(const QString& fileName, int error, const QString& message) override {
    failures.push_back({fileName, error, message});
  }
  std::vector<TFailure> failures;
  TSettingsWriteListening listening;
};

// Each test gets its own configuration folder.
class RegistryIniFileTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }
  QTemporaryDir dir_;
  QByteArray saved_;
};

TEST_F(RegistryIniFileTest, KeyMapsToAFileUnderTheConfigFolder) {
  const RegistryLocation l = LocateRegistryKey("Software\\Kestrani\\Zabkolex\\Users");
  EXPECT_EQ(l.fileName, dir_.path() + "/Kestrani/Zabkolex.ini");
  EXPECT_EQ(l.prefix, "Users\\");
}

TEST_F(RegistryIniFileTest, EveryValueKindRoundTripsThroughTheFile) {
  const QString hebrew = QString::fromUtf8("שלום = עולם\\ \n next");
  {
    TRegistryIniFile ini("Software\\Kestrani\\Zabkolex");
    ini.WriteString("Login", "LastUsername", "\xE3\xE5\xE3");  // Hebrew in code page 1255
    ini.WriteWideString("Prod", "Folder", hebrew);
    ini.WriteInteger("Test\\10", "Count", -42);
    ini.WriteBool("Main", "UseLog", true);
    ini.WriteDateTime("Follow", "Date", 40242.6041666667);
    ini.WriteString("Messages\\42", "odd=key", "  spaced  ");
  }
  const QString file = dir_.path() + "/Kestrani/Zabkolex.ini";
  EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  // A new process sees the same values: drop every open store first.
  TRegistryIniFile ini("Software\\Kestrani\\Zabkolex");
  EXPECT_EQ(ini.ReadString("Login", "LastUsername", ""), QByteArray("\xE3\xE5\xE3"));
  EXPECT_EQ(ini.ReadWideString("prod", "FOLDER", "none"), hebrew);  // names ignore case
  EXPECT_EQ(ini.ReadInteger("Test\\10", "Count", 0), -42);
  EXPECT_TRUE(ini.ReadBool("Main", "UseLog", false));
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("Follow", "Date", 0), 40242.6041666667);
  EXPECT_EQ(ini.ReadString("Messages\\42", "odd=key", ""), QByteArray("  spaced  "));
  EXPECT_EQ(ini.ReadWideString("Prod", "Missing", "NO_WAY_THIS_STRING_IS_HERE"),
            "NO_WAY_THIS_STRING_IS_HERE");
  EXPECT_EQ(ini.ReadInteger("Test\\10", "Missing", 7), 7);
  ini.WriteString("Main", "NotANumber", "abc");
  EXPECT_EQ(ini.ReadInteger("Main", "NotANumber", 3), 3);
}

TEST_F(RegistryIniFileTest, SectionsSubKeysAndErasing) {
  TRegistryIniFile ini("Software\\Kestrani\\Zabkolex");
  ini.WriteString("Users", "LastUser", "k1");
  ini.WriteString("Users\\k1", "Username", "dana");
  ini.WriteString("Users\\k1\\CubeMembers", "0", "http://a/");
  ini.WriteString("Users\\k2", "Username", "noa");
  ini.WriteString("Main", "X", "1");
  EXPECT_EQ(ini.ReadSections(), QStringList({"Users", "Main"}));
  EXPECT_EQ(ini.ReadSubSections("Users"), QStringList({"k1", "k2"}));
  EXPECT_EQ(ini.ReadSection("Users\\k1"), QStringList({"Username"}));

  auto users = ini.OpenSubKey("Users");
  EXPECT_EQ(users->ReadSections(), QStringList({"k1", "k2"}));
  EXPECT_EQ(users->ReadString("k2", "Username", ""), QByteArray("noa"));
  users->EraseSection("k1");
  // The erase is seen through the program key's store at once, sub-keys included.
  EXPECT_FALSE(ini.SectionExists("Users\\k1"));
  EXPECT_FALSE(ini.ValueExists("Users\\k1\\CubeMembers", "0"));
  EXPECT_EQ(ini.ReadString("Users", "LastUser", ""), QByteArray("k1"));
  ini.DeleteKey("Users", "LastUser");
  EXPECT_FALSE(ini.ValueExists("Users", "LastUser"));
}

TEST_F(RegistryIniFileTest, ChangesByAnotherProcessAreReadAgain) {
  TRegistryIniFile ini("Software\\Kestrani\\Zabkoplay");
  ini.WriteString("Main", "UId", "one");
  const QString file = ini.FileName();
  // Another writer replaces the file.
  QFile f(file + ".new");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Main]\nUId=two\nSoundOn=0\n");
  f.close();
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QFile::rename(file + ".new", file));
  EXPECT_EQ(ini.ReadString("Main", "UId", ""), QByteArray("two"));
  EXPECT_FALSE(ini.ReadBool("Main", "SoundOn", true));
}

TEST_F(RegistryIniFileTest, AnUnwritableFolderIsToldWithTheFileAndTheValueKeptInMemory) {
  TToldFailures told;
  QFile blocker(dir_.path() + "/Kestrani");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
  blocker.close();
  TRegistryIniFile ini("Software\\Kestrani\\Zabkolex");
  EXPECT_NO_THROW(ini.WriteString("Main", "X", "1"));
  EXPECT_EQ(ini.ReadString("Main", "X", ""), QByteArray("1"));
  ASSERT_EQ(told.failures.size(), 1u);
  EXPECT_EQ(told.failures[0].fileName, ini.FileName());
  EXPECT_NE(told.failures[0].error, 0);
  EXPECT_TRUE(told.failures[0].message.contains(ini.FileName()))
      << told.failures[0].message.toStdString();
}

TEST_F(RegistryIniFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
  TToldFailures told;
  // A folder where the file should be: it exists but does not read.
  ASSERT_TRUE(QDir().mkpath(dir_.path() + "/Kestrani/Unreadable.ini/keep"));
  TRegistryIniFile ini("Software\\Kestrani\\Unreadable");
  EXPECT_EQ(ini.ReadString("Main", "X", "def"), QByteArray("def"));
  EXPECT_NO_THROW(ini.WriteString("Main", "X", "1"));
  EXPECT_NO_THROW(ini.WriteString("Main", "Y", "2"));
  EXPECT_TRUE(QDir(dir_.path() + "/Kestrani/Unreadable.ini/keep").exists());
  EXPECT_EQ(ini.ReadString("Main", "X", "def"), QByteArray("1"));
  ASSERT_EQ(told.failures.size(), 1u);
  EXPECT_EQ(told.failures[0].error, 0);
  EXPECT_TRUE(told.failures[0].message.contains(ini.FileName()));
}

QByteArray FileBytes(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A settings file that its owner made read-only, in a folder that can be written: its writes
// fail as in a read-only folder (the value kept in memory, the failure told once, "not
// writable"), and the file keeps its content and its mode. Run as root, whom the system lets
// write any file, the owner's write bit decides the same. Writable again, the next write
// carries every held change.
TEST_F(RegistryIniFileTest, AReadOnlySettingsFileIsNeitherReplacedNorChanged) {
  for (const int mode : {0444, 0400}) {
    SCOPED_TRACE(QString::number(mode, 8).toStdString());
    TToldFailures told;
    TRegistryIniFile ini("Software\\Kestrani\\ReadOnly" + QString::number(mode, 8));
    ini.WriteString("Main", "X", "1");
    const QString file = ini.FileName();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(mode)), 0);
    const QByteArray before = FileBytes(file);
    EXPECT_NO_THROW(ini.WriteString("Main", "X", "2"));
    EXPECT_NO_THROW(ini.WriteInteger("Main", "Y", 3));
    EXPECT_EQ(ini.ReadString("Main", "X", ""), QByteArray("2"));
    EXPECT_EQ(ini.ReadInteger("Main", "Y", 0), 3);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(test::FileMode(file), mode);
    ASSERT_EQ(told.failures.size(), 1u);
    EXPECT_EQ(told.failures[0].fileName, file);
    EXPECT_EQ(told.failures[0].error, EACCES);
    EXPECT_TRUE(told.failures[0].message.contains(file)) << told.failures[0].message.toStdString();

    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    ini.UpdateFile();
    const QByteArray after = FileBytes(file);
    EXPECT_TRUE(after.contains("X=2") && after.contains("Y=3")) << after.constData();
  }
}

TEST_F(RegistryIniFileTest, ABatchIsWrittenOnceAtItsCommit) {
  TRegistryIniFile ini("Software\\Kestrani\\Zabkolex");
  ini.WriteString("Main", "X", "1");
  const QByteArray before = FileBytes(ini.FileName());
  test::RewriteCounter rewrites(ini.FileName());
  {
    TRegistryBatch batch(ini);
    ini.WriteString("Users\\k1", "Username", "dana");
    // An inner batch joins the outer one; a sub-key's store shares the batch.
    TRegistryBatch inner(ini);
    ini.OpenSubKey("Users")->WriteInteger("k1", "State", 2);
    ini.EraseSection("Main");
    inner.Commit();
    // Reads see the held changes; the file does not yet.
    EXPECT_EQ(ini.ReadInteger("Users\\k1", "State", 0), 2);
    EXPECT_FALSE(ini.ValueExists("Main", "X"));
    EXPECT_EQ(FileBytes(ini.FileName()), before);
    EXPECT_EQ(rewrites.Count(), 0);
    batch.Commit();
  }
  EXPECT_EQ(rewrites.Count(), 1);
  TRegistryIniFile again("Software\\Kestrani\\Zabkolex");
  EXPECT_EQ(again.ReadString("Users\\k1", "Username", ""), QByteArray("dana"));
  EXPECT_FALSE(again.ValueExists("Main", "X"));
}

TEST_F(RegistryIniFileTest, ABatchLeftByAnExceptionChangesNothing) {
  TRegistryIniFile ini("Software\\Kestrani\\Zabkolex");
  ini.WriteString("Users\\k1", "Username", "dana");
  const QByteArray before = FileBytes(ini.FileName());
  EXPECT_THROW(
      {
        TRegistryBatch batch(ini);
        ini.WriteString("Users\\k1", "CubeId", "c1");
        ini.EraseSection("Users\\k1");
        throw Exception("stop");
      },
      Exception);
  EXPECT_EQ(FileBytes(ini.FileName()), before);
  EXPECT_EQ(ini.ReadString("Users\\k1", "Username", ""), QByteArray("dana"));
  EXPECT_FALSE(ini.ValueExists("Users\\k1", "CubeId"));
}

// A full disk (here a file size limit): the batch's record stays what every read sees, the file
// keeps the previous record whole, the failure is told once however many writes fail, and the
// first write that succeeds writes the new record whole with every later change.
TEST_F(RegistryIniFileTest, AFailedWriteStaysReadableAndTheNextGoodWriteWritesItWhole) {
  TToldFailures told;
  TRegistryIniFile ini("Software\\Kestrani\\Zabkolex");
  ini.WriteString("Users\\k1", "Username", "dana");
  const QByteArray before = FileBytes(ini.FileName());
  const QByteArray longId(4096, 'c');
  {
    test::FileSizeCap cap(before.size() + 100);
    TRegistryBatch batch(ini);
    ini.EraseSection("Users\\k1");
    ini.WriteString("Users\\k1", "CubeId", longId);
    ini.WriteString("Users\\k1\\CubeMembers", "0", "http://a/");
    EXPECT_NO_THROW(batch.Commit());
    EXPECT_EQ(FileBytes(ini.FileName()), before);
    ASSERT_EQ(told.failures.size(), 1u);
    EXPECT_EQ(told.failures[0].fileName, ini.FileName());
    EXPECT_EQ(told.failures[0].error, EFBIG);
    // Later writes fail as well, quietly; every change is read back.
    EXPECT_NO_THROW(ini.WriteInteger("Main", "EngHebHint", 3));
    EXPECT_EQ(FileBytes(ini.FileName()), before);
    EXPECT_EQ(told.failures.size(), 1u);
    EXPECT_EQ(ini.ReadString("Users\\k1", "CubeId", ""), longId);
    EXPECT_FALSE(ini.ValueExists("Users\\k1", "Username"));
    EXPECT_EQ(ini.ReadInteger("Main", "EngHebHint", 0), 3);
  }
  // Room again: the next write carries every held change, in one rewrite; so does the flush
  // at the end of a program.
  test::RewriteCounter rewrites(ini.FileName());
  ini.UpdateFile();
  EXPECT_EQ(rewrites.Count(), 1);
  EXPECT_TRUE(FileBytes(ini.FileName()).contains("EngHebHint=3"));
  ini.UpdateFile();
  EXPECT_EQ(rewrites.Count(), 1) << "nothing left to write";
  ini.WriteString("Main", "Y", "2");
  EXPECT_EQ(rewrites.Count(), 2);
  const QByteArray after = FileBytes(ini.FileName());
  EXPECT_FALSE(after.contains("Username=dana"));
  EXPECT_TRUE(after.contains("CubeId=" + longId));
  EXPECT_TRUE(after.contains("[Users\\k1\\CubeMembers]\n0=http://a/"));
  EXPECT_TRUE(after.contains("EngHebHint=3"));
  EXPECT_TRUE(after.contains("Y=2"));
  // A failure after that good write is a new one, and is told.
  {
    test::FileSizeCap cap(after.size());
    ini.WriteString("Main", "Z", QByteArray(200, 'z'));
  }
  EXPECT_EQ(told.failures.size(), 2u);
}

}  // namespace
}  // namespace zabko
