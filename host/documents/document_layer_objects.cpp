// PageService: the objects of a layer and where an object sits.
#include "document_services.h"
#include "page_service_parts.h"

namespace lm::host {
namespace {

int32_t GetObjectCount(LayerRef ref) {
  Layer* layer = Docs().FindLayer(ref);
  return layer ? int32_t(layer->objects.size()) : 0;
}

ObjectRef GetObjectByIndex(LayerRef ref, int32_t index) {
  Layer* layer = Docs().FindLayer(ref);
  if (layer == nullptr || index < 1 || size_t(index) > layer->objects.size()) return 0;
  return layer->objects[size_t(index - 1)];
}

int32_t FindObjectIndex(LayerRef ref, ObjectRef object, int32_t* index) {
  Layer* layer = Docs().FindLayer(ref);
  if (index) *index = 0;
  if (layer == nullptr) return 0;
  auto it = std::find(layer->objects.begin(), layer->objects.end(), object);
  if (it == layer->objects.end()) return 0;
  if (index) *index = int32_t(it - layer->objects.begin()) + 1;
  return 1;
}

int32_t FindObjectLayer(PageRef page, ObjectRef object, ObjectPosition* position) {
  if (position) *position = ObjectPosition{kNoRef, 0, 0};
  DrawingObject* found = Docs().Single(object);
  if (found == nullptr) return 0;
  DrawingObject& top = Docs().Outermost(*found);
  Layer* layer = Docs().FindLayer(top.layer);
  if (layer == nullptr || (page != 0 && layer->InstanceOn(page) == nullptr)) return 0;
  int32_t index = 0;
  FindObjectIndex(layer->ref, top.ref, &index);
  if (position) *position = ObjectPosition{layer->ref, index, 0};
  return 1;
}

int32_t GetObjectPosition(ObjectRef object, ObjectPosition* position) {
  return FindObjectLayer(0, object, position) ? kResultOk : kResultRefused;
}

int32_t InsertObjectAt(const ObjectPosition* position, ObjectRef object) {
  if (position == nullptr) return kResultRefused;
  ObjectChange step(CurrentHost(), {object});
  const int32_t status = Docs().Place(object, position->layer, position->index);
  if (status != kResultOk) return status;
  if (DrawingObject* placed = Docs().FindObject(object)) Docs().RecalcBounds(*placed);
  step.Commit();
  return kResultOk;
}

int32_t PlaceObjectAt(const ObjectPosition* position, ObjectRef object) {
  ObjectPosition where = position ? *position : ObjectPosition{0, 0, 0};
  if (where.layer == 0) {
    Layer* layer = Docs().TargetLayer();
    if (layer == nullptr) return kResultRefused;
    where.layer = layer->ref;
  }
  return InsertObjectAt(&where, object);
}

ObjectRef ObjectAt(const ObjectPosition* position) {
  if (position == nullptr) return kNoObject;
  const ObjectRef object = GetObjectByIndex(position->layer, position->index);
  return object == 0 ? kNoObject : object;
}

int32_t RemoveObjectAt(const ObjectPosition* position) {
  const ObjectRef object = ObjectAt(position);
  DrawingObject* found = Docs().FindObject(object);
  if (found == nullptr) return kResultRefused;
  ObjectChange step(CurrentHost(), {object});
  Docs().Unplace(*found);
  if (Docs().IsSelected(object)) Docs().Deselect(object);
  step.Commit();
  return kResultOk;
}

int32_t DeleteObjectAt(const ObjectPosition* position) {
  const ObjectRef object = ObjectAt(position);
  if (Docs().FindObject(object) == nullptr) return kResultRefused;
  return DeleteObjectUndoably(object);
}

}  // namespace

void FillLayerObjectOperations(PageService& table) {
  table.GetObjectCount = &GetObjectCount;
  table.GetObjectByIndex = &GetObjectByIndex;
  table.FindObjectIndex = &FindObjectIndex;
  table.FindObjectLayer = &FindObjectLayer;
  table.GetObjectPosition = &GetObjectPosition;
  table.InsertObjectAt = &InsertObjectAt;
  table.PlaceObjectAt = &PlaceObjectAt;
  table.RemoveObjectAt = &RemoveObjectAt;
  table.DeleteObjectAt = &DeleteObjectAt;
}

}  // namespace lm::host
