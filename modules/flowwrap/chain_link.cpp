#include "chain_link.h"

#include <algorithm>
#include <cstddef>

#include "chain_cut.h"
#include "chain_repair.h"
#include "curve_flow.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "flow_text.h"
#include "flowwrap_ids.h"
#include "object_links.h"
#include "palettekit/text_data.h"
#include "reflow_queue.h"
#include "sdk/services/undo_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

// The characters typed before the second object's own text.
constexpr char kLinkSeparator[] = " \r";
constexpr int32_t kSeparatorLength = 2;

void MakeFlowText(ObjectRef object) {
  if (Host().IsTextLinked(object) != 0 && StoredFrameLink(object) != nullptr) return;
  ScopedValue<int16_t> quiet(Flow().flowQuiet, 1);
  if (Host().SetEditObject(object) != 0) return;
  FlowTextHandler(object, kFlowAsked);
  if (Context().editObject != kNoObject) Host().EndTextEdit();
}

// The last frame of the chain from `head`.
ObjectRef LastFrame(ObjectRef head) {
  ObjectRef last = head;
  for (int steps = 0; steps < 100000; ++steps) {
    const TextLinkData* link = StoredFrameLink(last);
    if (link == nullptr || link->next <= 0 || link->next == head) break;
    last = link->next;
  }
  return last;
}

// Links the second object's chain after the first one's; the first chain's
// holder leaves the chain, hidden (*holder). False when nothing was linked.
bool LinkFrames(ObjectRef first, ObjectRef second, ObjectRef* hidden) {
  ScopedValue<int16_t> deferral(Flow().deferralMode, kDeferNever);
  if (Context().editObject != kNoObject) Host().EndTextEdit();
  MakeFlowText(first);
  MakeFlowText(second);
  const ObjectRef holder = LastFrame(first);
  TextLinkData* holderLink = StoredFrameLink(holder);
  if (holder == first || holderLink == nullptr || StoredFrameLink(second) == nullptr) return false;

  if (StoredTextLength(second) > 0 && Host().SetEditObject(second) == 0) {
    Host().SetTextSelection(0, 0, nullptr);
    Host().InsertText(kLinkSeparator, kSeparatorLength, &Context().activeText);
    Host().EndTextEdit();
  }
  const ObjectRef secondHolder = LinkedObjectOf(second);
  const ObjectRef before = holderLink->previous;
  // The first chain's holder gives its text on into the second object and
  // leaves the chain.
  holderLink->next = second;
  if (TextLinkData* link = StoredFrameLink(second)) link->previous = holder;
  PushOverflowOn(holder, true);
  if (TextLinkData* link = StoredFrameLink(second)) link->previous = before;
  if (TextLinkData* link = StoredFrameLink(before)) {
    link->next = second;
    link->flowFlags = 0;
  }
  if (TextLinkData* link = StoredFrameLink(holder)) {
    link->next = 0;
    link->previous = 0;
  }
  Host().SetLinkedObject(second, kNoObject, kFieldLink);
  Host().SetLinkedObject(first, secondHolder, kFieldLink);
  SetStoredLinkFlag(holder, false);
  Host().SetObjectKind(holder, kRemovedTextKind);

  const AttachmentRef a = FindTextAttachment(first, kChainAttachmentKey);
  const AttachmentRef b = FindTextAttachment(second, kChainAttachmentKey);
  if (a != AttachmentRef(-1)) Host().DisposeAttachment(a);
  if (b != AttachmentRef(-1)) Host().DisposeAttachment(b);
  RebuildChainAttachment(first);

  if (hidden != nullptr) *hidden = holder;
  Host().InvalidateObject(first, 0);
  Host().InvalidateObject(second, 0);
  return true;
}

// The undo record's data: a header, then the frames as they were before
// the links (each with a record of its text), then the objects the links
// made (holders of texts that were not linked yet, and the first chain's
// holder, hidden).
struct LinkUndoHeader {
  int16_t state;  // 0: the links are made, 1: taken back
  int16_t reserved;
  int32_t savedCount;
  int32_t madeCount;
  int32_t objectCount;
};
struct SavedFrame {
  ObjectRef object;
  ObjectRef linked;  // its object link
  TextRecord* record;
};

// Every frame of the chains of the objects, each once.
std::vector<ObjectRef> FramesOfChains(const std::vector<ObjectRef>& objects) {
  std::vector<ObjectRef> frames;
  auto add = [&](ObjectRef f) {
    for (ObjectRef known : frames)
      if (known == f) return false;
    frames.push_back(f);
    return true;
  };
  for (ObjectRef object : objects) {
    ObjectRef f = StoredFrameLink(object) != nullptr ? ChainHead(object) : object;
    while (f > 0 && add(f)) {
      const TextLinkData* link = StoredFrameLink(f);
      f = link != nullptr ? link->next : 0;
    }
  }
  return frames;
}

