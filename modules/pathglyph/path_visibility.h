// Hiding and showing the path a curve text runs along.
#pragma once

#include "sdk/sdk.h"

namespace lm::pathglyph {

enum PathVisibility : int32_t { kHidePath = 1, kShowPath = 2 };

// Hiding keeps the path's stacking place in the curve text's record and
// hides it; showing puts it back at that place and shows it. False when the
// object is no bound curve text.
bool HidePathFor(ObjectRef object, PathVisibility mode);
// The same for the object edited in place, whose working copy keeps the
// stacking place.
bool HidePathForEdited(ObjectRef object, PathVisibility mode);
struct CurveTextHeader;
bool HidePathOfRecord(ObjectRef object, CurveTextHeader* record, PathVisibility mode);

}  // namespace lm::pathglyph
