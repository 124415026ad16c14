#include "chain_repair.h"

#include <set>
#include <vector>

#include "flow_markers.h"
#include "flowwrap_ids.h"
#include "frame_text.h"
#include "object_links.h"
#include "palettekit/text_data.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

// Chain item states: bit 1 a head (1 no previous frame, 3 head by repair,
// 5 and 7 the same whose chain ended unresolved), 8 a member reached from a
// head, 24 a frame a walk met again, 32 the frame that holds a chain's host
// object link.
constexpr int32_t kHead = 1;
constexpr int32_t kRepairedHead = 3;
constexpr int32_t kHeadUnresolved = 4;
constexpr int32_t kMember = 8;
constexpr int32_t kMetAgain = 24;
constexpr int32_t kHoldsHostLink = 32;

bool IsHead(const ChainItem& item) { return (item.state & kHead) != 0; }

void Tag(ObjectRef object) { TagFrame(object, true); }

// The items of the list, read once; written back item by item as they change.
class ChainList {
 public:
  explicit ChainList(ItemList* list) : list_(list) {
    const int32_t count = Host().CountListItems(list);
    items_.resize(size_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i) Host().GetListItem(list, i + 1, &items_[size_t(i)]);
  }
  size_t size() const { return items_.size(); }
  ChainItem& operator[](size_t i) { return items_[i]; }
  void Store(size_t i) { Host().SetListItem(list_, int32_t(i + 1), &items_[i]); }
  // The item that knows itself by `self`, or -1.
  int64_t BySelf(ObjectRef self) const {
    if (self <= 0) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].self == self) return int64_t(i);
    return -1;
  }
  int64_t ByObject(ObjectRef object) const {
    if (object <= 0) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].object == object) return int64_t(i);
    return -1;
  }

 private:
  ItemList* list_;
  std::vector<ChainItem> items_;
};

// Follows the next links from the item through the list, marking what it
// reaches with the item's partner; 1 when the chain ended unresolved (a next
// frame that is not listed, or one met before). A walk takes at most as
// many steps as there are items, so a loop ends.
int16_t MarkChainTail(ChainList& items, size_t at) {
  for (size_t steps = 0; steps <= items.size(); ++steps) {
    const PrevNext links = GetPrevNext(items[at].object, nullptr);
    if (links.next <= 0) return 0;
    const int64_t next = items.BySelf(links.next);
    if (next < 0) return 1;
    ChainItem& item = items[size_t(next)];
    const bool reached = (item.state & (kHead | kMember)) != 0;
    item.state = reached ? kMetAgain : kMember;
    item.partner = items[at].partner;
    items.Store(size_t(next));
    if (reached) return 1;
    at = size_t(next);
  }
  return 1;
}

// A new frame off the page (a 200-point square) that takes the text after
// `previous`; its reference, or 0 when it could not be made.
ObjectRef NewReplacementFrame(ObjectRef previous) {
  const ObjectRef frame = Host().NewObject();
  if (frame == kNoObject) return 0;
  if (Host().MakeObjectOfKind(kTextObjectKind, frame) != 0) {
    Host().SetObjectKind(frame, 4);
    Host().DisposeObject(frame);
    return 0;
  }
  const FixedRect bounds{IntToFixed(-1000), IntToFixed(-1000), IntToFixed(-800), IntToFixed(-800)};
  Host().SetObjectBounds(&bounds, frame);
  const ObjectPosition position{Services().page->GetCurrentLayer(), 0, 0};
  Services().page->PlaceObjectAt(&position, frame);
  if (Host().SetEditObject(frame) != 0 || Context().activeText == nullptr) {
    Host().DisposeObject(frame);
    return 0;
  }
  TextLinkData link{};
  link.capacity = 30000;
  link.previous = previous;
  link.layoutValue = 400;
  if (LinkTextRecord(Context().activeText, frame, &link) != 0) {
    Host().UpdateTextObject();
    Host().DisposeObject(frame);
    return 0;
  }
  Tag(frame);
  Host().FindOrAddTextStyle(&Context().activeText, nullptr);
  TakeLastParagraphFormat(&Context().activeText, previous);
  Host().UpdateTextObject();
  return frame;
}

