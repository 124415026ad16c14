#include "flow_text.h"

#include "later_parts.h"

#include "chain_repair.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "flowwrap_ids.h"
#include "frame_fit.h"
#include "later_parts.h"
#include "object_links.h"
#include "palettekit/text_data.h"
#include "reflow_queue.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

// The record's copy flag of a text whose flow is kept whatever it holds.
constexpr uint32_t kKeepFlowCopyFlag = 0x8;

// The data of a flow undo record.
struct FlowUndoData {
  ObjectRef holder;
  ObjectRef head;
  int16_t state;  // 1: the link exists, 0: the flow is removed
  int16_t reserved;
  TextLinkData link;  // the head's link data as it was before the removal
};
static_assert(sizeof(FlowUndoData) == 36);

bool LinkedInfo(ObjectRef object, TextObjectInfo* info) {
  *info = {};
  return Host().GetTextObjectInfo(object, info) == 0 && (info->flags & kTextLinked) != 0 && InfoLink(*info) != nullptr;
}

int16_t Extent(const Rect16& rect, bool vertical) {
  return int16_t(vertical ? rect.right - rect.left : rect.bottom - rect.top);
}

void UpdateQuietly() {
  ScopedValue<uint8_t> update(ModuleHostGlobals->inTextUpdate, 0xFF);
  Host().UpdateTextObject();
}

void ReplaceChainAttachment(ObjectRef head, ObjectRef holder) {
  const AttachmentRef old = FindTextAttachment(head, kChainAttachmentKey);
  if (old != AttachmentRef(-1)) Host().DisposeAttachment(old);
  if (holder <= 0) return;
  const ObjectRef members[2] = {head, holder};
  Host().NewAttachment(2, members, kTextUtilitiesCode, kChainEventMask, nullptr, kChainAttachmentKey);
}

// The text's block loses (or gets back) the link kind, and its stored flags
// with it when no other kind is left.
void SetLinkKind(ObjectRef object, bool on) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0) return;
  auto* header = static_cast<TextShapeHeader*>(const_cast<void*>(info.shapeBlock));
  if (header == nullptr) return;
  header->kind = uint16_t(on ? header->kind | kShapeLinked : header->kind & ~kShapeLinked);
  if (auto* data = palettekit::GetTextObjectData(object)) {
    if (on)
      data->flags |= kTextLinked;
    else if (header->kind == 0)
      data->flags &= ~kTextLinked;
  }
}

// Takes the flow of the record's head away: the holder's text comes back
// into the head, which becomes a plain text, and the holder waits in the
// history with kind 102. False, with the flow as it was, when the holder
// could not give back all of its text.
bool RemoveFlow(FlowUndoData& data) {
  TextLinkData* link = StoredFrameLink(data.head);
  if (link == nullptr) return true;
  data.link = *link;
  link->capacity = kUnlimitedCapacity;
  ReflowObjectOffline(data.head, 0);
  if (const int32_t left = StoredTextLength(data.holder); left > 0) {
    Flow().characterTarget = StoredTextLength(data.head) + left;
    ReflowObjectOffline(data.head, 3);
  }
  if (StoredTextLength(data.holder) > 0) {
    // Never drop characters: the head keeps its holder and its capacity.
    if (TextLinkData* now = StoredFrameLink(data.head)) now->capacity = data.link.capacity;
    PushOverflowOn(data.head, false);
    return false;
  }
  SetLinkKind(data.head, false);
  UnlinkObjectLink(data.head);
  Host().SetObjectKind(data.holder, kRemovedTextKind);
  ReflowObjectOffline(data.head, 2);
  ReplaceChainAttachment(data.head, 0);
  return true;
}

void RestoreFlow(FlowUndoData& data) {
  Host().SetObjectKind(data.holder, kTextObjectKind);
  Host().SetLinkedObject(data.head, data.holder, kFieldLink);
  SetLinkKind(data.head, true);
  if (TextLinkData* link = StoredFrameLink(data.head)) *link = data.link;
  TagFrame(data.head, true);
  PushOverflowOn(data.head, false);
  ReplaceChainAttachment(data.head, data.holder);
}

// The flow is kept whatever the holder holds: a text wrapped inside a shape,
// a text whose record says so, or a frame that is not a chain's head.
bool MayDissolve(ObjectRef frame, const TextLinkData& link) {
  if (link.previous != 0 || link.next <= 0 || LinkedObjectOf(frame) != link.next) return false;
  TextRecord* record = Context().activeText;
  if (record != nullptr && (record->copyFlags & kKeepFlowCopyFlag) != 0) return false;
  // The host does not keep the mark once the text leaves edit.
  if (IsMadeByTextTool(frame)) return false;
  return !IsWrappedInside(frame);
}

