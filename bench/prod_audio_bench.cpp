// MP3 production of 1,000 words (inline progress window, no boxes) against a plain loop that
// writes the same files, byte for byte, from the same byte ranges of the same resource database
// with pread and write. Both write to the same disk with the database in the page cache; the
// output folder is removed outside the timed part. Sounds are sized as the demo's 32 kbit/s MP3s:
// about 4 kB a second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "audio/prod_audio.h"
#include "core/language_pack.h"
#include "core/res_manager.h"
#include "core/window_services.h"
#include "core/zabkolex_app.h"
#include "core/zabkolex_strings.h"
#include "tools/res_db_writer.h"
#include "tools/word_db_writer.h"

namespace {

using namespace zabko;

// Runs each job at once on the calling thread and serves as its own progress sink. Progress calls
// therefore cost nothing and no window appears. RunJob always reports success.
class InlineRunner : public IProgressRunner, public IProgress {
 public:
  bool RunJob(int, const QString&, const TJob& job) override {
    job(*this);
    return true;
  }
  void Step() override {}
  void SetCaption(const QString&) override {}
  void ProcessMessages() override {}
};

// Shows no messages, and AskYesNo answers yes to every question, so the production never stops to
// wait for a user.
class SilentMessages : public IMessageService {
 public:
  void ShowMessageWithLinks(const QString&, const QString&, const QStringList&) override {}
  bool AskYesNo(const QString&, const QString&, int) override { return true; }
};

constexpr int kWords = 1000;

// Shared fixture: a 1,000-word English database, a resource database holding every sound the
// production reads, and a map from each sound name to its byte range, so that the plain loop can
// copy exactly the same bytes.
struct Setup {
  QTemporaryDir dir;
  std::unique_ptr<TLanguagePack> pack;
  std::unique_ptr<TResManager> resources;
  TZabkolexStrings texts;
  TZabkolexApp app;
  InlineRunner runner;
  SilentMessages messages;
  QHash<QByteArray, std::pair<qint64, qint64>> ranges;  // name -> offset, size in the database

