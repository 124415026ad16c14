// PCX pictures (1 to 4 planes of 1 bit, 2, 4 and 8-bit palettes, 24-bit
// planes) and DCX files, which hold up to 1023 of them.
#include <algorithm>
#include <cmath>

#include "error_list_internal.h"
#include "raster.h"
#include "sdk/byte_order.h"

namespace imaging::detail {
namespace {

constexpr uint32_t kDcxMagic = 0x3ADE68B1;
constexpr size_t kDcxMostPages = 1023;

struct PcxHeader {
  int bits = 0, planes = 0;
  int64_t width = 0, height = 0;
  size_t bytesPerLine = 0;
  int32_t hdpi = 0, vdpi = 0;
  int outBits = 0;
};

int32_t ParseHeader(ByteView d, PcxHeader* h) {
  if (d.size < 128) return IMAGING_FAIL(kErrTruncated);
  if (d.data[0] != 0x0A || d.data[2] != 1) return IMAGING_FAIL(kErrCorrupt);
  h->bits = d.data[3];
  h->planes = d.data[65];
  const int xmin = lm::LoadLE16(d.data + 4), ymin = lm::LoadLE16(d.data + 6);
  const int xmax = lm::LoadLE16(d.data + 8), ymax = lm::LoadLE16(d.data + 10);
  if (xmax < xmin || ymax < ymin) return IMAGING_FAIL(kErrCorrupt);
  h->width = xmax - xmin + 1;
  h->height = ymax - ymin + 1;
  h->hdpi = lm::LoadLE16(d.data + 12);
  h->vdpi = lm::LoadLE16(d.data + 14);
  h->bytesPerLine = lm::LoadLE16(d.data + 66);
  if (h->bits == 1 && h->planes >= 1 && h->planes <= 4) {
    h->outBits = h->planes == 1 ? 1 : 4;
  } else if ((h->bits == 2 || h->bits == 4 || h->bits == 8) && h->planes == 1) {
    h->outBits = h->bits;
  } else if (h->bits == 8 && (h->planes == 3 || h->planes == 4)) {
    h->outBits = 24;
  } else {
    return IMAGING_FAIL(kErrCorrupt);
  }
  if (h->bytesPerLine * 8 < uint64_t(h->width) * uint64_t(h->bits)) return IMAGING_FAIL(kErrCorrupt);
  return CheckSize(h->width, h->height, h->outBits);
}

RGBQUAD Entry(const uint8_t* rgb) { return RGBQUAD{rgb[2], rgb[1], rgb[0], 0}; }

int32_t Decode(ByteView d, Raster* out) {
  PcxHeader h;
  if (const int32_t e = ParseHeader(d, &h)) return e;
  if (const int32_t e = Allocate(out, h.width, h.height, h.outBits)) return e;
  out->xPelsPerMeter = PerMetreFromInch(h.hdpi);
  out->yPelsPerMeter = PerMetreFromInch(h.vdpi);
  if (h.outBits == 1) {
    out->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  } else if (h.outBits == 8) {
    // The 256-colour palette follows a 12 at the end; without one, greys.
    if (d.size >= 128 + 769 && d.data[d.size - 769] == 12) {
      out->palette.resize(256);
      for (size_t i = 0; i < 256; ++i) out->palette[i] = Entry(d.data + d.size - 768 + 3 * i);
    } else {
      out->palette = GreyRamp(8);
    }
  } else if (h.outBits <= 4) {
    out->palette.resize(size_t(1) << h.outBits);
    for (size_t i = 0; i < out->palette.size(); ++i) out->palette[i] = Entry(d.data + 16 + 3 * i);
  }
  const size_t lineBytes = h.bytesPerLine * size_t(h.planes);
  std::vector<uint8_t> line(lineBytes);
  size_t at = 128;
  uint8_t runValue = 0;
  size_t runLeft = 0;
  for (int32_t y = 0; y < out->height; ++y) {
    for (size_t i = 0; i < lineBytes; ++i) {
      if (runLeft == 0) {
        if (at >= d.size) return IMAGING_FAIL(kErrTruncated);
        const uint8_t b = d.data[at++];
        if ((b & 0xC0) == 0xC0) {
          if (at >= d.size) return IMAGING_FAIL(kErrTruncated);
          runLeft = b & 0x3F, runValue = d.data[at++];
          if (runLeft == 0) {
            --i;
            continue;
          }
        } else {
          runLeft = 1, runValue = b;
        }
      }
      line[i] = runValue;
      --runLeft;
    }
    uint8_t* row = out->Row(y);
    if (h.outBits == 24) {
      for (int32_t x = 0; x < out->width; ++x)
        for (int c = 0; c < 3; ++c) row[3 * x + 2 - c] = line[size_t(c) * h.bytesPerLine + size_t(x)];
    } else if (h.planes == 1) {
      std::copy_n(line.data(), std::min(out->Stride(), h.bytesPerLine), row);
    } else {
      for (int32_t x = 0; x < out->width; ++x) {
        uint32_t index = 0;
        for (int p = 0; p < h.planes; ++p) index |= GetIndex(line.data() + size_t(p) * h.bytesPerLine, x, 1) << p;
        PutIndex(row, x, 4, index);
      }
    }
  }
  return 0;
}

void PackLine(const uint8_t* line, size_t count, std::vector<uint8_t>* out) {
  size_t i = 0;
  while (i < count) {
    size_t run = 1;
    while (i + run < count && run < 63 && line[i + run] == line[i]) ++run;
    if (run > 1 || (line[i] & 0xC0) == 0xC0) out->push_back(uint8_t(0xC0 | run));
    out->push_back(line[i]);
    i += run;
  }
}

// DCX page table: the offsets before the first 0.
int32_t Pages(ByteView d, std::vector<uint32_t>* pages) {
  if (d.size < 8 || lm::LoadLE32(d.data) != kDcxMagic) return IMAGING_FAIL(kErrCorrupt);
  for (size_t i = 0; i < kDcxMostPages && 4 + 4 * i + 4 <= d.size; ++i) {
    const uint32_t offset = lm::LoadLE32(d.data + 4 + 4 * i);
    if (offset == 0) break;
    if (offset >= d.size) return IMAGING_FAIL(kErrTruncated);
    pages->push_back(offset);
  }
  if (pages->empty()) return IMAGING_FAIL(kErrCorrupt);
  return 0;
}

ByteView Page(ByteView d, const std::vector<uint32_t>& pages, size_t n) {
  const size_t end = n + 1 < pages.size() && pages[n + 1] > pages[n] ? pages[n + 1] : d.size;
  return ByteView{d.data + pages[n], end - pages[n]};
}

}  // namespace

int32_t DescribePcx(ByteView d, uint32_t image, Description* out) {
  if (image != 1) return IMAGING_FAIL(kErrImageNotFound);
  PcxHeader h;
  if (const int32_t e = ParseHeader(d, &h)) return e;
  *out = Description{int32_t(h.width), int32_t(h.height), h.outBits, 1};
  out->mayHaveAlpha = false;
  return 0;
}

int32_t DecodePcx(ByteView d, uint32_t image, uint32_t tile, Raster* out) {
  if (image != 1 || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  return Decode(d, out);
}

int32_t EncodePcx(const Raster& r, uint32_t, std::vector<uint8_t>* out) {
  const int planes = r.bitCount == 24 ? 3 : 1;
  const int bits = r.bitCount == 24 ? 8 : r.bitCount;
  const size_t bytesPerLine = (size_t(r.width) * size_t(bits) + 15) / 16 * 2;
  lm::ByteWriter w(lm::ByteOrder::Little);
  w.U8(0x0A).U8(5).U8(1).U8(uint8_t(bits));
  w.U16(0).U16(0).U16(uint16_t(r.width - 1)).U16(uint16_t(r.height - 1));
  const auto dpi = [](int32_t ppm) { return uint16_t(ppm > 0 ? std::lround(ppm * 0.0254) : 72); };
  w.U16(dpi(r.xPelsPerMeter)).U16(dpi(r.yPelsPerMeter));
  for (int i = 0; i < 16; ++i) {
    const RGBQUAD q =
        r.bitCount == 1 && i < 2 ? (i == 0 ? RGBQUAD{0, 0, 0, 0} : RGBQUAD{255, 255, 255, 0}) : RGBQUAD{0, 0, 0, 0};
    w.U8(q.rgbRed).U8(q.rgbGreen).U8(q.rgbBlue);
  }
  w.U8(0).U8(uint8_t(planes)).U16(uint16_t(bytesPerLine)).U16(1).Zeros(58);
  std::vector<uint8_t> body, line(bytesPerLine * size_t(planes));
  for (int32_t y = 0; y < r.height; ++y) {
    std::fill(line.begin(), line.end(), 0);
    const uint8_t* row = r.Row(y);
    if (r.bitCount == 24) {
      for (int32_t x = 0; x < r.width; ++x)
        for (int c = 0; c < 3; ++c) line[size_t(c) * bytesPerLine + size_t(x)] = row[3 * x + 2 - c];
    } else if (r.bitCount == 1) {
      // A 1-bit PCX is black (0) and white (1): each entry goes to the nearer.
      for (int32_t x = 0; x < r.width; ++x) {
        const RGBQUAD& q = r.palette[GetIndex(row, x, 1)];
        PutIndex(line.data(), x, 1, q.rgbRed * 30 + q.rgbGreen * 59 + q.rgbBlue * 11 >= 12800 ? 1 : 0);
      }
    } else {
      std::copy_n(row, std::min(bytesPerLine, r.Stride()), line.data());
    }
    PackLine(line.data(), line.size(), &body);
  }
  w.Bytes(body.data(), body.size());
  if (r.bitCount == 8) {
    w.U8(12);
    for (const RGBQUAD& q : r.palette) w.U8(q.rgbRed).U8(q.rgbGreen).U8(q.rgbBlue);
  }
  *out = w.Take();
  return 0;
}

int32_t DescribeDcx(ByteView d, uint32_t image, Description* out) {
  std::vector<uint32_t> pages;
  if (const int32_t e = Pages(d, &pages)) return e;
  if (image > pages.size()) return IMAGING_FAIL(kErrImageNotFound);
  const int32_t e = DescribePcx(Page(d, pages, image - 1), 1, out);
  out->imageCount = uint32_t(pages.size());
  return e;
}

int32_t DecodeDcx(ByteView d, uint32_t image, uint32_t tile, Raster* out) {
  std::vector<uint32_t> pages;
  if (const int32_t e = Pages(d, &pages)) return e;
  if (image > pages.size() || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  return Decode(Page(d, pages, image - 1), out);
}

int32_t EncodeDcx(const Raster& r, uint32_t compression, std::vector<uint8_t>* out) {
  std::vector<uint8_t> page;
  if (const int32_t e = EncodePcx(r, compression, &page)) return e;
  lm::ByteWriter w(lm::ByteOrder::Little);
  w.U32(kDcxMagic).U32(4 + 4 * (kDcxMostPages + 1)).Zeros(4 * kDcxMostPages);
  w.Bytes(page.data(), page.size());
  *out = w.Take();
  return 0;
}

}  // namespace imaging::detail
