// Connection sites: the nine points of an object a smart line's end can be
// tied to (rows top, centre, bottom times columns left, centre, right).
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::connector {

// An ordinary object's bounds; a smart line's (start, end) pair as top-left
// and bottom-right, not normalised, so that site 0 is its start and 8 its end.
void GetSiteRect(ObjectRef object, FixedRect* out);
// The point of `site` (0..8) on the object; sites above 8 leave `out` alone.
void GetSitePoint(ObjectRef object, const FixedRect* siteRect, int16_t site, FixedPoint* out);
// The rectangle of an object `height` x `width` whose `site` lands on `point`.
FixedRect PlaceBySite(ObjectRef object, int16_t site, FixedPoint point, Fixed height, Fixed width);
// Which end of the line (0 start, 8 end) touches the object's `site`.
int16_t EndTouchingSite(ObjectRef object, int16_t site, ObjectRef line);

}  // namespace lm::connector