  Setup() {
    TWordDBWriter words(WordLanguage::English);
    words.AddSubject({1, 0, "Top", "Top"});
    words.AddSubject({11, 1, "Home", "Bayit"});
    // Headwords run from w0000 to w0999, zero-padded to four digits. Every word goes into subject
    // 11, which sits under subject 1.
    for (int i = 0; i < kWords; ++i) {
      words.AddWord(QStringLiteral("w%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("one; two"),
                    11);
    }
    words.SaveToFile(dir.filePath("Words.dat"), 3010);
    // The pack gets no letter buttons and null callbacks. FillWordWithMp3Names fills each word,
    // including the MainSound.Name used below.
    pack = std::make_unique<TEnglishLanguage>(1, 26, dir.filePath("Words.dat"),
                                              std::vector<ILetterButton*>{}, nullptr, nullptr,
                                              nullptr, TFillWord(FillWordWithMp3Names));
    TResDBWriter db;
    QList<QByteArray> names;
    auto add = [&](const QByteArray& name, int bytes) {
      db.AddData(QString::fromLatin1(name), QByteArray(bytes, 'x'));
      names << name;
    };
    // Each sound is filler bytes of the given size. At about 4 kB a second, 4000 bytes are roughly
    // one second.
    add("ShortSilence", 4000);
    add("InterWordSilence", 2000);
    add("LongSilence", 14000);
    for (const auto& word : pack->WordList().Words()) {
      // Each word gets two extra sounds named after its main sound with "e1" and "e2" appended;
      // each extra sound is stored as a 6000-byte blob.
      word->ExtraSounds = {{word->MainSound.Name + "e1", 1500},
                           {word->MainSound.Name + "e2", 1500}};
      add(word->MainSound.Name, 4000);
      for (const TWordFile& f : word->ExtraSounds) add(f.Name, 6000);
    }
    db.SaveToFile(dir.filePath("Sounds.dat"));
    // The blobs follow the directory in order.
    const QByteArray file = db.ToBytes();
    // Reads the directory that follows a 4-byte header. Each entry is a 4-byte name length, the
    // name, then a 4-byte blob size, so an entry with a 12-byte name spans 8 + 12 = 20 bytes. The
    // entry count is taken from names, and the integers are copied in host byte order.
    qint64 offset = 4;
    std::vector<std::pair<QByteArray, qint64>> sizes;
    for (int i = 0; i < names.size(); ++i) {
      qint32 length = 0;
      memcpy(&length, file.constData() + offset, 4);
      const QByteArray name = file.mid(offset + 4, length);
      qint32 size = 0;
      memcpy(&size, file.constData() + offset + 4 + length, 4);
      offset += 8 + length;
      sizes.emplace_back(name, size);
    }
    // Once the loop ends, offset points at the first blob. Blobs follow in entry order, so each
    // range starts where the previous one ended. Keys are upper-cased, and the plain loop
    // upper-cases its lookups too, so letter case never matters.
    for (const auto& [name, size] : sizes) {
      ranges.insert(name.toUpper(), {offset, size});
      offset += size;
    }
    // A program folder with a few files, as beside the real program.
    QDir().mkpath(dir.filePath("app"));
    // Twenty empty files stand in for the program folder's contents.
    for (int i = 0; i < 20; ++i)
      QFile(dir.filePath(QStringLiteral("app/file%1.txt").arg(i))).open(QIODevice::WriteOnly);
    resources =
        std::make_unique<TResManager>(QStringList{dir.filePath("Sounds.dat")}, dir.filePath("app"));
    texts.LoadLanguage(1);
  }

  // Pairs each headword with a pointer into the pack's word list; the pointers stay valid only
  // while the pack lives.
  TWordItemList Items() const {
    TWordItemList items;
    for (const auto& word : pack->WordList().Words()) items.append({word->Headword, word.get()});
    return items;
  }
  QString Out() const { return dir.filePath("out"); }
};

// A function-local static, so it is built once on first use and shared by both benchmarks. The
// setup cost is never timed, and both benchmarks read identical data.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_Mp3Production(benchmark::State& state) {
  Setup& s = TheSetup();
  for (auto _ : state) {
    state.PauseTiming();
    // The previous output is deleted with timing paused, so the deletion is not charged to the
    // production.
    QDir(s.Out()).removeRecursively();
    state.ResumeTiming();
    TProdServices services;
    services.ResManager = s.resources.get();
    services.Pack = s.pack.get();
    services.Texts = &s.texts;
    services.AppType = &s.app;
    services.Progress = &s.runner;
    services.Messages = &s.messages;
    // A fixed clock gives the dated output folder a known name, which is the name the plain loop
    // builds by hand.
    services.Clock = [] { return EncodeDate(2026, 12, 9); };
    services.OpenFolder = [](const QString&) {};
    TProdMp3s producer(services, s.pack->WordList());
    producer.SetWordList(s.Items());
    producer.SetOutputFolder(s.Out());
    producer.Produce();
  }
}
BENCHMARK(BM_Mp3Production)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same files from the same byte ranges, with the names the production gives them.
void BM_Mp3PlainLoop(benchmark::State& state) {
  Setup& s = TheSetup();
  const QByteArray db = s.dir.filePath("Sounds.dat").toUtf8();
  // The database is opened once, outside the loop. pread reads at an explicit offset, so no seek
  // position carries over between reads.
  const int in = open(db.constData(), O_RDONLY);
  // 64 KiB is more than the largest blob (14000 bytes), so each sound takes exactly one pread and
  // one write.
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    state.PauseTiming();
    QDir(s.Out()).removeRecursively();
    state.ResumeTiming();
    const QString dated = s.Out() + "/9-12-2026/";
    QDir().mkpath(dated);
    QByteArray list;
    int position = 0;
    for (const TWordItem& item : s.Items()) {
      const TWord& w = *item.Word;
      // Example: the first word becomes "0001 - w0000 - <meanings line>.mp3", assuming its search
      // text is its headword.
      const QString name = QStringLiteral("%1 - %2 - %3.mp3")
                               .arg(++position, 4, 10, QChar(u'0'))
                               .arg(w.SearchText, w.MeaningsLine());
      const int out = open((dated + name).toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Six pieces per file. With the sizes from Setup they add up to 4000 + 4000 + 6000 + 2000 +
      // 6000 + 14000 = 36000 bytes, which is about 36 MB per iteration for 1,000 words.
      const QByteArray sounds[] = {w.MainSound.Name,   "ShortSilence",        w.ExtraSounds[0].Name,
                                   "InterWordSilence", w.ExtraSounds[1].Name, "LongSilence"};
      for (const QByteArray& sound : sounds) {
        // A name not in the map yields the range {0, 0}; that reads and writes zero bytes, and the
        // size check then passes.
        const auto [offset, size] = s.ranges.value(sound.toUpper());
        if (pread(in, buffer.data(), static_cast<size_t>(size), offset) != size ||
            write(out, buffer.data(), static_cast<size_t>(size)) != size) {
          state.SkipWithError("I/O failed");
        }
      }
      close(out);
      list += name.toUtf8() + "\r\n";
    }
    // Writes two playlists with the same content: every file name, each followed by CRLF.
    for (const char* playList : {"a.m3u", "b.m3u"}) {
      QFile f(dated + playList);
      if (f.open(QIODevice::WriteOnly)) f.write(list);
    }
  }
  close(in);
}
BENCHMARK(BM_Mp3PlainLoop)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
