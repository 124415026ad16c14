// The brush pop-up: the brush list as a grid under a painting tool's brush
// button, whose cell picks the tools' brush; torn off, it becomes the
// Brushes palette where the user let it go.
#pragma once

#include <cstdint>

#include "sdk/paint_records.h"

namespace lm::brushwork {

// The pop-up's panel id, which a play script closes or tears off.
inline constexpr uint32_t kBrushPopupId = 290;

void ShowBrushPopup(int16_t toolId, const BrushPopupRequest* request);

}  // namespace lm::brushwork
