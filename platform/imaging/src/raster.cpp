#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "error_list_internal.h"
#include "sdk/byte_order.h"

namespace imaging::detail {

int32_t CheckSize(int64_t width, int64_t height, int32_t bitCount) {
  if (width <= 0 || height <= 0) return IMAGING_FAIL(kErrCorrupt);
  const uint64_t stride = (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4;
  if (width > kMostSide || height > kMostSide || stride * uint64_t(height) > kMostPixelBytes) {
    ErrorRecord(__FILE_NAME__, __LINE__, kErrTooLarge, intptr_t(width), intptr_t(height));
    return kErrTooLarge;
  }
  return 0;
}

int32_t SizeOnly(Raster* raster, int64_t width, int64_t height, int32_t bitCount) {
  if (const int32_t e = CheckSize(width, height, bitCount)) return e;
  raster->width = int32_t(width);
  raster->height = int32_t(height);
  raster->bitCount = bitCount;
  raster->pixels = {};
  return 0;
}

int32_t DeliverRows(Raster& raster, RowSink& sink) {
  if (const int32_t e = sink.Begin(raster)) return e;
  for (int32_t y = 0; y < raster.height; ++y) {
    if (const int32_t e = sink.Row(raster.Row(y), y)) return e;
  }
  return 0;
}

int32_t Allocate(Raster* raster, int64_t width, int64_t height, int32_t bitCount, Fill fill) {
  if (const int32_t e = CheckSize(width, height, bitCount)) return e;
  raster->width = int32_t(width);
  raster->height = int32_t(height);
  raster->bitCount = bitCount;
  const size_t stride = raster->Stride();
  try {
    if (fill == Fill::kZeroed) {
      raster->pixels.assign(stride * size_t(height), 0);
      return 0;
    }
    raster->pixels.clear();
    raster->pixels.resize(stride * size_t(height));
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
  const size_t used = (size_t(width) * size_t(bitCount) + 7) / 8;
  if (used < stride)
    for (int32_t y = 0; y < raster->height; ++y) std::memset(raster->Row(y) + used, 0, stride - used);
  return 0;
}

void Raster::ZeroRowsFrom(int32_t y) {
  if (y < 0) y = 0;
  if (y >= height) return;
  std::memset(Row(y), 0, Stride() * size_t(height - y));
}

std::vector<RGBQUAD> GreyRamp(int bits) {
  const int n = 1 << bits;
  std::vector<RGBQUAD> palette(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto v = uint8_t(i * 255 / (n - 1));
    palette[size_t(i)] = RGBQUAD{v, v, v, 0};
  }
  return palette;
}

bool IsGreyRamp(const std::vector<RGBQUAD>& palette) {
  if (palette.size() != 256) return false;
  for (size_t i = 0; i < 256; ++i) {
    const RGBQUAD& q = palette[i];
    if (q.rgbRed != i || q.rgbGreen != i || q.rgbBlue != i) return false;
  }
  return true;
}

int32_t PerMetreFromInch(double dpi) {
  if (!(dpi > 0) || dpi > 1e6) return 0;
  return int32_t(std::lround(dpi / 0.0254));
}

void PutIndex(uint8_t* row, int32_t x, int bits, uint32_t index) {
  if (bits == 8) {
    row[x] = uint8_t(index);
    return;
  }
  const int perByte = 8 / bits;
  const int shift = (perByte - 1 - x % perByte) * bits;
  const auto mask = uint8_t(((1u << bits) - 1) << shift);
  uint8_t& b = row[x / perByte];
  b = uint8_t((b & ~mask) | ((index << shift) & mask));
}

uint32_t GetIndex(const uint8_t* row, int32_t x, int bits) {
  if (bits == 8) return row[x];
  const int perByte = 8 / bits;
  const int shift = (perByte - 1 - x % perByte) * bits;
  return (row[x / perByte] >> shift) & ((1u << bits) - 1);
}

int32_t Reorient(int orientation, Raster* raster) {
  const int32_t w = raster->width, h = raster->height;
  const bool turned = orientation >= 5;
  Raster upright;
  if (const int32_t e = Allocate(&upright, turned ? h : w, turned ? w : h, raster->bitCount)) return e;
  upright.palette = raster->palette;
  try {
    upright.alpha.resize(raster->alpha.size());
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
  upright.xPelsPerMeter = turned ? raster->yPelsPerMeter : raster->xPelsPerMeter;
  upright.yPelsPerMeter = turned ? raster->xPelsPerMeter : raster->yPelsPerMeter;
  const int bits = raster->bitCount, bytes = bits / 8;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* from = raster->Row(y);
    for (int32_t x = 0; x < w; ++x) {
      int32_t X = x, Y = y;
      switch (orientation) {
        case 2: X = w - 1 - x; break;
        case 3: X = w - 1 - x, Y = h - 1 - y; break;
        case 4: Y = h - 1 - y; break;
        case 5: X = y, Y = x; break;
        case 6: X = h - 1 - y, Y = x; break;
        case 7: X = h - 1 - y, Y = w - 1 - x; break;
        case 8: X = y, Y = w - 1 - x; break;
        default: break;
      }
      if (!raster->alpha.empty())
        upright.alpha[size_t(Y) * size_t(upright.width) + size_t(X)] = raster->alpha[size_t(y) * size_t(w) + size_t(x)];
      if (bits < 8)
        PutIndex(upright.Row(Y), X, bits, GetIndex(from, x, bits));
      else
        std::copy_n(from + size_t(x) * size_t(bytes), size_t(bytes), upright.Row(Y) + size_t(X) * size_t(bytes));
    }
  }
  *raster = std::move(upright);
  return 0;
}

int ExifOrientation(ByteView exif) {
  if (exif.size < 8) return 1;
  const bool little = exif.data[0] == 'I' && exif.data[1] == 'I';
  if (!little && !(exif.data[0] == 'M' && exif.data[1] == 'M')) return 1;
  const auto u16 = [&](size_t at) { return little ? lm::LoadLE16(exif.data + at) : lm::LoadBE16(exif.data + at); };
  const auto u32 = [&](size_t at) { return little ? lm::LoadLE32(exif.data + at) : lm::LoadBE32(exif.data + at); };
  const size_t directory = u32(4);
  if (directory > exif.size - 2) return 1;
  const size_t entries = u16(directory);
  for (size_t e = 0; e < entries; ++e) {
    const size_t at = directory + 2 + 12 * e;
    if (at > exif.size - 12) return 1;
    // Orientation, one SHORT.
    if (u16(at) == 0x0112 && u16(at + 2) == 3) {
      const int value = u16(at + 8);
      return value >= 1 && value <= 8 ? value : 1;
    }
  }
  return 1;
}

}  // namespace imaging::detail
