#include "swfkit/bitmaps.h"

#include <zlib.h>

namespace lm::swf {
namespace {

constexpr uint8_t kJpegEnd[] = {0xFF, 0xD9};
// The end and start markers that players expect before the image data.
constexpr uint8_t kJpegLead[] = {0xFF, 0xD9, 0xFF, 0xD8};

void WriteBytes(SwfBitWriter& writer, const uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) writer.WriteU8(bytes[i]);
}

}  // namespace

void SwfDefineBits::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  body.AttachData(data_, length_);
  WriteTagBody(writer, 6, body);
}

void SwfJpegTables::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.AttachData(data_, length_);
  WriteTagBody(writer, 8, body);
}

void SwfDefineBitsJpeg2::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  WriteBytes(body, kJpegLead, sizeof kJpegLead);
  body.AttachData(data_, length_);
  WriteBytes(body, kJpegEnd, sizeof kJpegEnd);
  WriteTagBody(writer, 21, body);
}

void SwfDefineBitsJpeg3::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  body.WriteU32(jpegLength_ + sizeof kJpegLead + sizeof kJpegEnd);
  WriteBytes(body, kJpegLead, sizeof kJpegLead);
  body.AttachData(jpeg_, jpegLength_);
  WriteBytes(body, kJpegEnd, sizeof kJpegEnd);
  body.AttachData(alpha_, alphaLength_);
  WriteTagBody(writer, 35, body);
}

SwfLosslessBitmap::SwfLosslessBitmap(bool hasAlpha, uint8_t format, uint32_t width, uint32_t height,
                                     uint32_t colourCount, const uint8_t* colourTable, const uint8_t* pixels)
    : id_(NextCharacterId()), format_(format), colourCount_(colourCount), hasAlpha_(hasAlpha ? 1 : 0) {
  // Colour-mapped rows are padded to 32 bits.
  const uint32_t stored = format == kSwfColourMapped8 ? (width + 3) / 4 * 4 : width;
  const bool sizeFits = width != 0 && height != 0 && stored <= 0xFFFF && height <= 0xFFFF;
  const bool formatKnown = format >= kSwfColourMapped8 && format <= kSwfRgb32;
  const bool tableFits = format == kSwfColourMapped8
                             ? colourCount <= 256 && (colourCount == 0 || colourTable != nullptr)
                             : colourCount == 0;
  if (!sizeFits || !formatKnown || !tableFits || pixels == nullptr) {
    SwfRecordFailure();
    return;
  }
  width_ = static_cast<uint16_t>(stored);
  height_ = static_cast<uint16_t>(height);
  const uint32_t tableBytes = colourCount * (hasAlpha ? 4 : 3);
  const uint64_t pixelBytes = (uint64_t{stored} * height * (1u << format) + 7) / 8;
  if (pixelBytes + tableBytes > UINT32_MAX / 2 ||
      !Compress(colourTable, tableBytes, pixels, static_cast<uint32_t>(pixelBytes))) {
    SwfFree(compressed_);
    compressed_ = nullptr;
    compressedLength_ = 0;
    SwfRecordFailure();
  }
}

SwfLosslessBitmap::~SwfLosslessBitmap() { SwfFree(compressed_); }

// One deflate stream over the table and then the pixels, read where the
// caller holds them: no joined copy is made.
bool SwfLosslessBitmap::Compress(const uint8_t* table, uint32_t tableBytes, const uint8_t* pixels,
                                 uint32_t pixelBytes) {
  z_stream stream{};
  stream.zalloc = SwfZlibAlloc;
  stream.zfree = SwfZlibFree;
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) return false;
  const uLong bound = deflateBound(&stream, uLong{tableBytes} + pixelBytes);
  compressed_ = bound <= UINT32_MAX ? static_cast<uint8_t*>(SwfAlloc(static_cast<uint32_t>(bound))) : nullptr;
  bool ok = compressed_ != nullptr;
  if (ok) {
    stream.next_out = compressed_;
    stream.avail_out = static_cast<uInt>(bound);
    stream.next_in = const_cast<Bytef*>(table);
    stream.avail_in = tableBytes;
    ok = tableBytes == 0 || (deflate(&stream, Z_NO_FLUSH) == Z_OK && stream.avail_in == 0);
  }
  if (ok) {
    stream.next_in = const_cast<Bytef*>(pixels);
    stream.avail_in = pixelBytes;
    ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  }
  compressedLength_ = static_cast<uint32_t>(stream.total_out);
  deflateEnd(&stream);
  SwfDiagnostic(ok);
  return ok;
}

void SwfLosslessBitmap::Write(SwfBitWriter& writer) {
  // A refused or failed bitmap has no stream to frame; the movie already
  // counts it as lost.
  if (compressed_ == nullptr) return;
  SwfBitWriter body;
  body.WriteU16(id_);
  body.WriteU8(format_);
  body.WriteU16(width_);
  body.WriteU16(height_);
  if (format_ < kSwfRgb15) body.WriteU8(static_cast<int32_t>((colourCount_ - 1) & 0xFF));
  body.AttachData(compressed_, compressedLength_);
  WriteTagBody(writer, hasAlpha_ != 0 ? 36 : 20, body);
}

}  // namespace lm::swf
