// The three handles of a selected curve text: the offset handle moves the
// text across its path, the start handle along it, and a click on the
// direction handle makes the text run the other way. The host's frame
// handles (200 + the host's handle number) resize the frame and rescale the
// characters to it.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

inline constexpr int16_t kOffsetHandle = 300;
inline constexpr int16_t kStartHandle = 301;
inline constexpr int16_t kDirectionHandle = 302;

// The handle under the document point (ours first, then the frame's), or -1.
int32_t CurveTextHandleAt(const ObjectPointRecord& record);
// Tracks the drag of the handle (a click for the direction handle) as one
// undo step.
int32_t DragCurveTextHandle(const ObjectHandleDragRecord& record);
// Inverts the handles in the view: drawing them twice takes them away.
int32_t DrawCurveTextHandles(const ObjectHandlesRecord& record);

// The document units one view pixel covers.
double DocumentUnitsPerPixel();

// Pairs of segments of the point list that cross, counted once each;
// segments that meet at an end point do not cross.
int32_t PathSelfCrossings(const FixedPoint* points, int32_t count);

}  // namespace lm::pathglyph
