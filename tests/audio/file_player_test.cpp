/*
 * Tests TFilePlayer and the sound-file engines it creates, with FakeWaveSystem in place of the
 * wave output. The player caches one sound file per key, with keys compared without regard to
 * case. When the cache is full it drops the key that sorts first, so a cached key replays through
 * the same file. The cases cover the option-to-type mapping, freeing cached files after
 * ShutdownMedia, files that appear only later, missing files, and the engine with no player.
 * Further cases cover MCI aliases, the media-player control pool, DirectShow fallback, errors and
 * looping, and the deletion of temporary files.
 */
#include "audio/file_player.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "audio/dshow_sound_file.h"
#include "audio/mci_sound_file.h"
#include "audio/media_play_sound_file.h"
#include "audio/mpg123_sound_file.h"
#include "platform/exception.h"
#include "platform/mci.h"
#include "tests/audio/fake_wave_out.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

using test::FakeWaveSystem;

QByteArray Fixture(const char* name) {
  return QFile::encodeName(test::FixturePath(name));
}

TEST(SoundPlayTypeFromOption, MapsTheAudioSetting) {
  // Options 1 to 5 map to types 1, 0, 2, 3 and 4, and every other option, including 0, negatives
  // and 1000, maps to 5.
  const std::map<int, SoundPlayType> cases = {{1, 1}, {2, 0}, {3, 2},  {4, 3}, {5, 4},
                                              {6, 5}, {0, 5}, {-1, 5}, {7, 5}, {1000, 5}};
  for (const auto& [option, type] : cases)
    EXPECT_EQ(SoundPlayTypeFromOption(option), type) << option;
}

// A sound file that counts what happens to it.
struct Counts {
  int created = 0;
  int plays = 0;
  int freed = 0;
};

// Counts its plays and its destruction instead of sounding, so cache behaviour can be checked
// without the wave output.
class CountingFile : public TSoundFile {
 public:
  CountingFile(const QByteArray& path, Counts& counts) : TSoundFile(path, false), counts_(counts) {}
  ~CountingFile() override { ++counts_.freed; }

 protected:
  void Play() override { ++counts_.plays; }

 private:
  Counts& counts_;
};

class CountingPlayer : public TFilePlayer {
 public:
  CountingPlayer(int maxCount, Counts& counts) : TFilePlayer(5, maxCount), counts(counts) {}
  // The key is ignored: every entry is built on the same fixture, and only the key decides
  // caching.
  std::unique_ptr<TSoundFile> CreateSoundFile(const QByteArray&) override {
    ++counts.created;
    return std::make_unique<CountingFile>(Fixture("tone_a_16k_mono.mp3"), counts);
  }
  Counts& counts;
};

// With room for 2, "b" and "C" fill the cache. "a" then drops "b", which sorts first caselessly
// among the keys held, even though it was also the oldest. "c" then hits "C" and "a" hits itself,
// so only 3 files are made across 5 plays.
TEST(FilePlayer, TheCacheDropsTheFirstKeyInCaselessOrder) {
  Counts counts;
  CountingPlayer player(2, counts);
  for (const char* key : {"b", "C", "a"}) player.PlayFile(key);
  EXPECT_EQ(player.Keys(), (QList<QByteArray>{"a", "C"}))
      << "b, first of {b, C}, is dropped, not the oldest";
  EXPECT_EQ(player.counts.freed, 1);

  player.PlayFile("c");  // the same key without regard to case
  player.PlayFile("a");
  EXPECT_EQ(player.counts.created, 3) << "a cached key plays from the same sound file";
  EXPECT_EQ(player.counts.plays, 5);
}

TEST(FilePlayer, DestroyingThePlayerFreesEveryEntry) {
  Counts counts;
  {
    CountingPlayer player(10, counts);
    for (const char* key : {"x", "y", "z"}) player.PlayFile(key);
    EXPECT_EQ(counts.freed, 0);
  }
  EXPECT_EQ(counts.freed, 3);
}

// For type 3, the discarded result of OpenSoundFile returns its control at the end of the
// statement, leaving the third pool slot Empty. ShutdownMedia then removes that slot but keeps the
// two the cache holds, so the cached files can still hand them back when the player is destroyed.
TEST(FilePlayer, ShuttingMediaDownLeavesCachedSoundsSafeToFree) {
  for (const SoundPlayType type : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(static_cast<int>(type));
    FakeWaveSystem wave;
    {
      TFilePlayer player(type, 4);
      player.PlayFile(Fixture("tone_a_16k_mono.mp3"));
      player.PlayFile(Fixture("tone_b_16k_mono.mp3"));
      if (type == 3) {
        auto* held =
            static_cast<TMediaPlaySoundFile*>(player.Cached(Fixture("tone_a_16k_mono.mp3")));
        ASSERT_TRUE(held->Player()->IsOpen());
        // A free control as well: shutdown frees that one, and keeps those the cache holds.
        OpenSoundFile<TMediaPlaySoundFile>(Fixture("tone_a_16k_mono.mp3"), false);
        EXPECT_EQ(MediaPlayerPoolItems(), (QList<QByteArray>{"Occupied", "Occupied", "Empty"}));
      }
      // The program ends its media while the player still caches the sounds.
      ShutdownMedia();
      if (type == 3) {
        EXPECT_EQ(MediaPlayerPoolItems(), QList<QByteArray>(2, "Occupied"));
      }
      EXPECT_EQ(wave.QueuedCount(), 0) << "what sounded is stopped";
    }  // the cached sounds return their controls and wrappers here: they must still be there
    EXPECT_TRUE(MediaPlayerPoolItems().isEmpty());
  }
}

