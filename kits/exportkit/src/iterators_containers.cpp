// Walks of one layer, of a list of layers and of the selection.
#include "exportkit/host_access.h"
#include "exportkit/iterators.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"

namespace lm::exportkit {
namespace {

PageService& IteratorsContainersPages() { return *Services().page; }

}  // namespace

ContainerObjectIterator::ContainerObjectIterator(PageRef contextValue, LayerRef layer)
    : contextValue_(contextValue), layer_(layer) {
  objectCount_ = IteratorsContainersPages().GetObjectCount(layer);
  Reset();
}

int32_t ContainerObjectIterator::SetPosition(const ObjPosition& position) {
  if (position.layer != layer_) return -1;
  objectIndex_ = position.index;
  position_ = position;
  return 0;
}

int32_t ContainerObjectIterator::Next(ObjectRef* object, ObjPosition* position) {
  if (objectIndex_ >= objectCount_) return 0;
  ++objectIndex_;
  *object = IteratorsContainersPages().GetObjectByIndex(layer_, objectIndex_);
  *position = position_ = {layer_, objectIndex_, 0};
  return 1;
}

void ContainerObjectIterator::Enter() {
  if (enteredLayer_ != kNoRef) return;
  HostView().EnterContainer(contextValue_, layer_);
  enteredLayer_ = layer_;
}

void ContainerObjectIterator::Leave() {
  if (enteredLayer_ == kNoRef) return;
  HostView().LeaveContainer(contextValue_, layer_);
  enteredLayer_ = kNoRef;
}

ContainerListIterator::ContainerListIterator(PageRef contextValue, const LayerRef* layers, int32_t layerCount)
    : contextValue_(contextValue), layers_(layers), layerCount_(layerCount) {
  Reset();
}

void ContainerListIterator::Reset() {
  listIndex_ = -1;
  currentLayer_ = kNoRef;
  objectCount_ = 0;
  objectIndex_ = 0;
  position_ = {0, 0, 0};
}

int32_t ContainerListIterator::SetPosition(const ObjPosition& position) {
  for (int32_t i = 0; i < layerCount_; ++i) {
    if (layers_[i] != position.layer) continue;
    listIndex_ = i;
    currentLayer_ = layers_[i];
    objectCount_ = IteratorsContainersPages().GetObjectCount(currentLayer_);
    objectIndex_ = position.index;
    position_ = position;
    return 0;
  }
  return -1;
}

int32_t ContainerListIterator::Next(ObjectRef* object, ObjPosition* position) {
  while (objectIndex_ >= objectCount_) {
    if (listIndex_ + 1 >= layerCount_) return 0;
    ++listIndex_;
    currentLayer_ = layers_[listIndex_];
    objectCount_ = IteratorsContainersPages().GetObjectCount(currentLayer_);
    objectIndex_ = 0;
  }
  ++objectIndex_;
  *object = IteratorsContainersPages().GetObjectByIndex(currentLayer_, objectIndex_);
  *position = position_ = {currentLayer_, objectIndex_, 0};
  return 1;
}

void ContainerListIterator::Enter() {
  if (enteredLayer_ == currentLayer_) return;
  if (enteredLayer_ != kNoRef) HostView().LeaveContainer(contextValue_, enteredLayer_);
  HostView().EnterContainer(contextValue_, currentLayer_);
  enteredLayer_ = currentLayer_;
}

void ContainerListIterator::Leave() {
  if (enteredLayer_ != kNoRef) HostView().LeaveContainer(contextValue_, enteredLayer_);
  enteredLayer_ = kNoRef;
}

SelectionIterator::SelectionIterator() : selectionCount_(Services().selection->GetSelectionCount()) {}

int32_t SelectionIterator::SetPosition(const ObjPosition& position) {
  if (position.layer != 0) return -1;
  index_ = position.index;
  position_ = position;
  return 0;
}

int32_t SelectionIterator::Next(ObjectRef* object, ObjPosition* position) {
  while (index_ < selectionCount_) {
    ++index_;
    const ObjectRef candidate = Services().selection->GetSelectedObject(index_);
    const ObjectHeader* header = Host().GetObjectHeader(candidate);
    if (header != nullptr && (header->flags & kObjectExcluded) != 0) continue;
    *object = candidate;
    *position = position_ = {0, index_, 0};
    return 1;
  }
  return 0;
}

}  // namespace lm::exportkit
