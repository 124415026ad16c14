// The palette's pictures of the envelope styles, as 24-bit bitmap resources
// made when the module loads: a square grid bent the way each style bends
// an object (Warp to Bézier, ids 351 to 356).
#pragma once

#include <cstdint>
#include <vector>

namespace lm::envelope {

inline constexpr int32_t kFirstStylePicture = 351;  // style 2; style s is 351 + s - 2
inline constexpr int32_t kStylePictureWidth = 56;
inline constexpr int32_t kStylePictureHeight = 48;

// The bitmap's bytes (header, then bottom-up rows) for styles 2 to 7; empty
// for any other.
std::vector<uint8_t> StylePicture(int32_t style);

}  // namespace lm::envelope
