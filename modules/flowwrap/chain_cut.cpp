#include "chain_cut.h"

#include <vector>

#include "chain_repair.h"
#include "curve_flow.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "flowwrap_ids.h"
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

// The data of an unlink undo record.
struct UnlinkUndoData {
  int16_t state;  // 0: the chain is cut, 1: joined again
  int16_t reserved;
  ObjectRef frame;
  ObjectRef formerNext;
  ObjectRef holder;
};
static_assert(sizeof(UnlinkUndoData) == 16);

void DisposeChainAttachment(ObjectRef object) {
  const AttachmentRef chain = FindTextAttachment(object, kChainAttachmentKey);
  if (chain != AttachmentRef(-1)) Host().DisposeAttachment(chain);
}

// Cuts between the holder and the former next frame, after the holder took
// back all the text.
void CutAtHolder(ObjectRef frame, ObjectRef holder, ObjectRef next) {
  PullChainInto(holder);
  if (TextLinkData* link = StoredFrameLink(next)) link->previous = 0;
  if (TextLinkData* link = StoredFrameLink(holder)) link->next = 0;
  DisposeChainAttachment(frame);
  DisposeChainAttachment(next);
  RebuildChainAttachment(ChainHead(frame));
  RebuildChainAttachment(next);
}

void RecordUnlinkUndo(ObjectRef frame, ObjectRef next, ObjectRef holder) {
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return;
  int32_t status = kResultOk;
  const UndoProcHandle proc{Guarded<&UnlinkUndoProc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, kLinkUndoOwner);
  if (record == nullptr || Host().SetUndoRecordDataSize(record, sizeof(UnlinkUndoData)) == 0) {
    status = kResultRefused;
  } else {
    *static_cast<UnlinkUndoData*>(Host().GetUndoRecordData(record)) = {0, 0, frame, next, holder};
    if (Host().PostUndoRecord(record, kLinkUndoOwner) != 0) status = kResultRefused;
  }
  if (status != kResultOk && record != nullptr) Host().DiscardUndoRecord(record, 0, 0);
  if (status == kResultOk)
    undo.SetUndoText(ToolString().FromResource(kStrUndoUnlink).Text(),
                     ToolString().FromResource(kStrRedoUnlink).Text());
  // A cut without its undo record stays made: only the record is given up.
  undo.EndUndoGroup(kResultOk);
}

}  // namespace

std::vector<ObjectRef> FramesAfter(ObjectRef frame) {
  std::vector<ObjectRef> frames;
  const TextLinkData* link = StoredFrameLink(frame);
  while (link != nullptr && link->next > 0 && link->next != frame) {
    bool seen = false;
    for (ObjectRef f : frames) seen = seen || f == link->next;
    if (seen) break;
    frames.push_back(link->next);
    link = StoredFrameLink(link->next);
  }
  return frames;
}

bool CanUnlink(ObjectRef object) {
  TextLinkData link{};
  if (IsCurveTextObject(object)) {
    TextLinkData after{};
    return CurveChainLinksOf(object, &link) && link.next > 0 && CurveChainLinksOf(link.next, &after) && after.next > 0;
  }
  if (Host().GetObjectKind(object) != kTextObjectKind || Host().IsTextLinked(object) == 0) return false;
  const TextLinkData* stored = StoredFrameLink(object);
  const TextLinkData* next = stored != nullptr ? StoredFrameLink(stored->next) : nullptr;
  return next != nullptr && next->next > 0;
}

void RebuildChainAttachment(ObjectRef head) {
  if (StoredFrameLink(head) == nullptr) return;
  const AttachmentRef chain =
      Host().NewAttachment(1, &head, kTextUtilitiesCode, kChainEventMask, nullptr, kChainAttachmentKey);
  if (chain == AttachmentRef(-1)) return;
  TagFrame(head, true);
  for (ObjectRef frame : FramesAfter(head)) {
    Host().AddAttachmentMembers(chain, 1, &frame);
    TagFrame(frame, true);
  }
}

void PullChainInto(ObjectRef frame) {
  // Each round every frame pulls from the one after it, so text moves one
  // frame further forward each round; a round that moves nothing ends it.
  const std::vector<ObjectRef> after = FramesAfter(frame);
  for (size_t round = 0; round <= after.size(); ++round) {
    int32_t before = 0;
    for (ObjectRef f : after) before += StoredTextLength(f);
    if (before == 0) return;
    ReflowObjectOffline(frame, 0);
    for (ObjectRef f : after) ReflowObjectOffline(f, 0);
    int32_t now = 0;
    for (ObjectRef f : after) now += StoredTextLength(f);
    if (now == before) return;
  }
}

