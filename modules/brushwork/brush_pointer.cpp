// The pointer's on switch and the calls that draw or erase it. The outline
// itself (built from the brush at the view's scale) is not made yet, so
// there is never one on the screen: drawing and erasing have nothing to do.
#include "brush_pointer.h"

namespace lm::brushwork {
namespace {

int16_t gPointerOn = 1;

}  // namespace

bool BrushPointerOn() { return gPointerOn != 0; }

void UpdateTransparencyPreview() {}

void EndPaintSession() {}

void HideBrushPointerIfShown() {}

void SetBrushPointerMode(int16_t on) {
  if (on == 0) HideBrushPointerIfShown();
  gPointerOn = on;
  if (on != 0) UpdateTransparencyPreview();
}

void ResetBrushPointer() {}

void DisposeBrushOutline() {}

}  // namespace lm::brushwork
