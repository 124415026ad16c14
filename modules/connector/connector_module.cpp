// The connector's dispatcher: start-up and shutdown, the smart line's byte
// order and the document's link data in the settings stream.
#include <cstdint>

#include "connector_ids.h"
#include "line_end_drag.h"
#include "line_transform.h"
#include "link_copies.h"
#include "link_following.h"
#include "link_storage.h"
#include "platform/cursors.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "smart_line_manager.h"
#include "smart_line_object.h"
#include "smart_line_record.h"
#include "smart_line_tools.h"
#include "tool_data.h"

namespace lm::connector {
namespace {

constexpr uint32_t kMessageSetCursor = 5;
constexpr uint32_t kBlockFlags = 66;
constexpr int32_t kCursorTarget = 1000;

void Start(int16_t toolId) {
  ToolParams& params = *CurrentToolParams;
  auto* data = static_cast<SmartLineToolData*>(Host().AllocMemBlock(sizeof(SmartLineToolData), kBlockFlags));
  auto* old = reinterpret_cast<SmartLineToolData*>(params.toolData);
  if (data != nullptr) {
    *data = SmartLineToolData{};
    data->cursor = platform::LoadCursorA(ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(kCursorTarget)));
    data->keep = old != nullptr ? old->keep : 1;
    data->attachmentHandler = Host().NewProcHandle(Guarded<&AttachmentListenerHandler>);
  }
  if (old != nullptr) {
    if (old->attachmentHandler != nullptr) Host().DisposeProcHandle(old->attachmentHandler);
    Host().FreeMemBlock(old);
  }
  params.toolData = reinterpret_cast<uintptr_t>(data);
  RegisterSmartLineTools(toolId);
  StartRequestListener();
}

void Quit() {
  ToolParams& params = *CurrentToolParams;
  if (auto* data = reinterpret_cast<SmartLineToolData*>(params.toolData)) {
    if (data->attachmentHandler != nullptr) Host().DisposeProcHandle(data->attachmentHandler);
    Host().FreeMemBlock(data);
  }
  params.toolData = 0;
  if (Host().HasActiveDocument() != 0) FreeLinkStorage();
  StopDocumentListener();
  StopRequestListener();
}

void SwapLineObject(ObjectRef object) {
  if (SmartLineRecord* line = LineRecord(object)) SwapSmartLineRecord(*line);
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { Start(CurrentToolParams->toolId); })
        .On<TM_QUIT>([] {
          Quit();
          return 1;
        })
        .On<kMessageSetCursor>([] {
          platform::SetCursor(platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(intptr_t(5))));
          return 1;
        })
        .On<TM_SWAP_OBJECT_DATA>([](ObjectRef object) {
          SwapLineObject(object);
          return 1;
        })
        .On<TM_OBJECT_DRAW>(&DrawSmartLine)
        .On<TM_OBJECT_SET_FRAME>(&SetSmartLineFrame)
        .On<TM_OBJECT_GET_OUTLINE>(&OutlineSmartLine)
        .On<TM_OBJECT_DRAW_HANDLES>(&InvalidateSmartLineHandles)
        .On<TM_OBJECT_COPIED>(&NoteSmartLineCopy)
        .On<TM_OBJECT_HANDLE_DRAG>(&DragSmartLineHandle)
        .On<TM_ATTACHMENT_MOVE_BEGIN>(&BeginLinkedMove)
        .On<TM_ATTACHMENT_RESHAPE_BEGIN>(&BeginLinkedMove)
        .On<TM_ATTACHMENT_MOVE_STEP>(&StepLinkedMove)
        .On<TM_ATTACHMENT_RESHAPE_STEP>(&StepLinkedMove)
        .On<TM_ATTACHMENT_MOVE_END>(&EndLinkedMove)
        .On<TM_ATTACHMENT_RESHAPE_END>(&EndLinkedMove)
        .On<TM_ATTACHMENT_COPIED>(&LinkCopiedLines)
        .On<TM_ATTACHMENT_REPLACED>(&HandOnLinks)
        .On<TM_ATTACHMENT_TRANSFORMED>(&FollowTransformedObjects)
        .On<TM_TRANSFORM_OBJECT>(&TransformSmartLine)
        .On<TM_OBJECT_WRITE>(&WriteSmartLine)
        .On<TM_OBJECT_READ>(&ReadSmartLine)
        .On<TM_OBJECT_DRAW_FROM_STREAM>(&DrawSmartLineStream)
        .On<TM_OBJECT_SWAP_BLOCK>(&SwapSmartLineBlock)
        .On<TM_OBJECT_KIND_NAME>(&NameSmartLineKind)
        .On<TM_OBJECTS_DUPLICATED>([](const ObjectsDuplicatedRecord& record) {
          NoteOpenedAttachment(record);
          return 0;
        })
        .On<TM_EDIT_OBJECT>([](const EditObjectRecord& record) {
          if (Host().IsOperationBlocked("bring up the smart line manager") != 0) return 0;
          return RunSmartLineManager(record.object) ? 1 : 0;
        })
        .On<TM_SETTINGS_SIZE>(&AnswerSettingsSize)
        .On<TM_SETTINGS_WRITE>(&WriteSettings)
        .On<TM_SETTINGS_READ>(&ReadSettings)
        .On<TM_SETTINGS_SWAP>(&SwapSettings);

}  // namespace

}  // namespace lm::connector

int32_t ToolDispatch() {
  const int32_t result = lm::connector::kMessages.Dispatch(*lm::CurrentToolParams);
  if (lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    record->toolData = lm::CurrentToolParams->toolData;
  }
  return result;
}
