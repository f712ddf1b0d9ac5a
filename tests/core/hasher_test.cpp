/*
 * Checks the hasher's digests against fixed expected values and against a state mixed by hand.
 * Digests come from HashStream over a memory stream or from HashFile over a saved file. THasher's
 * four state words and its Mix step are driven directly to build the expected state. The 32-bit
 * helpers are checked to wrap and to truncate toward zero. Input is taken as little-endian words
 * in 16-byte blocks, and a short last block is completed with padding.
 */
#include "core/hasher.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <climits>

#include "platform/exception.h"
#include "platform/stream.h"

namespace zabko {
namespace {

QByteArray DigestOf(const QByteArray& bytes) {
  TMemoryStream m(bytes);
  return HashStream(m);
}

// Bytes as the hash reads them: a little-endian word.
std::int32_t Word(const QByteArray& bytes, int at) {
  // Reads from the highest byte down, so bytes 01 02 03 04 give 0x04030201.
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<std::int32_t>(v);
}

QByteArray Pattern(int size) {
  QByteArray b(size, Qt::Uninitialized);
  // Gives a fixed, non-repeating-looking fill: i=0 gives 7, i=1 gives 138, and i=2 gives
  // 269&255=13.
  for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return b;
}

TEST(Hasher, GoldenDigests) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "00000000000000000000000000000000"},
      {"abc", "000000000700000007000000C4000000"},
      {"abcdefghijklmnopq", "10C35154288AA7C408C94CC0804E6978"},
  };
  for (const auto& c : cases) EXPECT_EQ(DigestOf(c.text), QByteArray(c.digest)) << c.text;

  // Reads the state words directly, without going through the digest's formatting.
  THasher h;
  h.HashBlock("abc", 3);
  EXPECT_EQ((std::vector<std::int32_t>{h.S1(), h.S2(), h.S3(), h.S4()}),
            (std::vector<std::int32_t>{0, 7, 7, 196}));
}

TEST(Hasher, ArithmeticWrapsAndTruncatesTowardZero) {
  const struct {
    std::int32_t a, b, rem;
  } rems[] = {{-7, 3, -1}, {7, -3, 1}, {-7, -3, -1}, {7, 3, 1}, {INT_MIN, -1, 0}, {INT_MAX, -1, 0}};
  // The remainder takes the dividend's sign, so -7 rem 3 = -1, because -7 = -2*3 - 1. INT_MIN rem
  // -1 gives 0.
  for (const auto& r : rems) EXPECT_EQ(HashRem(r.a, r.b), r.rem) << r.a << " rem " << r.b;
  // 0x10000*0x10000 = 2^32, which wraps to 0; INT_MAX*2 = 2^32-2, which wraps to -2.
  EXPECT_EQ(HashMul(0x10000, 0x10000), 0);
  EXPECT_EQ(HashMul(INT_MAX, 2), -2);
  EXPECT_EQ(HashAdd(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(HashSub(INT_MIN, 1), INT_MAX);
}

TEST(Hasher, MixEdges) {
  // S3 zero after the xor becomes 1 before the division.
  THasher zero;
  zero.Mix(5, 6, 0, 2);
  EXPECT_EQ((std::vector<std::int32_t>{zero.S1(), zero.S2(), zero.S3(), zero.S4()}),
            (std::vector<std::int32_t>{0, 3, 3, 18}));
  // The one pair that faults a division instruction: INT_MIN rem -1.
  THasher edge;
  edge.Mix(INT_MIN, 1, -1, 0);
  EXPECT_EQ((std::vector<std::int32_t>{edge.S1(), edge.S2(), edge.S3(), edge.S4()}),
            (std::vector<std::int32_t>{0, -1, -1, 0}));
}

TEST(Hasher, BlockBoundariesOfFiles) {
  QTemporaryDir dir;
  // Covers exactly one block, one and more multiples of 10240, one byte past one, and an odd tail
  // past several.
  for (int size : {16, 10240, 10241, 3 * 10240 + 5}) {
    const QByteArray bytes = Pattern(size);
    // The expected state, mixed by hand: full blocks, then the padded or full last block.
    THasher expected;
    int at = 0;
    // Stops while more than 16 bytes remain, so a tail of exactly 16 bytes is mixed as the last
    // block; at size 10241 the loop ends at 10240 with 1 byte left.
    while (size - at > 16) {
      expected.Mix(Word(bytes, at), Word(bytes, at + 4), Word(bytes, at + 8), Word(bytes, at + 12));
      at += 16;
    }
    QByteArray last =
        bytes.mid(at) + QByteArray::fromHex("01000000020000000300000004000000").mid(size - at);
    expected.Mix(Word(last, 0), Word(last, 4), Word(last, 8), Word(last, 12));

    const QString name = dir.filePath(QString::number(size));
    TMemoryStream(bytes).SaveToFile(name);
    EXPECT_EQ(HashFile(name), expected.GetDigest()) << size;
  }
}

// A stream that hands out at most a few bytes per read, as a pipe or socket might.
class TrickleStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  qint64 Read(void* buffer, qint64 count) override {
    // Seven does not divide 16, so the blocks straddle reads, and the hasher must gather them
    // whole.
    return TMemoryStream::Read(buffer, std::min<qint64>(count, 7));
  }
};

TEST(Hasher, ShortReadsDoNotChangeTheDigest) {
  const QByteArray bytes = Pattern(2 * 10240 + 100);
  TrickleStream trickle(bytes);
  EXPECT_EQ(HashStream(trickle), DigestOf(bytes));
}

TEST(Hasher, StreamIsHashedFromItsPositionAndMissingFileFails) {
  TMemoryStream m(QByteArray("xxabc"));
  // Skipping "xx" leaves "abc", so the digest must equal the "abc" digest above.
  m.SetPosition(2);
  EXPECT_EQ(HashStream(m), QByteArray("000000000700000007000000C4000000"));
  EXPECT_THROW(HashFile("/nonexistent/file.dat"), Exception);
}

}  // namespace
}  // namespace zabko
