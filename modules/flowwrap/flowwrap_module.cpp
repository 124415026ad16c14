// The text utilities' dispatcher: every host message comes in here and goes
// to the operation that answers it; every code not listed answers 0 and
// changes nothing. After every message the tool's data word is the table of
// procedure handles its record holds (or 0).
#include <cstdint>
#include <cstring>

#include "chain_check.h"
#include "chain_repair.h"
#include "flow_marker_hit.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "flow_text.h"
#include "flowwrap_ids.h"
#include "later_parts.h"
#include "member_move.h"
#include "proc_handles.h"
#include "reflow.h"
#include "remove_wrap.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/text_tool_messages.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_events.h"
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

bool OfWrap(const AttachmentEvent& event) { return AttachmentKind(event.attachment) == kWrapAttachmentKey; }

// The wrap of a member that moved, changed or was transformed is built again
// later (not while the host copies or restores objects).
void MemberChanged(const AttachmentEvent& event) {
  if (event.phase != 0 || !OfWrap(event)) return;
  if (const WrapRecord* record = WrapRecordOf(event.attachment)) {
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

// A member joining or leaving a group stays in its chain.
void MemberGrouped(const AttachmentEvent& event) {
  const AttachmentEvent copy = event;
  if (OfWrap(copy)) UpdateWrapMembers(copy, 0);
}

void MemberDeleted(const AttachmentEvent& event) {
  AttachmentEvent copy = event;
  if (AttachmentKind(copy.attachment) == kChainAttachmentKey) RepairChainMembers(copy);
  if (!OfWrap(event)) return;
  copy.value2 = 0;
  UpdateWrapMembers(copy, 1);
}

const MessageTable kAttachmentEvents =
    MessageTable{}
        .On<TM_ATTACHMENT_MOVE_BEGIN>([](const AttachmentEvent& event) {
          if (OfWrap(event)) MemberMoveBegins(event);
        })
        .On<TM_ATTACHMENT_MOVE_END>([](const AttachmentEvent& event) {
          if (OfWrap(event)) MemberMoveEnds(event);
        })
        .On<TM_ATTACHMENT_COPIED>([](const AttachmentCopyEvent& event) { CopyWrapsAfterDuplicate(event); })
        .On<TM_ATTACHMENT_SETTLED>(&MemberChanged)
        .On<TM_ATTACHMENT_TRANSFORMED>(&MemberChanged)
        .On<TM_ATTACHMENT_POINTS_CHANGED>(&MemberChanged)
        .On<TM_ATTACHMENT_GROUPED>(&MemberGrouped)
        .On<TM_ATTACHMENT_DELETED>(&MemberDeleted)
        .On<TM_ATTACHMENT_SELECTED>([](const AttachmentEvent& event) {
          if (event.value != 0) DetachObjectAttachments(event.object);
        })
        .On<TM_ATTACHMENT_REPLACED>(&ReplaceMemberRef)
        .On<TM_ATTACHMENT_MEMBERS_SELECTED>(&SelectAttachmentMembers);

void Quit(ToolParams& params) {
  if (params.toolData != 0) FreeHandleTable();
}

void ObjectNotified(ToolParams& params) {
  if (reinterpret_cast<intptr_t>(params.messageData) == kObjectNotifyRepairChains)
    CheckChainsOf(ObjectRef(params.messageData2));
}

void NewTextFrame(ToolParams& params) {
  ScopedValue<int16_t> quiet(Flow().flowQuiet, 1);
  FlowText(params);
}

void TextLengthChanged(const TextLengthChange& change) {
  DistributeText(change.targetLength, change.newLength, change.oldLength);
}

void OtherMessage(ToolParams& params) {
  if (IsAttachmentEvent(params.messageCode)) kAttachmentEvents.Dispatch(params);
}

// The text-flow messages carry plain values and pointers their handlers test
// for null themselves; they take the message whole.
const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&TextToolsInit)
        .On<TM_QUIT>(&Quit)
        .On<TM_TEXT_SLANT_OFFSET>(
            [](ToolParams& p) { return LineSlantOffset(p.messageData, reinterpret_cast<const void*>(p.messageData2)); })
        .On<TM_OBJECT_NOTIFY>(&ObjectNotified)
        .On<TM_TEXT_REFLOW>([](ReflowRequest& request, uintptr_t shapeBlock) {
          ReflowLinkedText(&request, reinterpret_cast<void*>(shapeBlock));
        })
        .On<TM_DRAW_FLOW_MARKER>([](const TextObjectInfo& info) {
          if (FlowMarkersShown() != 0) DrawFlowMarker(&info);
        })
        .On<TM_FLOW_MARKER_HIT>([](ToolParams& p) {
          // The host's press comes beside the frame it asks about.
          if (FlowMarkersShown() == 0) return 0;
          return FlowMarkerHit(ObjectRef(reinterpret_cast<intptr_t>(p.messageData)),
                               reinterpret_cast<const ToolMouseEvent*>(p.messageData2));
        })
        .On<TM_FLOW_TEXT>(&FlowText)
        .On<TM_NEW_TEXT_FRAME>(&NewTextFrame)
        .On<TM_OBJECT_CHANGED>(
            [](ToolParams& p) { QueueChainCheck(ObjectRef(reinterpret_cast<intptr_t>(p.messageData))); })
        .On<TM_CHECK_TEXT_CHAINS>([] { CheckAllChains(0); })
        .On<TM_CHECK_TEXT_CHAINS_FROM>([](ToolParams& p) { CheckAllChains(LowWord(p.messageData)); })
        .On<TM_CHECK_TEXT_CHAINS_FROM_FIRST>([] { CheckAllChains(1); })
        .On<TM_TEXT_LENGTH_CHANGED>(&TextLengthChanged)
        .On<TM_WRAP_REQUEST>([](const WrapRequest& request) { WrapRequestHandler(request); })
        // The tool's own data block and its size.
        .On<TM_SWAP_TOOL_DATA, WrapRecord>(
            [](WrapRecord& record, uintptr_t size) { SwapWrapRecord(&record, uint32_t(size)); })
        .On<TM_TEXT_FRAME_SCALED>([](ToolParams& p) { RescaleSlant(p.messageData); })
        // A request without objects has nothing to wrap and answers 0, as the tool always has.
        .On<TM_WRAP_OBJECTS>(&WrapObjects)
        .On<TM_SET_FLOW_DEFERRAL>([](ToolParams& p) { Flow().deferralMode = LowWord(p.messageData); })
        .On<TM_LINK_TEXT_OBJECTS>([](const LinkTextObjectsRequest& request) { LinkRequestedObjects(request); })
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& menu) { return RunCommand(menu.command, menu.item); })
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& menu) { MenuEnable(menu.command, menu.item); })
        .On<TM_MENU_HELP>([](const MenuCommandRecord& menu) { MenuHelp(menu.command); })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) { PlayWrapAction(record); })
        .On<TM_ATTACHMENT_REFS_MAPPED>([](const ObjectsDuplicatedRecord& record) { return WrapDataMapped(&record); })
        .Otherwise([](ToolParams& p) {
          OtherMessage(p);
          return 0;
        });

}  // namespace

int32_t TextToolsDispatch() {
  ToolParams& params = *CurrentToolParams;
  const int32_t result = kMessages.Dispatch(params);
  ToolRecord* record = Host().GetToolRecord(params.toolId);
  params.toolData = record != nullptr ? record->toolData : 0;
  return result;
}

}  // namespace lm::flowwrap

int32_t ToolDispatch() { return lm::flowwrap::TextToolsDispatch(); }
