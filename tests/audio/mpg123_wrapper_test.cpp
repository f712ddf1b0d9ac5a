/*
 * Checks the libmpg123 wrapper against MP3 fixtures. Each test builds a TMPG123Wrapper on a byte
 * path and pulls 16-bit PCM into a TMemoryStream through DecodeToStream with a byte limit, then
 * checks the byte counts, the format and the end-of-stream flag. DecodeAll decodes a whole file
 * once and serves as the reference that concatenations, limited reads and rewinds are compared
 * with. Failures must arrive as Exception objects whose message names the mpg123 call that failed,
 * thrown either by the constructor or by the first decode.
 */
#include "audio/mpg123_wrapper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "platform/exception.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

// The limit that stands for "decode everything" is the largest int32 value, far above the byte
// count of any fixture, so a decode ends at end of stream and not at the limit.
constexpr qint64 kWhole = std::numeric_limits<int32_t>::max();

// Turns a fixture name into the file-system encoded byte path that the wrapper's constructor
// takes.
QByteArray Fixture(const char* name) {
  return QFile::encodeName(test::FixturePath(name));
}

// Decodes a file to its end in one call and checks two things: the count that DecodeToStream
// returns must equal the bytes actually written, and the wrapper must report end of stream. The
// PCM it returns is the reference that other tests compare against.
QByteArray DecodeAll(const QByteArray& path) {
  TMPG123Wrapper decoder(path);
  TMemoryStream pcm;
  const qint64 total = decoder.DecodeToStream(pcm, kWhole);
  EXPECT_EQ(total, pcm.Size());
  EXPECT_TRUE(decoder.EndOfStream());
  return pcm.ToByteArray();
}

struct FixtureCase {
  const char* name;
  long rate;
  int channels;
  qint64 bytes;  // every frame decoded whole: frames x samples per frame x channels x 2
};

// In the first case 11 frames x 576 samples x 1 channel x 2 bytes give 12,672 bytes, and in the
// stereo case 5 x 1152 x 2 x 2 give 23,040 bytes.
TEST(MPG123Wrapper, DecodesFixturesToTheirWholeFramesOf16BitPcm) {
  const FixtureCase cases[] = {
      {"tone_a_16k_mono.mp3", 16000, 1, 11 * 576 * 1 * 2},  // 11 frames of 144 bytes
      {"tone_b_16k_mono.mp3", 16000, 1, 8 * 576 * 1 * 2},   // 8 frames
      {"tone_44k_stereo.mp3", 44100, 2, 5 * 1152 * 2 * 2},  // 5 frames of 417 or 418 bytes
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMPG123Wrapper decoder(Fixture(c.name));
    TMemoryStream pcm;
    EXPECT_EQ(decoder.DecodeToStream(pcm, kWhole), c.bytes);
    EXPECT_EQ(decoder.SampleRate(), c.rate);
    EXPECT_EQ(decoder.Channels(), c.channels);
    EXPECT_TRUE(decoder.EndOfStream());
  }
}