std::vector<SavedFrame> SaveFrames(const std::vector<ObjectRef>& frames) {
  std::vector<SavedFrame> saved;
  for (ObjectRef f : frames) {
    const Rect16 area{0, 0, 100, 100};
    TextRecord* record = Host().NewTextRecord(&area, &area);
    if (record == nullptr) continue;
    if (Host().OpenObjectText(f, &record, 0) != f) {
      Host().DisposeTextRecord(record);
      continue;
    }
    saved.push_back({f, Host().GetLinkedObject(f, kFieldLink), record});
  }
  return saved;
}

void FreeSaved(const SavedFrame* saved, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (saved[i].record != nullptr) Host().DisposeTextRecord(saved[i].record);
}

// The frames get back their text, their links and their attachments; what
// the links made goes.
void PutBack(SavedFrame* saved, int32_t savedCount, const ObjectRef* made, int32_t madeCount) {
  for (int32_t i = 0; i < madeCount; ++i) {
    if (const AttachmentRef chain = FindTextAttachment(made[i], kChainAttachmentKey); chain != AttachmentRef(-1))
      Host().DisposeAttachment(chain);
    Host().SetObjectKind(made[i], kTextObjectKind);
    Host().DisposeObject(made[i]);
  }
  for (int32_t i = 0; i < savedCount; ++i) {
    if (const AttachmentRef chain = FindTextAttachment(saved[i].object, kChainAttachmentKey);
        chain != AttachmentRef(-1))
      Host().DisposeAttachment(chain);
    Host().SetObjectKind(saved[i].object, kTextObjectKind);
    ObjectRef object = saved[i].object;
    Host().StoreTextRecord(&saved[i].record, &object);
    Host().SetLinkedObject(object, saved[i].linked, kFieldLink);
    Host().InvalidateObject(object, 0);
  }
  for (int32_t i = 0; i < savedCount; ++i) {
    const TextLinkData* link = StoredFrameLink(saved[i].object);
    if (link != nullptr && link->previous == 0 &&
        FindTextAttachment(saved[i].object, kChainAttachmentKey) == AttachmentRef(-1))
      RebuildChainAttachment(saved[i].object);
  }
}

// Links the objects after the first to it; the objects each link made are
// added to `made`. True when every link was made.
bool LinkAll(const std::vector<ObjectRef>& objects, const std::vector<ObjectRef>& before,
             std::vector<ObjectRef>* made) {
  bool all = true;
  std::vector<ObjectRef> hidden;
  for (size_t i = 1; i < objects.size(); ++i) {
    ObjectRef holder = 0;
    all = LinkFrames(objects[0], objects[i], &holder) && all;
    if (holder > 0) hidden.push_back(holder);
  }
  std::vector<ObjectRef> now = FramesOfChains({objects[0]});
  now.insert(now.end(), hidden.begin(), hidden.end());
  for (ObjectRef f : now) {
    bool known = false;
    for (ObjectRef b : before) known = known || b == f;
    for (ObjectRef m : *made) known = known || m == f;
    if (!known) made->push_back(f);
  }
  return all;
}

// The record's data, laid out as the header says; false when it is not whole.
struct LinkUndoView {
  LinkUndoHeader* header;
  SavedFrame* saved;
  ObjectRef* made;
  ObjectRef* objects;
};
bool ViewOf(UndoRecord* record, LinkUndoView* view) {
  const uint32_t size = Host().GetUndoRecordDataSize(record);
  auto* bytes = static_cast<std::byte*>(Host().GetUndoRecordData(record));
  if (bytes == nullptr || size < sizeof(LinkUndoHeader)) return false;
  view->header = reinterpret_cast<LinkUndoHeader*>(bytes);
  const LinkUndoHeader& h = *view->header;
  const uint64_t need = sizeof(LinkUndoHeader) + uint64_t(h.savedCount) * sizeof(SavedFrame) +
                        (uint64_t(h.madeCount) + uint64_t(h.objectCount)) * sizeof(ObjectRef);
  if (h.savedCount < 0 || h.madeCount < 0 || h.objectCount < 0 || need > size) return false;
  view->saved = reinterpret_cast<SavedFrame*>(bytes + sizeof(LinkUndoHeader));
  view->made = reinterpret_cast<ObjectRef*>(view->saved + h.savedCount);
  view->objects = view->made + h.madeCount;
  return true;
}

// Writes the record's data for the frames saved before the links and the
// objects they made; false when the record cannot hold it.
bool FillRecord(UndoRecord* record, int16_t state, const std::vector<SavedFrame>& saved,
                const std::vector<ObjectRef>& made, const std::vector<ObjectRef>& objects) {
  const uint32_t size = uint32_t(sizeof(LinkUndoHeader) + saved.size() * sizeof(SavedFrame) +
                                 (made.size() + objects.size()) * sizeof(ObjectRef));
  if (Host().SetUndoRecordDataSize(record, size) == 0) return false;
  LinkUndoView view{};
  auto* header = static_cast<LinkUndoHeader*>(Host().GetUndoRecordData(record));
  *header = {state, 0, int32_t(saved.size()), int32_t(made.size()), int32_t(objects.size())};
  if (!ViewOf(record, &view)) return false;
  std::copy(saved.begin(), saved.end(), view.saved);
  std::copy(made.begin(), made.end(), view.made);
  std::copy(objects.begin(), objects.end(), view.objects);
  return true;
}

}  // namespace

