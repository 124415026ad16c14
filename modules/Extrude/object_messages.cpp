#include "object_messages.h"

#include <cstring>
#include <vector>

#include "edit_box_record.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/matrix.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::extrude {

void HitTestExtrusion(ObjectHitTestRecord& record) {
  FixedRect b{};
  Host().GetObjectBounds(record.object, &b);
  Matrix matrix = kIdentityMatrix;
  if (Services().transform->GetObjectTransform(record.object, &matrix) == 0) matrix = kIdentityMatrix;
  Host().TransformFixedPoint(&record.point, &matrix);
  const int64_t t = Host().PixelsToDocumentUnits(4);
  const int64_t h = record.point.h, v = record.point.v;
  if (h >= b.left - t && h <= b.right + t && v >= b.top - t && v <= b.bottom + t) {
    record.hit = 1;
    record.hitAlso = 1;
  }
}

int32_t DrawExtrusionHandles(const ObjectHandlesRecord& record) {
  if (!IsExtrudedObject(record.object)) return 0;
  if (IsRecordInEdit(record.object)) return 1;
  FixedRect frame{};
  Host().GetObjectBounds(record.object, &frame);
  Host().LockObject(record.object);
  DrawRecordHandles(RecordOf(record.object), frame);
  Host().UnlockObject(record.object);
  return 1;
}

int32_t WriteExtrusionObject(ObjectWriteRecord& record) {
  const bool inEdit = IsRecordInEdit(record.object);
  if (inEdit) EndRecordEdit(record.object);
  const Record data = RecordOf(record.object);
  const int16_t e = data ? Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), data.bytes, data.size)
                         : int16_t(kResultRefused);
  if (e != 0) record.status = e;
  // Back into edit mode; a record that cannot come back is reported too.
  if (inEdit && !BeginRecordEdit(record.object) && record.status == 0) record.status = kResultOutOfMemory;
  return 1;
}

int32_t ReadExtrusionObject(ObjectReadRecord& record) {
  if (record.object == kNoObject || record.size > INT32_MAX) return 0;
  std::vector<uint8_t> bytes(record.size);
  if (record.size > 0 && Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), bytes.data(), record.size) != 0) {
    return 0;
  }
  // Only a block that reads as a record within its size is kept.
  if (!IsSoundExtrusionBlock(bytes.data(), record.size)) return 0;
  if (Host().SetObjectData(record.object, bytes.data(), record.size) != 0) return 0;
  // Run-time words mean nothing once stored.
  ExtrusionHeader h = LoadHeader(static_cast<uint8_t*>(Host().GetObjectRecord(record.object)));
  const bool wasInEdit = (h.state & kStateEditBit) != 0 || h.editDatabase != 0;
  if (wasInEdit) {
    h.state = kStateSolid;
    h.editDatabase = 0;
    StoreHeader(static_cast<uint8_t*>(Host().GetObjectRecord(record.object)), h);
  }
  FixedRect frame{};
  GetExtrusionFrame(record.object, &frame);
  Module().settingOwnFrame = true;
  Host().SetObjectFrame(record.object, &frame);
  Module().settingOwnFrame = false;
  Host().GetObjectFrame(record.object, &frame);
  return 1;
}

void EndObjectResize(ObjectNewFrameRecord& record) {
  if (Module().settingOwnFrame) return;
  ObjectRef remembered = kNoObject;
  FixedRect oldBounds{};
  GetRememberedObject(&remembered, &oldBounds);
  if (record.object != remembered) Host().GetObjectBounds(record.object, &oldBounds);
  const FixedRect newBounds = *record.frame;
  ScaleExtrusionToBounds(record.object, &oldBounds, &newBounds);
  RememberObjectBounds(kNoObject);
}

}  // namespace lm::extrude
