// The one limit on a picture drawn from a page or made for an export: the
// picture, a library's copy of it and the encoded file must fit in memory
// together. Every writer that draws into pixels asks it before drawing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace lm {

inline constexpr int64_t kMostPicturePixels = int64_t(1) << 25;

// The host's status for a picture over the limit (RenderToImageDoc).
inline constexpr int16_t kPictureTooLarge = -8026;

// Empty when a picture of `width` x `height` pixels may be drawn; else what
// says why not: "W x H pixels; at most N pixels".
inline std::string PictureSizeProblem(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width * height <= kMostPicturePixels) return {};
  return std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
         std::to_string(kMostPicturePixels) + " pixels";
}

// The resolution to draw a picture at: `dpi`, or, when the picture has more
// than `limit` pixels at it (`pixelsAt(resolution)` counts them), the
// largest resolution in hundredths of a dpi under the limit (0.01 at least).
template <class PixelsAt>
double ResolutionWithinLimit(double dpi, int64_t limit, const PixelsAt& pixelsAt) {
  const int64_t asked = pixelsAt(dpi);
  if (asked <= limit) return dpi;
  double within = std::floor(dpi * std::sqrt(double(limit) / double(asked)) * 100.0) / 100.0;
  while (within > 0.01 && pixelsAt(within) > limit) within -= 0.01;
  return std::max(within, 0.01);
}

}  // namespace lm