void RemoveFlowText(ObjectRef frame, const TextLinkData& link) {
  if (!MayDissolve(frame, link)) return;
  if (Context().activeText != nullptr) Host().RecalcText(&Context().activeText);
  const TextLinkData* now = StoredFrameLink(frame);
  if (now == nullptr || StoredTextLength(link.next) != 0) return;
  const ObjectRef holder = link.next;
  const ObjectRef edited = Context().editObject;
  if (UndoRecord* record = RecordFlowUndo(holder, frame, false)) {
    if (edited != kNoObject) Host().EndTextEdit();
    ScopedValue<int16_t> unrecorded(ModuleHostGlobals->undoRecordingOff, 1);
    FlowUndoProc(record, nullptr, TM_UNDO, Host().GetUndoRecordData(record));
    if (edited != kNoObject) Host().SetEditObject(edited);
    return;
  }
  // No record: the empty holder stays behind as a plain text.
  ScopedValue<int16_t> unrecorded(ModuleHostGlobals->undoRecordingOff, 1);
  if (edited != kNoObject) Host().EndTextEdit();
  ClearLinkOf(frame);
  ClearLinkOf(holder);
  Host().SetLinkedObject(frame, kNoObject, kFieldLink);
  ReplaceChainAttachment(frame, 0);
  if (edited != kNoObject) Host().SetEditObject(edited);
}

// A new off-page text object for the overflow of `head` (in edit); its
// reference, or 0 with nothing left behind.
ObjectRef MakeHolder(ObjectRef head, int16_t headCapacity) {
  const ObjectRef holder = Host().NewObject();
  if (holder == kNoObject) return 0;
  if (Host().MakeObjectOfKind(kTextObjectKind, holder) != 0) {
    Host().DisposeObject(holder);
    return 0;
  }
  const Rect16 offPage{-1000, -1000, -800, -800};
  SetObjectShortRect(holder, &offPage);
  const ObjectPosition top{0, 0, 0};
  if (Services().page->PlaceObjectAt(&top, holder) != 0) {
    Host().DisposeObject(holder);
    return 0;
  }
  const TextLinkData headLink{headCapacity, 0, 0, holder, 1, 0, 0, 0, 0};
  if (LinkTextRecord(Context().activeText, head, &headLink) != 0) {
    Host().DisposeObject(holder);
    return 0;
  }
  TagFrame(head, true);
  UpdateQuietly();
  if (Host().SetEditObject(holder) != 0 || Context().activeText == nullptr) {
    Host().SetEditObject(head);
    ClearLinkOf(head);
    Host().DisposeObject(holder);
    return 0;
  }
  Host().PrepareNewText(Context().activeText);
  const TextLinkData holderLink{kHolderCapacity, 0, head, 0, 0, 0, 0, 0, 0};
  if (LinkTextRecord(Context().activeText, holder, &holderLink) != 0) {
    Host().EndTextEdit();
    Host().DisposeObject(holder);
    Host().SetEditObject(head);
    ClearLinkOf(head);
    if (TextRecord* record = Context().activeText) {
      record->flags &= ~kTextLinked;
      if (auto* header = static_cast<TextShapeHeader*>(record->shapeBlock)) header->kind = 0;
    }
    return 0;
  }
  TakeLastParagraphFormat(&Context().activeText, head);
  TagFrame(holder, true);
  UpdateQuietly();
  return holder;
}

// The holder made for the object, or 0 when none was made.
ObjectRef MakeFlow(ObjectRef object, int16_t code, bool vertical) {
  if (object != Context().editObject && Host().SetEditObject(object) != 0) return 0;
  TextRecord* record = Context().activeText;
  if (record == nullptr) return 0;
  Rect16 frame{};
  ObjectShortRect(object, &frame);
  int16_t height = Extent(frame, vertical);
  if (code == kFlowTextChanged) {
    Host().RecalcText(&Context().activeText);
    if (LaidTextExtent(Context().activeText) <= height) return 0;
  } else {
    height = int16_t(height + 1);
  }
  const ObjectRef holder = MakeHolder(object, height);
  if (holder == 0) return 0;
  Host().SetEditObject(object);
  const ObjectRef old = LinkedObjectOf(object);
  Host().SetLinkedObject(object, holder, kFieldLink);
  if (old != kNoObject && old != holder) Host().DisposeObject(old);
  ReplaceChainAttachment(object, holder);
  // The overflow goes into the holder; the frame keeps its size.
  Host().EndTextEdit();
  PushOverflowOn(object, false);
  Host().SetEditObject(object);
  return holder;
}

// One undo step of one record, which takes the holder away with the link
// and brings its text back: the host keeps no record of its own of the
// holder or of the text that moved.
void CreateFlowText(ObjectRef object, int16_t code, bool vertical) {
  ObjectRef holder = 0;
  {
    ScopedValue<int16_t> unrecorded(ModuleHostGlobals->undoRecordingOff, 1);
    holder = MakeFlow(object, code, vertical);
  }
  if (holder != 0) RecordFlowUndo(holder, object, true);
}

}  // namespace

