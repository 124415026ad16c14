// The host's messages about 'Extr' objects: hit test, writing to and reading
// from the document stream, the end of a resize.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::extrude {

void HitTestExtrusion(ObjectHitTestRecord& record);
// 1 when written (a failed write puts its error in the record's status).
int32_t WriteExtrusionObject(ObjectWriteRecord& record);
// The eight frame handles of a selected extruded object; one in edit mode
// shows its face handles itself.
int32_t DrawExtrusionHandles(const ObjectHandlesRecord& record);
// 1 when the data was checked and stored in the object, else 0.
int32_t ReadExtrusionObject(ObjectReadRecord& record);
void EndObjectResize(ObjectNewFrameRecord& record);

}  // namespace lm::extrude
