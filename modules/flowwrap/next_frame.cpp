#include "next_frame.h"

#include "chain_repair.h"
#include "flow_chain.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "flowwrap_ids.h"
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

// The data of a frame-insert undo record.
struct FrameInsertUndoData {
  ObjectRef frame;
  int32_t stackPosition;
  int16_t layer;
  int16_t state;  // 1: the frame is in its chain, 0: taken out
};
static_assert(sizeof(FrameInsertUndoData) == 12);

// Gives up a frame that could not be finished; a frame that became text
// loses its record first.
int32_t GiveUp(ObjectRef frame) {
  if (frame == Context().editObject) Host().EndTextEdit();
  Host().DisposeObject(frame);
  return kResultOutOfMemory;
}

// The new frame's rectangle: the previous frame's size with its top left at
// the point (top right for vertical text).
FixedRect NewFrameRect(const FixedPoint& point, ObjectRef previous, bool vertical) {
  FixedRect bounds{};
  Host().GetObjectBoundsRect(&bounds, previous);
  Fixed width = bounds.right - bounds.left;
  Fixed height = bounds.bottom - bounds.top;
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(previous, &info) == 0 && info.length == 0) height = 2 * height + IntToFixed(32);
  if (width < IntToFixed(10)) width = IntToFixed(10);
  if (height < IntToFixed(9)) height = IntToFixed(9);
  const Fixed left = vertical ? point.h - width : point.h;
  return {point.v, left, point.v + height, left + width};
}

}  // namespace

namespace {

int32_t MakeNextFrame(const FixedPoint* point, ObjectRef previous) {
  TextLinkData* before = StoredFrameLink(previous);
  if (point == nullptr || before == nullptr) return kResultOutOfMemory;
  const bool vertical = IsVerticalTextObject(previous) != 0;
  const ObjectRef frame = Host().NewObject();
  if (frame == kNoObject) return kResultOutOfMemory;
  if (Host().MakeObjectOfKind(kTextObjectKind, frame) != 0) return GiveUp(frame);
  const FixedRect rect = NewFrameRect(*point, previous, vertical);
  Host().SetObjectBounds(&rect, frame);
  Host().SetObjectPenInk(frame, 0);
  Host().SetObjectStroke(frame, 0);
  Host().SetObjectFillInk(frame, 0);
  const ObjectPosition top{0, 0, 0};
  if (Services().page->PlaceObjectAt(&top, frame) != 0) return GiveUp(frame);
  if (Host().SetEditObject(frame) != 0 || Context().activeText == nullptr) return GiveUp(frame);
  TextRecord* record = Context().activeText;
  Host().PrepareNewText(record);
  if (vertical) record->flags |= kTextVertical;

  // Read again: the previous frame's record may have been stored meanwhile.
  before = StoredFrameLink(previous);
  if (before == nullptr) return GiveUp(frame);
  TextLinkData link{};
  link.next = before->next;
  link.previous = previous;
  link.flowFlags = before->flowFlags;
  link.capacity = int16_t(FixedRound(vertical ? rect.right - rect.left : rect.bottom - rect.top));
  if (LinkTextRecord(record, frame, &link) != 0) return GiveUp(frame);
  TagFrame(frame, true);
  TakeLastParagraphFormat(&Context().activeText, previous);
  // The chain's links are written into the stored frames from here on: no
  // record in edit may write older ones back over them.
  Host().EndTextEdit();

  // Only now that the frame is whole does the chain name it.
  const ObjectRef oldNext = link.next;
  if (TextLinkData* stored = StoredFrameLink(previous)) {
    stored->next = frame;
    stored->flowFlags = 0;
  }
  if (oldNext > 0) {
    if (TextLinkData* after = StoredFrameLink(oldNext)) after->previous = frame;
  }
  const AttachmentRef chain = FindTextAttachment(previous, kChainAttachmentKey);
  if (chain != AttachmentRef(-1)) Host().AddAttachmentMembers(chain, 1, &frame);
  InvalidateFlowMarker(previous, nullptr);
  Host().InvalidateObject(frame, 0);
  // The text after the previous frame comes into the new one.
  PushOverflowOn(previous, false);
  ReflowObjectOffline(frame, 0);
  return 0;
}

}  // namespace

// One step of one record: the frame's undo takes it out of the chain with
// the text it took and its redo puts both back, so the host keeps no record
// of its own of the frame or of the text that moved.
int32_t CreateNextFlowFrame(const FixedPoint* point, ObjectRef previous) {
  int32_t answer = 0;
  ObjectRef made = 0;
  {
    ScopedValue<int16_t> unrecorded(ModuleHostGlobals->undoRecordingOff, 1);
    answer = MakeNextFrame(point, previous);
    if (answer == 0) made = StoredFrameLink(previous)->next;
  }
  if (answer == 0) RecordFrameInsertUndo(made);
  return answer;
}

