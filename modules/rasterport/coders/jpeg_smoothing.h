// The 3 x 3 softening filter the JPEG coder may run over every pixel before
// colour conversion, and the bordered copy of a tile it reads from.
#pragma once

#include <cstdint>

#include "coders/jpeg_image.h"

namespace lm::rasterport::jpeg {

// Top, left, bottom, right; bottom and right exclusive.
struct TileRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

// The tile of the channel holding pixel (x, y).
TileRect TileRectAt(const JpegChannel& channel, uint32_t x, uint32_t y);

struct SmoothingWeights {
  explicit SmoothingWeights(float smoothing);
  bool on() const { return strength != 0.0f; }
  float strength;
  float centre;
  float neighbour;
};

// Largest bordered tile: (128 + 2) x (128 + 2).
inline constexpr uint32_t kBorderedTileBytes = (kTileSize + 2) * (kTileSize + 2);

// Copies the tile into `bordered`, (W + 2) x (H + 2) bytes with a row length
// of W + 2, its border taken from the neighbouring tiles or, at the image's
// edges, from the tile itself.
void BuildBorderedTile(const JpegChannel& channel, const TileRect& tile, uint8_t* bordered);

// The filtered value of tile-relative pixel (r, c).
inline float SmoothedValue(const uint8_t* bordered, uint32_t tileWidth, uint32_t r, uint32_t c,
                           const SmoothingWeights& w) {
  const uint32_t row = tileWidth + 2;
  const uint8_t* p = bordered + (r + 1) * row + (c + 1);
  const int sum = p[-int(row) - 1] + p[-int(row)] + p[-int(row) + 1] + p[-1] + p[1] + p[row - 1] + p[row] + p[row + 1];
  return float(*p) * w.centre + w.neighbour * float(sum);
}

}  // namespace lm::rasterport::jpeg
