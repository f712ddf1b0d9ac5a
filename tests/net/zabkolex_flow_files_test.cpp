// Language and data files that an earlier run downloaded and that were damaged on disk since (a
// disk fault, a copy cut short): the index still records them as current, so the download
// passes them over, and without a repair every later start fails on the same file.
#include <QFileInfo>
#include <functional>

#include "core/res_manager.h"
#include "flow_fixture.h"

namespace zabko::test {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// The downloads of the file of that name (a path in the data folder).
int Fetches(const dev::TDevServer& server, const QString& name) {
  int n = 0;
  for (const dev::TLoggedRequest& r : server.LogOf("GET"))
    n += r.arguments->GetString(0) == QFileInfo(name).fileName().toUtf8();
  return n;
}

struct TDamageCase {
  const char* name;
  const char* file;  // in the data folder
  std::function<QByteArray(const QByteArray&)> damage;
};

void PrintTo(const TDamageCase& c, std::ostream* os) {
  *os << c.name;
}

QByteArray CutInHalf(const QByteArray& bytes) {
  return bytes.left(bytes.size() / 2);
}
QByteArray Garbage(const QByteArray& bytes) {
  return QByteArray(bytes.size(), '\x5a');
}
QByteArray Emptied(const QByteArray&) {
  return {};
}

class DamagedFileTest : public FlowTest, public testing::WithParamInterface<TDamageCase> {
 protected:
  // A whole first start, then the end of the program.
  void FirstRun() {
    StartAndLogOn();
    flow_->UpdateDataFiles();
    ASSERT_NE(central_->ResManager(), nullptr);
    flow_->LogOffAtExit();
    StartRun();
    server_->ClearLog();
  }
};

// The next start fetches the file once more, loads it and goes on as usual.
TEST_P(DamagedFileTest, AFileThatFailsToLoadIsFetchedOnceMore) {
  const TDamageCase& c = GetParam();
  FirstRun();
  const QString path = DataPath(c.file);
  const QByteArray good = ReadAll(path);
  WriteAll(path, c.damage(good));

  ASSERT_TRUE(flow_->UpdateLanguageFiles());
  LoadPacks();
  flow_->ConnectToServer();
  flow_->RunLoginDialog();
  ASSERT_FALSE(flow_->MustClose);
  flow_->UpdateDataFiles();
  EXPECT_TRUE(runner_.exceptions.isEmpty()) << runner_.exceptions.join("; ").toStdString();
  EXPECT_EQ(ReadAll(path), good);
  EXPECT_EQ(Fetches(*server_, c.file), 1);
  EXPECT_EQ(server_->LogOf("GET").size(), 1u) << "files that load are not fetched";
  ASSERT_EQ(central_->LanguagePacks().size(), 2u);
  EXPECT_GT(central_->LanguagePacks()[0]->WordList().Count(), 0);
  ASSERT_NE(central_->ResManager(), nullptr);
  EXPECT_GT(central_->ResManager()->Open("1.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    testing::Values(TDamageCase{"HebrewWordsCut", "ClientPsyHebrew.dat", CutInHalf},
                    TDamageCase{"HebrewWordsGarbage", "ClientPsyHebrew.dat", Garbage},
                    TDamageCase{"EnglishWordsEmpty", "ClientPsyEnglish.dat", Emptied},
                    TDamageCase{"PronunciationsCut", "Data/Audio7", CutInHalf},
                    TDamageCase{"BasePronunciationsGarbage", "Data/BaseAudio", Garbage}),
    [](const testing::TestParamInfo<TDamageCase>& row) { return std::string(row.param.name); });

// A file the server itself hands out damaged is fetched once more, then fails with its whole
// path, which the log names too.
TEST_F(FlowTest, AFileThatStillFailsIsNamedInTheErrorAndTheLog) {
  QTemporaryDir logDir;
  SetLogFileName(logDir.filePath("log.txt"));
  ASSERT_TRUE(OpenLog());
  struct TLogClose {
    ~TLogClose() { CloseLog(); }
  } logClose;
  const QByteArray goodWords = ReadAll(dir_.path() + "/ClientPsyHebrew.dat");
  server_->WithState([&](dev::TDevProtocol& p) {
    p.Files().Add(dev::TFileList::PreDownload, "ClientPsyHebrew.dat", CutInHalf(goodWords));
  });
  ASSERT_TRUE(flow_->UpdateLanguageFiles());
  server_->ClearLog();
  const QString words = DataPath("ClientPsyHebrew.dat");
  EXPECT_EQ(MessageOf([&] { LoadPacks(); }), "Failed to load file " + words);
  EXPECT_EQ(Fetches(*server_, words), 1) << "fetched once more";

  // The server's copy mended, the word lists load; then a pronunciation database it spoils.
  server_->WithState([&](dev::TDevProtocol& p) {
    p.Files().Add(dev::TFileList::PreDownload, "ClientPsyHebrew.dat", goodWords);
    TResDBWriter db;
    db.AddData("1.mp3", QByteArray(4000, 'x'));
    p.Files().Add(dev::TFileList::Download, "Audio3", db.ToBytes().left(100));
  });
  StartAndLogOn();
  server_->ClearLog();
  const QString sounds = DataPath("Data/Audio3");
  EXPECT_EQ(MessageOf([&] { flow_->UpdateDataFiles(); }), "Invalid resource database: " + sounds);
  EXPECT_EQ(Fetches(*server_, "Audio3"), 2) << "the first download and once more";

  const QByteArray log = ReadAll(logDir.filePath("log.txt"));
  EXPECT_TRUE(log.contains(words.toUtf8())) << log.constData();
  EXPECT_TRUE(log.contains(sounds.toUtf8())) << log.constData();
}

}  // namespace
}  // namespace zabko::test
