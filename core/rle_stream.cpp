/*
 * Decodes and encodes the run-length blocks behind bitmap resources. LoadFromStream takes in coded
 * bytes, and ComputeSize checks them and sums their decoded length. Rewind, NextBlock, Read and
 * Skip then walk the blocks, keeping position_, codedPos_ and the block offset in step. Write cuts
 * its input into chunks that TCompress turns into literal and run blocks through AppendLiteral and
 * AppendRun. Reading only moves forward, so a seek from the start replays the blocks.
 */
#include "core/rle_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/exception.h"

namespace zabko {
namespace {

// 32767 is the largest count that bits 0..14 of a header hold, so a literal block of a whole chunk
// still fits its header.
constexpr int kMaxChunk = 32767;

[[noreturn]] void InvalidData() {
  throw Exception("Invalid run-length data");
}

// The caller must keep pos + 1 inside Coded. For example, bytes 0x05 0x80 give 0x8005: a run of 5
// patterns, 15 decoded bytes.
quint16 HeaderAt(const QByteArray& coded, qint64 pos) {
  return static_cast<quint16>(static_cast<quint8>(coded[pos]) |
                              (static_cast<quint8>(coded[pos + 1]) << 8));
}

}  // namespace

void TRLEStream::LoadFromStream(TStream& source) {
  qint32 length = 0;
  source.ReadBuffer(&length, 4);
  if (length < 0) InvalidData();
  const qint64 left = source.Size() - source.Position();
  // A length past the bytes left fails before anything is allocated; the check is skipped when
  // Size minus Position comes out negative.
  if (left >= 0 && length > left) throw Exception(kStreamReadError);
  QByteArray coded(length, Qt::Uninitialized);
  source.ReadBuffer(coded.data(), length);
  const QByteArray previous = std::exchange(coded_, coded);
  // If the new data does not validate, the old data and its size are put back, so the stream is
  // left as it was before the call.
  try {
    size_ = ComputeSize();
  } catch (...) {
    coded_ = previous;
    size_ = ComputeSize();
    throw;
  }
  Rewind();
}

void TRLEStream::SaveToStream(TStream& target) const {
  const qint32 length = static_cast<qint32>(coded_.size());
  target.WriteBuffer(&length, 4);
  target.WriteBuffer(coded_);
}

qint64 TRLEStream::ComputeSize() const {
  qint64 size = 0;
  qint64 pos = 0;
  const qint64 end = coded_.size();
  while (pos < end) {
    // NextBlock and Read copy from coded_ without bounds checks, so they rely on these checks to
    // stay inside it.
    if (end - pos < 2) InvalidData();
    const quint16 header = HeaderAt(coded_, pos);
    const qint64 count = header & 0x7FFF;
    pos += 2;
    if (header & 0x8000) {
      if (end - pos < 3) InvalidData();
      pos += 3;
      size += 3 * count;
    } else {
      if (end - pos < count) InvalidData();
      pos += count;
      size += count;
    }
  }
  return size;
}

void TRLEStream::Rewind() {
  position_ = 0;
  codedPos_ = 0;
  run_ = false;
  blockLength_ = blockOffset_ = 0;
  NextBlock();
}

// Reads the next non-empty block header; false at the end of the coded data.
bool TRLEStream::NextBlock() {
  while (codedPos_ + 2 <= coded_.size()) {
    const quint16 header = HeaderAt(coded_, codedPos_);
    codedPos_ += 2;
    const qint64 count = header & 0x7FFF;
    run_ = (header & 0x8000) != 0;
    blockOffset_ = 0;
    if (run_) {
      std::memcpy(pattern_, coded_.constData() + codedPos_, 3);
      codedPos_ += 3;
      blockLength_ = 3 * count;
    } else {
      blockLength_ = count;
    }
    // A block with count 0 is skipped, so Read and Skip never stall on an empty block.
    if (blockLength_ > 0) return true;
  }
  blockLength_ = blockOffset_ = 0;
  return false;
}

qint64 TRLEStream::Read(void* buffer, qint64 count) {
  auto* out = static_cast<char*>(buffer);
  qint64 delivered = 0;
  while (count > 0) {
    if (blockOffset_ >= blockLength_ && !NextBlock()) break;
    const qint64 n = std::min(count, blockLength_ - blockOffset_);
    if (run_) {
      // The pattern index follows the block offset, so a read can start mid-pattern: offset 4
      // starts with pattern_[1].
      for (qint64 k = 0; k < n; ++k) out[delivered + k] = pattern_[(blockOffset_ + k) % 3];
    } else {
      std::memcpy(out + delivered, coded_.constData() + codedPos_, static_cast<size_t>(n));
      codedPos_ += n;
    }
    blockOffset_ += n;
    position_ += n;
    delivered += n;
    count -= n;
  }
  return delivered;
}

void TRLEStream::Skip(qint64 count) {
  while (count > 0) {
    if (blockOffset_ >= blockLength_ && !NextBlock()) break;
    const qint64 n = std::min(count, blockLength_ - blockOffset_);
    if (!run_) codedPos_ += n;
    blockOffset_ += n;
    position_ += n;
    count -= n;
  }
}

qint64 TRLEStream::Seek(qint64 offset, SeekOrigin origin) {
  switch (origin) {
    case SeekOrigin::Beginning:
      Rewind();
      Skip(offset);
      break;
    case SeekOrigin::Current: Skip(offset); break;
    // With size 30, position 10 and offset -5, this skips 15 and ends at 25; a negative Skip does
    // nothing.
    case SeekOrigin::End: Skip(offset + (size_ - position_)); break;
  }
  return position_;
}

void TRLEStream::AppendLiteral(const char* data, int count) {
  if (count <= 0) return;
  const quint16 header = static_cast<quint16>(count);
  coded_.append(static_cast<char>(header & 0xFF));
  coded_.append(static_cast<char>(header >> 8));
  coded_.append(data, count);
  size_ += count;
  position_ += count;
}

void TRLEStream::AppendRun(const char* pattern, int count) {
  const quint16 header = static_cast<quint16>(0x8000 | count);
  coded_.append(static_cast<char>(header & 0xFF));
  coded_.append(static_cast<char>(header >> 8));
  coded_.append(pattern, 3);
  size_ += 3LL * count;
  position_ += 3LL * count;
}

qint64 TRLEStream::Write(const void* buffer, qint64 count) {
  const auto* data = static_cast<const char*>(buffer);
  for (qint64 done = 0; done < count;) {
    const int length = static_cast<int>(std::min<qint64>(kMaxChunk, count - done));
    const char* chunk = data + done;
    if (length < 3) {
      AppendLiteral(chunk, length);
    } else {
      // For a 10-byte chunk, TCompress codes the 9 bytes of whole triples and the 1 byte left
      // becomes a literal block.
      TCompress(*this, chunk, length).Run();
      const int whole = length / 3 * 3;
      AppendLiteral(chunk + whole, length - whole);
    }
    done += length;
  }
  // Reading starts over from the first block.
  const qint64 written = position_;
  Rewind();
  Skip(written);
  return count;
}

// ---- TCompress

TCompress::TCompress(TRLEStream& target, const char* chunk, int length)
    : target_(target), chunk_(chunk), length_(length) {}

void TCompress::Run() {
  for (int offset = 0; offset + 3 <= length_; offset += 3) AddTriple(chunk_ + offset);
  Finish();
}

void TCompress::AddTriple(const char* triple) {
  const int offset = static_cast<int>(triple - chunk_);
  if (first_) {
    first_ = false;
    pending_.append(triple, 3);
    last_ = offset;
    repeats_ = 1;
    return;
  }
  if (std::memcmp(triple, chunk_ + last_, 3) == 0) {
    ++repeats_;
    // At the third equal triple, its two earlier copies are the last 6 pending bytes. With pending
    // "ABCxyzxyz" this writes "ABC" and clears the rest.
    if (repeats_ == 3) {
      // The two earlier copies leave the literal bytes and a run begins.
      target_.AppendLiteral(pending_.constData(), static_cast<int>(pending_.size() - 6));
      pending_.clear();
    } else if (repeats_ < 3) {
      pending_.append(triple, 3);
    }
    return;
  }
  // A differing triple ends a run of three or more; with fewer, its triples stay in pending as
  // literal bytes.
  if (repeats_ >= 3) target_.AppendRun(chunk_ + last_, repeats_);
  pending_.append(triple, 3);
  last_ = offset;
  repeats_ = 1;
}

void TCompress::Finish() {
  // After a run starts, pending stays empty, so only the run needs writing here.
  if (repeats_ >= 3) {
    target_.AppendRun(chunk_ + last_, repeats_);
  } else {
    target_.AppendLiteral(pending_.constData(), static_cast<int>(pending_.size()));
  }
  pending_.clear();
}

}  // namespace zabko
