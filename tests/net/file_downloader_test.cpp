/*
 * Tests of TFileDownloader against a small HTTP server on loopback that serves files from memory.
 * Each test fills a file list with entries of URL, name, hash and version, then runs DownloadAll,
 * or one retried download, into a temporary folder. It then checks the files written, the index
 * file the downloader keeps beside them, and how many requests each name drew. The fixture's
 * members are destroyed in reverse order, so the server stops before the folder is removed.
 */
#include "net/file_downloader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <mutex>
#include <thread>

#include "core/data_packet.h"
#include "core/hasher.h"
#include "platform/stream.h"

namespace zabko {
namespace {

// Serves named files from memory on 127.0.0.1 and counts the requests for each.
class FileServer {
 public:
  FileServer() {
    // The pattern takes everything after /files/ as the name. A name with no file is still counted
    // before its 404, so failed attempts show up in Requests.
    server_.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      const std::string name = req.matches[1];
      ++requests_[name];
      const auto it = files_.find(name);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second.toStdString(), "application/octet-stream");
    });
    // Binding picks a free port. listen_after_bind blocks, so it runs on its own thread, and the
    // loop below waits until the server accepts connections so that the first request cannot come
    // too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop makes listen_after_bind return; without it the join would never end.
  ~FileServer() {
    server_.stop();
    thread_.join();
  }
  void Put(const std::string& name, const QByteArray& body) {
    std::lock_guard lock(mutex_);
    files_[name] = body;
  }
  // The lock is needed because handlers count on the server's thread while the test reads.
  // operator[] gives 0 for a name never requested.
  int Requests(const std::string& name) {
    std::lock_guard lock(mutex_);
    return requests_[name];
  }
  QByteArray Url(const std::string& name) const {
    return QByteArray("http://127.0.0.1:") + QByteArray::number(port_) + "/files/" + name.c_str();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, QByteArray> files_;
  std::map<std::string, int> requests_;
};

// The expected hash of a body, from HashStream over an in-memory copy of it.
QByteArray Digest(const QByteArray& body) {
  TMemoryStream stream(body);
  return HashStream(stream);
}

// A file that cannot be opened reads as "<missing>", so a comparison with an expected body fails
// rather than matching an empty one.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FileDownloaderTest : public testing::Test {
 protected:
  // A file-list entry: URL, name, hash, version.
  void AddToList(const std::string& name, const QByteArray& hash, int version = 1) {
    // The order matters: three strings (URL, name, hash), then the version as the only integer.
    TDataPacket* f = list_.AddNewPacket();
    f->AddString(server_.Url(name));
    f->AddString(QByteArray::fromStdString(name));
    f->AddString(hash);
    f->AddInteger(version);
  }
  QString Path(const char* name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  FileServer server_;
  TDataPacket list_;
};

TEST_F(FileDownloaderTest, FetchesRecordsAndThenSkipsCurrentFiles) {
  server_.Put("a.dat", "alpha");
  server_.Put("b.dat", QByteArray(30000, 'b'));
  AddToList("a.dat", Digest("alpha"), 3);
  AddToList("b.dat", Digest(QByteArray(30000, 'b')));
  TFileDownloader d(dir_.path(), "Index.dat");
  int progressEvents = 0;
  d.OnProgress = [&](TFileDownloader& sender) { ++progressEvents; };
  ASSERT_TRUE(d.DownloadAll(list_));
  EXPECT_EQ(ReadFile(Path("a.dat")), QByteArray("alpha"));
  EXPECT_EQ(d.FileNumber, 2);
  EXPECT_GT(progressEvents, 0);

  TDataPacket index;
  index.LoadFromFile(Path("Index.dat"), true);
  ASSERT_EQ(index.PacketCount(), 2);
  // The index stores each entry with the name first, then the URL and hash, with the version as
  // its integer.
  const TDataPacket* entry = index.FindPacketByString("a.dat", 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetString(1), server_.Url("a.dat"));
  EXPECT_EQ(entry->GetString(2), Digest("alpha"));
  EXPECT_EQ(entry->GetInteger(0), 3);

  // Current files are not fetched again; a deleted one is.
  const QByteArray indexBefore = ReadFile(Path("Index.dat"));
  // On the second run a.dat matches its index entry and is skipped, while the deleted b.dat is
  // fetched again. An index of the same size shows that b.dat's entry was replaced, not added
  // twice.
  ASSERT_TRUE(QFile::remove(Path("b.dat")));
  TFileDownloader again(dir_.path(), "Index.dat");
  ASSERT_TRUE(again.DownloadAll(list_));
  EXPECT_EQ(server_.Requests("a.dat"), 1);
  EXPECT_EQ(server_.Requests("b.dat"), 2);
  EXPECT_EQ(ReadFile(Path("Index.dat")).size(), indexBefore.size());
}

TEST_F(FileDownloaderTest, AWrongHashIsTriedThreeTimesAndKeepsTheOldFile) {
  QFile old(Path("a.dat"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old good copy");
  old.close();
  server_.Put("a.dat", "corrupt");
  server_.Put("c.dat", "never asked");
  // A lower-case hash never matches the upper-case digest.
  AddToList("a.dat", Digest("corrupt").toLower());
  AddToList("c.dat", Digest("never asked"));
  TFileDownloader d(dir_.path(), "Index.dat");
  EXPECT_FALSE(d.DownloadAll(list_));
  // Three attempts for the bad file, and the list stops there, so c.dat is never requested and no
  // index is written.
  EXPECT_EQ(server_.Requests("a.dat"), 3);
  EXPECT_EQ(server_.Requests("c.dat"), 0);
  EXPECT_EQ(ReadFile(Path("a.dat")), QByteArray("old good copy"));
  EXPECT_FALSE(QFile::exists(Path("Index.dat")));
  // The single file left is the old a.dat; no temporary file of the failed attempts remains.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no leftovers
}

TEST_F(FileDownloaderTest, MissingFileOnTheServerFailsAfterThreeAttempts) {
  AddToList("gone.dat", Digest("x"));
  TFileDownloader d(dir_.path(), "Index.dat");
  EXPECT_FALSE(d.DownloadAll(list_));
  EXPECT_EQ(server_.Requests("gone.dat"), 3);
  // FileNumber stays at the entry where the list stopped.
  EXPECT_EQ(d.FileNumber, 1);
}

// Any exception on the way is one failed attempt, logged like the others; the next attempt and
// the rest of the list go on.
TEST_F(FileDownloaderTest, AnyExceptionIsOneFailedAttempt) {
  // failures-- compares the old value: the first attempt throws std::runtime_error (2 to 1), the
  // second throws an int (1 to 0), and the third downloads for real. This shows that both kinds
  // count as attempts within the three allowed.
  struct Failing : TFileDownloader {
    using TFileDownloader::TFileDownloader;
    void DownloadFile(const QByteArray& url, const QString& path) override {
      if (CurrentName == "a.dat" && failures > 0) {
        if (failures-- == 2) throw std::runtime_error("out of something");
        throw 42;
      }
      TFileDownloader::DownloadFile(url, path);
    }
    int failures = 2;
  };
  server_.Put("a.dat", "alpha");
  server_.Put("b.dat", "beta");
  AddToList("a.dat", Digest("alpha"));
  AddToList("b.dat", Digest("beta"));
  Failing d(dir_.path(), "Index.dat");
  EXPECT_TRUE(d.DownloadAll(list_));
  EXPECT_EQ(d.failures, 0);
  EXPECT_EQ(ReadFile(Path("a.dat")), QByteArray("alpha"));
  EXPECT_EQ(ReadFile(Path("b.dat")), QByteArray("beta"));
}

// A download killed halfway (a crash, a power cut, a SIGTERM during the first start) leaves the
// transfer's temporary file, or a finished transfer not yet put in place. The next download into
// that folder removes them, also when every file is current; other names stay.
TEST_F(FileDownloaderTest, TheNextDownloadRemovesWhatAKilledDownloadLeft) {
  server_.Put("a.dat", "alpha");
  AddToList("a.dat", Digest("alpha"));
  ASSERT_TRUE(TFileDownloader(dir_.path(), "Index.dat").DownloadAll(list_));
  // Stale names are "<name>.download" and "<name>.download.<16 hex digits>.part". Each of the
  // others misses that shape by its suffix, the digit count or the missing ".download", and must
  // stay.
  const QStringList stale{"Audio1.download.9f0c2d4e6a8b1c3d.part",
                          "ClientPsyHebrew.dat.download.00ff00ff00ff00ff.part", "a.dat.download"};
  const QStringList others{"notes.part", "a.dat.download.txt", "a.dat.download.12345.part",
                           "a.dat.9f0c2d4e6a8b1c3d.part"};
  for (const QString& name : stale + others) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  // A directory with the stale shape is left in place; only files are removed.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("b.download.0123456789abcdef.part"));
  ASSERT_TRUE(TFileDownloader(dir_.path(), "Index.dat").DownloadAll(list_));
  EXPECT_EQ(server_.Requests("a.dat"), 1);
  QStringList expected =
      others + QStringList{"a.dat", "Index.dat", "b.download.0123456789abcdef.part"};
  expected.sort();
  EXPECT_EQ(QDir(dir_.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            expected);
}

TEST_F(FileDownloaderTest, HostileNamesAreRefusedWithoutARequest) {
  // Path parts, "..", the empty name, a backslash, the index's name in another case and names of
  // the downloader's own temporary form are all refused before any request, so "x" is never asked
  // for.
  for (const char* name : {"../escape.dat", "/etc/passwd", "sub/x.dat", "..", "", "a\\b",
                           "index.DAT", "a.dat.download", "a.dat.download.0123456789abcdef.part"}) {
    TFileDownloader d(dir_.path(), "Index.dat");
    EXPECT_FALSE(d.DownloadFileWithRetries(name, server_.Url("x"), 1, Digest("x"))) << name;
  }
  EXPECT_EQ(server_.Requests("x"), 0);
}

TEST_F(FileDownloaderTest, AnUnreadableIndexCountsAsEmpty) {
  QFile bad(Path("Index.dat"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a packet");
  bad.close();
  server_.Put("a.dat", "alpha");
  AddToList("a.dat", Digest("alpha"));
  TFileDownloader d(dir_.path(), "Index.dat");
  // The unreadable index is taken as empty: the file is fetched and a new index with one entry is
  // written.
  ASSERT_TRUE(d.DownloadAll(list_));
  TDataPacket index;
  index.LoadFromFile(Path("Index.dat"), false);
  EXPECT_EQ(index.PacketCount(), 1);
}

// The learner's way out during a transfer: the list ends there, with no further attempt of the
// file and no request for the files after it, and nothing is kept of the file.
TEST_F(FileDownloaderTest, ACancelDuringATransferEndsTheListWithoutRetries) {
  // 2 MiB, so that the transfer reports progress before it ends. The handler cancels on the first
  // report.
  const QByteArray big(2 * 1024 * 1024, 'a');
  server_.Put("a.dat", big);
  server_.Put("b.dat", "beta");
  AddToList("a.dat", Digest(big));
  AddToList("b.dat", Digest("beta"));
  TFileDownloader d(dir_.path(), "Index.dat");
  d.OnProgress = [](TFileDownloader& sender) { sender.Cancel(); };
  EXPECT_FALSE(d.DownloadAll(list_));
  EXPECT_EQ(server_.Requests("a.dat"), 1);
  EXPECT_EQ(server_.Requests("b.dat"), 0);
  EXPECT_FALSE(QFile::exists(Path("a.dat")));
  EXPECT_FALSE(QFile::exists(Path("Index.dat")));
}

TEST_F(FileDownloaderTest, ShortListEntriesFailTheList) {
  // An entry holding only a URL lacks a name, hash and version, and fails the list. An empty list
  // succeeds with nothing to fetch.
  list_.AddNewPacket()->AddString("http://127.0.0.1:1/x");
  TFileDownloader d(dir_.path(), "Index.dat");
  EXPECT_FALSE(d.DownloadAll(list_));
  TDataPacket empty;
  EXPECT_TRUE(d.DownloadAll(empty));
}

}  // namespace
}  // namespace zabko
