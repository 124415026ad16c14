// Text runs the host draws, written as TEXT entities with their place,
// height, justification, angle, style and font.
#pragma once

#include <cstdint>
#include <string_view>

#include "sdk/geometry.h"

namespace lm::cadbridge {

// The port's text-run procedure while the export draws.
int32_t HookDrawTextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                        int32_t word, int32_t flags);

// Where and how a run is written: the pen (document points), the run's
// width, the host's justification word (-1 right, 1 centre) and rotation
// word (tenths of a degree).
struct TextPlacement {
  FixedPoint pen{};
  Fixed width = 0;
  int16_t justification = 0;
  int16_t rotation = 0;
  Fixed height = 0;  // points
};
// The TEXT entity of `text` (at most 255 characters are kept) in font
// `font`; failures stay in the run's error.
int16_t WriteText(std::string_view text, const TextPlacement& place, std::string_view font);

}  // namespace lm::cadbridge
