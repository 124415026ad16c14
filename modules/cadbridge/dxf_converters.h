// The entity converters: each reads its entity's groups after the name,
// makes its host objects on the entity's layer and leaves the reader after
// the next group code 0. *out is the object made, -1 when none.
#pragma once

#include <cstdint>

#include "dxf_geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

int16_t ReadLineEntity(ObjectRef* out, const BlockMatrix* transform);
// A filled polygon; a triangle when the third and fourth corners coincide.
int16_t ReadSolidEntity(ObjectRef* out, const BlockMatrix* transform);
// The outline of the four corners, unfilled.
int16_t ReadTraceEntity(ObjectRef* out, const BlockMatrix* transform);
// The POLYLINE, its VERTEX entities and the SEQEND.
int16_t ReadPolylineEntity(ObjectRef* out, const BlockMatrix* transform);
int16_t ReadCircleEntity(ObjectRef* out, const BlockMatrix* transform);
int16_t ReadArcEntity(ObjectRef* out, const BlockMatrix* transform);

}  // namespace lm::cadbridge
