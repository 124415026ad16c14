// Small questions the painting tools ask of the framework: whether the paint
// preview is on, an area's callback when it holds pixels, and an image's
// transparency channel.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

// The preview of paint is always on.
inline int16_t IsPaintPreviewEnabled() { return 1; }

// Calls fn(rect, context) when the rectangle holds pixels.
using RectProc = void (*)(const Rect16& rect, void* context);
void CallIfRectNotEmpty(const Rect16& rect, RectProc fn, void* context);

// The image's transparency channel (the first after its colour channels);
// null for no image or an image without one.
Channel* GetTransparencyChannelRef(const ImageDoc* image);
// True for an image with a transparency channel that is not a bitmap.
bool ImageHasTransparency(const ImageDoc* image);

// The cross-hair cursor of the tools' precise pointer mode.
inline constexpr int32_t kPreciseCursor = 3332;
// Shows the module's cursor resource of that id, when it loads.
void SetCursorFromResource(int32_t id);
// A dialog item enabled or disabled.
void EnableItem(DialogWindow* window, int32_t item, bool enabled);

}  // namespace lm::brushwork
