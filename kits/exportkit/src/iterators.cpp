#include "exportkit/iterators.h"

#include "exportkit/host_access.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"

namespace lm::exportkit {
namespace {

PageService& IteratorsPages() { return *Services().page; }

uint32_t HeaderFlags(ObjectRef object) {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  return header ? header->flags : 0;
}

// The group's members, read from its record: a count, then the references.
int32_t MemberCount(ObjectRef group) {
  const auto* record = static_cast<const int32_t*>(Host().GetObjectRecord(group));
  return record ? record[0] : 0;
}
ObjectRef Member(ObjectRef group, int32_t i) {
  const auto* record = static_cast<const int32_t*>(Host().GetObjectRecord(group));
  return record ? record[1 + i] : kNoObject;
}
bool IsGroup(ObjectRef object) { return Host().GetObjectKind(object) == kObjectGroup; }

}  // namespace

DocumentObjectIterator::DocumentObjectIterator(PageRef page, int32_t printableOnly, int32_t skipExcluded)
    : DocumentObjectIterator(page, kNoObject, kNoObject, 1, printableOnly, skipExcluded) {}

DocumentObjectIterator::DocumentObjectIterator(PageRef page, ObjectRef startObject, ObjectRef stopObject,
                                               int32_t includeStop, int32_t printableOnly, int32_t skipExcluded)
    : page_(page),
      startObject_(startObject != kNoObject ? FindLastLinkedObject(startObject) : kNoObject),
      stopObject_(stopObject != kNoObject ? FindLastLinkedObject(stopObject) : kNoObject),
      includeStop_(includeStop),
      printableOnly_(printableOnly),
      skipExcluded_(skipExcluded) {
  layerCount_ = IteratorsPages().GetLayerCount(page);
  IteratorsPages().GetPageRect(page, &pageRect_);
  facingSide_ = Services().document->GetFacingPages() != 0 && IteratorsPages().GetPageSide(page) != 0 ? 1 : 0;
  Reset();
}

bool DocumentObjectIterator::UsableLayer(int32_t index, LayerRef* layer) const {
  const LayerRef candidate = IteratorsPages().GetLayerByIndex(page_, index);
  if (candidate == kNoRef || IteratorsPages().GetLayerVisible(page_, candidate) == 0) return false;
  if (printableOnly_ != 0 && IteratorsPages().GetLayerPrintable(page_, candidate) == 0) return false;
  if (skipExcluded_ != 0 && IteratorsPages().IsLayerExportable(candidate) == 0) return false;
  if (IteratorsPages().GetObjectCount(candidate) == 0) return false;
  *layer = candidate;
  return true;
}

bool DocumentObjectIterator::MoveToUsableLayer(int32_t from) {
  for (int32_t i = from; i <= layerCount_; ++i) {
    LayerRef layer = kNoRef;
    if (UsableLayer(i, &layer)) {
      layerIndex_ = i;
      currentLayer_ = layer;
      objectCount_ = IteratorsPages().GetObjectCount(layer);
      objectIndex_ = 0;
      return true;
    }
  }
  Exhaust();
  return false;
}

void DocumentObjectIterator::Exhaust() {
  objectCount_ = 0;
  objectIndex_ = 0;
  layerIndex_ = layerCount_ + 1;
}

void DocumentObjectIterator::Reset() {
  MoveToUsableLayer(1);
  if (startObject_ != kNoObject) {
    ObjectRef object = kNoObject;
    ObjPosition position{};
    const ObjectRef stop = stopObject_;
    stopObject_ = kNoObject;
    bool found = false;
    while (Next(&object, &position) != 0) {
      if (object == startObject_) {
        --objectIndex_;
        found = true;
        break;
      }
    }
    stopObject_ = stop;
    if (!found) Exhaust();
  }
  position_ = {0, 0, 0};
}

bool DocumentObjectIterator::OffPage(ObjectRef object) const {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  if (header == nullptr) return false;
  const FixedRect& r = header->bounds;
  return (r.left < pageRect_.left && r.right < pageRect_.left) ||
         (r.left > pageRect_.right && r.right > pageRect_.right) ||
         (r.top < pageRect_.top && r.bottom < pageRect_.top) ||
         (r.top > pageRect_.bottom && r.bottom > pageRect_.bottom);
}

int32_t DocumentObjectIterator::Next(ObjectRef* object, ObjPosition* position) {
  for (;;) {
    ++objectIndex_;
    if (objectIndex_ > objectCount_) {
      if (layerIndex_ > layerCount_ || !MoveToUsableLayer(layerIndex_ + 1)) return 0;
      objectIndex_ = 1;
    }
    const ObjectRef candidate = IteratorsPages().GetObjectByIndex(currentLayer_, objectIndex_);
    const uint32_t flags = HeaderFlags(candidate);
    if ((flags & kObjectNoPrint) != 0 && printableOnly_ != 0) continue;
    if ((flags & kObjectExcluded) != 0) continue;
    if (stopObject_ != kNoObject && candidate == stopObject_) {
      const ObjPosition here{currentLayer_, objectIndex_, 0};
      Exhaust();
      if (includeStop_ == 0) return 0;
      *object = candidate;
      *position = position_ = here;
      return 1;
    }
    if (facingSide_ != 0 && IteratorsPages().IsLayerShared(currentLayer_) != 0 && OffPage(candidate)) continue;
    *object = candidate;
    *position = position_ = {currentLayer_, objectIndex_, 0};
    return 1;
  }
}

int32_t DocumentObjectIterator::SetPosition(const ObjPosition& position) {
  for (int32_t i = 1; i <= layerCount_; ++i) {
    if (IteratorsPages().GetLayerByIndex(page_, i) == position.layer) {
      layerIndex_ = i;
      currentLayer_ = position.layer;
      objectCount_ = IteratorsPages().GetObjectCount(position.layer);
      objectIndex_ = position.index;
      position_ = position;
      return 0;
    }
  }
  return -1;
}

void DocumentObjectIterator::Enter() {
  if (enteredLayer_ == currentLayer_) return;
  if (enteredLayer_ != kNoRef) HostView().LeaveContainer(page_, enteredLayer_);
  HostView().EnterContainer(page_, currentLayer_);
  enteredLayer_ = currentLayer_;
}

void DocumentObjectIterator::Leave() {
  if (enteredLayer_ != kNoRef) HostView().LeaveContainer(page_, enteredLayer_);
  enteredLayer_ = kNoRef;
}

ObjectListIterator::ObjectListIterator(const ObjectRef* references, int32_t count)
    : references_(references), count_(count) {}

int32_t ObjectListIterator::SetPosition(const ObjPosition& position) {
  if (position.layer != 0) return -1;
  index_ = position.index - 1;
  position_ = position;
  return 0;
}

int32_t ObjectListIterator::Next(ObjectRef* object, ObjPosition* position) {
  if (index_ + 1 >= count_) return 0;
  ++index_;
  *object = references_[index_];
  *position = position_ = {0, index_ + 1, 0};
  return 1;
}

ObjectRef FindLastLinkedObject(ObjectRef object) {
  ObjectRef outer = object;
  for (ObjectRef up = Host().GetLinkedObject(outer, kFieldGroup); up != kNoObject && up != 0;
       up = Host().GetLinkedObject(outer, kFieldGroup))
    outer = up;
  return outer;
}

int32_t CountGroupMembers(ObjectRef group) {
  int32_t total = 0;
  for (int32_t i = 0, n = MemberCount(group); i < n; ++i) {
    const ObjectRef member = Member(group, i);
    total += 1 + (IsGroup(member) ? CountGroupMembers(member) : 0);
  }
  return total;
}

int32_t CountObjectsBefore(ObjectRef group, ObjectRef object) {
  int32_t total = 0;
  for (int32_t i = 0, n = MemberCount(group); i < n; ++i) {
    const ObjectRef member = Member(group, i);
    if (member == object) return total;
    total += 1 + (IsGroup(member) ? CountGroupMembers(member) : 0);
  }
  return total;
}

int32_t CountLinkedObjects(ObjectRef object) {
  int32_t ordinal = 0;
  ObjectRef below = object;
  for (ObjectRef holder = Host().GetLinkedObject(below, kFieldGroup); holder != kNoObject && holder != 0;
       holder = Host().GetLinkedObject(below, kFieldGroup)) {
    ordinal += CountObjectsBefore(holder, below) + 1;
    below = holder;
  }
  return ordinal;
}

}  // namespace lm::exportkit
