// The manager palette's two previews, drawn off screen through the host's
// port: the sample stroke (item 312) and the nib editor, or for a standard
// pen a line at the preview zoom (item 317).
#pragma once

#include "sdk/geometry.h"

namespace lm::neon {

// Both draw nothing while no document is active.
void DrawStrokePreview(void* target, const Rect16& rect);
void DrawNibPreview(void* target, const Rect16& rect);

}  // namespace lm::neon
