// The flipbook module's resource numbers and codes.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::flipbook {

inline constexpr uint32_t kAnimatedGifOwner = FourCC("AnGf");
inline constexpr uint32_t kToolGroup = FourCC("xobj");
inline constexpr int32_t kToolIcon = 10000;
inline constexpr int32_t kStringObjectName = 10001;  // "Animated GIF"
inline constexpr int32_t kStringTypeName = 10002;    // "GIF Animated"
inline constexpr int32_t kNotAGif = -9873;
inline constexpr int32_t kDamagedGif = -32268;  // damaged, or read otherwise by the raster module
// Frames and canvases beyond this many pixels are not drawn.
inline constexpr uint64_t kLargestCanvas = uint64_t(1) << 25;

}  // namespace lm::flipbook
