// Transformations of smart lines are folded into their two points: a line
// keeps no transformation of its own, so its ends stay on the sites drawn.
#pragma once

#include <cstdint>

#include "sdk/matrix.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/transform_object.h"

namespace lm::connector {

// The line's points become the points `matrix` maps them to; the kind's
// parameter follows (a Kinked line keeps its own) and the object's
// transformation is cleared. With `nudge` the line is also offset once, so
// that whatever follows the line's moves sees it.
bool FoldTransform(ObjectRef line, const Matrix& matrix, bool nudge);

// A smart line reported transformed by `code` (TransformKind or the host's
// transform commands): when rotated, scaled or flipped it folds in its
// effective transformation; true when it did.
bool FoldTransformedLine(ObjectRef line, int32_t code);
// A smart line asked to take a matrix into its points.
int32_t TransformSmartLine(const TransformObjectRecord& record);

}  // namespace lm::connector
