// The one limit on a picture drawn from a page or made for an export: the
// picture, a library's copy of it and the encoded file must fit in memory
// together. Every writer that draws into pixels asks it before drawing.
#pragma once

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

}  // namespace lm
