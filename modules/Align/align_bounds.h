// The bounds an align run measures objects by, and the mapping of a
// reference rectangle through a document's transformation.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/matrix.h"
#include "sdk/matrix_points.h"  // InverseTransformedRectBounds, shared with the envelope
#include "sdk/procs/documents_types.h"

namespace lm::align {

inline bool IsProperRect(const FixedRect& r) { return r.left < r.right && r.top < r.bottom; }

// Adds the object's bounds to `accumulator`: measured without its
// transformation (a group by its members, a text by its alignment bounds,
// another object by its path or, with `includeStroke`, its stroked bounds),
// then mapped through the transformation. An object whose transformation
// cannot be inverted is measured by its stored bounds. An improper measure
// leaves a proper accumulator alone.
void GetAlignBounds(ObjectRef object, FixedRect& accumulator, bool includeStroke);
// The object's bounds alone, as GetAlignBounds measures them.
FixedRect AlignBoundsOf(ObjectRef object, bool includeStroke);

}  // namespace lm::align
