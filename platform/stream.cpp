/*
 * Implements the byte streams. TStream builds exact reads and writes, copying and a seek-based
 * size on three virtual primitives, which the subclasses supply over a file descriptor or a
 * QByteArray. TFileStream wraps open, read, write and lseek, retrying on EINTR and reporting other
 * errors as 0 bytes; ReadBuffer and WriteBuffer turn 0 into exceptions. TCustomMemoryStream treats
 * data_ as capacity and tracks size_ and position_ apart, so the position may pass the end.
 * TMemoryStream grows the buffer and zero-fills gaps; TResourceStream loads a compiled-in resource
 * and refuses writes.
 */
#include "platform/stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <QResource>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/exception.h"

namespace zabko {

qint64 TStream::Size() {
  // Records the position and seeks back to it afterwards, so reading the size leaves the position
  // where it was.
  const qint64 position = Seek(0, SeekOrigin::Current);
  const qint64 size = Seek(0, SeekOrigin::End);
  Seek(position, SeekOrigin::Beginning);
  return size;
}

void TStream::SetSize(qint64) {}

void TStream::ReadBuffer(void* buffer, qint64 count) {
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    const qint64 n = Read(out, count);
    // A return of 0 ends the loop with an exception. For example, asking 10 bytes with 6 left
    // reads 6, then gets 0 and throws, with the 6 bytes already consumed.
    if (n <= 0) throw Exception(kStreamReadError);
    out += n;
    count -= n;
  }
}

void TStream::WriteBuffer(const void* buffer, qint64 count) {
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    const qint64 n = Write(in, count);
    // A write that makes no progress throws rather than looping forever.
    if (n <= 0) throw Exception(kStreamWriteError);
    in += n;
    count -= n;
  }
}

qint64 TStream::CopyFrom(TStream& source, qint64 count) {
  if (count == 0) {
    // Count 0 rewinds Source and copies all of it.
    source.SetPosition(0);
    count = source.Size();
  }
  const qint64 total = count;
  constexpr qint64 kChunk = 64 * 1024;
  // The buffer holds at most 64 KiB and is smaller for short copies. For example, 102400 bytes are
  // copied as 65536 and then 36864.
  QByteArray chunk(static_cast<qsizetype>(std::min(count, kChunk)), Qt::Uninitialized);
  while (count > 0) {
    const qint64 n = std::min(count, kChunk);
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.constData(), n);
    count -= n;
  }
  return total;
}

// ---- TFileStream

TFileStream::TFileStream(const QString& fileName, FileMode mode) : fileName_(fileName) {
  // The path is encoded as UTF-8.
  const QByteArray path = fileName.toUtf8();
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case FileMode::OpenRead: flags |= O_RDONLY; break;
    case FileMode::OpenWrite: flags |= O_WRONLY; break;
    case FileMode::OpenReadWrite: flags |= O_RDWR; break;
  }
  // New files get mode 0666, reduced by the process umask.
  fd_ = ::open(path.constData(), flags, 0666);
  if (fd_ < 0) {
    // errno is read at once, before anything else can change it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (mode == FileMode::Create)
      throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

qint64 TFileStream::Read(void* buffer, qint64 count) {
  if (count <= 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(count));
    if (n >= 0) return n;
    // Errors other than EINTR return 0, the same as end of file.
    if (errno != EINTR) return 0;
  }
}

qint64 TFileStream::Write(const void* buffer, qint64 count) {
  if (count <= 0) return 0;
  for (;;) {
    const ssize_t n = ::write(fd_, buffer, static_cast<size_t>(count));
    if (n >= 0) return n;
    if (errno != EINTR) return 0;
  }
}

qint64 TFileStream::Seek(qint64 offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::Beginning ? SEEK_SET
                     : origin == SeekOrigin::Current ? SEEK_CUR
                                                     : SEEK_END;
  const off_t result = ::lseek(fd_, offset, whence);
  // A failed lseek leaves the position unchanged and returns the current one, so no error reaches
  // the caller.
  return result < 0 ? ::lseek(fd_, 0, SEEK_CUR) : result;
}

qint64 TFileStream::Size() {
  const off_t position = ::lseek(fd_, 0, SEEK_CUR);
  // Restored to the saved position afterwards, as in the base Size.
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  ::lseek(fd_, position, SEEK_SET);
  return size;
}

