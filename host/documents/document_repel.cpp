// The document's repelling objects and the areas text flows around.
#include <algorithm>
#include <cstring>

#include "document_ops.h"
#include "host/attachments.h"
#include "host/repel.h"
#include "host/text.h"
#include "sdk/fixed.h"
#include "sdk/text_records.h"

namespace lm::host {
namespace {

Attachments& Registry() { return Docs().attachments(); }

// Asked by every text layout: the document's list is walked in place, with
// no list of its attachments made for the question.
Attachment* RepelSetOf(DocumentRef ref) {
  const Document* document = Docs().FindDocument(ref);
  if (document == nullptr) return nullptr;
  for (AttachmentRef attachmentRef : document->attachments) {
    Attachment* attachment = Registry().Find(attachmentRef);
    if (attachment != nullptr && attachment->owner == kRepelOwner && attachment->key == kRepelSetKey) return attachment;
  }
  return nullptr;
}

// The pages the object is drawn on: those of the layer of its outermost group.
std::vector<PageRef> PagesOf(const DrawingObject& object) {
  const DrawingObject* top = &object;
  for (int depth = 0; top->parent != kNoObject && depth < 64; ++depth) {
    const DrawingObject* parent = Docs().FindObject(top->parent);
    if (parent == nullptr) break;
    top = parent;
  }
  std::vector<PageRef> pages;
  if (const Layer* layer = Docs().FindLayer(top->layer)) {
    for (const LayerInstance& instance : layer->instances) pages.push_back(instance.page);
  }
  return pages;
}

bool SharePage(const std::vector<PageRef>& a, const std::vector<PageRef>& b) {
  return std::any_of(a.begin(), a.end(), [&b](PageRef p) { return std::find(b.begin(), b.end(), p) != b.end(); });
}

// The stand-offs the object keeps, read in either byte order; zeros when
// its record is missing or short. A magnitude is kept to what a wrap
// outline honours, so that a damaged record cannot push text off the page.
RepelRecord StandoffsOf(ObjectRef object) {
  RepelRecord record{};
  for (Attachment* attachment : Registry().Of(object, kRepelOwner)) {
    if (attachment->key != kRepelKey || attachment->data.size() < sizeof record) continue;
    std::memcpy(&record, attachment->data.data(), sizeof record);
    if (record.byteOrderMark != kNativeOrderMark) {
      for (int32_t* field : {&record.standoffTop, &record.standoffBottom, &record.standoffLeft, &record.standoffRight})
        *field = int32_t(__builtin_bswap32(uint32_t(*field)));
    }
    for (int32_t* field : {&record.standoffTop, &record.standoffBottom, &record.standoffLeft, &record.standoffRight})
      *field = std::clamp(*field, -254, 254);
    return record;
  }
  return record;
}

AttachmentRef GetRepelAttachment(int32_t document) {
  const DocumentRef ref = document == 1 ? Docs().currentRef() : document;
  const Attachment* set = RepelSetOf(ref);
  return set != nullptr ? set->ref : kNoRef;
}

void UpdateTextAround(ObjectRef object, int32_t) {
  const DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr) return;
  Docs().invalidatedRects().push_back(found->header.bounds);
  const Document* document = Docs().FindDocument(found->document);
  if (document == nullptr) return;
  // Any text of the page may now flow differently: each is drawn anew.
  Docs().ForEachLayerObject(*document, [](ObjectRef ref) {
    const DrawingObject* text = Docs().FindObject(ref);
    if (text != nullptr && text->header.kind == kObjectText) Docs().invalidatedRects().push_back(text->header.bounds);
  });
  // The text in edit had its lines laid out before: it is laid out again now.
  Text& text = CurrentHost().text();
  if (TextRecord* record = text.editRecord()) text.Recalc(*record);
}

int32_t MakeRepelObject(ObjectRef object, AttachmentRef* related) {
  if (related != nullptr) *related = kNoRef;
  DrawingObject* found = Docs().FindObject(object);
  Document* document = Docs().current();
  if (found == nullptr || document == nullptr || found->document != document->ref) return kResultRefused;
  Attachment* set = RepelSetOf(document->ref);
  bool joined = false;
  if (set == nullptr) {
    if (Registry().New({object}, kRepelOwner, 0, int16_t(kRepelSetKey), {}) == kNoRef) return kResultOutOfMemory;
    joined = true;
  } else if (!set->HasMember(object)) {
    set->members.push_back(object);
    set->MemberAdded(object);
    joined = true;
  }
  AttachmentRef made = kNoRef;
  for (Attachment* attachment : Registry().Of(object, kRepelOwner)) {
    if (attachment->key == kRepelKey) made = attachment->ref;
  }
  if (made == kNoRef) {
    RepelRecord fresh{};
    fresh.byteOrderMark = kNativeOrderMark;
    std::vector<std::byte> data(sizeof fresh);
    std::memcpy(data.data(), &fresh, sizeof fresh);
    made = Registry().New({object}, kRepelOwner, 0, int16_t(kRepelKey), std::move(data));
  }
  if (made == kNoRef) {
    // Half a repeller is none: the set gives the object back up.
    if (Attachment* now = RepelSetOf(document->ref); joined && now != nullptr) {
      now->members.erase(std::remove(now->members.begin(), now->members.end(), object), now->members.end());
      now->MemberRemoved(object);
      if (now->members.empty()) Registry().Dispose(now->ref);
    }
    return kResultOutOfMemory;
  }
  if (related != nullptr) *related = made;
  UpdateTextAround(object, 0);
  return kResultOk;
}

// Change kind 6 (the text around the object) and any other: the object's
// bounds are made again, the texts it may reach laid out and drawn anew, and
// its document counts as edited.
void NotifyObjectChanged(ObjectRef object, int32_t /*kind*/) {
  DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr) return;
  Docs().RecalcBounds(*found);
  UpdateTextAround(object, 0);
  if (Document* document = Docs().FindDocument(found->document)) document->changed = true;
}

