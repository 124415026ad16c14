// Start-up and shutdown of the module: the Bind Text command, the tool, the
// tool state's shared slot and the notifications it listens to.
#pragma once

#include <cstdint>

namespace lm::pathglyph {

inline constexpr int32_t kBindTextCommand = 1;

int32_t StartCurveText(int16_t toolId);
void QuitCurveText();

}  // namespace lm::pathglyph
