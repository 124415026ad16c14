// What the module's tool-event hooks answer to: the keys that give up,
// the host's end of an edit, and the cursors they show.
#pragma once

#include <cstdint>

namespace lm::pathglyph {

inline constexpr int16_t kKeyEscapeCode = 27;
inline constexpr int16_t kKeyCancelCode = 3;
inline constexpr uint32_t kHookEditEnded = 0x0300003D;
inline constexpr uint32_t kHookAbandon = 0x03000035;
inline constexpr int32_t kCursorArrow = 32512;
inline constexpr int32_t kCursorText = 32513;
inline constexpr int32_t kCursorCross = 32515;
inline constexpr int32_t kCursorNo = 32648;

}  // namespace lm::pathglyph
