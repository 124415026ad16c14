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
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "slice_action.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_names.h"
#include "slice_objects.h"
#include "slice_record.h"
#include "slice_requests.h"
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

void Quit() {
  FreeSliceEdgeLists();
  exportkit::FreeMessageTable();
}

int32_t AnswerBounds(ObjectBoundsRecord& record) {
  if (!IsSliceObject(record.object)) return 0;
  GetSliceBounds(record.object, record.bounds);
  return 1;
}

int32_t AnswerOutline(ObjectOutlineRecord& record) {
  record.outline = nullptr;
  record.status = -1;
  if (IsSliceObject(record.object)) record.status = GetSliceOutline(record.object, record.outline);
  return record.status;
}

void AnswerKindName(ObjectKindNameRecord& record) {
  SliceNameForObject(record.object, 0, record.name, sizeof record.name);
  record.given = 1;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_OBJECT_DRAW>([](const ObjectDrawRecord& record) { DrawSlice(record.object); })
        .On<TM_INIT>([] { return SlicerInit(CurrentToolParams->toolId); })
        .On<TM_QUIT>(&Quit)
        .On<TM_RELEASE>(&Quit)
        .On<TM_SWAP_OBJECT_DATA>([](ObjectRef object) {
          SwapSliceObject(object);
          return 1;
        })
        .On<TM_ACTION_PLAY>(&PlayAction)
        .On<TM_SELECTION_MARKS>([](const SelectionMarksRecord& record) {
          if (record.request == 1) ResetSliceMarks(true);
          return 1;
        })
        .On<TM_SLICE_REQUEST>(&AnswerSliceRequest)
        .On<TM_OBJECT_GET_BOUNDS>(&AnswerBounds)
        .On<TM_OBJECT_GET_OUTLINE>(&AnswerOutline)
        .On<TM_OBJECT_KIND_NAME>(&AnswerKindName)
        .On<TM_OBJECT_SWAP_BLOCK>([](ObjectSwapBlockRecord& record) {
          SwapSliceBlock(record.block, record.size);
          return 1;
        })
        // The same code asks a text tool whether an object can be a path: it names no record.
        .On<TM_OBJECT_QUERY_FLAG, ObjectQueryFlagRecord>([](ObjectQueryFlagRecord& record) {
          record.flag = 1;
          return 1;
        })
        .On<TM_OBJECT_WRITE>(&WriteSlice)
        .On<TM_OBJECT_READ>(&ReadSlice);

}  // namespace
}  // namespace lm::webcutter

int32_t ToolDispatch() {
  const int32_t result = lm::webcutter::kMessages.Dispatch(*lm::CurrentToolParams);
  // The host's record keeps the tool's data word; the block hands it back.
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
