// TGA pictures: colour-mapped, true-colour and grey, plain or run-length coded,
// in any of the four orientations. 15, 16 and 32 bits are delivered as 24,
// the alpha of 32-bit colour and 16-bit grey apart from the colours.
#include <algorithm>

#include "error_list_internal.h"
#include "raster.h"
#include "sdk/byte_order.h"

namespace imaging::detail {
namespace {

struct TgaHeader {
  size_t idLength = 0;
  int mapType = 0, type = 0;
  size_t mapFirst = 0, mapLength = 0;
  int mapEntryBits = 0;
  int64_t width = 0, height = 0;
  int depth = 0;
  int alphaBits = 0;  // attribute bits of each pixel
  bool topDown = false, rightToLeft = false;
};

bool Parse(ByteView d, TgaHeader* h) {
  if (d.size < 18) return false;
  const uint8_t* p = d.data;
  h->idLength = p[0];
  h->mapType = p[1];
  h->type = p[2];
  h->mapFirst = lm::LoadLE16(p + 3);
  h->mapLength = lm::LoadLE16(p + 5);
  h->mapEntryBits = p[7];
  h->width = lm::LoadLE16(p + 12);
  h->height = lm::LoadLE16(p + 14);
  h->depth = p[16];
  h->alphaBits = p[17] & 0x0F;
  h->topDown = (p[17] & 0x20) != 0;
  h->rightToLeft = (p[17] & 0x10) != 0;
  if ((p[17] & 0xC0) != 0 || h->mapType > 1 || h->width == 0 || h->height == 0) return false;
  const int base = h->type & ~8;
  if (h->mapType == 1 && h->mapEntryBits != 15 && h->mapEntryBits != 16 && h->mapEntryBits != 24 &&
      h->mapEntryBits != 32)
    return false;
  switch (base) {
    case 1: return h->mapType == 1 && h->depth == 8;
    case 2: return h->depth == 15 || h->depth == 16 || h->depth == 24 || h->depth == 32;
    case 3: return h->depth == 8 || h->depth == 16;
    default: return false;
  }
}

// One stored pixel to blue, green, red.
void ToBgr(const uint8_t* s, int bits, uint8_t* d) {
  if (bits == 15 || bits == 16) {
    const uint16_t v = lm::LoadLE16(s);
    const auto five = [](unsigned x) { return uint8_t(x << 3 | x >> 2); };
    d[0] = five(v & 31), d[1] = five((v >> 5) & 31), d[2] = five((v >> 10) & 31);
  } else {
    d[0] = s[0], d[1] = s[1], d[2] = s[2];
  }
}

}  // namespace

bool LooksLikeTga(ByteView d) {
  TgaHeader h;
  return Parse(d, &h);
}

int32_t DescribeTga(ByteView d, uint32_t image, Description* out) {
  if (image != 1) return IMAGING_FAIL(kErrImageNotFound);
  TgaHeader h;
  if (!Parse(d, &h)) return IMAGING_FAIL(kErrCorrupt);
  *out = Description{int32_t(h.width), int32_t(h.height), (h.type & ~8) == 2 ? 24 : 8, (h.type & 8) != 0 ? 1 : 0};
  return CheckSize(h.width, h.height, out->bitsPerPixel);
}

int32_t DecodeTga(ByteView d, uint32_t image, uint32_t tile, Raster* out) {
  if (image != 1 || tile > 1) return IMAGING_FAIL(kErrImageNotFound);
  TgaHeader h;
  if (!Parse(d, &h)) return IMAGING_FAIL(kErrCorrupt);
  const int base = h.type & ~8;
  if (const int32_t e = Allocate(out, h.width, h.height, base == 2 ? 24 : 8)) return e;
  size_t at = 18 + h.idLength;
  if (h.mapType == 1) {
    const size_t entryBytes = (size_t(h.mapEntryBits) + 7) / 8;
    if (d.size < at + entryBytes * h.mapLength) return IMAGING_FAIL(kErrTruncated);
    if (base == 1) {
      out->palette.assign(256, RGBQUAD{0, 0, 0, 0});
      for (size_t i = 0; i < h.mapLength && h.mapFirst + i < 256; ++i) {
        uint8_t bgr[3];
        ToBgr(d.data + at + i * entryBytes, h.mapEntryBits, bgr);
        out->palette[h.mapFirst + i] = RGBQUAD{bgr[0], bgr[1], bgr[2], 0};
      }
    }
    at += entryBytes * h.mapLength;
  }
  if (base == 3) out->palette = GreyRamp(8);
  const size_t pixelBytes = (size_t(h.depth) + 7) / 8;
  const size_t count = size_t(h.width) * size_t(h.height);
  std::vector<uint8_t> stored;
  if ((h.type & 8) == 0) {
    if (d.size < at || (d.size - at) / pixelBytes < count) return IMAGING_FAIL(kErrTruncated);
    stored.assign(d.data + at, d.data + at + count * pixelBytes);
  } else {
    stored.reserve(count * pixelBytes);
    while (stored.size() < count * pixelBytes) {
      if (at >= d.size) return IMAGING_FAIL(kErrTruncated);
      const uint8_t packet = d.data[at++];
      const size_t n = std::min<size_t>((packet & 0x7F) + 1, count - stored.size() / pixelBytes);
      const size_t bytes = (packet & 0x80) != 0 ? pixelBytes : n * pixelBytes;
      if (d.size - at < bytes) return IMAGING_FAIL(kErrTruncated);
      if ((packet & 0x80) != 0) {
        for (size_t k = 0; k < n; ++k) stored.insert(stored.end(), d.data + at, d.data + at + pixelBytes);
      } else {
        stored.insert(stored.end(), d.data + at, d.data + at + bytes);
      }
      at += (packet & 0x80) != 0 ? pixelBytes : ((packet & 0x7F) + 1) * pixelBytes;
    }
  }
  // The fourth byte of a 32-bit pixel, and the second of a 16-bit grey one,
  // is its alpha: when the header says so, and when it gives no attribute
  // bits but the bytes are not all zero (writers that leave the count out).
  const bool deepGrey = base == 3 && h.depth == 16;
  const bool alphaByte = (base == 2 && h.depth == 32) || deepGrey;
  const size_t alphaAt = deepGrey ? 1 : 3;
  const auto anyAlphaByte = [&] {
    for (size_t i = alphaAt; i < stored.size(); i += pixelBytes)
      if (stored[i] != 0) return true;
    return false;
  };
  const bool alpha = alphaByte && (h.alphaBits == 8 || (h.alphaBits == 0 && anyAlphaByte()));
  if (alpha) out->alpha.assign(count, uint8_t(255));
  for (int64_t r = 0; r < h.height; ++r) {
    const int64_t y = h.topDown ? r : h.height - 1 - r;
    uint8_t* row = out->Row(int32_t(y));
    for (int64_t c = 0; c < h.width; ++c) {
      const uint8_t* s = stored.data() + (size_t(r) * size_t(h.width) + size_t(c)) * pixelBytes;
      const int64_t x = h.rightToLeft ? h.width - 1 - c : c;
      if (base == 2) {
        ToBgr(s, h.depth, row + 3 * x);
        if (alpha) out->alpha[size_t(y) * size_t(h.width) + size_t(x)] = s[3];
      } else {
        row[x] = s[0];
        if (alpha) out->alpha[size_t(y) * size_t(h.width) + size_t(x)] = s[1];
      }
    }
  }
  return 0;
}

int32_t EncodeTga(const Raster& r, uint32_t compression, std::vector<uint8_t>* out) {
  const bool grey = r.bitCount == 8 && IsGreyRamp(r.palette);
  const bool mapped = r.bitCount <= 8 && !grey;
  const int type = (mapped ? 1 : r.bitCount == 24 ? 2 : 3) | (compression != 0 ? 8 : 0);
  const size_t pixelBytes = r.bitCount == 24 ? 3 : 1;
  lm::ByteWriter w(lm::ByteOrder::Little);
  w.U8(0).U8(mapped ? 1 : 0).U8(uint8_t(type));
  w.U16(0).U16(mapped ? uint16_t(r.palette.size()) : 0).U8(mapped ? 24 : 0);
  w.U16(0).U16(0).U16(uint16_t(r.width)).U16(uint16_t(r.height));
  w.U8(uint8_t(pixelBytes * 8)).U8(0x20);  // top row first
  if (mapped)
    for (const RGBQUAD& q : r.palette) w.U8(q.rgbBlue).U8(q.rgbGreen).U8(q.rgbRed);
  std::vector<uint8_t> row(size_t(r.width) * pixelBytes);
  for (int32_t y = 0; y < r.height; ++y) {
    if (r.bitCount == 24) {
      std::copy_n(r.Row(y), row.size(), row.data());
    } else {
      for (int32_t x = 0; x < r.width; ++x) row[size_t(x)] = uint8_t(GetIndex(r.Row(y), x, r.bitCount));
    }
    if (compression == 0) {
      w.Bytes(row.data(), row.size());
      continue;
    }
    // Packets stay within a row.
    const auto same = [&](size_t a, size_t b) {
      return std::equal(row.data() + a * pixelBytes, row.data() + (a + 1) * pixelBytes, row.data() + b * pixelBytes);
    };
    size_t x = 0;
    const auto width = size_t(r.width);
    while (x < width) {
      size_t run = 1;
      while (x + run < width && run < 128 && same(x, x + run)) ++run;
      if (run > 1) {
        w.U8(uint8_t(0x80 | (run - 1))).Bytes(row.data() + x * pixelBytes, pixelBytes);
        x += run;
        continue;
      }
      size_t n = 1;
      while (x + n < width && n < 128 && !(x + n + 1 < width && same(x + n, x + n + 1))) ++n;
      w.U8(uint8_t(n - 1)).Bytes(row.data() + x * pixelBytes, n * pixelBytes);
      x += n;
    }
  }
  *out = w.Take();
  return 0;
}

}  // namespace imaging::detail