// The frame to take the text after the item's object: the head the
// partner's host object link leads to, else a new frame off the page.
PrevNext MakeReplacementFrame(ChainList& items, const ChainItem& item, PrevNext links) {
  links.next = 0;
  const ObjectRef linked = LinkedObjectOf(item.partner);
  const int64_t found = items.ByObject(linked);
  if (found >= 0 && IsHead(items[size_t(found)])) {
    SetFrameLinks({item.object, 0}, linked, 0);
    links.next = linked;
    return links;
  }
  if (linked != kNoObject) UnlinkObjectLink(item.partner);
  links.next = NewReplacementFrame(item.object);
  if (links.next > 0) Host().SetLinkedObject(item.partner, links.next, kFieldLink);
  return links;
}

// Rewrites the links of one chain from its head, frame by frame.
void RepairChainItem(ChainList& items, size_t at) {
  ObjectRef previous = 0;
  for (size_t steps = 0; steps <= items.size(); ++steps) {
    const ChainItem item = items[at];
    const PrevNext stored = GetPrevNext(item.object, nullptr);
    PrevNext links{previous, stored.next};
    if (stored.next <= 0) {
      SetFrameLinks(links, item.object, 0);
      const ObjectRef held = LinkedObjectOf(item.partner);
      if (held != kNoObject && item.partner != item.object && held != item.object) {
        Host().SetLinkedObject(item.partner, kNoObject, kFieldLink);
        Host().SetLinkedObject(item.object, held, kFieldLink);
      }
      return;
    }
    const int64_t next = items.BySelf(stored.next);
    if (next >= 0 && items[size_t(next)].state != kMetAgain && size_t(next) != at) {
      links.next = items[size_t(next)].object;
      SetFrameLinks(links, item.object, 0);
      previous = item.object;
      at = size_t(next);
      continue;
    }
    if (previous > 0) {
      SetFrameLinks(MakeReplacementFrame(items, item, links), item.object, 1);
      return;
    }
    const ObjectRef linked = LinkedObjectOf(item.object);
    const int64_t head = items.ByObject(linked);
    if (head >= 0 && IsHead(items[size_t(head)])) {
      SetFrameLinks({0, linked}, item.object, 1);
      SetFrameLinks({item.object, 0}, linked, 0);
    } else if (head >= 0) {
      UnlinkObjectLink(item.object);
      ClearLinkOf(item.object);
    } else {
      ClearLinkOf(item.object);
    }
    return;
  }
}

void JoinChainAttachment(ChainList& items, size_t at) {
  const ChainItem& item = items[at];
  if (FindTextAttachment(item.object, kChainAttachmentKey) != AttachmentRef(-1)) return;
  const PrevNext links = GetPrevNext(item.object, nullptr);
  if (links.previous <= 0 && links.next <= 0) return;
  const AttachmentRef attachment =
      Host().NewAttachment(1, &item.object, kTextUtilitiesCode, kChainEventMask, nullptr, kChainAttachmentKey);
  if (attachment == AttachmentRef(-1)) return;
  Tag(item.object);
  // Both ways along the chain, each walk at most as long as the list.
  for (const bool forwards : {false, true}) {
    ObjectRef frame = item.object;
    for (size_t steps = 0; steps <= items.size(); ++steps) {
      const PrevNext next = GetPrevNext(frame, nullptr);
      frame = forwards ? next.next : next.previous;
      if (frame <= 0 || frame == item.object) break;
      Tag(frame);
      Host().AddAttachmentMembers(attachment, 1, &frame);
    }
  }
}

// True when following next links from the item comes back to it.
bool GoesRound(ChainList& items, size_t at) {
  size_t i = at;
  for (size_t steps = 0; steps <= items.size(); ++steps) {
    const int64_t next = items.BySelf(GetPrevNext(items[i].object, nullptr).next);
    if (next < 0) return false;
    if (size_t(next) == at) return true;
    i = size_t(next);
  }
  return false;
}