bool IsWrappedInside(ObjectRef object) {
  const AttachmentRef wrap = FindTextAttachment(object, kWrapAttachmentKey);
  const WrapRecord* record = wrap != AttachmentRef(-1) ? WrapRecordOf(wrap) : nullptr;
  return record != nullptr && record->mode == 0;
}

void FlowTextHandler(ObjectRef object, int16_t code) {
  if (code == kFlowNothing) return;
  TextObjectInfo info{};
  const bool linked = LinkedInfo(object, &info);
  const bool vertical = (info.flags & kTextVertical) != 0;
  if (!linked) {
    if (code == kFlowTextChanged || code == kFlowAsked) CreateFlowText(object, code, vertical);
    return;
  }
  Rect16 rect{};
  TextLinkData* link = nullptr;
  if (code == kFlowRecordResized || code == kFlowTextChanged) {
    if (Context().activeText == nullptr) return;
    if (code == kFlowRecordResized)
      rect = Context().activeText->rect;
    else
      ObjectShortRect(object, &rect);
    link = Host().GetTextLinkData(Context().activeText->shapeBlock);
  } else {
    ObjectShortRect(object, &rect);
    link = const_cast<TextLinkData*>(InfoLink(info));
  }
  if (link == nullptr) return;
  link->capacity = Extent(rect, vertical);
  if (code == kFlowTextChanged) RemoveFlowText(object, *link);
}

UndoRecord* RecordFlowUndo(ObjectRef holder, ObjectRef head, bool isCreate) {
  if (Flow().flowQuiet != 0 || ModuleHostGlobals->undoRecordingOff != 0) return nullptr;
  const UndoProcHandle proc{Guarded<&FlowUndoProc>, nullptr};
  UndoRecord* undo = Host().NewUndoRecord(&proc, kFlowUndoOwner);
  if (undo == nullptr) return nullptr;
  if (Host().SetUndoRecordDataSize(undo, sizeof(FlowUndoData)) == 0) {
    Host().DiscardUndoRecord(undo, 0, 0);
    return nullptr;
  }
  auto* data = static_cast<FlowUndoData*>(Host().GetUndoRecordData(undo));
  *data = {holder, head, 1, 0, {}};
  if (TextLinkData* link = StoredFrameLink(head)) data->link = *link;
  if (Host().PostUndoRecord(undo, kFlowUndoOwner) != 0) {
    Host().DiscardUndoRecord(undo, 0, 0);
    return nullptr;
  }
  Services().undo->SetUndoText(ToolString().FromResource(isCreate ? kStrUndoCreateFlow : kStrUndoRemoveFlow).Text(),
                               ToolString().FromResource(isCreate ? kStrRedoCreateFlow : kStrRedoRemoveFlow).Text());
  return undo;
}

namespace {

void ToggleFlow(FlowUndoData& data) {
  if (Context().editObject != kNoObject) Host().EndTextEdit();
  Host().InvalidateObject(data.head, 0);
  if (data.state == 1) {
    if (RemoveFlow(data)) {
      data.state = 0;
    } else {
      Host().ShowErrorAlert(kResultOutOfMemory, ToolString().FromResource(kStrUndoCreateFlow), ToolString());
    }
  } else {
    data.state = 1;
    RestoreFlow(data);
  }
  Host().InvalidateObject(data.head, 0);
}

void FlowUndoFreed(FlowUndoData& data) {
  if (data.state == 0) DisposeRemovedFrame(data.holder);
}

using FlowUndoEvents = ContextMessageTable<FlowUndoData&>;
const FlowUndoEvents kFlowUndoEvents = FlowUndoEvents{}
                                           .On<TM_UNDO>(&ToggleFlow)
                                           .On<TM_REDO>(&ToggleFlow)
                                           .On<TM_UNDO_FREED_UNDONE>(&FlowUndoFreed)
                                           .On<TM_UNDO_FREED_DONE>(&FlowUndoFreed)
                                           .On<TM_UNDO_QUERY>([](FlowUndoData& data, UndoQuery& query) {
                                             if (ObjectRef(query.object) == data.holder && data.state == 0)
                                               query.answer = 1;
                                           });

}  // namespace

uint8_t FlowUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  if (code < TM_UNDO || code > TM_UNDO_QUERY) return 0;
  // The record's own data, as this module wrote it.
  auto* data = static_cast<FlowUndoData*>(Host().GetUndoRecordData(record));
  if (data != nullptr) kFlowUndoEvents.Dispatch(code, message, 0, *data);
  return 1;
}

}  // namespace lm::flowwrap
