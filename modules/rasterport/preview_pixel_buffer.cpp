#include "preview_pixel_buffer.h"

#include <algorithm>

#include "palettekit/checkerboard.h"
#include "sdk/draw_port.h"
#include "sdk/host_procs.h"
#include "sdk/host_types.h"
#include "shell/module_globals.h"

namespace lm::rasterport {

PixelBuffer::~PixelBuffer() {
  if (block_ != nullptr) Host().FreeMemBlock(block_);
}

int16_t PixelBuffer::Allocate(const Rect32& rect, int16_t mode) {
  const int64_t channels = Host().GetModeChannelCount(mode);
  const int64_t height = int64_t(rect.bottom) - rect.top, width = int64_t(rect.right) - rect.left;
  const int64_t bytes = height * width * channels;
  if (channels <= 0 || height <= 0 || width <= 0 || bytes > INT32_MAX) return -50;
  MemBlock block = nullptr;
  if (int16_t e = Host().NewMemBlock(&block, uint32_t(bytes))) return e;
  if (block_ != nullptr) Host().FreeMemBlock(block_);
  block_ = block;
  map_ = PixelMap{1, rect, mode, int32_t(width), 1, int32_t(width * height), block, {0, 0, 0, 0}};
  return 0;
}

void PixelBuffer::FillCheckerboard(const Rect32& rect, uint8_t light, uint8_t dark) {
  if (map_.imageMode != kModeRGB || map_.baseAddr == nullptr) return;
  const Rect32& b = map_.bounds;
  const int32_t top = std::max(rect.top, b.top), left = std::max(rect.left, b.left);
  const int32_t bottom = std::min(rect.bottom, b.bottom), right = std::min(rect.right, b.right);
  auto* base = static_cast<uint8_t*>(map_.baseAddr);
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < right; ++x) {
      const int32_t row = y - b.top, column = x - b.left;
      const uint8_t level = palettekit::CheckerLevel(column, row, dark, light);
      for (int plane = 0; plane < 3; ++plane)
        base[int64_t(plane) * map_.planeBytes + int64_t(row) * map_.rowBytes + int64_t(column) * map_.colBytes] = level;
    }
  }
}

void PixelBuffer::Fill(const uint8_t rgb[3]) {
  if (map_.imageMode != kModeRGB || map_.baseAddr == nullptr) return;
  const int64_t pixels = map_.planeBytes;
  auto* base = static_cast<uint8_t*>(map_.baseAddr);
  for (int plane = 0; plane < 3; ++plane) std::fill_n(base + plane * pixels, pixels, rgb[plane]);
}

uint8_t* PixelBuffer::PixelAt(int32_t row, int32_t column, int32_t plane) {
  return static_cast<uint8_t*>(map_.baseAddr) + int64_t(plane) * map_.planeBytes + int64_t(row) * map_.rowBytes +
         int64_t(column) * map_.colBytes;
}

int32_t PixelBuffer::Draw(const Rect32& destination) const {
  if (map_.baseAddr == nullptr) return -1;
  const Rect32& b = map_.bounds;
  PixelMapRecord record{0,
                        b.top,
                        b.left,
                        b.bottom,
                        b.right,
                        map_.imageMode,
                        map_.rowBytes,
                        map_.colBytes,
                        map_.planeBytes,
                        static_cast<const uint8_t*>(map_.baseAddr),
                        {}};
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  return port.DrawPixmap(&record, 0, destination.top, destination.left, nullptr, nullptr, 0);
}

int32_t PixelMapDesc::InitFromImage(const PixelMap& map, const int32_t* hasMaskFlag) {
  imageMode = int16_t(map.imageMode);
  bounds = map.bounds;
  baseAddr = map.baseAddr;
  rowBytes = map.rowBytes, colBytes = map.colBytes, planeBytes = map.planeBytes;
  zero = 0;
  if (hasMaskFlag != nullptr && *hasMaskFlag != 0) {
    hasMask = 1;
    maskBaseAddr = static_cast<uint8_t*>(map.baseAddr) +
                   int64_t(map.planeBytes) * Host().GetModeChannelCount(int16_t(map.imageMode));
    maskRowBytes = map.bounds.right - map.bounds.left;
    maskColBytes = 1;
  } else {
    hasMask = 0;
  }
  return 0;
}

}  // namespace lm::rasterport
