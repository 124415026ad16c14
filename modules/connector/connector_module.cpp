// The connector's dispatcher: start-up and shutdown, the smart line's byte
// order and the document's link data in the settings stream.
#include <cstdint>

#include "connector_ids.h"
#include "link_storage.h"
#include "platform/cursors.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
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

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  auto* stream = static_cast<SettingsStreamRecord*>(data);
  switch (params.messageCode) {
    case TM_INIT: Start(params.toolId); return 0;
    case TM_QUIT: Quit(); return 1;
    case kMessageSetCursor:
      platform::SetCursor(platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(intptr_t(5))));
      return 1;
    case TM_SWAP_OBJECT_DATA: SwapLineObject(ObjectRef(reinterpret_cast<intptr_t>(data))); return 1;
    case TM_OBJECT_DRAW: return DrawSmartLine(*static_cast<ObjectDrawRecord*>(data));
    case TM_OBJECT_WRITE: return WriteSmartLine(*static_cast<ObjectWriteRecord*>(data));
    case TM_OBJECT_READ: return ReadSmartLine(*static_cast<ObjectReadRecord*>(data));
    case TM_OBJECT_DRAW_FROM_STREAM: return DrawSmartLineStream(*static_cast<ObjectStreamDrawRecord*>(data));
    case TM_OBJECT_SWAP_BLOCK: return SwapSmartLineBlock(*static_cast<ObjectSwapBlockRecord*>(data));
    case TM_OBJECT_KIND_NAME: return NameSmartLineKind(*static_cast<ObjectKindNameRecord*>(data));
    case TM_SETTINGS_SIZE:
      if (stream != nullptr) AnswerSettingsSize(*stream);
      return 0;
    case TM_SETTINGS_WRITE:
      if (stream != nullptr) WriteSettings(*stream);
      return 0;
    case TM_SETTINGS_READ:
      if (stream != nullptr) ReadSettings(*stream);
      return 0;
    case TM_SETTINGS_SWAP:
      if (stream != nullptr) SwapSettings(*stream);
      return 0;
    default: return 0;
  }
}

}  // namespace

}  // namespace lm::connector

int32_t ToolDispatch() {
  const int32_t result = lm::connector::Dispatch();
  if (lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    record->toolData = lm::CurrentToolParams->toolData;
  }
  return result;
}
