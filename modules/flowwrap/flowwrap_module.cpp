// The text utilities' dispatcher: every host message comes in here and goes
// to the operation that answers it; every code not listed answers 0 and
// changes nothing. After every message the tool's data word is the table of
// procedure handles its record holds (or 0).
#include <cstdint>
#include <cstring>

#include "chain_repair.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "flowwrap_ids.h"
#include "later_parts.h"
#include "member_move.h"
#include "proc_handles.h"
#include "reflow.h"
#include "remove_wrap.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"
#include "tool_registration.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

int16_t LowWord(uintptr_t value) { return int16_t(value & 0xFFFF); }
int16_t LowWord(const void* value) { return LowWord(reinterpret_cast<uintptr_t>(value)); }

// The module's key of an attachment: 0 its wrap, 1 its flow chain.
int16_t AttachmentKind(AttachmentRef attachment) {
  const AttachmentRecord* record = Host().GetAttachmentRecord(attachment);
  return record != nullptr ? record->key : int16_t(-1);
}

void FlowText(const ToolParams& params) {
  FlowTextHandler(ObjectRef(reinterpret_cast<intptr_t>(params.messageData)), LowWord(params.messageData2));
}

void WrapObjects(const WrapObjectsRequest* request) {
  if (request == nullptr || request->objects == nullptr) return;
  if (Host().GetBlockSize(request->objects) != sizeof(ObjectRef)) {
    BuildWrap(request->mode, request->recordUndo, request->objects, kNoObject);
    return;
  }
  const ObjectRef text = *static_cast<const ObjectRef*>(request->objects);
  if (Host().GetTextWrapKind(text) == 0) return;
  Services().document->RefreshObject(text);
  RemoveWrap(text, 0);
  Services().document->RefreshObject(text);
}

// The wrap of a member that moved, changed or was transformed is built again
// later (not while the host copies or restores objects).
void MemberChanged(const AttachmentEvent* event) {
  if (event == nullptr || event->phase != 0 || AttachmentKind(event->attachment) != kWrapAttachmentKey) return;
  if (const WrapRecord* record = WrapRecordOf(event->attachment)) {
    QueueRewrap(WrapMembers(const_cast<WrapRecord*>(record))[0]);
  }
}

// The references of a wrap's data are to be mapped (after a document was
// read, before it is written); a wrap whose record its block cannot hold is
// refused after a read, so that the document does not load with it.
int32_t WrapDataMapped(const ObjectsDuplicatedRecord* record) {
  if (record == nullptr) return 0;
  const AttachmentRecord* attachment = Host().GetAttachmentRecord(record->object);
  if (attachment == nullptr || attachment->owner != kTextUtilitiesCode || attachment->key != kWrapAttachmentKey)
    return 0;
  const bool afterRead = record->word == kRemapAfterRead;
  const bool mapped = record->map != nullptr && RemapWrapMembers(record->object, *record->map, afterRead);
  return !mapped && afterRead ? kRemapDataRefused : 0;
}

void AttachmentEventReceived(uint32_t code, void* data) {
  auto* event = static_cast<AttachmentEvent*>(data);
  switch (code) {
    case TM_ATTACHMENT_MOVE_BEGIN:
      if (event != nullptr && AttachmentKind(event->attachment) == kWrapAttachmentKey) MemberMoveBegins(*event);
      return;
    case TM_ATTACHMENT_MOVE_END:
      if (event != nullptr && AttachmentKind(event->attachment) == kWrapAttachmentKey) MemberMoveEnds(*event);
      return;
    case TM_ATTACHMENT_COPIED: CopyWrapsAfterDuplicate(data); return;
    case TM_ATTACHMENT_SETTLED:
    case TM_ATTACHMENT_TRANSFORMED:
    case TM_ATTACHMENT_POINTS_CHANGED: MemberChanged(event); return;
    case TM_ATTACHMENT_GROUPED: {
      if (event == nullptr) return;
      const AttachmentEvent copy = *event;
      const int16_t kind = AttachmentKind(copy.attachment);
      if (kind == kWrapAttachmentKey) UpdateWrapMembers(&copy, 0);
      if (kind == kChainAttachmentKey) RepairChainMembers(&copy);
      return;
    }
    case TM_ATTACHMENT_DELETED: {
      if (event == nullptr || AttachmentKind(event->attachment) != kWrapAttachmentKey) return;
      AttachmentEvent copy = *event;
      copy.value2 = 0;
      UpdateWrapMembers(&copy, 1);
      return;
    }
    case TM_ATTACHMENT_SELECTED:
      if (event != nullptr && event->value != 0) DetachObjectAttachments(event->object);
      return;
    case TM_ATTACHMENT_REPLACED: ReplaceMemberRef(data); return;
    default:
      // 0x06008000: the selection of an attachment's members.
      if (code == (kAttachmentEventClass | 0x8000)) SelectAttachmentMembers(data);
      return;
  }
}

