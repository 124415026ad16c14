// The images of the dials' cursors (5008 over a dial, 5009 moving its
// handle, 5010 turning it) as cursor resources: 32 x 32 pixels, black
// shapes edged in white, the hot spot in the middle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm::pixelfx {

inline constexpr size_t kDialCursorCount = 3;
inline constexpr uint32_t kDialCursorIds[kDialCursorCount] = {5008, 5009, 5010};
// The resource bytes of cursor `which` (0..2, in the order of the ids).
std::vector<uint8_t> DialCursorImage(size_t which);

}  // namespace lm::pixelfx
