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
// The light-weight polyline: its vertices and bulges in its own groups.
int16_t ReadLwPolylineEntity(ObjectRef* out, const BlockMatrix* transform);
// Multi-line text as one text object of its plain text.
int16_t ReadMTextEntity(ObjectRef* out, const BlockMatrix* transform);
// A filled polygon of each boundary path.
int16_t ReadHatchEntity(ObjectRef* out, const BlockMatrix* transform);
int16_t ReadCircleEntity(ObjectRef* out, const BlockMatrix* transform);
int16_t ReadArcEntity(ObjectRef* out, const BlockMatrix* transform);
// A block placed as one group: scaled, turned and moved by the INSERT.
int16_t ReadInsertEntity(ObjectRef* out, const BlockMatrix* transform);
// A table's picture block, moved to the table's place, as one group.
int16_t ReadTableEntity(ObjectRef* out, const BlockMatrix* transform);
// The dimension's anonymous block as one group, where the drawing has it.
int16_t ReadDimensionEntity(ObjectRef* out, const BlockMatrix* transform);
// A filled polygon of the corners, seen from above.
int16_t Read3DFaceEntity(ObjectRef* out, const BlockMatrix* transform);
// The mark $PDMODE chooses, $PDSIZE large; nothing on DEFPOINTS.
int16_t ReadPointEntity(ObjectRef* out, const BlockMatrix* transform);
// An oval, or the part of it between the start and end parameters as a path.
int16_t ReadEllipseEntity(ObjectRef* out, const BlockMatrix* transform);
// A line of 200 drawing units along the direction; an XLINE runs both ways.
int16_t ReadRayEntity(ObjectRef* out, const BlockMatrix* transform);
int16_t ReadXLineEntity(ObjectRef* out, const BlockMatrix* transform);
// A text object in the entity's font, size, justification and turn.
int16_t ReadTextEntity(ObjectRef* out, const BlockMatrix* transform);

}  // namespace lm::cadbridge
