// Building a text's wrap: the members painted into a wrap mask in the text's
// own coordinates, the mask cut into the margin table the layout reads, and
// for a wrap inside, the frame moved onto the shape.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "wrap_records.h"

namespace lm::flowwrap {

enum WrapMode : int16_t {
  kWrapInside = 0,
  kWrapAround = 1,
};
// A wrap around reaches this far below the text frame, so that text pushed
// down still meets the members.
inline constexpr int16_t kWrapAroundReach = 200;
// Masks and frames narrower than this are widened.
inline constexpr int16_t kNarrowestWrap = 20;

// Makes a wrap of `mode` for the text and the objects of `objects` (the text
// first), of `object` alone, or of the selection; 1, or 0 when its record
// cannot be made.
int16_t BuildWrapOf(int16_t mode, int16_t recordUndo, MemBlock objects, ObjectRef object);
// Builds the shape of a stored wrap again (from `record`, else from the
// attachment's data).
void RebuildWrap(AttachmentRef attachment, const WrapRecord* record);
// Paints the mask of the record's members over `maskBounds` and installs its
// margin table in the text; 1 when a table was installed.
int16_t RenderAndInstall(int16_t mode, WrapRecord* record, Rect16 maskBounds);

// Whether the text's frame is a rounded rectangle, an oval or a diamond,
// which a lone text wraps inside.
bool HasShapedFrame(ObjectRef text);

}  // namespace lm::flowwrap