void TFileStream::SetSize(qint64 size) {
  if (::ftruncate(fd_, size) != 0)
    throw Exception(QStringLiteral("Cannot set the size of \"%1\". %2")
                        .arg(fileName_, QString::fromLocal8Bit(std::strerror(errno))));
  // After shrinking, a position past the new end is moved back to it.
  if (Position() > size) Seek(size, SeekOrigin::Beginning);
}

// ---- TCustomMemoryStream

qint64 TCustomMemoryStream::Read(void* buffer, qint64 count) {
  // A position at or past the end reads nothing.
  if (count <= 0 || position_ >= size_) return 0;
  const qint64 n = std::min(count, size_ - position_);
  std::memcpy(buffer, data_.constData() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

const char* TCustomMemoryStream::PeekBuffer(qint64& available) {
  // Never negative, even when the position is past the end.
  available = std::max<qint64>(0, size_ - position_);
  return available > 0 ? data_.constData() + position_ : nullptr;
}

qint64 TCustomMemoryStream::Seek(qint64 offset, SeekOrigin origin) {
  qint64 target = offset;
  if (origin == SeekOrigin::Current) target += position_;
  if (origin == SeekOrigin::End) target += size_;
  // Clamped at 0 but not at size_. With size 10, Seek(5, End) gives 15; a later Read returns 0,
  // and a later Write zero-fills bytes 10 to 14.
  position_ = std::max<qint64>(0, target);
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream& target) const {
  // Writes only the contents, not the spare capacity.
  target.WriteBuffer(data_.constData(), size_);
}

void TCustomMemoryStream::SaveToFile(const QString& fileName) const {
  TFileStream file(fileName, FileMode::Create);
  SaveToStream(file);
}

// ---- TMemoryStream

TMemoryStream::TMemoryStream(const QByteArray& contents) {
  data_ = contents;
  size_ = contents.size();
}

void TMemoryStream::Reserve(qint64 capacity) {
  if (capacity <= data_.size()) return;
  // Grows to at least double the buffer, and at least 256 bytes. An empty buffer needing 10 gets
  // 256; a 300-byte buffer needing 301 gets 600.
  const qint64 grown = std::max<qint64>(capacity, std::max<qint64>(data_.size() * 2, 256));
  data_.resize(static_cast<qsizetype>(grown));
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count) {
  if (count <= 0) return 0;
  const qint64 end = position_ + count;
  Reserve(end);
  // Writing past the end leaves a gap of zeros, as SetSize does.
  if (position_ > size_)
    std::memset(data_.data() + size_, 0, static_cast<size_t>(position_ - size_));
  // Reserve(end) has already made room up to end.
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  // Overwriting inside the contents never shrinks them.
  size_ = std::max(size_, end);
  return count;
}

void TMemoryStream::SetSize(qint64 size) {
  // Negative sizes become 0. Growing zero-fills the new bytes, and the position is kept within the
  // new size.
  size = std::max<qint64>(0, size);
  Reserve(size);
  if (size > size_) std::memset(data_.data() + size_, 0, static_cast<size_t>(size - size_));
  size_ = size;
  position_ = std::min(position_, size_);
}

void TMemoryStream::Clear() {
  // Releases the buffer capacity as well.
  data_.clear();
  size_ = 0;
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  // Rewinds Source and sizes the buffer before ReadBuffer fills it. A source shorter than its
  // reported size throws, leaving the contents partly loaded.
  source.SetPosition(0);
  const qint64 size = source.Size();
  Clear();
  SetSize(size);
  source.ReadBuffer(data_.data(), size);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
  TFileStream file(fileName, FileMode::OpenRead);
  LoadFromStream(file);
}

// ---- TResourceStream

QString TResourceStream::ResourcePath(const QString& name) {
  // Lookup is by upper case, so "logo.png" maps to ":/rcdata/LOGO.PNG".
  return QStringLiteral(":/rcdata/") + name.toUpper();
}

bool TResourceStream::Exists(const QString& name) {
  return QResource(ResourcePath(name)).isValid();
}

TResourceStream::TResourceStream(const QString& name) {
  QResource resource(ResourcePath(name));
  if (!resource.isValid()) throw Exception(QStringLiteral("Resource %1 not found").arg(name));
  // uncompressedData also returns resources stored compressed in full.
  data_ = resource.uncompressedData();
  size_ = data_.size();
}

qint64 TResourceStream::Write(const void*, qint64) {
  // Throws instead of returning 0, so even a single Write call fails loudly.
  throw Exception("Can't write to a read-only resource stream");
}

}  // namespace zabko