void RecordFrameInsertUndo(ObjectRef frame) {
  Host().BeginUndoStep();
  const UndoProcHandle proc{Guarded<&FrameInsertUndoProc>, nullptr};
  UndoRecord* undo = Host().NewUndoRecord(&proc, kFrameInsertUndoOwner);
  if (undo != nullptr && Host().SetUndoRecordDataSize(undo, sizeof(FrameInsertUndoData)) != 0) {
    const LayerRef layer = Services().page->GetCurrentLayer();
    *static_cast<FrameInsertUndoData*>(Host().GetUndoRecordData(undo)) = {frame, Services().page->GetObjectCount(layer),
                                                                          int16_t(layer), 1};
    if (Host().PostUndoRecord(undo, kFrameInsertUndoOwner) == 0) {
      Services().undo->SetUndoText(ToolString().FromResource(kStrUndoCreateFlow).Text(),
                                   ToolString().FromResource(kStrRedoCreateFlow).Text());
      undo = nullptr;
    }
  }
  if (undo != nullptr) Host().DiscardUndoRecord(undo, 0, 0);
  Host().EndUndoStep();
}

namespace {

// Takes the frame out of its chain: its text moves on, its neighbours are
// linked to each other, and it waits in the history with kind 102.
void TakeOut(ObjectRef frame) {
  if (const TextLinkData* link = StoredFrameLink(frame)) {
    const TextLinkData was = *link;
    PushOverflowOn(frame, true);
    if (TextLinkData* before = StoredFrameLink(was.previous)) {
      before->next = was.next;
      before->flowFlags = was.flowFlags;
      if (was.flowFlags != 0) InvalidateFlowMarker(was.previous, nullptr);
    }
    if (TextLinkData* after = StoredFrameLink(was.next)) after->previous = was.previous;
    if (const AttachmentRef chain = FindTextAttachment(frame, kChainAttachmentKey); chain != AttachmentRef(-1))
      Host().RemoveAttachmentMembers(chain, 1, &frame);
  }
  Host().InvalidateObject(frame, 0);
  Host().SetObjectKind(frame, kRemovedTextKind);
}

void PutBack(ObjectRef frame) {
  Host().SetObjectKind(frame, kTextObjectKind);
  if (const TextLinkData* link = StoredFrameLink(frame)) {
    const TextLinkData is = *link;
    if (TextLinkData* before = StoredFrameLink(is.previous)) {
      if (before->flowFlags != 0) InvalidateFlowMarker(is.previous, nullptr);
      before->next = frame;
      before->flowFlags = 0;
      if (const AttachmentRef chain = FindTextAttachment(is.previous, kChainAttachmentKey); chain != AttachmentRef(-1))
        Host().AddAttachmentMembers(chain, 1, &frame);
    }
    if (TextLinkData* after = StoredFrameLink(is.next)) after->previous = frame;
    PushOverflowOn(is.previous, false);
    ReflowObjectOffline(frame, 0);
  }
  Host().InvalidateObject(frame, 0);
}

}  // namespace

namespace {

void ToggleFrame(FrameInsertUndoData& data) {
  if (Context().editObject != kNoObject) Host().EndTextEdit();
  Host().BeginObjectChanges();
  if (data.state == 1) {
    data.state = 0;
    TakeOut(data.frame);
  } else {
    data.state = 1;
    PutBack(data.frame);
  }
  Host().EndObjectChanges();
}

void FrameUndoFreed(FrameInsertUndoData& data) {
  if (data.state == 0) DisposeRemovedFrame(data.frame);
}

using FrameUndoEvents = ContextMessageTable<FrameInsertUndoData&>;
const FrameUndoEvents kFrameUndoEvents = FrameUndoEvents{}
                                             .On<TM_UNDO>(&ToggleFrame)
                                             .On<TM_REDO>(&ToggleFrame)
                                             .On<TM_UNDO_FREED_UNDONE>(&FrameUndoFreed)
                                             .On<TM_UNDO_FREED_DONE>(&FrameUndoFreed)
                                             .On<TM_UNDO_QUERY>([](FrameInsertUndoData& data, UndoQuery& query) {
                                               if (ObjectRef(query.object) == data.frame && data.state == 0)
                                                 query.answer = 1;
                                             });

}  // namespace

uint8_t FrameInsertUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  if (code < TM_UNDO || code > TM_UNDO_QUERY) return 0;
  // The record's own data, as this module wrote it.
  auto* data = static_cast<FrameInsertUndoData*>(Host().GetUndoRecordData(record));
  if (data == nullptr || Host().GetUndoRecordDataSize(record) < sizeof *data) return 1;
  kFrameUndoEvents.Dispatch(code, message, 0, *data);
  return 1;
}

}  // namespace lm::flowwrap