// A sound file whose file was missing when it was made opens when the file appears, and plays
// nothing until then.
TEST(FilePlayer, ASoundWhoseFileAppearsLaterOpensBeforePlaying) {
  // The first play makes and caches an entry for the missing file but writes nothing. After the
  // file is copied in, the same cached entry opens it and writes one block.
  for (const SoundPlayType type : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(static_cast<int>(type));
    FakeWaveSystem wave;
    QTemporaryDir dir;
    const QString path = dir.filePath("late.mp3");
    const QByteArray key = QFile::encodeName(path);
    TFilePlayer player(type, 2);
    player.PlayFile(key);
    ASSERT_NE(player.Cached(key), nullptr);
    test::RunPostedCalls();
    EXPECT_TRUE(wave.written.isEmpty());

    ASSERT_TRUE(QFile::copy(test::FixturePath("tone_b_16k_mono.mp3"), path));
    player.PlayFile(key);
    test::RunPostedCalls();
    EXPECT_EQ(wave.written.size(), 1);
  }
}

// Option 5 maps to type 4, for which PlayFile raises and caches no key.
TEST(FilePlayer, TypeFourHasNoEngine) {
  FakeWaveSystem wave;
  TFilePlayer player(SoundPlayTypeFromOption(5), 2);
  try {
    player.PlayFile(Fixture("tone_a_16k_mono.mp3"));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid SoundPlayType");
  }
  EXPECT_TRUE(player.Keys().isEmpty());
  EXPECT_TRUE(wave.written.isEmpty());
}

// A missing path and an empty key each play nothing and raise nothing.
TEST(FilePlayer, AMissingFileIsNeitherOpenedNorPlayed) {
  FakeWaveSystem wave;
  TFilePlayer player(5, 2);
  EXPECT_NO_THROW(player.PlayFile("/no/such/file.mp3"));
  EXPECT_NO_THROW(player.PlayFile(""));
  EXPECT_TRUE(wave.written.isEmpty());
}

// Every engine plays a fixture through the decoder and the wave output.
class Engines : public testing::TestWithParam<SoundPlayType> {
 protected:
  FakeWaveSystem wave;
};

// Each engine writes the whole decoded tone, 8 * 576 samples of two bytes each, as one block.
// After the buffers finish, a second play writes again.
TEST_P(Engines, PlayTheDecodedSoundOnTheWaveOutput) {
  TFilePlayer player(GetParam(), 2);
  player.PlayFile(Fixture("tone_b_16k_mono.mp3"));
  test::RunPostedCalls();
  ASSERT_EQ(wave.written.size(), 1);
  EXPECT_EQ(wave.written[0].size(), 8 * 576 * 2);
  wave.CompleteAll();
  player.PlayFile(Fixture("tone_b_16k_mono.mp3"));
  EXPECT_EQ(wave.written.size(), 2);
}

// Names each instance by its type, such as TypeFive rendered as "Type5", so failures show the
// engine.
INSTANTIATE_TEST_SUITE_P(FilePlayer, Engines, testing::Values(0, 1, 2, 3, 5),
                         [](const testing::TestParamInfo<SoundPlayType>& row) {
                           return "Type" + std::to_string(static_cast<int>(row.param));
                         });

TEST(MCISoundFile, EachFileHasAnAliasOfItsOwn) {
  FakeWaveSystem wave;
  auto first = OpenSoundFile<TMCISoundFile>(Fixture("tone_a_16k_mono.mp3"), false);
  auto second = OpenSoundFile<TMCISoundFile>(Fixture("tone_a_16k_mono.mp3"), false);
  ASSERT_TRUE(first->Alias().startsWith("ZabkolexSound"));
  // 13 is the length of "ZabkolexSound", so the rest is the alias number, and the next file must
  // take that number plus one.
  const int number = first->Alias().mid(13).toInt();
  EXPECT_EQ(second->Alias(), "ZabkolexSound" + QByteArray::number(number + 1));
  EXPECT_TRUE(MciIsOpen(first->Alias()));
  const QByteArray alias = first->Alias();
  first.reset();
  EXPECT_FALSE(MciIsOpen(alias));
  EXPECT_TRUE(MciIsOpen(second->Alias()));
}

