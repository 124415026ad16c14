// The hooks through which the painting tools and the stroke renderer take
// the brush size pointer off the screen before they change pixels and put
// it back after, and the pointer's on switch.
#pragma once

#include <cstdint>

namespace lm::brushwork {

// Draws the pointer where the mouse is.
void UpdateTransparencyPreview();
// Erases the pointer.
void EndPaintSession();
void HideBrushPointerIfShown();
// 0 takes the pointer off and keeps it off; nonzero puts it back.
void SetBrushPointerMode(int16_t on);
void ResetBrushPointer();
void DisposeBrushOutline();
// Whether the pointer may be shown (SetBrushPointerMode).
bool BrushPointerOn();

}  // namespace lm::brushwork
