// Messages to the raster module about image files held in memory.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

// 0x29000011 to the raster module ('gear'): draw an image file held in
// memory scaled into a rectangle of a device context.
inline constexpr uint32_t TM_DRAW_IMAGE_DATA = 0x29000011;
struct DrawImageDataRequest {
  const void* data;
  uint32_t reserved;
  void* target;  // the device context
  Rect16 rect;
  uint32_t length;  // bytes at `data`
  uint32_t zero[2];
  uint8_t result;  // out: written by the raster module
};

}  // namespace lm
