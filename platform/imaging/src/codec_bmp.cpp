// BMP files and the DIBs inside them and inside icons: 1, 2, 4, 8, 16, 24 and
// 32 bits, bit fields, RLE8 and RLE4. 16 and 32 bits are delivered as 24.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "error_list_internal.h"
#include "raster.h"
#include "sdk/byte_order.h"

namespace imaging::detail {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

struct DibHeader {
  uint32_t size = 0;
  int64_t width = 0;
  int64_t height = 0;  // rows of the image (an icon's mask rows not counted)
  bool topDown = false;
  int32_t bits = 0;
  uint32_t compression = 0;
  int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
  size_t colours = 0;
  size_t entrySize = 4;
  size_t paletteOffset = 0;  // from the header's start
  uint32_t masks[3] = {0, 0, 0};
  uint32_t alphaMask = 0;  // of a header that names one
};

int32_t ParseHeader(ByteView dib, bool icon, DibHeader* h) {
  if (dib.size < 12) return IMAGING_FAIL(kErrTruncated);
  h->size = lm::LoadLE32(dib.data);
  if (h->size == 12) {
    h->width = lm::LoadLE16(dib.data + 4);
    h->height = lm::LoadLE16(dib.data + 6);
    h->bits = lm::LoadLE16(dib.data + 10);
    h->entrySize = 3;
  } else if (h->size >= 40) {
    if (dib.size < 40) return IMAGING_FAIL(kErrTruncated);
    h->width = int32_t(lm::LoadLE32(dib.data + 4));
    const auto height = int32_t(lm::LoadLE32(dib.data + 8));
    h->topDown = height < 0;
    h->height = height < 0 ? -int64_t(height) : height;
    h->bits = lm::LoadLE16(dib.data + 14);
    h->compression = lm::LoadLE32(dib.data + 16);
    h->xPelsPerMeter = std::max(0, int32_t(lm::LoadLE32(dib.data + 24)));
    h->yPelsPerMeter = std::max(0, int32_t(lm::LoadLE32(dib.data + 28)));
    h->colours = lm::LoadLE32(dib.data + 32);
  } else {
    return IMAGING_FAIL(kErrCorrupt);
  }
  if (icon) h->height /= 2;
  h->paletteOffset = h->size;
  switch (h->bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return IMAGING_FAIL(kErrCorrupt);
  }
  if (h->compression == kBitFields || h->compression == 6) {
    if (h->bits != 16 && h->bits != 32) return IMAGING_FAIL(kErrCorrupt);
    const size_t at = h->size >= 52 ? 40 : h->size;
    if (dib.size < at + 12) return IMAGING_FAIL(kErrTruncated);
    for (int i = 0; i < 3; ++i) h->masks[i] = lm::LoadLE32(dib.data + at + 4 * size_t(i));
    if (h->size >= 56 && dib.size >= 56) h->alphaMask = lm::LoadLE32(dib.data + 52);
    if (h->size < 52) h->paletteOffset += h->compression == 6 ? 16 : 12;
    h->compression = kBitFields;
  } else if (h->compression == kRle8 ? h->bits != 8 : h->compression == kRle4 ? h->bits != 4 : h->compression != kRgb) {
    return IMAGING_FAIL(h->compression > kBitFields ? kErrCompressionNotSupported : kErrCorrupt);
  }
  if (h->bits == 16 && h->compression == kRgb) {
    h->masks[0] = 0x7C00, h->masks[1] = 0x03E0, h->masks[2] = 0x001F;
  } else if (h->bits == 32 && h->compression == kRgb) {
    h->masks[0] = 0xFF0000, h->masks[1] = 0xFF00, h->masks[2] = 0xFF;
  }
  if (h->bits <= 8) {
    const size_t most = size_t(1) << h->bits;
    if (h->colours == 0 || h->size == 12) h->colours = most;
    if (h->colours > most) return IMAGING_FAIL(kErrCorrupt);
  } else {
    h->colours = 0;  // a colour table of a true-colour DIB is only a hint
  }
  return CheckSize(h->width, h->height, h->bits <= 8 ? h->bits : 24);
}

// One channel of a bit-field pixel widened to 8 bits by repeating its bits.
uint8_t Field(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0, width = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  while (width < 32 - shift && ((mask >> (shift + width)) & 1) != 0) ++width;
  const uint32_t v = (pixel & mask) >> shift;
  if (width >= 8) return uint8_t(v >> (width - 8));
  uint32_t out = 0;
  int filled = 0;
  for (; filled < 8; filled += width) out = (out << width) | v;
  return uint8_t(out >> (filled - 8));
}

// Answers false when the data ends before the end-of-bitmap code.
bool DecodeRle(ByteView src, const DibHeader& h, Raster* out) {
  const bool four = h.compression == kRle4;
  int64_t x = 0, y = 0;  // y counts from the first stored row: the bottom, or the top of a top-down file
  size_t i = 0;
  auto put = [&](uint32_t index) {
    if (x < out->width && y < out->height)
      PutIndex(out->Row(int32_t(h.topDown ? y : out->height - 1 - y)), int32_t(x), h.bits, index);
    ++x;
  };
  while (i + 1 < src.size) {
    const uint8_t n = src.data[i], c = src.data[i + 1];
    i += 2;
    if (n > 0) {
      for (int k = 0; k < n; ++k) put(four ? (k % 2 == 0 ? c >> 4 : c & 15) : c);
    } else if (c == 0) {
      x = 0, ++y;
    } else if (c == 1) {
      return true;
    } else if (c == 2) {
      if (i + 1 >= src.size) return false;
      x += src.data[i], y += src.data[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (size_t(c) + 1) / 2 : c;
      if (i + bytes > src.size) return false;
      for (int k = 0; k < c; ++k) {
        const uint8_t b = src.data[i + (four ? size_t(k) / 2 : size_t(k))];
        put(four ? (k % 2 == 0 ? b >> 4 : b & 15) : b);
      }
      i += (bytes + 1) & ~size_t(1);
    }
    if (y >= out->height) return true;
  }
  return false;
}

// One stored row of an uncompressed DIB as a raster row (the stored bytes
// themselves up to 8 and at 24 bits, B, G, R from 16 and 32), and its alpha
// into `alpha` when given.
void UnpackRow(const DibHeader& h, const uint8_t* s, uint8_t* d, uint8_t* alpha) {
  if (h.bits <= 8 || h.bits == 24) {
    std::copy_n(s, size_t(platform::DibStride(int(h.width), h.bits <= 8 ? h.bits : 24)), d);
    return;
  }
  for (int64_t x = 0; x < h.width; ++x) {
    const uint32_t p = h.bits == 16 ? lm::LoadLE16(s + 2 * x) : lm::LoadLE32(s + 4 * x);
    d[3 * x] = Field(p, h.masks[2]);
    d[3 * x + 1] = Field(p, h.masks[1]);
    d[3 * x + 2] = Field(p, h.masks[0]);
    if (alpha != nullptr) alpha[x] = Field(p, h.alphaMask);
  }
}

// The header's resolution and (up to 8 bits) its colours into the raster;
// the palette's bytes are known to be there.
void TakeResolutionAndPalette(const DibHeader& h, ByteView dib, Raster* out) {
  out->xPelsPerMeter = h.xPelsPerMeter;
  out->yPelsPerMeter = h.yPelsPerMeter;
  if (h.bits > 8) return;
  out->palette.assign(size_t(1) << h.bits, RGBQUAD{0, 0, 0, 0});
  for (size_t i = 0; i < h.colours; ++i) {
    const uint8_t* p = dib.data + h.paletteOffset + i * h.entrySize;
    out->palette[i] = RGBQUAD{p[0], p[1], p[2], 0};
  }
}

}  // namespace

int32_t DescribeDib(ByteView dib, bool icon, Description* out) {
  DibHeader h;
  if (const int32_t e = ParseHeader(dib, icon, &h)) return e;
  *out = Description{int32_t(h.width), int32_t(h.height), h.bits <= 8 ? h.bits : 24, int32_t(h.compression)};
  // Only a header that names an alpha mask gives a file's DIB transparency
  // (an icon's comes from its mask rows, which DecodeDib does not read).
  out->mayHaveAlpha = !icon && h.alphaMask != 0;
  return 0;
}

int32_t DecodeDib(ByteView dib, ByteView file, size_t pixelOffset, bool icon, Raster* out) {
  DibHeader h;
  if (const int32_t e = ParseHeader(dib, icon, &h)) return e;
  const size_t paletteBytes = h.colours * h.entrySize;
  if (dib.size < h.paletteOffset + paletteBytes) return IMAGING_FAIL(kErrTruncated);
  if (const int32_t e = Allocate(out, h.width, h.height, h.bits <= 8 ? h.bits : 24)) return e;
  TakeResolutionAndPalette(h, dib, out);
  const ByteView pixels = pixelOffset != 0 ? file.Sub(pixelOffset) : dib.Sub(h.paletteOffset + paletteBytes);
  if (h.compression == kRle8 || h.compression == kRle4) {
    return DecodeRle(pixels, h, out) ? 0 : IMAGING_FAIL(kErrTruncated);
  }
  const size_t stride = size_t(platform::DibStride(int(h.width), h.bits));
  if (pixels.size < stride * size_t(h.height)) return IMAGING_FAIL(kErrTruncated);
  if (h.alphaMask != 0 && !icon) out->alpha.assign(size_t(h.width) * size_t(h.height), uint8_t(255));
  for (int64_t r = 0; r < h.height; ++r) {
    const int32_t y = int32_t(h.topDown ? r : h.height - 1 - r);
    UnpackRow(h, pixels.data + size_t(r) * stride, out->Row(y),
              out->alpha.empty() ? nullptr : out->alpha.data() + size_t(y) * size_t(h.width));
  }
  return 0;
}

int32_t DescribeBmp(ByteView data, uint32_t image, Description* out) {
  if (image != 1) return IMAGING_FAIL(kErrImageNotFound);
  return DescribeDib(data.Sub(14), false, out);
}

namespace {

// Where a BMP file's pixels start, checked against the file; 0 or a recorded error.
int32_t PixelOffset(ByteView data, uint32_t image, uint32_t tile, uint32_t* offBits) {
  if (image != 1 || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  if (data.size < 14) return IMAGING_FAIL(kErrTruncated);
  *offBits = lm::LoadLE32(data.data + 10);
  if (*offBits < 14 + 12 || *offBits > data.size)
    return IMAGING_FAIL(*offBits > data.size ? kErrTruncated : kErrCorrupt);
  return 0;
}

}  // namespace

int32_t DecodeBmp(ByteView data, uint32_t image, uint32_t tile, Raster* out) {
  uint32_t offBits = 0;
  if (const int32_t e = PixelOffset(data, image, tile, &offBits)) return e;
  return DecodeDib(data.Sub(14), data, offBits, false, out);
}

int32_t StreamBmp(ByteView data, uint32_t image, uint32_t tile, RowSink& sink) {
  uint32_t offBits = 0;
  if (const int32_t e = PixelOffset(data, image, tile, &offBits)) return e;
  const ByteView dib = data.Sub(14);
  DibHeader h;
  if (const int32_t e = ParseHeader(dib, false, &h)) return e;
  if (h.compression == kRle8 || h.compression == kRle4) {
    // Runs may skip about the picture: it is decoded whole first.
    Raster whole;
    if (const int32_t e = DecodeDib(dib, data, offBits, false, &whole)) return e;
    return DeliverRows(whole, sink);
  }
  if (dib.size < h.paletteOffset + h.colours * h.entrySize) return IMAGING_FAIL(kErrTruncated);
  Raster header;
  if (const int32_t e = SizeOnly(&header, h.width, h.height, h.bits <= 8 ? h.bits : 24)) return e;
  TakeResolutionAndPalette(h, dib, &header);
  const ByteView pixels = data.Sub(offBits);
  const size_t stride = size_t(platform::DibStride(int(h.width), h.bits));
  if (pixels.size < stride * size_t(h.height)) return IMAGING_FAIL(kErrTruncated);
  // Each row straight from the file into one row the receiver may change;
  // bottom-up files are read from their last stored row.
  std::vector<uint8_t> row;
  try {
    row.assign(header.Stride(), 0);
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
  if (const int32_t e = sink.Begin(header)) return e;
  for (int32_t y = 0; y < header.height; ++y) {
    const size_t stored = size_t(h.topDown ? y : header.height - 1 - y);
    UnpackRow(h, pixels.data + stored * stride, row.data(), nullptr);
    if (const int32_t e = sink.Row(row.data(), y)) return e;
  }
  return 0;
}

namespace {

void EncodeRle8Row(const uint8_t* row, int32_t width, std::vector<uint8_t>* out) {
  int32_t x = 0;
  while (x < width) {
    int32_t run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      out->push_back(uint8_t(run)), out->push_back(row[x]);
      x += run;
      continue;
    }
    // A literal stretch ends where a run of two begins.
    int32_t n = 1;
    while (x + n < width && n < 255 && !(x + n + 1 < width && row[x + n] == row[x + n + 1])) ++n;
    if (n < 3) {
      for (int32_t k = 0; k < n; ++k) out->push_back(1), out->push_back(row[x + k]);
    } else {
      out->push_back(0), out->push_back(uint8_t(n));
      out->insert(out->end(), row + x, row + x + n);
      if (n % 2 != 0) out->push_back(0);
    }
    x += n;
  }
  out->push_back(0), out->push_back(0);
}

}  // namespace

int32_t WriteBmpRows(const Raster& r, uint32_t compression, RowSource& rows, ByteSink& sink) {
  if (compression != 0 && (compression != kBmpRle || r.bitCount != 8)) return IMAGING_FAIL(kErrCompressionNotSupported);
  const size_t colours = r.bitCount <= 8 ? size_t(1) << r.bitCount : 0;
  const uint32_t offBits = uint32_t(14 + 40 + 4 * colours);
  const size_t stride = r.Stride();
  std::vector<uint8_t> packed;  // RLE rows, whose size the header needs first
  if (compression == kBmpRle) {
    std::vector<uint8_t> line(stride);
    for (int32_t y = r.height - 1; y >= 0; --y) {
      std::fill(line.begin(), line.end(), uint8_t(0));
      if (const int32_t e = rows.Fill(y, line.data())) return e;
      EncodeRle8Row(line.data(), r.width, &packed);
    }
    packed.back() = 1;  // the last end of line becomes the end of the bitmap
  }
  const size_t pixelBytes = compression == kBmpRle ? packed.size() : stride * size_t(r.height);
  lm::ByteWriter w(lm::ByteOrder::Little);
  w.Bytes("BM", 2);
  w.U32(uint32_t(offBits + pixelBytes));
  w.U32(0);
  w.U32(offBits);
  w.U32(40);
  w.U32(uint32_t(r.width));
  w.U32(uint32_t(r.height));
  w.U16(1);
  w.U16(uint16_t(r.bitCount));
  w.U32(compression == kBmpRle ? kRle8 : kRgb);
  w.U32(uint32_t(pixelBytes));
  w.U32(uint32_t(r.xPelsPerMeter));
  w.U32(uint32_t(r.yPelsPerMeter));
  w.U32(uint32_t(colours));
  w.U32(0);
  for (size_t i = 0; i < colours; ++i) {
    const RGBQUAD& q = r.palette[i];
    w.U8(q.rgbBlue), w.U8(q.rgbGreen), w.U8(q.rgbRed), w.U8(0);
  }
  const std::vector<uint8_t> head = w.Take();
  if (!sink.Put(head.data(), head.size())) return IMAGING_FAIL(kErrFileWrite);
  if (compression == kBmpRle) return sink.Put(packed.data(), packed.size()) ? 0 : IMAGING_FAIL(kErrFileWrite);
  // Rows go out bottom first, gathered into blocks of about 1 MiB.
  const size_t perBlock = std::max<size_t>(1, (size_t(1) << 20) / std::max<size_t>(stride, 1));
  std::vector<uint8_t> block(std::min(perBlock, size_t(r.height)) * stride);
  for (int32_t y = r.height - 1; y >= 0;) {
    uint8_t* at = block.data();
    for (size_t n = 0; n < perBlock && y >= 0; ++n, --y, at += stride) {
      std::fill(at, at + stride, uint8_t(0));
      if (const int32_t e = rows.Fill(y, at)) return e;
    }
    if (!sink.Put(block.data(), size_t(at - block.data()))) return IMAGING_FAIL(kErrFileWrite);
  }
  return 0;
}

int32_t WriteBmp(const Raster& r, uint32_t compression, ByteSink& sink) {
  struct HeldRows : RowSource {
    const Raster& raster;
    explicit HeldRows(const Raster& held) : raster(held) {}
    int32_t Fill(int32_t y, uint8_t* out) override {
      std::memcpy(out, raster.Row(y), raster.Stride());
      return 0;
    }
  } rows(r);
  return WriteBmpRows(r, compression, rows, sink);
}

int32_t EncodeBmp(const Raster& r, uint32_t compression, std::vector<uint8_t>* out) {
  struct Gather : ByteSink {
    std::vector<uint8_t> bytes;
    bool Put(const uint8_t* data, size_t size) override {
      bytes.insert(bytes.end(), data, data + size);
      return true;
    }
  } gather;
  gather.bytes.reserve(54 + 1024 + r.Stride() * size_t(r.height));
  if (const int32_t e = WriteBmp(r, compression, gather)) return e;
  *out = std::move(gather.bytes);
  return 0;
}

// Icons: a directory of entries, each a PNG or a DIB with a mask. The PNG
// signature's first byte is above 127, so bytes are compared as bytes.
bool IsPngEntry(ByteView entry) { return entry.size >= 8 && std::memcmp(entry.data, "\x89PNG\r\n\x1a\n", 8) == 0; }

int32_t DescribeIcon(ByteView data, uint32_t image, Description* out) {
  const uint16_t count = lm::LoadLE16(data.data + 4);
  if (data.size < 6 + 16 * size_t(count)) return IMAGING_FAIL(kErrTruncated);
  if (image > count) return IMAGING_FAIL(kErrImageNotFound);
  const uint8_t* e = data.data + 6 + 16 * size_t(image - 1);
  const uint32_t size = lm::LoadLE32(e + 8), offset = lm::LoadLE32(e + 12);
  if (offset > data.size || size > data.size - offset) return IMAGING_FAIL(kErrTruncated);
  const ByteView entry{data.data + offset, size};
  const int32_t e2 = IsPngEntry(entry) ? DescribePng(entry, 1, out) : DescribeDib(entry, true, out);
  out->imageCount = count;
  return e2;
}

int32_t DecodeIcon(ByteView data, uint32_t image, uint32_t tile, Raster* out) {
  if (tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  const uint16_t count = lm::LoadLE16(data.data + 4);
  if (data.size < 6 + 16 * size_t(count)) return IMAGING_FAIL(kErrTruncated);
  if (image > count) return IMAGING_FAIL(kErrImageNotFound);
  const uint8_t* e = data.data + 6 + 16 * size_t(image - 1);
  const uint32_t size = lm::LoadLE32(e + 8), offset = lm::LoadLE32(e + 12);
  if (offset > data.size || size > data.size - offset) return IMAGING_FAIL(kErrTruncated);
  const ByteView entry{data.data + offset, size};
  if (IsPngEntry(entry)) return DecodePng(entry, 1, 0, out);
  return DecodeDib(entry, entry, 0, true, out);
}

}  // namespace imaging::detail
