#include "coders/jpeg_smoothing.h"

#include <algorithm>

namespace lm::rasterport::jpeg {

TileRect TileRectAt(const JpegChannel& channel, uint32_t x, uint32_t y) {
  TileRect rect;
  rect.left = int32_t(x / kTileSize * kTileSize);
  rect.top = int32_t(y / kTileSize * kTileSize);
  rect.right = int32_t(std::min<uint32_t>(uint32_t(rect.left) + kTileSize, channel.width));
  rect.bottom = int32_t(std::min<uint32_t>(uint32_t(rect.top) + kTileSize, channel.height));
  return rect;
}

SmoothingWeights::SmoothingWeights(float smoothing)
    : strength(smoothing * 20.0f), centre(1.0f - (strength / 1024.0f) * 8.0f), neighbour(strength / 1024.0f) {}

void BuildBorderedTile(const JpegChannel& channel, const TileRect& tile, uint8_t* b) {
  const int32_t w = tile.width();
  const int32_t h = tile.height();
  const int32_t row = w + 2;
  auto at = [&](int32_t y, int32_t x) { return channel.Row(uint32_t(y))[x]; };
  const bool above = tile.top > 0;
  const bool left = tile.left > 0;
  const bool below = uint32_t(tile.bottom) < channel.height;
  const bool right = uint32_t(tile.right) < channel.width;
  // A corner comes from the diagonal neighbour only when both sides have one;
  // otherwise it repeats the tile's own corner pixel.
  b[0] = above && left ? at(tile.top - 1, tile.left - 1) : at(tile.top, tile.left);
  b[w + 1] = above && right ? at(tile.top - 1, tile.right) : at(tile.top, tile.right - 1);
  b[row * (h + 2) - 1] = below && right ? at(tile.bottom, tile.right) : at(tile.bottom - 1, tile.right - 1);
  b[row * (h + 1)] = below && left ? at(tile.bottom, tile.left - 1) : at(tile.bottom - 1, tile.left);
  const int32_t topSource = above ? tile.top - 1 : tile.top;
  const int32_t bottomSource = below ? tile.bottom : tile.bottom - 1;
  const int32_t leftSource = left ? tile.left - 1 : tile.left;
  const int32_t rightSource = right ? tile.right : tile.right - 1;
  std::copy_n(channel.Row(uint32_t(topSource)) + tile.left, w, b + 1);
  std::copy_n(channel.Row(uint32_t(bottomSource)) + tile.left, w, b + (h + 1) * row + 1);
  for (int32_t k = 0; k < h; ++k) {
    uint8_t* line = b + (k + 1) * row;
    line[0] = at(tile.top + k, leftSource);
    std::copy_n(channel.Row(uint32_t(tile.top + k)) + tile.left, w, line + 1);
    line[w + 1] = at(tile.top + k, rightSource);
  }
}

}  // namespace lm::rasterport::jpeg