// A frame no head reached: a chain that goes round gets this frame as its
// head and ends at the frame before it; any other becomes a head by repair.
void BreakLoops(ChainList& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    if ((items[i].state & (kHead | kMember)) != 0) continue;
    const PrevNext links = GetPrevNext(items[i].object, nullptr);
    if (GoesRound(items, i)) {
      const int64_t before = items.BySelf(links.previous);
      const ObjectRef last = items[size_t(before)].object;
      SetFrameLinks({GetPrevNext(last, nullptr).previous, 0}, last, -1);
    }
    SetFrameLinks({0, links.next}, items[i].object, 0);
    items[i].state = kRepairedHead;
    items[i].partner = items[i].object;
    items.Store(i);
    if (MarkChainTail(items, i) != 0) items[i].state |= kHeadUnresolved;
    items.Store(i);
  }
}

}  // namespace

void SetFrameLinks(const PrevNext& links, ObjectRef object, int32_t flags) {
  TextLinkData* link = StoredFrameLink(object);
  if (link == nullptr) return;
  link->previous = links.previous;
  link->next = links.next;
  link->self = object;
  if (flags == -1)
    link->flowFlags = 0;
  else if (flags != 0)
    link->flowFlags = uint16_t(flags);
}

void ClearLinkOf(ObjectRef object) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0) return;
  if (auto* header = static_cast<TextShapeHeader*>(const_cast<void*>(info.shapeBlock))) {
    if (TextLinkData* link = Host().GetTextLinkData(header)) {
      link->next = 0;
      link->previous = 0;
      link->self = 0;
      link->flowFlags = 0;
    }
    header->kind = uint16_t(header->kind & ~kShapeLinked);
    if (header->kind == 0) {
      if (auto* data = static_cast<TextObjectData*>(Host().GetTextObjectData(object))) data->flags &= ~kTextLinked;
    }
  }
  Host().SetObjectField(object, 0, kFieldOwner);
}

void ClearStaleDropCap(ObjectRef object) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.paragraphs == nullptr || info.paragraphAtStart <= 0) return;
  if (info.paragraphAtStart > info.paragraphs->formatCount) return;
  auto* formats = FormatsOf(const_cast<TextStyleBlock*>(info.paragraphs));
  ParagraphFormat& format = formats[info.paragraphAtStart - 1];
  if (format.dropCap == 0) return;
  const int32_t chars = format.dropCapChars;
  bool ownRun = false;
  if (info.runs != nullptr) {
    const TextRun* runs = RunsOf(info.runs);
    for (int32_t i = 0; i < info.runs->runCount; ++i) {
      if (runs[i].first > chars) break;
      if (runs[i].first == chars) ownRun = true;
    }
  }
  if (ownRun) return;
  format.dropCap = 0;
  format.dropCapChars = 0;
  format.dropCapLines = 0;
}

void CollectChainItems(ItemList* list, ObjectRef object, int16_t copiesOnly) {
  if (object < 1) return;
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectGroup) {
    const int32_t count = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < count; ++i) CollectChainItems(list, Host().GetMemberObject(object, i), copiesOnly);
    return;
  }
  ObjectRef self = 0;
  const PrevNext links = GetPrevNext(object, &self);
  if (copiesOnly != 0 && self == object) return;
  if (links.previous <= 0 && links.next <= 0) return;
  const ChainItem item{object, self, 0, links.previous <= 0 ? kHead : 0};
  // A second frame that knows itself by the same reference is a copy of a
  // copy: it leaves the chain. The same frame met twice stays.
  if (RememberChainObject(list, item) != 0 && Host().FindListItem(list, &SameFirstWord, &item) == 0)
    ClearLinkOf(object);
  const ObjectRef linked = LinkedObjectOf(object);
  if (linked == kNoObject) return;
  ObjectRef linkedSelf = 0;
  const PrevNext theirs = GetPrevNext(linked, &linkedSelf);
  if (theirs.previous <= 0 && theirs.next <= 0) return;
  const ChainItem holder{linked, linkedSelf, 0, kHoldsHostLink};
  if (RememberChainObject(list, holder) != 0 && Host().FindListItem(list, &SameFirstWord, &holder) == 0)
    ClearLinkOf(linked);
}

