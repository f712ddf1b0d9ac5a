/*
 * Computes the 128-bit hash. Input is cut into 16-byte blocks; each block is read as four
 * little-endian signed words and mixed into the four state words with 32-bit wrapping arithmetic.
 * The last 1 to 16 bytes of each HashBlock call are laid over a fixed pad before mixing. Streams
 * are fed in full kChunkSize chunks, and the digest writes the state words out as hex.
 */
#include "core/hasher.h"

#include <cstring>

#include "core/data_packet.h"
#include "platform/stream.h"

namespace zabko {

std::int32_t HashMul(std::int32_t a, std::int32_t b) {
  // Working in unsigned arithmetic wraps modulo 2^32 without signed overflow, and the cast back
  // keeps the same 32 bits.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t HashAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t HashSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t HashRem(std::int32_t a, std::int32_t b) {
  // INT32_MIN % -1 traps on x86; every remainder by -1 is 0 anyway.
  if (b == -1) return 0;
  return a % b;  // C++ truncates toward zero: the sign is that of the dividend
}

void THasher::Mix(std::int32_t w1, std::int32_t w2, std::int32_t w3, std::int32_t w4) {
  s1_ ^= w1;
  s2_ ^= w2;
  s3_ ^= w3;
  s4_ ^= w4;
  // s3_ is the divisor of the next line, so a zero is replaced by 1.
  if (s3_ == 0) s3_ = 1;
  // The order of the four updates matters: each line uses the state words the lines above have
  // just changed.
  s1_ = HashRem(HashMul(s1_, s2_), s3_);
  s2_ = HashAdd(s4_, s3_);
  s3_ = HashSub(s2_, HashMul(s4_, s1_));
  s4_ = HashMul(HashMul(s3_, s4_), s2_);
}

namespace {

std::int32_t LittleEndianWord(const unsigned char* p) {
  const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                          (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

}  // namespace

void THasher::HashBlock(const void* buffer, qint64 length) {
  if (length <= 0) return;
  const auto* p = static_cast<const unsigned char*>(buffer);
  // The comparison is strict, so a final run of exactly 16 bytes also goes through the padded
  // path, where memcpy covers the whole pad and leaves none of it.
  while (length > 16) {
    Mix(LittleEndianWord(p), LittleEndianWord(p + 4), LittleEndianWord(p + 8),
        LittleEndianWord(p + 12));
    p += 16;
    length -= 16;
  }
  // For example, a 5-byte tail 10 11 12 13 14 gives the words 0x13121110, 0x00000014, 3 and 4,
  // because the fifth byte overwrites the low byte of the pad word 2.
  unsigned char last[16] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  std::memcpy(last, p, static_cast<size_t>(length));
  Mix(LittleEndianWord(last), LittleEndianWord(last + 4), LittleEndianWord(last + 8),
      LittleEndianWord(last + 12));
}

void THasher::HashStream(TStream& stream) {
  QByteArray chunk(kChunkSize, Qt::Uninitialized);
  for (;;) {
    // A read may return fewer bytes than asked before the end; keep reading until the chunk is
    // full, since a short chunk is padded and would change the digest.
    qint64 filled = 0;
    while (filled < kChunkSize) {
      const qint64 n = stream.Read(chunk.data() + filled, kChunkSize - filled);
      if (n <= 0) break;
      filled += n;
    }
    // A stream whose length is a multiple of kChunkSize ends here on the empty read, with no extra
    // mixing.
    if (filled == 0) return;
    HashBlock(chunk.constData(), filled);
    // A chunk that is not full only comes from the end of the stream.
    if (filled < kChunkSize) return;
  }
}

QByteArray THasher::GetDigest() const {
  unsigned char bytes[16];
  const std::int32_t words[4] = {s1_, s2_, s3_, s4_};
  for (int i = 0; i < 4; ++i) {
    const auto v = static_cast<std::uint32_t>(words[i]);
    // Each word is written low byte first, matching the byte order in which the words were read.
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<unsigned char>(v >> (8 * b));
  }
  return BytesToHex(reinterpret_cast<const char*>(bytes), 16);
}

QByteArray HashStream(TStream& stream) {
  THasher hasher;
  hasher.HashStream(stream);
  return hasher.GetDigest();
}

QByteArray HashFile(const QString& fileName) {
  TFileStream file(fileName, FileMode::OpenRead);
  return HashStream(file);
}

}  // namespace zabko
