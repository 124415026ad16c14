// Clipping paths. The host keeps them as clip groups, whose first member
// clips the others: a clipped group is such a group itself, and a clipped
// single object is the second member of a clip group of two.
#include "document_ops.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/host_procs.h"

namespace lm::host {
namespace {

bool IsClipGroup(const DrawingObject& object) {
  return object.kind() == kObjectGroup && (object.header.flags & kObjectClipGroup) != 0 && !object.members.empty();
}

// The clip group that clips the object, or null.
DrawingObject* ClipGroupOf(ObjectRef ref) {
  DrawingObject* object = CurrentDocuments().Single(ref);
  if (object == nullptr) return nullptr;
  if (IsClipGroup(*object)) return object;
  DrawingObject* parent = object->parent != kNoObject ? CurrentDocuments().FindObject(object->parent) : nullptr;
  if (parent != nullptr && IsClipGroup(*parent) && parent->members.size() == 2 && parent->members[1] == ref)
    return parent;
  return nullptr;
}

int32_t HasClippingPath(ObjectRef object) { return ClipGroupOf(object) != nullptr ? 1 : 0; }

ObjectRef GetClippingPath(ObjectRef object) {
  const DrawingObject* group = ClipGroupOf(object);
  return group != nullptr ? group->members.front() : kNoObject;
}

ObjectRef CopyPathObject(ObjectRef path) {
  const DrawingObject* found = CurrentDocuments().Single(path);
  return found != nullptr && IsShape(*found) ? CurrentDocuments().Duplicate(path) : kNoObject;
}

int32_t SetClippingPath(ObjectRef pathRef, ObjectRef targetRef) {
  DrawingObject* path = CurrentDocuments().Single(pathRef);
  DrawingObject* target = CurrentDocuments().Single(targetRef);
  if (path == nullptr || target == nullptr || pathRef == targetRef || !IsShape(*path) || path->placed() ||
      !target->placed() || !CurrentDocuments().MayEdit(*target))
    return kResultRefused;
  if (target->kind() == kObjectGroup) {
    ObjectChange step(CurrentHost(), {targetRef, pathRef});
    if (CurrentDocuments().InsertMember(targetRef, pathRef, 0) != kResultOk) return kResultRefused;
    CurrentDocuments().FindObject(targetRef)->header.flags |= kObjectClipGroup;
    step.Commit();
    return kResultOk;
  }
  // A single object: a new clip group of the path and the object takes the
  // object's place in its layer or group.
  const ObjectRef parent = target->parent;
  const LayerRef layer = target->layer;
  size_t index = 0;
  if (CurrentDocuments().Container(*target, &index) == nullptr) return kResultRefused;
  std::vector<ObjectRef> touched{targetRef, pathRef};
  if (parent != kNoObject) touched.push_back(parent);
  ObjectChange step(CurrentHost(), touched);
  const ObjectRef groupRef = CurrentDocuments().NewObject();
  DrawingObject* group = CurrentDocuments().FindObject(groupRef);
  if (group == nullptr || CurrentDocuments().MakeKind(*group, kObjectGroup) != kResultOk) return kResultRefused;
  step.AddCreated(groupRef);
  CurrentDocuments().Unplace(*CurrentDocuments().FindObject(targetRef));
  const int32_t placed = parent != kNoObject ? CurrentDocuments().InsertMember(parent, groupRef, index)
                                             : CurrentDocuments().Place(groupRef, layer, int32_t(index) + 1);
  if (placed != kResultOk || CurrentDocuments().InsertMember(groupRef, pathRef, 0) != kResultOk ||
      CurrentDocuments().InsertMember(groupRef, targetRef, 1) != kResultOk)
    return kResultRefused;
  CurrentDocuments().FindObject(groupRef)->header.flags |= kObjectClipGroup;
  step.Commit();
  return kResultOk;
}

}  // namespace

void InstallClippingPathProcs(HostProcs& procs) {
  procs.HasClippingPath = &HasClippingPath;
  procs.GetClippingPath = &GetClippingPath;
  procs.SetClippingPath = &SetClippingPath;
  procs.CopyPathObject = &CopyPathObject;
}

}  // namespace lm::host