int32_t Dispatch(ToolParams& params) {
  void* data = params.messageData;
  const auto* menu = static_cast<const MenuCommandRecord*>(data);
  FlowState& flow = Flow();
  switch (params.messageCode) {
    case TM_INIT: TextToolsInit(params); return 0;
    case TM_QUIT:
      if (params.toolData != 0) FreeHandleTable();
      return 0;
    case TM_TEXT_SLANT_OFFSET: return LineSlantOffset(data, reinterpret_cast<const void*>(params.messageData2));
    case TM_OBJECT_NOTIFY:
      if (reinterpret_cast<intptr_t>(data) == kObjectNotifyRepairChains) CheckChainsOf(ObjectRef(params.messageData2));
      return 0;
    case TM_TEXT_REFLOW:
      ReflowLinkedText(static_cast<ReflowRequest*>(data), reinterpret_cast<void*>(params.messageData2));
      return 0;
    case TM_DRAW_FLOW_MARKER:
      if (FlowMarkersShown() != 0) DrawFlowMarker(static_cast<const TextObjectInfo*>(data));
      return 0;
    case TM_FLOW_MARKER_HIT: return FlowMarkerHit(ObjectRef(reinterpret_cast<intptr_t>(data)), params.messageData2);
    case TM_FLOW_TEXT: FlowText(params); return 0;
    case TM_NEW_TEXT_FRAME: {
      ScopedValue<int16_t> quiet(flow.flowQuiet, 1);
      FlowText(params);
      return 0;
    }
    case TM_OBJECT_CHANGED: QueueChainCheck(ObjectRef(reinterpret_cast<intptr_t>(data))); return 0;
    case TM_CHECK_TEXT_CHAINS: CheckAllChains(0); return 0;
    case TM_CHECK_TEXT_CHAINS_FROM: CheckAllChains(LowWord(data)); return 0;
    case TM_CHECK_TEXT_CHAINS_FROM_FIRST: CheckAllChains(1); return 0;
    case TM_TEXT_LENGTH_CHANGED:
      if (const auto* change = static_cast<const TextLengthChange*>(data)) {
        DistributeText(change->targetLength, change->newLength, change->oldLength);
      }
      return 0;
    case TM_WRAP_REQUEST: WrapRequestHandler(data); return 0;
    case TM_SWAP_TOOL_DATA: SwapWrapRecord(static_cast<WrapRecord*>(data), uint32_t(params.messageData2)); return 0;
    case TM_TEXT_FRAME_SCALED: RescaleSlant(data); return 0;
    case TM_WRAP_OBJECTS: WrapObjects(static_cast<const WrapObjectsRequest*>(data)); return 0;
    case TM_SET_FLOW_DEFERRAL: flow.deferralMode = LowWord(data); return 0;
    case TM_LINK_TEXT_OBJECTS: LinkTextObjectsRequest(data); return 0;
    case TM_MENU_COMMAND:
      if (menu != nullptr) RunCommand(menu->command, menu->item);
      return 0;
    case TM_MENU_ENABLE:
      if (menu != nullptr) MenuEnable(menu->command, menu->item);
      return 0;
    case TM_MENU_HELP:
      if (menu != nullptr) MenuHelp(menu->command);
      return 0;
    case TM_ACTION_PLAY: PlayWrapAction(data); return 0;
    case TM_ATTACHMENT_REFS_MAPPED: return WrapDataMapped(static_cast<const ObjectsDuplicatedRecord*>(data));
    default:
      if (IsAttachmentEvent(params.messageCode)) AttachmentEventReceived(params.messageCode, data);
      return 0;
  }
}

}  // namespace

int32_t TextToolsDispatch() {
  ToolParams& params = *CurrentToolParams;
  const int32_t result = Dispatch(params);
  ToolRecord* record = Host().GetToolRecord(params.toolId);
  params.toolData = record != nullptr ? record->toolData : 0;
  return result;
}

}  // namespace lm::flowwrap

int32_t ToolDispatch() { return lm::flowwrap::TextToolsDispatch(); }