namespace {

// The new holder of the cut, or 0 when nothing was cut; *next gets the
// first frame of the part cut off.
ObjectRef CutAfter(ObjectRef frame, ObjectRef* next) {
  if (Context().editObject != kNoObject) Host().EndTextEdit();
  const ObjectRef holder = Host().NewObject();
  if (holder == kNoObject) return 0;
  if (Host().MakeObjectOfKind(kTextObjectKind, holder) != 0) {
    Host().DisposeObject(holder);
    return 0;
  }
  const Rect16 offPage{-20000, -20000, -800, -800};
  SetObjectShortRect(holder, &offPage);
  const ObjectPosition top{0, 0, 0};
  if (Services().page->PlaceObjectAt(&top, holder) != 0 || Host().SetEditObject(holder) != 0 ||
      Context().activeText == nullptr) {
    Host().DisposeObject(holder);
    return 0;
  }
  TextLinkData initial{};
  initial.capacity = kHolderCapacity;
  initial.previous = frame;
  initial.layoutValue = 400;
  if (LinkTextRecord(Context().activeText, holder, &initial) != 0) {
    Host().EndTextEdit();
    Host().DisposeObject(holder);
    return 0;
  }
  TagFrame(holder, true);
  Host().FindOrAddTextStyle(&Context().activeText, nullptr);
  TakeLastParagraphFormat(&Context().activeText, frame);
  Host().EndTextEdit();

  TextLinkData* link = StoredFrameLink(frame);
  const ObjectRef after = link->next;
  link->next = holder;
  link->flowFlags = 1;
  if (TextLinkData* held = StoredFrameLink(holder)) held->next = after;
  if (TextLinkData* following = StoredFrameLink(after)) following->previous = holder;
  CutAtHolder(frame, holder, after);
  const ObjectRef target = Host().GetLinkedObject(frame, kFieldLink);
  Host().SetLinkedObject(frame, holder, kFieldLink);
  if (target != kNoObject && target != holder) Host().SetLinkedObject(after, target, kFieldLink);
  *next = after;
  return holder;
}

}  // namespace

// One undo step of one record: the host keeps no record of its own of the
// holder or of the text that moved.
int32_t UnlinkAfter(ObjectRef frame) {
  if (IsCurveTextObject(frame)) {
    TextLinkData link{};
    return CurveChainLinksOf(frame, &link) && RelayoutCurveChain(link.next) ? 0 : 1;
  }
  if (Host().IsTextLinked(frame) == 0 || StoredFrameLink(frame) == nullptr) return 1;
  ObjectRef next = 0, holder = 0;
  {
    ScopedValue<int16_t> unrecorded(ModuleHostGlobals->undoRecordingOff, 1);
    holder = CutAfter(frame, &next);
  }
  if (holder == 0) return kResultRefused;
  RecordUnlinkUndo(frame, next, holder);
  return 0;
}

namespace {

// Joined again: the holder's text goes on into the former next frame and
// the holder leaves the chain, hidden.
void JoinAgain(UnlinkUndoData& data) {
  data.state = 1;
  if (TextLinkData* held = StoredFrameLink(data.holder)) held->next = data.formerNext;
  if (TextLinkData* after = StoredFrameLink(data.formerNext)) after->previous = data.holder;
  const ObjectRef target = Host().GetLinkedObject(data.formerNext, kFieldLink);
  Host().SetLinkedObject(data.frame, target, kFieldLink);
  Host().SetLinkedObject(data.formerNext, kNoObject, kFieldLink);
  PushOverflowOn(data.holder, true);
  DisposeChainAttachment(data.frame);
  DisposeChainAttachment(data.formerNext);
  const TextLinkData* held = StoredFrameLink(data.holder);
  const ObjectRef before = held != nullptr ? held->previous : data.frame;
  if (TextLinkData* link = StoredFrameLink(before)) {
    link->next = data.formerNext;
    link->flowFlags = 0;
  }
  if (TextLinkData* after = StoredFrameLink(data.formerNext)) after->previous = before;
  SetStoredLinkFlag(data.holder, false);
  Host().SetObjectKind(data.holder, kRemovedTextKind);
  RebuildChainAttachment(ChainHead(data.frame));
  Host().InvalidateObject(data.frame, 0);
}

void CutAgain(UnlinkUndoData& data) {
  data.state = 0;
  Host().SetObjectKind(data.holder, kTextObjectKind);
  SetStoredLinkFlag(data.holder, true);
  const ObjectRef before = data.frame;
  if (TextLinkData* link = StoredFrameLink(before)) {
    link->next = data.holder;
    link->flowFlags = 1;
  }
  if (TextLinkData* held = StoredFrameLink(data.holder)) {
    held->previous = before;
    held->next = data.formerNext;
  }
  if (TextLinkData* after = StoredFrameLink(data.formerNext)) after->previous = data.holder;
  CutAtHolder(data.frame, data.holder, data.formerNext);
  const ObjectRef target = Host().GetLinkedObject(data.frame, kFieldLink);
  Host().SetLinkedObject(data.frame, data.holder, kFieldLink);
  if (target != kNoObject && target != data.holder) Host().SetLinkedObject(data.formerNext, target, kFieldLink);
}

void ToggleCut(UnlinkUndoData& data) {
  if (Context().editObject != kNoObject) Host().EndTextEdit();
  data.state == 0 ? JoinAgain(data) : CutAgain(data);
}

void UnlinkUndoFreed(UnlinkUndoData& data) {
  if (data.state != 0) DisposeRemovedFrame(data.holder);
}

using UnlinkUndoEvents = ContextMessageTable<UnlinkUndoData&>;
const UnlinkUndoEvents kUnlinkUndoEvents = UnlinkUndoEvents{}
                                               .On<TM_UNDO>(&ToggleCut)
                                               .On<TM_REDO>(&ToggleCut)
                                               .On<TM_UNDO_FREED_UNDONE>(&UnlinkUndoFreed)
                                               .On<TM_UNDO_FREED_DONE>(&UnlinkUndoFreed)
                                               .On<TM_UNDO_QUERY>([](UnlinkUndoData& data, UndoQuery& query) {
                                                 if (ObjectRef(query.object) == data.holder && data.state != 0)
                                                   query.answer = 1;
                                               });

}  // namespace

uint8_t UnlinkUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  if (code < TM_UNDO || code > TM_UNDO_QUERY) return 0;
  // The record's own data, as this module wrote it.
  auto* data = static_cast<UnlinkUndoData*>(Host().GetUndoRecordData(record));
  if (data != nullptr) kUnlinkUndoEvents.Dispatch(code, message, 0, *data);
  return 1;
}

}  // namespace lm::flowwrap
