// Text becomes extrusion parts by drawing it through the live drawing port
// with its shape procedures replaced: every set of glyph outlines that the
// host paints becomes one part of the capture record, placed relative to the
// text's rectangle.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::extrude {

// The record's size from a rectangle: (w, h, 0.3 min(w, h)), and the
// reference and current size (w, h).
void ApplyCaptureSize(void* record, const FixedRect& rect);

// 0 with *result the new extruded object (or -1 when the text draws
// nothing); -1 when a part could not be added.
int16_t ExtrudeText(ObjectRef text, ObjectRef* result);

}  // namespace lm::extrude
