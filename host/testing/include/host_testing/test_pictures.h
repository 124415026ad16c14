// Pictures for tests: a PNG laid over white paper, and the share of pixels
// in which another picture differs from it, as `compare -fuzz` counts them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace lm::testing {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row from the top
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Nothing when the file is not a PNG that can be read.
std::optional<RgbPicture> ReadPngOverWhite(const std::filesystem::path& path);

// The share of the reference's pixels where some channel of `pixelAt` (0xRRGGBB)
// differs by more than `fuzz` (0 to 1) of the full scale.
double DifferingShare(const RgbPicture& reference, const std::function<uint32_t(int x, int y)>& pixelAt, double fuzz);

}  // namespace lm::testing
