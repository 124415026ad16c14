// The image slicer's dispatcher: start-up and shutdown, the messages the
// host sends about slice objects, action playback and the other modules'
// slice requests. The tools' events come to slice_tools.cpp.
#include <cstring>
#include <vector>

#include "exportkit/message_text.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/object_service.h"
#include "sdk/slice_records.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "slice_action.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_names.h"
#include "slice_objects.h"
#include "slice_record.h"
#include "slice_selector.h"
#include "slice_tools.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

constexpr uint32_t kStoredDataMax = 1u << 20;

int32_t SlicerInit(int16_t toolId) {
  InstallSlicerMessages();
  const int32_t size = SliceTemplateSize(kSliceRecordTemplate);
  if (size != int32_t(kSliceRecordSize)) {
    const char* text =
        size == -1 ? "The Slicer's DataStructure has invalid items!!" : "The Slicer's DataStructure is INVALID!!";
    Host().ShowAlert(ToolString(text), ToolString("OK"), ToolString(""), ToolString(""));
    return -1;
  }
  return RegisterSliceTools(toolId) ? 0 : -1;
}

// The stored form is the object's data exactly as it is.
int32_t WriteSlice(ObjectWriteRecord& record) {
  ObjectService& objects = *Services().object;
  const uint32_t size = objects.GetObjectDataSize(record.object);
  std::vector<uint8_t> bytes(size);
  if (size > 0 && objects.ReadObjectData(record.object, bytes.data(), size) != 0) return 0;
  record.status = size > 0 ? Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), bytes.data(), size) : 0;
  return 1;
}

// A stored record is kept as it was stored, whatever its size: reading a
// slice repairs a short or long one in memory only.
int32_t ReadSlice(ObjectReadRecord& record) {
  if (record.size > kStoredDataMax) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  std::vector<uint8_t> bytes(record.size);
  if (record.storedData != nullptr) {
    std::memcpy(bytes.data(), record.storedData, record.size);
  } else if (record.size > 0 &&
             Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), bytes.data(), record.size) != 0) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  if (Services().object->ReplaceObjectData(record.object, bytes.data(), record.size) != 0) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  return 1;
}

void SwapSliceObject(ObjectRef object) {
  Host().LockObject(object);
  if (SliceRecord* record = GetSliceRecord(object, false)) {
    if (CheckSliceRecord(record->bytes) == RecordOrder::kForeign) SwapSliceRecord(*record);
  }
  Host().UnlockObject(object);
}

int32_t PlayAction(ActionPlayRecord& record) {
  record.result = 0;
  if (ReplaySlicerAction(record.actionId, record.descriptor, record.context) == 0) record.result = -1;
  return record.result == 0 ? 1 : 0;
}

int32_t SliceRequest(SliceRequestRecord& record) {
  if (record.request >= kSliceRequestParts && record.request <= kSliceRequestSelection) {
    AnswerSliceRequest(record.request, &record);
  } else {
    record.found = 0;
    record.failed = 0;
  }
  return 0;
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_OBJECT_DRAW: DrawSlice(static_cast<ObjectDrawRecord*>(data)->object); return 0;
    case TM_INIT: return SlicerInit(params.toolId);
    case TM_QUIT:
    case TM_RELEASE:
      FreeSliceEdgeLists();
      exportkit::FreeMessageTable();
      return 0;
    case TM_SWAP_OBJECT_DATA: SwapSliceObject(ObjectRef(reinterpret_cast<intptr_t>(data))); return 1;
    case TM_ACTION_PLAY: return PlayAction(*static_cast<ActionPlayRecord*>(data));
    case TM_SELECTION_MARKS:
      if (static_cast<SelectionMarksRecord*>(data)->request == 1) ResetSliceMarks();
      return 1;
    case TM_SLICE_REQUEST: return SliceRequest(*static_cast<SliceRequestRecord*>(data));
    case TM_OBJECT_GET_BOUNDS: {
      auto& record = *static_cast<ObjectBoundsRecord*>(data);
      if (!IsSliceObject(record.object)) return 0;
      GetSliceBounds(record.object, record.bounds);
      return 1;
    }
    case TM_OBJECT_GET_OUTLINE: {
      auto& record = *static_cast<ObjectOutlineRecord*>(data);
      record.outline = nullptr;
      record.status = -1;
      if (IsSliceObject(record.object)) record.status = GetSliceOutline(record.object, record.outline);
      return record.status;
    }
    case TM_OBJECT_KIND_NAME: {
      auto& record = *static_cast<ObjectKindNameRecord*>(data);
      SliceNameForObject(record.object, 0, record.name, sizeof record.name);
      record.given = 1;
      return 0;
    }
    case TM_OBJECT_SWAP_BLOCK: {
      auto& record = *static_cast<ObjectSwapBlockRecord*>(data);
      SwapSliceBlock(record.block, record.size);
      return 1;
    }
    case TM_OBJECT_QUERY_FLAG: static_cast<ObjectQueryFlagRecord*>(data)->flag = 1; return 1;
    case TM_OBJECT_WRITE: return WriteSlice(*static_cast<ObjectWriteRecord*>(data));
    case TM_OBJECT_READ: return ReadSlice(*static_cast<ObjectReadRecord*>(data));
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::webcutter

int32_t ToolDispatch() {
  const int32_t result = lm::webcutter::Dispatch();
  // The host's record keeps the tool's data word; the block hands it back.
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
