// The dimensioning module's dispatcher: start-up and shutdown, the document
// and rebuild listeners, and the messages of dimension objects.
#include <cstdint>
#include <cstring>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_settings.h"
#include "dim_standards.h"
#include "dim_tools.h"
#include "dimension_action.h"
#include "dimension_object.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

// Object messages the module answers 1 without doing anything.
constexpr uint32_t kMessageSetCursor = 5;
constexpr uint32_t kMessageQuiet65 = 65;
constexpr uint32_t kMessageQuiet68 = 68;
constexpr uint32_t kMessageQuiet100 = 100;

Listener* gDocumentListener = nullptr;
Listener* gRebuildListener = nullptr;

// A document that becomes available gets a reset tool state and an idle click state.
int32_t DocumentOpened() {
  InitDimToolState(nullptr);
  DimClickState fresh{};
  if (DimClickState* old = GetDimClickState(); old != nullptr && old->promptText != nullptr) {
    Host().FreeMemBlock(old->promptText);
    old->promptText = nullptr;
  }
  if (SetDimClickState(fresh)) ResetDimClickState(nullptr);
  return 1;
}

// The slots are the closing document's, which need not be the current one: it
// is made current for the freeing and the current one put back.
int32_t DocumentClosing(const DocumentRef& closing) {
  DocumentService& documents = *Services().document;
  DocumentRef current = 0;
  const bool hasCurrent = documents.GetCurrentDocument(&current) == 0;
  const bool other = hasCurrent && closing != current;
  // Without the closing document current its slots cannot be reached: those
  // of the current one are left alone.
  if (other && documents.SetCurrentDocument(closing) != 0) return 1;
  FreeDimClickState();
  FreeDimToolState();
  if (other) documents.SetCurrentDocument(current);
  return 1;
}

// The closing notice carries the closing document's reference.
const MessageTable kDocumentEvents = MessageTable{}
                                         .On<TM_NOTIFY_DOCUMENT_OPENED>(&DocumentOpened)
                                         .On<TM_NOTIFY_DOCUMENT_CLOSING, const DocumentRef>(&DocumentClosing);

int32_t DocumentHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kDocumentEvents.Dispatch(code, data);
}

const ContextMessageTable<ProcRecord*> kRebuildListenerEvents =
    ContextMessageTable<ProcRecord*>{}
        .On<TM_DIMENSION_REBUILD>([](ProcRecord*, DimensionRebuildRequest& request) {
          const int16_t result = RebuildDimensionRequest(request);
          uint32_t word = uint32_t(request.result);
          word = (word & 0xFFFF0000u) | uint16_t(result);
          request.result = int32_t(word);
          return 1;
        })
        .On<TM_TOOL_DISPOSE>([](ProcRecord* listener) {
          Host().StopListeningForMessage(TM_DIMENSION_REBUILD, listener);
          return 0;
        });

int32_t RebuildHandler(ProcRecord* record, int32_t, uint32_t code, void* data) {
  return kRebuildListenerEvents.Dispatch(code, data, 0, record);
}

int32_t Start(int16_t toolId) {
  CreateStandardsBlock();
  if (Host().SetToolDataSize(toolId, sizeof(DimToolData)) == 0) return kResultOutOfMemory;
  auto* data = static_cast<DimToolData*>(Host().GetToolDataBlock(toolId));
  if (data == nullptr) return kResultOutOfMemory;
  std::memset(data, 0, sizeof *data);
  InitDimToolData(data);
  // Without its toolbox group the module has no tools, and starts no further.
  if (!RegisterDimTools(toolId)) return 0;
  for (int32_t slot = kSlotToolHooks; slot <= kSlotTracking; ++slot) Host().NewSharedSlot(kDimensionOwner, slot, 0);
  gDocumentListener = Host().NewListenerWithHandler(Guarded<&DocumentHandler>, 0);
  if (gDocumentListener != nullptr) {
    Host().ListenForMessage(TM_NOTIFY_DOCUMENT_CLOSING, gDocumentListener);
    Host().ListenForMessage(TM_NOTIFY_DOCUMENT_OPENED, gDocumentListener);
  }
  if (!ReadUserStandardCount(*data)) return 0;
  gRebuildListener = Host().NewListenerWithHandler(Guarded<&RebuildHandler>, 0);
  if (gRebuildListener != nullptr && Host().ListenForMessage(TM_DIMENSION_REBUILD, gRebuildListener) == 0) {
    Host().DisposeProcRecord(gRebuildListener);
    gRebuildListener = nullptr;
  }
  return 0;
}

void Quit() {
  for (Listener** listener : {&gRebuildListener, &gDocumentListener}) {
    if (*listener == nullptr) continue;
    Host().DisposeProcRecord(*listener);
    *listener = nullptr;
  }
}

// Notifications 0x2C00000A to 0x2C00000C are answered 1 (nothing to do).
int32_t QuietNotification(ToolParams& params) {
  return params.messageCode >= TM_NOTIFY_FIRST_QUIET && params.messageCode <= TM_NOTIFY_LAST_QUIET ? 1 : 0;
}

int32_t AnswerOne() { return 1; }

// A recorded dimension is made again with the current tool's settings; the
// quiet step does nothing.
int32_t PlayRecordedStep(ActionPlayRecord& record) {
  if (record.actionId == kActionRecordedDimension) {
    if (const DimToolData* data = GetDimToolData()) LoadDimToolSettings(*data);
    record.result = PlayDimensionAction(record.descriptor != nullptr ? *record.descriptor : nullptr, record.context);
  } else {
    record.result = record.actionId == kActionQuietDimension ? 0 : -1;
  }
  return 1;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { return Start(CurrentToolParams->toolId); })
        .On<TM_QUIT>(&Quit)
        .On<TM_OBJECT_DRAW>(&DrawDimensionObject)
        .On<TM_OBJECT_WRITE>(&WriteDimensionObject)
        .On<TM_OBJECT_READ>(&ReadDimensionObject)
        .On<TM_OBJECT_DRAW_FROM_STREAM>(&DrawDimensionStream)
        .On<TM_OBJECT_KIND_NAME>(&NameDimensionKind)
        .On<TM_OBJECT_SWAP_BLOCK>(&SwapDimensionBlock)
        .On<TM_SWAP_OBJECT_DATA>([](ObjectRef object) {
          SwapDimensionObject(object);
          return 1;
        })
        .On<TM_OBJECT_INIT_DATA>(&InitDimensionData)
        .On<TM_EDIT_OBJECT>([](const EditObjectRecord& record) {
          EditDimensionObject(record.object);
          return 1;
        })
        .On<TM_OBJECT_SET_FRAME>([](ObjectNewFrameRecord& record) { ScaleDimensionText(record); })
        .On<TM_OBJECT_GET_TEXT_STYLE>(&GetDimensionTextStyle)
        .On<TM_ACTION_PLAY>(&PlayRecordedStep)
        .On<kMessageSetCursor>(&AnswerOne)
        .On<kMessageQuiet65>(&AnswerOne)
        .On<kMessageQuiet68>(&AnswerOne)
        .On<kMessageQuiet100>(&AnswerOne)
        .Otherwise(&QuietNotification);

}  // namespace
}  // namespace lm::calipers

int32_t ToolDispatch() {
  const int32_t result = lm::calipers::kMessages.Dispatch(*lm::CurrentToolParams);
  // The host's record keeps the tool's data word; the block hands it back.
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