// Dropping one of 4 controls shrinks the pool to 3. Dropping one of 3 leaves its slot Empty
// instead, and the next file fills that slot, so the pool stays at 3.
TEST(MediaPlaySoundFile, APoolOfFourOrMoreFreesTheControlReturned) {
  FakeWaveSystem wave;
  std::vector<std::unique_ptr<TMediaPlaySoundFile>> files;
  for (int i = 0; i < 4; ++i)
    files.push_back(OpenSoundFile<TMediaPlaySoundFile>(Fixture("tone_a_16k_mono.mp3"), false));
  EXPECT_EQ(MediaPlayerPoolItems(), QList<QByteArray>(4, "Occupied"));
  files.erase(files.begin());
  EXPECT_EQ(MediaPlayerPoolItems(), QList<QByteArray>(3, "Occupied"));
  files.erase(files.begin());
  EXPECT_EQ(MediaPlayerPoolItems(), (QList<QByteArray>{"Empty", "Occupied", "Occupied"}));
  TMediaPlayer* reused = nullptr;
  {
    auto again = OpenSoundFile<TMediaPlaySoundFile>(Fixture("tone_a_16k_mono.mp3"), false);
    reused = again->Player();
    EXPECT_EQ(MediaPlayerPoolItems(), QList<QByteArray>(3, "Occupied"));
  }
  files.clear();
  EXPECT_EQ(MediaPlayerPoolItems(), QList<QByteArray>(3, "Empty"));
  EXPECT_NE(reused, nullptr);
  ShutdownMedia();
  EXPECT_TRUE(MediaPlayerPoolItems().isEmpty());
}

TEST(DShowSoundFile, WithoutTheDecoderFilterTypeTwoRendersLikeTypeOne) {
  FakeWaveSystem wave;
  // Availability is restored right after the open, so only this file is built without the filter
  // and later cases see it available.
  SetMp3DecoderFilterAvailable(false);
  auto file = OpenSoundFile<TDShowSoundFile>(Fixture("tone_a_16k_mono.mp3"), false, true);
  SetMp3DecoderFilterAvailable(true);
  EXPECT_FALSE(file->UseDecoder());
  file->PlayFile();
  EXPECT_TRUE(file->IsPlaying());
  wave.CompleteAll();
  EXPECT_FALSE(file->IsPlaying());
  EXPECT_EQ(wave.written.size(), 1);
}

// The same non-sound file fails differently on the two paths: render without the decoder, load
// with it.
TEST(DShowSoundFile, BuildErrors) {
  FakeWaveSystem wave;
  QTemporaryDir dir;
  QFile text(dir.filePath("not.mp3"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write(QByteArray("plain text, not sound\n").repeated(20));
  text.close();
  const QByteArray path = QFile::encodeName(text.fileName());
  for (const auto& [useDecoder, message] :
       {std::pair{false, "Failed to render file"}, {true, "Failed loading file"}}) {
    try {
      OpenSoundFile<TDShowSoundFile>(path, false, useDecoder);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST(DShowSoundFile, PlayLoopedPlaysUntilStopped) {
  FakeWaveSystem wave;
  auto file = OpenSoundFile<TDShowSoundFile>(Fixture("tone_b_16k_mono.mp3"), false, true);
  ASSERT_TRUE(file->UseDecoder());
  // The device finishes each play a little later; the third one stops the loop.
  QTimer finisher;
  // PlayLooped only returns once stopped, so the timer drives the device from inside it. Each tick
  // with queued buffers finishes them, and on the tick that sees the third write it calls Stop
  // before finishing, so exactly 3 plays happen.
  QObject::connect(&finisher, &QTimer::timeout, [&] {
    if (wave.QueuedCount() == 0) return;
    if (wave.written.size() == 3) file->Stop();
    wave.CompleteAll();
  });
  finisher.start(1);
  file->PlayLooped();
  EXPECT_EQ(wave.written.size(), 3);
  EXPECT_FALSE(file->IsPlaying());
}

// A sound file made with the temporary flag deletes its file when the open fails.
TEST(SoundFile, ATemporaryFileThatFailsToOpenIsDeleted) {
  FakeWaveSystem wave;
  QTemporaryDir dir;
  const QString path = dir.filePath("temp.mp3");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a sound at all");
  file.close();
  EXPECT_THROW(OpenSoundFile<TMPG123SoundFile>(QFile::encodeName(path), true), Exception);
  EXPECT_FALSE(QFile::exists(path));
}

// The device open fails with 2, so the first play raises EACMOut. The entry is not cached, and the
// temporary file is deleted with it.
TEST(SoundFile, AFailingPlayLeavesTheCacheAndTakesItsTemporaryFile) {
  FakeWaveSystem wave;
  QTemporaryDir dir;
  const QString path = dir.filePath("temp.mp3");
  ASSERT_TRUE(QFile::copy(test::FixturePath("tone_a_16k_mono.mp3"), path));

  class TempPlayer : public TFilePlayer {
   public:
    explicit TempPlayer(QString path) : TFilePlayer(5, 2), path_(std::move(path)) {}
    std::unique_ptr<TSoundFile> CreateSoundFile(const QByteArray&) override {
      return NewSoundFile(QFile::encodeName(path_), true);
    }

   private:
    QString path_;
  } player(path);
  wave.openResult = 2;
  EXPECT_THROW(player.PlayFile("word"), EACMOut);
  EXPECT_TRUE(player.Keys().isEmpty());
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace zabko