bool ResolveLinkable(ObjectRef* object, ObjectRef first) {
  if (*object <= 0) return false;
  const bool curve = IsCurveTextObject(*object);
  if (first > 0 && curve != IsCurveTextObject(first)) return false;
  if (curve) return ResolveCurveText(object);
  if (Host().GetObjectKind(*object) != kTextObjectKind) return false;
  if (StoredFrameLink(*object) != nullptr) *object = ChainHead(*object);
  return *object > 0 && Host().GetObjectKind(*object) == kTextObjectKind;
}

bool LinkObjectList(const std::vector<ObjectRef>& objects, bool withUndo) {
  if (objects.size() < 2) return true;
  if (IsCurveTextObject(objects[0])) {
    for (size_t i = 1; i < objects.size(); ++i) RebuildCurveChildren(objects[0], objects[i]);
    return true;
  }
  if (Context().editObject != kNoObject) Host().EndTextEdit();
  const std::vector<ObjectRef> before = FramesOfChains(objects);
  std::vector<SavedFrame> saved = withUndo ? SaveFrames(before) : std::vector<SavedFrame>{};
  std::vector<ObjectRef> made;
  bool all = false;
  {
    ScopedValue<int16_t> unrecorded(ModuleHostGlobals->undoRecordingOff, 1);
    all = LinkAll(objects, before, &made);
  }
  if (!withUndo) return all;
  const UndoProcHandle proc{Guarded<&LinkUndoProc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&proc, kFlowUndoOwner);
  if (record != nullptr && FillRecord(record, 0, saved, made, objects) &&
      Host().PostUndoRecord(record, kFlowUndoOwner) == 0) {
    return all;
  }
  // No undo: the saved texts go, the links stay made.
  if (record != nullptr) Host().DiscardUndoRecord(record, 0, 0);
  FreeSaved(saved.data(), int32_t(saved.size()));
  return all;
}

namespace {

void ToggleLink(UndoRecord* record, LinkUndoView& view) {
  LinkUndoHeader& header = *view.header;
  if (Context().editObject != kNoObject) Host().EndTextEdit();
  if (header.state == 0) {
    PutBack(view.saved, header.savedCount, view.made, header.madeCount);
    header.state = 1;
    return;
  }
  // Linked again from the texts as they are now, saved anew.
  const std::vector<ObjectRef> objects(view.objects, view.objects + header.objectCount);
  FreeSaved(view.saved, header.savedCount);
  const std::vector<ObjectRef> before = FramesOfChains(objects);
  std::vector<SavedFrame> saved = SaveFrames(before);
  std::vector<ObjectRef> made;
  LinkAll(objects, before, &made);
  if (!FillRecord(record, 0, saved, made, objects)) {
    FreeSaved(saved.data(), int32_t(saved.size()));
    Host().SetUndoRecordDataSize(record, 0);
  }
}

// With the links made, the hidden holders wait for nothing any more.
void LinkUndoFreed(UndoRecord*, LinkUndoView& view) {
  LinkUndoHeader& header = *view.header;
  for (int32_t i = 0; header.state == 0 && i < header.madeCount; ++i) DisposeRemovedFrame(view.made[i]);
  FreeSaved(view.saved, header.savedCount);
  header.savedCount = 0;
}

void AnswerLinkQuery(UndoRecord*, LinkUndoView& view, UndoQuery& query) {
  if (view.header->state != 0) return;
  for (int32_t i = 0; i < view.header->madeCount; ++i)
    if (ObjectRef(query.object) == view.made[i] && Host().GetObjectKind(view.made[i]) == kRemovedTextKind)
      query.answer = 1;
}

using LinkUndoEvents = ContextMessageTable<UndoRecord*, LinkUndoView&>;
const LinkUndoEvents kLinkUndoEvents = LinkUndoEvents{}
                                           .On<TM_UNDO>(&ToggleLink)
                                           .On<TM_REDO>(&ToggleLink)
                                           .On<TM_UNDO_FREED_UNDONE>(&LinkUndoFreed)
                                           .On<TM_UNDO_FREED_DONE>(&LinkUndoFreed)
                                           .On<TM_UNDO_QUERY>(&AnswerLinkQuery);

}  // namespace

uint8_t LinkUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  if (code < TM_UNDO || code > TM_UNDO_QUERY) return 0;
  LinkUndoView view{};
  if (ViewOf(record, &view)) kLinkUndoEvents.Dispatch(code, message, 0, record, view);
  return 1;
}

}  // namespace lm::flowwrap
