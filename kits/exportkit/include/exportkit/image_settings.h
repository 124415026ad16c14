// The settings the web writers hand the raster module with each picture they
// write: one block for JPEG files and one for GIF files, set from the
// quality and format choices of the writer's options.
#pragma once

#include <array>
#include <cstdint>

#include "exportkit/image_cache.h"

namespace lm::exportkit {

using ImageSettingBlock = std::array<int32_t, kImageSettingWords>;

struct ImageSettings {
  static constexpr size_t kJpegQuality = 2;  // percent
  static constexpr size_t kJpegHighQuality = 6;
  static constexpr size_t kGifColours = 3;
  static constexpr size_t kGifPalette = 4;  // 4: at most 256 colours, 1 otherwise

  ImageSettings();
  // Quality choice 1 is 100, 3 is 75, 4 is 50 and any other 90; format
  // choice 3 (GIF only) keeps an exact palette.
  void Apply(uint8_t qualityChoice, uint8_t formatChoice);

  ImageSettingBlock jpeg{};
  ImageSettingBlock gif{};
};

}  // namespace lm::exportkit