// Writes a, b and a back to back into one file, so the decoder must carry on across both joins,
// and the joined PCM must be exactly twice a's length plus b's.
TEST(MPG123Wrapper, AConcatenationDecodesToTheSumOfItsParts) {
  QFile a(test::FixturePath("tone_a_16k_mono.mp3"));
  QFile b(test::FixturePath("tone_b_16k_mono.mp3"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  QTemporaryDir dir;
  QFile joined(dir.filePath("joined.mp3"));
  ASSERT_TRUE(joined.open(QIODevice::WriteOnly));
  const QByteArray first = a.readAll();
  joined.write(first + b.readAll() + first);
  joined.close();
  EXPECT_EQ(DecodeAll(QFile::encodeName(joined.fileName())).size(),
            2 * DecodeAll(Fixture("tone_a_16k_mono.mp3")).size() +
                DecodeAll(Fixture("tone_b_16k_mono.mp3")).size());
}

// For this mono 16 kHz fixture one frame is 576 x 2 = 1152 bytes, so 1001 stops inside the first
// frame. The second call must hand out the rest of that frame first, so that the two parts joined
// equal the whole decode.
TEST(MPG123Wrapper, ALimitStopsAtExactlyTheLimitAndDecodingGoesOnFromThere) {
  const QByteArray whole = DecodeAll(Fixture("tone_a_16k_mono.mp3"));
  TMPG123Wrapper decoder(Fixture("tone_a_16k_mono.mp3"));
  TMemoryStream pcm;
  EXPECT_EQ(decoder.DecodeToStream(pcm, 1001), 1001);
  EXPECT_FALSE(decoder.EndOfStream());
  EXPECT_EQ(decoder.DecodeToStream(pcm, kWhole), whole.size() - 1001);
  EXPECT_EQ(pcm.ToByteArray(), whole);
}

// Rewind must clear the end-of-stream flag and restart at the first frame, so a second pass
// matches a fresh decode byte for byte.
TEST(MPG123Wrapper, RewindDecodesTheFileAgain) {
  const QByteArray whole = DecodeAll(Fixture("tone_b_16k_mono.mp3"));
  TMPG123Wrapper decoder(Fixture("tone_b_16k_mono.mp3"));
  TMemoryStream first;
  decoder.DecodeToStream(first, kWhole);
  decoder.Rewind();
  EXPECT_FALSE(decoder.EndOfStream());
  TMemoryStream second;
  decoder.DecodeToStream(second, kWhole);
  EXPECT_EQ(second.ToByteArray(), whole);
}

// Three inputs are checked. A missing path must fail in the constructor at mpg123_open. A text
// file and an empty file must fail at mpg123_getformat, either while constructing or on the first
// decode.
TEST(MPG123Wrapper, FilesThatAreNotMp3FailWithTheMethodThatFailed) {
  QTemporaryDir dir;
  const QString text = dir.filePath("words.txt");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("These are not the sounds you are looking for.\n").repeated(40));
  file.close();
  const struct {
    QByteArray path;
    const char* message;
    bool atOpen;
  } cases[] = {
      {QFile::encodeName(dir.filePath("missing.mp3")), "mpg123 failed with method mpg123_open",
       true},
      {QFile::encodeName(text), "mpg123 failed with method mpg123_getformat", false},
      {QFile::encodeName(dir.filePath("empty.mp3")), "mpg123 failed with method mpg123_getformat",
       false},
  };
  // The table holds only this file's path, so the file is created here, before the loop, and its
  // failure comes from format detection and not from mpg123_open.
  QFile empty(dir.filePath("empty.mp3"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    try {
      TMPG123Wrapper decoder(c.path);
      // Reached only when construction succeeded, which must not happen for the case that fails at
      // open.
      EXPECT_FALSE(c.atOpen);
      TMemoryStream pcm;
      decoder.DecodeToStream(pcm, kWhole);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// Keeps the fixture's first 288 bytes, two 144-byte frames, then appends 2000 bytes that cannot be
// decoded. The wrapper must throw naming mpg123_read instead of returning the partial PCM as a
// complete decode.
TEST(MPG123Wrapper, ADecodeErrorIsReportedNotPassedOffAsTheWholeSound) {
  // Two good frames, then bytes the decoder cannot find its way through.
  QFile good(test::FixturePath("tone_a_16k_mono.mp3"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  QByteArray damaged = good.read(2 * 144);
  // (i * 37 + 11) % 256 gives a repeatable byte sequence: i = 0 gives 11 and i = 1 gives 48.
  for (int i = 0; i < 2000; ++i) damaged.append(static_cast<char>((i * 37 + 11) % 256));
  QTemporaryDir dir;
  QFile file(dir.filePath("damaged.mp3"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(damaged);
  file.close();

  TMPG123Wrapper decoder(QFile::encodeName(file.fileName()));
  TMemoryStream pcm;
  try {
    decoder.DecodeToStream(pcm, kWhole);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "mpg123 failed with method mpg123_read");
  }
  // A failed read must leave end of stream unset.
  EXPECT_FALSE(decoder.EndOfStream());
}

}  // namespace
}  // namespace zabko
