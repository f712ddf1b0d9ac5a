/*
 * Builds resource database files in memory and encodes pictures for them. Every Add call ends in
 * AddData, which rejects a name whose upper-cased key was already added and keeps entries in call
 * order. The picture helpers turn a QImage into JPEG bytes through libjpeg or BMP bytes through
 * Qt, and BitmapBlob puts the kind byte in front. ToBytes lays out a header of names and lengths
 * followed by the blobs, and SaveToFile writes that through QSaveFile.
 */
#include "tools/res_db_writer.h"

#include <jpeglib.h>

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "core/rle_stream.h"
#include "platform/code_page.h"
#include "platform/exception.h"

namespace zabko {
namespace {

void AppendInt32(QByteArray& out, qint64 value) {
  // Stored little-endian whatever the host's byte order.
  const qint32 le = qToLittleEndian(static_cast<qint32>(value));
  out.append(reinterpret_cast<const char*>(&le), 4);
}

bool IsJpeg(const QByteArray& bytes) {
  return bytes.startsWith("\xFF\xD8\xFF");
}
bool IsBmp(const QByteArray& bytes) {
  return bytes.startsWith("BM");
}

struct JpegErrors {
  // pub must stay the first member: libjpeg hands back info->err, which points at pub, and
  // JpegErrorExit casts it to the whole struct to reach jump.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
  // Replaces libjpeg's default error exit, which ends the process, with a jump back to the setjmp
  // in Compress.
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Plain data only in this frame: libjpeg's error handler jumps back here. Rgb holds the
// image as packed 8-bit RGB rows.
bool Compress(const unsigned char* rgb, int width, int height, int quality, unsigned char** out,
              unsigned long* outSize) {
  jpeg_compress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = JpegErrorExit;
  // setjmp returns nonzero only after JpegErrorExit jumps. It is armed before
  // jpeg_create_compress, so an error during creation also lands here.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // libjpeg allocates and grows *out itself; the caller owns it and frees it even when compression
  // fails part way.
  jpeg_mem_dest(&info, out, outSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Rows are tightly packed, so row y starts y * width * 3 bytes in; width 100, row 2 starts at
    // byte 600.
    JSAMPROW row[1] = {const_cast<unsigned char*>(rgb) +
                       static_cast<size_t>(info.next_scanline) * width * 3};
    jpeg_write_scanlines(&info, row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

QByteArray EncodeJpeg(const QImage& image, int quality) {
  if (image.isNull()) throw Exception("Cannot encode an empty image");
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  QByteArray packed;
  // QImage scanlines are padded to a multiple of 4 bytes, so only the pixel bytes of each row are
  // copied; width 5 keeps 15 of a 16-byte scanline.
  packed.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
  for (int y = 0; y < rgb.height(); ++y)
    packed.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const bool ok = Compress(reinterpret_cast<const unsigned char*>(packed.constData()), rgb.width(),
                           rgb.height(), std::clamp(quality, 1, 100), &out, &outSize);
  QByteArray jpeg;
  if (ok) jpeg = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
  // Runs on both paths, so a buffer left by a failed compression is released before the throw.
  std::free(out);
  if (!ok) throw Exception("JPEG encoding failed");
  return jpeg;
}

QByteArray EncodeBmp(const QImage& image) {
  if (image.isNull()) throw Exception("Cannot encode an empty image");
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
    throw Exception("BMP encoding failed");
  return bmp;
}

QByteArray BitmapBlob(const QByteArray& picture, BitmapKind kind) {
  // Byte 0 is the kind's enum value; a 1000-byte JPEG becomes a 1001-byte blob, and RleBmp puts
  // four length bytes before its coded data.
  QByteArray blob(1, static_cast<char>(kind));
  if (kind == BitmapKind::RleBmp) {
    TRLEStream rle;
    rle.Write(picture.constData(), picture.size());
    AppendInt32(blob, rle.CodedData().size());
    blob.append(rle.CodedData());
  } else {
    blob.append(picture);
  }
  return blob;
}

void TResDBWriter::AddData(const QString& name, const QByteArray& bytes) {
  const QByteArray upper = ResourceKey(name);
  // Checked before anything is stored, so a rejected duplicate leaves the writer unchanged.
  if (keys_.contains(upper)) throw Exception(QStringLiteral("Duplicate resource: ") + name);
  keys_.insert(upper);
  entries_.push_back({WideToSystemCodePage(name), bytes});
}

void TResDBWriter::AddFile(const QString& name, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot open file ") + path);
  AddData(name, file.readAll());
}

void TResDBWriter::AddBitmap(const QString& name, const QByteArray& picture, BitmapKind kind) {
  AddData(name, BitmapBlob(picture, kind));
}

void TResDBWriter::AddImage(const QString& name, const QImage& image, BitmapKind kind,
                            int jpegQuality) {
  AddBitmap(name, kind == BitmapKind::Jpeg ? EncodeJpeg(image, jpegQuality) : EncodeBmp(image),
            kind);
}

void TResDBWriter::AddBitmapFile(const QString& name, const QString& path, BitmapKind kind) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("Cannot open file ") + path);
  const QByteArray bytes = file.readAll();
  // A file already in the kind's format is stored without re-encoding; Bmp and RleBmp both take a
  // "BM" file, since the RLE coding happens in BitmapBlob.
  if (kind == BitmapKind::Jpeg ? IsJpeg(bytes) : IsBmp(bytes)) {
    AddBitmap(name, bytes, kind);
    return;
  }
  QImage image;
  if (!image.loadFromData(bytes)) throw Exception(QStringLiteral("Cannot read image ") + path);
  // Re-encoded with AddImage's default JPEG quality of 90.
  AddImage(name, image, kind);
}

QByteArray TResDBWriter::ToBytes() const {
  QByteArray out;
  // Header per entry: name length, name, blob length. One entry named "a.bmp" with a 10-byte blob
  // gives 4 + 4 + 5 + 4 = 17 header bytes and 27 bytes in all.
  AppendInt32(out, static_cast<qint64>(entries_.size()));
  for (const Entry& e : entries_) {
    AppendInt32(out, e.name.size());
    out.append(e.name);
    AppendInt32(out, e.blob.size());
  }
  // Blobs follow in entry order, so blob i starts after the header plus the lengths of the blobs
  // before it.
  for (const Entry& e : entries_) out.append(e.blob);
  return out;
}

void TResDBWriter::SaveToFile(const QString& fileName) const {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("Cannot create file ") + fileName);
  const QByteArray bytes = ToBytes();
  // Without commit, QSaveFile drops its temporary file, so a failed write leaves any existing file
  // untouched.
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw Exception(QStringLiteral("Cannot write file ") + fileName);
}

}  // namespace zabko