void RepairCollectedChains(ItemList* list) {
  ChainList items(list);
  for (size_t i = 0; i < items.size(); ++i) {
    ChainItem& item = items[i];
    const AttachmentRef old = FindTextAttachment(item.object, kChainAttachmentKey);
    if (old != AttachmentRef(-1)) Host().DisposeAttachment(old);
    if (IsHead(item)) {
      item.partner = item.object;
      items.Store(i);
      if (MarkChainTail(items, i) != 0) item.state = kHead | kHeadUnresolved;
    } else if (item.state == 0 || item.state == kHoldsHostLink) {
      const PrevNext links = GetPrevNext(item.object, nullptr);
      if (items.BySelf(links.previous) >= 0) continue;
      item.state = kRepairedHead;
      item.partner = item.object;
      items.Store(i);
      if (MarkChainTail(items, i) != 0) item.state = kRepairedHead | kHeadUnresolved;
      ClearStaleDropCap(item.object);
    }
    items.Store(i);
  }
  BreakLoops(items);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsHead(items[i])) continue;
    if (GetPrevNext(items[i].object, nullptr).next > 0) {
      RepairChainItem(items, i);
    } else if ((items[i].state & kRepairedHead) == kRepairedHead) {
      // A last frame copied alone would still name the original before it,
      // which does not lead back to it: it leaves the chain.
      ClearLinkOf(items[i].object);
    }
  }
  for (size_t i = 0; i < items.size(); ++i) JoinChainAttachment(items, i);
  Host().DisposeList(list);
}

void CheckAllChains(int16_t firstLayer) {
  for (int pass = 0; pass < 2; ++pass) {
    ItemList* list = Host().NewList(sizeof(ChainItem), 1);
    if (list == nullptr) continue;
    int32_t index = 0;
    const int32_t pages = Services().page->GetPageCount();
    for (int32_t p = 1; p <= pages; ++p) {
      const PageRef page = Services().page->GetPageByIndex(p);
      const int32_t layers = Services().page->GetLayerCount(page);
      for (int32_t l = 1; l <= layers; ++l) {
        if (++index < firstLayer) continue;
        const LayerRef layer = Services().page->GetLayerByIndex(page, l);
        const int32_t count = Services().page->GetObjectCount(layer);
        if (count <= 1) continue;
        for (int32_t o = 1; o <= count; ++o) CollectChainItems(list, Services().page->GetObjectByIndex(layer, o), 1);
      }
    }
    RepairCollectedChains(list);
  }
}

// The repair is given every frame of the object's chain, from its head, and
// then the object itself (a copy of a frame is not reached from the head):
// given one frame alone it would take its neighbours for frames that are
// gone and cut a sound chain apart.
void CheckChainsOf(ObjectRef object) {
  ItemList* list = Host().NewList(sizeof(ChainItem), 1);
  if (list == nullptr) return;
  std::set<ObjectRef> collected;
  for (ObjectRef frame = ChainHead(object); frame > 0 && collected.insert(frame).second;
       frame = GetPrevNext(frame, nullptr).next)
    CollectChainItems(list, frame, 0);
  if (collected.count(object) == 0) CollectChainItems(list, object, 0);
  RepairCollectedChains(list);
}

void TakeLastParagraphFormat(TextRecord** record, ObjectRef from) {
  const FrameText source(from);
  ParagraphFormat format{};
  if (!source || Host().GetParagraphFormatAt(source.handle(), source.record()->length, &format) <= 0) return;
  const int16_t index = Host().FindOrAddTextStyle(record, &format);
  if (index > 0) (*record)->paragraph = index;
}

void TagFrame(ObjectRef object, bool on) {
  Host().SetObjectField(object, on ? int32_t(kTextUtilitiesCode) : 0, kFieldOwner);
}

void InvalidateTextRect(const Rect16* rect) {
  const Rect16 grown{int16_t(rect->top - 1), int16_t(rect->left - 1), int16_t(rect->bottom + 1),
                     int16_t(rect->right + 1)};
  FixedRect area{};
  Host().ShortRectToFixedRect(&grown, &area);
  Services().document->InvalidateDocumentRect(&area);
}

}  // namespace lm::flowwrap
