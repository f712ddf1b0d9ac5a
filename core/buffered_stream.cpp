/*
 * Serves reads from a 1 MiB buffer refilled from the inner stream. position_ and valid_ mark the
 * unread part of the buffer. Seek and Position correct for that unread part, so callers see the
 * logical position rather than the inner stream's position. PeekBuffer and Consume let a parser
 * read straight from the buffer.
 */
#include "core/buffered_stream.h"

#include <algorithm>
#include <cstring>

namespace zabko {

TBufferedStream::TBufferedStream(std::unique_ptr<TStream> inner)
    : inner_(std::move(inner)), buffer_(new char[kBufferSize]) {}

std::unique_ptr<TBufferedStream> TBufferedStream::CreateFromFile(const QString& fileName) {
  return std::make_unique<TBufferedStream>(
      std::make_unique<TFileStream>(fileName, FileMode::OpenRead));
}

bool TBufferedStream::Refill() {
  position_ = 0;
  // A negative result from the inner read counts as zero, which means end of data.
  valid_ = std::max<qint64>(0, inner_->Read(buffer_.get(), kBufferSize));
  return valid_ > 0;
}

qint64 TBufferedStream::Read(void* buffer, qint64 count) {
  auto* out = static_cast<char*>(buffer);
  if (count <= 0) return 0;
  // Fast path: the whole request is already buffered.
  if (valid_ - position_ >= count) {
    std::memcpy(out, buffer_.get() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
  }
  qint64 copied = 0;
  while (count > 0) {
    // Stops at end of data, so fewer bytes than requested may be returned.
    if (position_ >= valid_ && !Refill()) break;
    const qint64 n = std::min(count, valid_ - position_);
    std::memcpy(out + copied, buffer_.get() + position_, static_cast<size_t>(n));
    position_ += n;
    copied += n;
    count -= n;
  }
  return copied;
}

qint64 TBufferedStream::Seek(qint64 offset, SeekOrigin origin) {
  // The inner stream is ahead of the logical position by the unread bytes. With valid_ = 100 and
  // position_ = 40, a request for Current + 10 becomes Current - 50.
  if (origin == SeekOrigin::Current) offset -= valid_ - position_;
  position_ = valid_ = 0;
  return inner_->Seek(offset, origin);
}

qint64 TBufferedStream::Position() {
  // Example: the inner stream is at 1000 with 60 bytes unread, so the logical position is 940.
  return inner_->Seek(0, SeekOrigin::Current) - (valid_ - position_);
}

const char* TBufferedStream::PeekBuffer(qint64& available) {
  if (position_ >= valid_) Refill();
  available = valid_ - position_;
  return available > 0 ? buffer_.get() + position_ : nullptr;
}

void TBufferedStream::Consume(qint64 count) {
  const qint64 inBuffer = std::min(count, valid_ - position_);
  position_ += inBuffer;
  // Skipping past the buffered bytes seeks the rest of the way, and that seek also empties the
  // buffer.
  if (count > inBuffer) Seek(count - inBuffer, SeekOrigin::Current);
}

}  // namespace zabko
