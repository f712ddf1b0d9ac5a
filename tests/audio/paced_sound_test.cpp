// Sound on a device that plays in real time, as on a desktop: a private PulseAudio server with a
// null sink, reached through ALSA's "pulse" device. Every sound that has played, or has been
// stopped, must give its stream back: its writer thread ends, its device closes and the server's
// stream and client go, however many sounds are played in a row.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "audio/acm_out.h"
#include "audio/acm_wrapper.h"
#include "audio/file_player.h"
#include "audio/mpg123_sound_file.h"
#include "audio/res_player.h"
#include "core/res_manager.h"
#include "core/word_list.h"
#include "tests/audio/fake_wave_out.h"
#include "tests/common/pulse_server.h"
#include "tests/common/test_util.h"
#include "tools/pronunciations.h"

namespace zabko {
namespace {

// Runs the event loop for a while, sleeping between events.
void RunEventsFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

class PacedSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    const QString why = server_.Start();
    if (!why.isEmpty()) GTEST_SKIP() << "no PulseAudio server: " << why.toStdString();
    threads_ = test::ThreadCount();
    clients_ = server_.Clients();
    ASSERT_EQ(server_.SinkInputs(), 0);
  }
  void TearDown() override {
    GetACMManager().StopAll();
    GetACMManager().Reap();
  }

  // Waits until every wrapper of the manager has played out and been freed, then until the
  // threads and the server's streams and clients are back where they were.
  void ExpectEverythingGivenBack(int milliseconds) {
    EXPECT_TRUE(test::WaitFor(
        [&] {
          GetACMManager().Reap();
          return GetACMManager().Count() == 0;
        },
        milliseconds))
        << GetACMManager().Count() << " plays never ended";
    EXPECT_TRUE(test::WaitFor([&] { return test::ThreadCount() == threads_; }, 2000))
        << "threads " << threads_ << " -> " << test::ThreadCount();
    EXPECT_TRUE(test::WaitFor([&] { return server_.SinkInputs() == 0; }, 2000))
        << "streams left open on the server: " << server_.SinkInputs();
    EXPECT_EQ(server_.Clients(), clients_);
  }

  test::PulseServer server_;
  int threads_ = 0;
  int clients_ = 0;
};

QByteArray Fixture(const char* name) {
  return QFile::encodeName(test::FixturePath(name));
}

// One short sound played again and again, as the game plays its effects: waiting for each to
// end, one over the other, and stopped or closed while it plays.
TEST_F(PacedSoundTest, EveryPlayGivesItsStreamBack) {
  const struct {
    const char* name;
    int plays;
    int gapMs;        // between the starts of two plays; 0: each waits for the one before
    bool stopLast;    // the last play is stopped halfway
    bool closeEarly;  // the sound file goes while its last play still sounds
  } cases[] = {
      {"one after the other", 4, 0, false, false},
      {"one over the other", 30, 60, false, false},
      {"stopped while playing", 4, 100, true, false},
      {"closed while playing", 4, 100, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TMPG123SoundFile sound(Fixture("tone_a_16k_mono.mp3"), false);  // 0.3 s
      for (int i = 0; i < c.plays; ++i) {
        sound.PlayFile();
        if (c.gapMs > 0) {
          RunEventsFor(c.gapMs);
        } else {
          ASSERT_TRUE(test::WaitFor([&] { return sound.Wrapper()->IsIdle(); }, 5000))
              << "play " << i + 1 << " never ended";
        }
      }
      if (c.stopLast) sound.StopPlaying();
      if (!c.closeEarly) test::WaitFor([&] { return sound.Wrapper()->IsIdle(); }, 5000);
    }
    ExpectEverythingGivenBack(5000);
  }
}

// An output closed in the middle of a long block ends its writer at once, also when the device
// takes no more data (the server has suspended its sink).
TEST_F(PacedSoundTest, AClosedOutputEndsItsWriterAtOnce) {
  for (const bool suspended : {false, true}) {
    SCOPED_TRACE(suspended ? "sink suspended" : "sink playing");
    TACMOut out;
    out.NumBuffers = 0;
    out.Open(PcmFormat(16000, 1));
    const QByteArray silence(16000 * 2 * 5, '\0');  // 5 s
    out.PlayBuffer(silence.constData(), silence.size());
    RunEventsFor(300);
    EXPECT_GT(test::ThreadCount(), threads_);
    EXPECT_EQ(server_.SinkInputs(), 1);
    if (suspended) {
      ASSERT_TRUE(server_.SuspendSink(true));
    }
    RunEventsFor(300);
    // Should the close hang on the device, the sink resumes after a while and lets it go.
    std::atomic<bool> closed = false;
    std::atomic<bool> rescued = false;
    std::thread rescue([&] {
      for (int i = 0; i < 60 && !closed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      rescued = !closed;
      if (suspended) server_.SuspendSink(false);
    });
    QElapsedTimer timer;
    timer.start();
    out.ACMOutClose();
    const qint64 closing = timer.elapsed();
    closed = true;
    rescue.join();
    EXPECT_FALSE(rescued) << "the close waited for the device";
    if (test::kTimeBoundsHold) {
      EXPECT_LT(closing, 500) << "ms to close";
    }
    EXPECT_EQ(out.BufferCount(), 0);
    ExpectEverythingGivenBack(1000);
  }
}

#ifdef ZABKO_DEMO_DATA

// The learning program's pronunciations: a hundred words in a row through the resource player
// as the program makes it (two sounds cached, the libmpg123 engine), each started while the one
// before may still sound.
TEST_F(PacedSoundTest, AHundredPronunciationsInARowGiveEveryStreamBack) {
  const QString data = QStringLiteral(ZABKO_DEMO_DATA) + "/Data/";
  QStringList files = {data + "BaseAudio"};
  for (int i = 1; i <= 22; ++i) files.append(data + QStringLiteral("Audio%1").arg(i));
  for (char c = 'A'; c <= 'Z'; ++c) files.append(data + "Audio" + QChar::fromLatin1(c));
  TResManager resources(files, QStringLiteral(ZABKO_DEMO_DATA));
  TWordList words(&FillWordWithMp3Names);
  words.LoadFromFile(QStringLiteral(ZABKO_DEMO_DATA) + "/ClientPsyEnglish.dat");
  ASSERT_GE(words.Count(), 100);
  {
    TResPlayer player(&resources, 2, SoundPlayTypeFromOption(6));
    int mostStreams = 0;
    for (int i = 0; i < 100; ++i) {
      player.PlayFile(words.GetWord(i)->MainSound.Name);
      RunEventsFor(150);
      if (i % 10 == 9) mostStreams = std::max(mostStreams, server_.SinkInputs());
    }
    // A word lasts under a second: no more than a few sound at once.
    EXPECT_LE(mostStreams, 10);
  }
  ExpectEverythingGivenBack(10000);
}

#endif

}  // namespace
}  // namespace zabko
