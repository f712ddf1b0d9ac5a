/*
 * Tests where TAppDataManager puts its folder: under XDG_DATA_HOME when that is an absolute path,
 * else under HOME's .local/share, created on construction and given with a trailing slash.
 * ScopedEnv sets or clears one variable for a scope and then restores its earlier state, telling
 * an unset variable from an empty one.
 */
#include "core/app_data_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "platform/exception.h"

namespace zabko {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<QString> value) : name_(name) {
    // Only a set variable is recorded, so the destructor unsets one that was unset rather than
    // leaving it empty.
    if (qEnvironmentVariableIsSet(name)) old_ = qEnvironmentVariable(name);
    if (value) {
      qputenv(name, value->toUtf8());
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      qputenv(name_, old_->toUtf8());
    } else {
      qunsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<QString> old_;
};

TEST(AppDataManagerTest, FolderIsFoundAndCreatedUnderTheDataHome) {
  QTemporaryDir tmp;
  const QString home = tmp.path() + "/home";
  const QString dataHome = tmp.path() + "/xdg/deep/share";
  struct Case {
    const char* what;
    std::optional<QString> xdg;
    QString expected;
  };
  // The empty and relative cases fall back to HOME just as the unset one does.
  const Case cases[] = {
      {"XDG_DATA_HOME set", dataHome, dataHome + "/Kestrani Zabkolex/"},
      {"XDG_DATA_HOME with a trailing slash", dataHome + "/", dataHome + "/Kestrani Zabkolex/"},
      {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/Kestrani Zabkolex/"},
      {"XDG_DATA_HOME empty", QString(), home + "/.local/share/Kestrani Zabkolex/"},
      {"XDG_DATA_HOME relative", QString("relative/share"),
       home + "/.local/share/Kestrani Zabkolex/"},
  };
  // Declared outside the loop so that HOME holds for every case.
  ScopedEnv homeEnv("HOME", home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied before each case, so isDir shows that this case's construction made
    // the folder.
    QDir(tmp.path()).removeRecursively();
    QDir().mkpath(tmp.path());
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    TAppDataManager data("Kestrani Zabkolex");
    EXPECT_EQ(data.Path(), c.expected);
    EXPECT_TRUE(QFileInfo(c.expected).isDir());
    EXPECT_EQ(data.FolderName(), "Kestrani Zabkolex");
  }
}

TEST(AppDataManagerTest, EmptyNameIsTheDataHomeItself) {
  QTemporaryDir tmp;
  ScopedEnv xdg("XDG_DATA_HOME", tmp.path() + "/new");
  TAppDataManager data{QString()};
  EXPECT_EQ(data.Path(), tmp.path() + "/new/");
  EXPECT_TRUE(QFileInfo(tmp.path() + "/new").isDir());
}

TEST(AppDataManagerTest, GetPathJoinsWithoutTestsAndTurnsBackslashesIntoSlashes) {
  QTemporaryDir tmp;
  ScopedEnv xdg("XDG_DATA_HOME", tmp.path());
  TAppDataManager data("Kestrani Zabkolex");
  const QString root = tmp.path() + "/Kestrani Zabkolex/";
  // GetPath only builds the name: the Users folder it names is not created.
  EXPECT_EQ(data.GetPath("Users\\abc.data"), root + "Users/abc.data");
  EXPECT_EQ(data.GetPath("MainLog.txt"), root + "MainLog.txt");
  EXPECT_FALSE(QFileInfo::exists(root + "Users"));
}

// With neither variable set the constructor throws instead of choosing a folder.
TEST(AppDataManagerTest, NoDataHomeAndNoHomeFails) {
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  try {
    TAppDataManager data("Kestrani Zabkolex");
    FAIL() << "no failure, path " << data.Path().toStdString();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Could not find value for parameter XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace zabko
