// The 128 x 128 tiles of an image's channels, numbered from 1 row by row,
// as the selection commands walk them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::pixelfx {

inline int32_t CountTiles(int32_t height, int32_t width) { return ((height + 127) >> 7) * ((width + 127) >> 7); }

inline Rect16 GetTileRect(int32_t height, int32_t width, int32_t tile) {
  const int32_t perRow = (width + kTileSize - 1) / kTileSize;
  const int32_t top = ((tile - 1) / perRow) * kTileSize;
  const int32_t left = ((tile - 1) % perRow) * kTileSize;
  return {int16_t(top), int16_t(left), int16_t(std::min(top + kTileSize, height)),
          int16_t(std::min(left + kTileSize, width))};
}

}  // namespace lm::pixelfx
