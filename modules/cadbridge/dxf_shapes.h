// The host objects the converters make: straight lines, polygons, fills,
// turns by whole degrees, and the clean-up of an object that failed half-way.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

inline constexpr Fixed kEntityPenWidth = 0x2000;  // 1/8 point

// A line object from `a` to `b` with its pen, counted in the extents with a
// rectangle at least one point wide and high. A line the host refuses is
// removed again (status 1).
int16_t MakeStraightLine(const FixedPoint& a, const FixedPoint& b, int16_t colour, int16_t lineType, Fixed penWidth,
                         ObjectRef* out);
// A polygon object through the points, without pen; removed again when the
// host refuses its points (-108).
int16_t MakePolygon(const FixedPoint* points, int32_t count, bool closed, ObjectRef* out);
// Fills the object with a DXF colour number.
void FillWithColour(ObjectRef object, int16_t colour);
// Grows the import's extents by the object's bounds while they are tracked.
void ExtendByObject(ObjectRef object);
// Turns the object by `degrees` taken to the nearest whole degree about `pivot`.
int16_t RotateObjectWholeDegrees(ObjectRef object, double degrees, const FixedPoint& pivot);
// Removes what a failed converter made of its object; answers `status`,
// which also becomes the import's error.
int16_t DiscardObject(ObjectRef* object, int16_t status);
// The rectangle spanned by two points.
FixedRect SpanOf(const FixedPoint& a, const FixedPoint& b);

}  // namespace lm::cadbridge