void NotifyObjectsChanged(ObjectRef objects, int32_t kind) {
  if (objects != kSelectionObject) {
    NotifyObjectChanged(objects, kind);
    return;
  }
  HostProcs& procs = CurrentHost().procs();
  for (int32_t i = 0, n = procs.CountMemberObjects(kSelectionObject); i < n; ++i)
    NotifyObjectChanged(procs.GetMemberObject(kSelectionObject, i), kind);
}

}  // namespace

std::vector<RepelArea> RepelAreasFor(const DrawingObject& text) {
  std::vector<RepelArea> areas;
  if ((text.extras().text.data.flags & kTextWrapSuppressed) != 0) return areas;
  Attachment* set = RepelSetOf(text.document);
  if (set == nullptr) return areas;
  const std::vector<PageRef> pages = PagesOf(text);
  if (pages.empty()) return areas;
  for (ObjectRef member : set->members) {
    const DrawingObject* object = Docs().FindObject(member);
    if (object == nullptr || object->ref == text.ref || object->document != text.document) continue;
    // Repelling objects of a story's other frames do not reach this one
    // unless they are on its page.
    if (!SharePage(pages, PagesOf(*object))) continue;
    const RepelRecord s = StandoffsOf(member);
    const FixedRect& b = object->header.bounds;
    RepelArea area{FixedToDouble(b.left) - s.standoffLeft, FixedToDouble(b.top) - s.standoffTop,
                   FixedToDouble(b.right) + s.standoffRight, FixedToDouble(b.bottom) + s.standoffBottom,
                   object->header.kind == kObjectOval && !object->extras().transform};
    if (area.right > area.left && area.bottom > area.top) areas.push_back(area);
  }
  return areas;
}

void InstallRepelProcs(HostProcs& procs) {
  procs.GetRepelAttachment = &GetRepelAttachment;
  procs.MakeRepelObject = &MakeRepelObject;
  procs.UpdateTextAround = &UpdateTextAround;
  procs.NotifyObjectsChanged = &NotifyObjectsChanged;
  procs.NotifyObjectChanged = &NotifyObjectChanged;
}

}  // namespace lm::host
