// Walks into groups: the members of a group collected in walk order with
// their ordinals, and the page walk that delivers them in place of groups.
#include <new>

#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "sdk/services/group_service.h"
#include "sdk/services/page_service.h"

namespace lm::exportkit {
namespace {

constexpr int32_t kBlockStep = 255;
constexpr int32_t kNoMemory = -108;

bool Accepts(GroupFilter filter, ObjectRef object) {
  return Host().GetObjectKind(object) == kObjectGroup && (filter == nullptr || filter(object) != 0);
}

int32_t NewTrackedBlock(lm::MemBlock* block, uint32_t size, int32_t line) {
  const int16_t status = Host().NewMemBlock(block, size);
  return Host().CheckAllocResult(status, 0, block, 1, line, __FILE__);
}

}  // namespace

HandleListIterator::~HandleListIterator() { FreeBlocks(); }

void HandleListIterator::FreeBlocks() {
  delete sub_;
  sub_ = nullptr;
  if (references_ != nullptr) Host().FreeMemBlock(references_);
  if (ordinals_ != nullptr) Host().FreeMemBlock(ordinals_);
  references_ = ordinals_ = nullptr;
  capacity_ = count_ = 0;
}

int32_t HandleListIterator::Build(ObjectRef group, const ObjPosition* outer) {
  FreeBlocks();
  outerPosition_ = outer != nullptr ? *outer : ObjPosition{0, 0, 0};
  const uint32_t size = kBlockStep * sizeof(int32_t);
  int32_t status = NewTrackedBlock(&references_, size, __LINE__);
  if (status == 0) status = NewTrackedBlock(&ordinals_, size, __LINE__);
  if (status == 0 && (references_ == nullptr || ordinals_ == nullptr)) status = kNoMemory;
  if (status == 0) {
    capacity_ = kBlockStep;
    int32_t ordinal = 0;
    status = CollectObject(group, &ordinal);
  }
  if (status == 0) {
    const auto* references =
        static_cast<const ObjectRef*>(Host().LockHandleTracked(references_, 1, 0, 0, __LINE__, __FILE__));
    sub_ = new (std::nothrow) ObjectListIterator(references, count_);
    if (sub_ == nullptr) status = kNoMemory;
  }
  if (status != 0) FreeBlocks();
  position_ = {0, 0, 0};
  return status;
}

int32_t HandleListIterator::CollectObject(ObjectRef object, int32_t* ordinal) {
  if (Accepts(groupFilter_, object)) {
    if (*ordinal != 0) ++*ordinal;  // the group itself takes a number
    const int32_t members = Services().group->GetChildCount(object);
    for (int32_t i = 1; i <= members; ++i) {
      if (const int32_t status = CollectObject(Services().group->GetChild(object, i), ordinal)) return status;
    }
    return 0;
  }
  if (*ordinal != 0)
    ++*ordinal;
  else
    *ordinal = CountLinkedObjects(object);
  if (const int32_t status = Record(object, *ordinal)) return status;
  // The members of a refused group were not counted: the next ordinal is computed afresh.
  if (Host().GetObjectKind(object) == kObjectGroup) *ordinal = 0;
  return 0;
}

int32_t HandleListIterator::Record(ObjectRef object, int32_t ordinal) {
  if (count_ == capacity_) {
    const uint32_t size = static_cast<uint32_t>(capacity_ + kBlockStep) * sizeof(int32_t);
    if (const int16_t status = Host().ResizeMemBlock(&references_, size)) return status;
    if (const int16_t status = Host().ResizeMemBlock(&ordinals_, size)) return status;
    capacity_ += kBlockStep;
  }
  static_cast<ObjectRef*>(references_)[count_] = object;
  static_cast<int32_t*>(ordinals_)[count_] = ordinal;
  ++count_;
  return 0;
}

void HandleListIterator::Reset() {
  if (sub_ != nullptr) sub_->Reset();
}
void HandleListIterator::Enter() {
  if (sub_ != nullptr) sub_->Enter();
}
void HandleListIterator::Leave() {
  if (sub_ != nullptr) sub_->Leave();
}

int32_t HandleListIterator::Next(ObjectRef* object, ObjPosition* position) {
  ObjPosition inner{};
  if (sub_ == nullptr || sub_->Next(object, &inner) == 0) return 0;
  const int32_t ordinal = static_cast<const int32_t*>(ordinals_)[inner.index - 1];
  *position = position_ = {outerPosition_.layer, outerPosition_.index, ordinal};
  return 1;
}

int32_t HandleListIterator::SetPosition(const ObjPosition& position) {
  if (sub_ == nullptr) return -1;
  const auto* ordinals = static_cast<const int32_t*>(ordinals_);
  for (int32_t i = 0; i < count_; ++i) {
    if (ordinals[i] != position.extra) continue;
    sub_->SetPosition({0, i + 1, 0});
    position_ = position;
    return 0;
  }
  return -1;
}

FilteredObjectIterator::FilteredObjectIterator(PageRef page, int32_t printableOnly, int32_t skipExcluded,
                                               GroupFilter groupFilter, ObjectRef stopObject, int32_t includeStop)
    : DocumentObjectIterator(page, printableOnly, skipExcluded),
      groupFilter_(groupFilter),
      stopObject_(stopObject),
      includeStop_(includeStop) {}

FilteredObjectIterator::~FilteredObjectIterator() { DropSub(); }

void FilteredObjectIterator::DropSub() {
  delete sub_;
  sub_ = nullptr;
}

bool FilteredObjectIterator::Collect(ObjectRef group, const ObjPosition& outer) {
  sub_ = new (std::nothrow) HandleListIterator(groupFilter_);
  const int32_t status = sub_ != nullptr ? sub_->Build(group, &outer) : kNoMemory;
  if (status == 0) return true;
  lastError_ = status;
  DropSub();
  return false;
}

void FilteredObjectIterator::Reset() {
  DropSub();
  lastObject_ = kNoObject;
  DocumentObjectIterator::Reset();
}

int32_t FilteredObjectIterator::Next(ObjectRef* object, ObjPosition* position) {
  if (stopObject_ != kNoObject && lastObject_ == stopObject_) return 0;
  ObjectRef delivered = kNoObject;
  ObjPosition at{};
  bool found = false;
  if (sub_ != nullptr) {
    found = sub_->Next(&delivered, &at) != 0;
    if (!found) DropSub();
  }
  while (!found) {
    if (DocumentObjectIterator::Next(&delivered, &at) == 0) return 0;
    if (!Accepts(groupFilter_, delivered)) break;
    if (!Collect(delivered, at)) return 0;
    found = sub_->Next(&delivered, &at) != 0;
    if (!found) DropSub();  // a group without members is passed over
  }
  lastObject_ = delivered;
  if (delivered == stopObject_ && includeStop_ == 0) return 0;
  *object = delivered;
  *position = position_ = at;
  return 1;
}

int32_t FilteredObjectIterator::SetPosition(const ObjPosition& position) {
  DropSub();
  const int32_t result = DocumentObjectIterator::SetPosition(position);
  if (result != 0 || position.extra == 0) return result;
  const ObjectRef top = Services().page->GetObjectByIndex(position.layer, position.index);
  if (!Collect(top, {position.layer, position.index, 0})) return -1;
  if (sub_->SetPosition(position) != 0) DropSub();
  position_ = position;
  return 0;
}

}  // namespace lm::exportkit
