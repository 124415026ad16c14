// Drawing objects in the registry: making, placing, copying and freeing
// them, groups, bounds, and the selection.
#include <algorithm>
#include <cstring>

#include "document_events.h"
#include "document_geometry.h"
#include "host/attachments.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/object_dispose_notice.h"

namespace lm::host {

ObjectRef Documents::NewObject() {
  Document* document = current();
  if (document == nullptr) return kNoObject;
  InstallOwnerHook();
  auto object = std::make_unique<DrawingObject>();
  object->ref = NextRef();
  object->document = document->ref;
  const ObjectRef ref = object->ref;
  objects_[ref] = std::move(object);
  return ref;
}

int32_t Documents::MakeKind(DrawingObject& object, int32_t kind) {
  switch (kind) {
    case kObjectText:
    case kObjectLine:
    case kObjectRect:
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc:
    case kObjectPolygon:
    case kObjectBezier:
    case kObjectComposite:
    case kObjectPlugin:
    case kObjectPaint:
    case kObjectGroup: break;
    default: return kResultRefused;
  }
  object.header.kind = int8_t(kind);
  object.record.clear();
  object.points.clear();
  if (kind == kObjectGroup || kind == kObjectComposite) SyncGroupRecord(object);
  if (kind == kObjectArc) {
    object.editExtras().fields[kFieldArcStart] = 0;
    object.editExtras().fields[kFieldArcSweep] = 90 << 16;
  }
  if (kind == kObjectLine) object.points.assign(2, FixedPoint{});
  return kResultOk;
}

std::vector<ObjectRef>* Documents::Container(const DrawingObject& object, size_t* index) {
  std::vector<ObjectRef>* list = nullptr;
  if (object.parent != kNoObject) {
    if (DrawingObject* group = FindObject(object.parent)) list = &group->members;
  } else if (Layer* layer = FindLayer(object.layer)) {
    list = &layer->objects;
  }
  if (list != nullptr && index != nullptr) {
    if (object.stackHint < list->size() && (*list)[object.stackHint] == object.ref) {
      *index = object.stackHint;
      return list;
    }
    // From the front of the stacking order, where the objects just made or
    // changed mostly are: an import that keeps each placed object for undo
    // would otherwise scan its whole layer once per object.
    const auto it = std::find(list->rbegin(), list->rend(), object.ref);
    *index = it == list->rend() ? list->size() : size_t(list->rend() - it) - 1;
    object.stackHint = *index;
  }
  return list;
}

int32_t Documents::Place(ObjectRef ref, LayerRef layerRef, int32_t index) {
  DrawingObject* object = FindObject(ref);
  Layer* layer = FindLayer(layerRef);
  if (object == nullptr || layer == nullptr || object->placed() || layer->instances.empty() ||
      layer->document != object->document || object->kind() == kObjectNone || !MayEditLayer(*layer)) {
    return kResultRefused;
  }
  const size_t at = index <= 0 ? layer->objects.size() : std::min(size_t(index - 1), layer->objects.size());
  layer->objects.insert(layer->objects.begin() + ptrdiff_t(at), ref);
  object->layer = layerRef;
  object->stackHint = at;
  return kResultOk;
}

void Documents::Unplace(DrawingObject& object) {
  // Found from the top of the stack, where an object just placed lies, so
  // that taking back what was placed last costs no walk through the rest.
  if (std::vector<ObjectRef>* list = Container(object))
    if (const auto at = std::find(list->rbegin(), list->rend(), object.ref); at != list->rend())
      list->erase(std::next(at).base());
  const ObjectRef parent = object.parent;
  object.layer = kNoRef;
  object.parent = kNoObject;
  if (DrawingObject* group = FindObject(parent)) {
    SyncGroupRecord(*group);
    RecalcBounds(*group);
  }
}

void Documents::FreeObjectTree(ObjectRef ref) {
  DrawingObject* object = FindObject(ref);
  if (object == nullptr) return;
  const std::vector<ObjectRef> members = object->members;
  for (ObjectRef member : members) FreeObjectTree(member);
  CountHeaderRefs(object->header, -1);
  objects_.erase(ref);
}

namespace {

// The owners of the plug-in objects in the tree hear of its end, members first.
void NoticeDisposal(Documents& documents, ObjectRef ref) {
  const DrawingObject* object = documents.FindObject(ref);
  if (object == nullptr) return;
  const std::vector<ObjectRef> members = object->members;
  for (ObjectRef member : members) NoticeDisposal(documents, member);
  ObjectRef record = ref;
  if ((object = documents.FindObject(ref)) != nullptr && object->kind() == kObjectPlugin)
    documents.SendToOwner(*object, TM_OBJECT_DISPOSING, &record);
}

}  // namespace

void Documents::Dispose(ObjectRef ref) {
  if (FindObject(ref) == nullptr) return;
  NoticeDisposal(*this, ref);
  DrawingObject* object = FindObject(ref);
  if (object == nullptr) return;
  Unplace(*object);
  const bool wasSelected = IsSelected(ref);
  if (Document* document = FindDocument(object->document)) std::erase(document->selection, ref);
  FreeObjectTree(ref);
  if (wasSelected) NotifySelectionChanged();
}

ObjectRef Documents::Duplicate(ObjectRef ref) {
  std::vector<ObjectRefPair> pairs;
  const ObjectRef copy = DuplicateTree(ref, pairs);
  // The attachments of the originals hear of the whole copy at once.
  if (copy != kNoObject) attachments_->SendCopied(pairs);
  return copy;
}

std::vector<ObjectRef> Documents::DuplicateAll(const std::vector<ObjectRef>& objects) {
  std::vector<ObjectRefPair> pairs;
  std::vector<ObjectRef> copies;
  for (ObjectRef ref : objects) copies.push_back(DuplicateTree(ref, pairs));
  if (!pairs.empty()) attachments_->SendCopied(pairs);
  return copies;
}

ObjectRef Documents::DuplicateTree(ObjectRef ref, std::vector<ObjectRefPair>& pairs) {
  DrawingObject* source = FindObject(ref);
  if (source == nullptr) return kNoObject;
  auto copy = std::make_unique<DrawingObject>(*source);
  copy->ref = NextRef();
  copy->layer = kNoRef;
  copy->parent = kNoObject;
  copy->locks = 0;
  copy->members.clear();
  CountHeaderRefs(copy->header, 1);
  const ObjectRef copyRef = copy->ref;
  objects_[copyRef] = std::move(copy);
  pairs.push_back({ref, copyRef});
  const std::vector<ObjectRef> members = source->members;
  for (ObjectRef member : members) {
    const ObjectRef memberCopy = DuplicateTree(member, pairs);
    if (memberCopy != kNoObject) InsertMember(copyRef, memberCopy, SIZE_MAX);
  }
  // A transparency object goes with its object.
  if (const ObjectRef transparency = source->transparency; FindObject(transparency) != nullptr) {
    objects_[copyRef]->transparency = DuplicateTree(transparency, pairs);
  }
  DrawingObject& made = *objects_[copyRef];
  SyncGroupRecord(made);
  if (made.kind() == kObjectPlugin) {
    // The owner's data was copied byte for byte: what it counts (inks,
    // strokes) it counts once more for the copy; then it hears that the copy
    // stands in the document beside its source.
    ObjectRef duplicated = copyRef;
    SendToOwner(made, TM_OBJECT_DATA_DUPLICATED, &duplicated);
    ObjectCopiedRecord copied{ref, copyRef, 0};
    SendToOwner(made, TM_OBJECT_COPIED, &copied);
    const ObjectRefPair pair{ref, copyRef};
    const ObjectRefMap map{1, &pair};
    ObjectsDuplicatedRecord remapped{copyRef, 0, &map};
    SendToOwner(made, TM_OBJECTS_DUPLICATED, &remapped);
  }
  return copyRef;
}

// --- groups

bool Documents::MayJoin(const DrawingObject* group, ObjectRef ref) {
  const DrawingObject* object = FindObject(ref);
  if (group == nullptr || object == nullptr || group->ref == ref || object->placed() ||
      (group->kind() != kObjectGroup && group->kind() != kObjectComposite) || group->document != object->document) {
    return false;
  }
  // A group may not end up inside itself.
  for (const DrawingObject* up = group; up != nullptr; up = FindObject(up->parent)) {
    if (up->ref == ref) return false;
  }
  return true;
}

int32_t Documents::InsertMember(ObjectRef groupRef, ObjectRef ref, size_t index) {
  DrawingObject* group = FindObject(groupRef);
  if (!MayJoin(group, ref)) return kResultRefused;
  DrawingObject* object = FindObject(ref);
  index = std::min(index, group->members.size());
  // A group's bounds are the union of its members': the new member's widen
  // them, so that adding members one at a time does not measure the whole
  // group each time. The first member that resolves sets them.
  const bool first = std::none_of(group->members.begin(), group->members.end(),
                                  [this](ObjectRef member) { return FindObject(member) != nullptr; });
  group->members.insert(group->members.begin() + ptrdiff_t(index), ref);
  object->parent = groupRef;
  SyncGroupRecord(*group);
  group->header.bounds = first ? object->header.bounds : UnionRect(group->header.bounds, object->header.bounds);
  group->header.frame = first ? object->header.frame : UnionRect(group->header.frame, object->header.frame);
  if (DrawingObject* up = FindObject(group->parent)) RecalcBounds(*up);
  return kResultOk;
}

size_t Documents::AppendMembers(ObjectRef groupRef, const std::vector<ObjectRef>& refs) {
  DrawingObject* group = FindObject(groupRef);
  size_t joined = 0;
  for (; joined < refs.size() && MayJoin(group, refs[joined]); ++joined) {
    group->members.push_back(refs[joined]);
    FindObject(refs[joined])->parent = groupRef;
  }
  // The record and the bounds once for all of them: once a member, they
  // would cost the group's size each and the whole group its size squared.
  if (joined > 0) {
    SyncGroupRecord(*group);
    RecalcBounds(*group);
  }
  return joined;
}

int32_t Documents::RemoveMember(ObjectRef groupRef, ObjectRef ref) {
  DrawingObject* object = FindObject(ref);
  if (object == nullptr || object->parent != groupRef) return kResultRefused;
  Unplace(*object);
  return kResultOk;
}

int32_t Documents::Dissolve(ObjectRef groupRef) {
  DrawingObject* group = FindObject(groupRef);
  if (group == nullptr || group->kind() != kObjectGroup) return kResultRefused;
  size_t index = 0;
  std::vector<ObjectRef>* container = Container(*group, &index);
  const std::vector<ObjectRef> members = group->members;
  const LayerRef layer = group->layer;
  const ObjectRef parent = group->parent;
  for (ObjectRef member : members) {
    DrawingObject* object = FindObject(member);
    object->parent = parent;
    object->layer = parent == kNoObject ? layer : kNoRef;
  }
  group->members.clear();
  if (container != nullptr) {
    container->erase(container->begin() + ptrdiff_t(index));
    container->insert(container->begin() + ptrdiff_t(index), members.begin(), members.end());
  }
  if (Document* document = FindDocument(group->document)) {
    auto it = std::find(document->selection.begin(), document->selection.end(), groupRef);
    if (it != document->selection.end()) {
      *it = members.empty() ? kNoObject : members.front();
      std::erase(document->selection, kNoObject);
      if (members.size() > 1) document->selection.insert(document->selection.end(), members.begin() + 1, members.end());
      NotifySelectionChanged();
    }
  }
  CountHeaderRefs(group->header, -1);
  objects_.erase(groupRef);
  if (DrawingObject* up = FindObject(parent)) SyncGroupRecord(*up);
  return kResultOk;
}

void Documents::SyncGroupRecord(DrawingObject& group) {
  if (group.kind() != kObjectGroup && group.kind() != kObjectComposite) return;
  // The record modules read: the member count, then the member references.
  group.record.assign(4 * (group.members.size() + 1), std::byte{0});
  const int32_t count = int32_t(group.members.size());
  std::memcpy(group.record.data(), &count, 4);
  if (count > 0) std::memcpy(group.record.data() + 4, group.members.data(), 4 * group.members.size());
}

Layer* Documents::LayerOf(const DrawingObject& object) {
  const DrawingObject* top = &object;
  while (top->parent != kNoObject) {
    const DrawingObject* up = FindObject(top->parent);
    if (up == nullptr) return nullptr;
    top = up;
  }
  return FindLayer(top->layer);
}

DrawingObject& Documents::Outermost(DrawingObject& object) {
  DrawingObject* top = &object;
  while (DrawingObject* up = FindObject(top->parent)) top = up;
  return *top;
}

void Documents::RecalcBounds(DrawingObject& object) {
  switch (object.kind()) {
    case kObjectGroup:
    case kObjectComposite: {
      bool any = false;
      FixedRect bounds{}, frame{};
      for (ObjectRef member : object.members) {
        const DrawingObject* m = FindObject(member);
        if (m == nullptr) continue;
        bounds = any ? UnionRect(bounds, m->header.bounds) : m->header.bounds;
        frame = any ? UnionRect(frame, m->header.frame) : m->header.frame;
        any = true;
      }
      object.header.bounds = bounds;
      object.header.frame = frame;
      break;
    }
    case kObjectLine:
    case kObjectPolygon:
    case kObjectBezier:
      if (!object.points.empty()) object.header.frame = PointsBox(object.points);
      object.header.bounds = TransformedBox(object.header.frame, object.extras().transform);
      break;
    case kObjectPlugin: {
      ObjectBoundsRecord asked{object.ref, object.header.frame};
      if (SendToOwner(object, TM_OBJECT_GET_BOUNDS, &asked) == 1) {
        object.header.bounds = asked.bounds;
      } else {
        object.header.bounds = TransformedBox(object.header.frame, object.extras().transform);
      }
      break;
    }
    default: object.header.bounds = TransformedBox(object.header.frame, object.extras().transform); break;
  }
  if (object.extras().baseBounds && object.kind() != kObjectPlugin && object.kind() != kObjectGroup &&
      object.kind() != kObjectComposite)
    object.header.bounds = TransformedBox(*object.extras().baseBounds, object.extras().transform);
  if (DrawingObject* up = FindObject(object.parent)) RecalcBounds(*up);
}

// --- selection

bool Documents::IsSelected(ObjectRef ref) {
  Document* document = current();
  return document != nullptr &&
         std::find(document->selection.begin(), document->selection.end(), ref) != document->selection.end();
}

namespace {

// The owner of an attachment of the current document selects (or
// deselects) its members; refused for no such attachment or an owner that
// cannot hear it.
int32_t SelectAttachmentMembers(Documents& documents, Attachment& attachment, bool select) {
  const Document* document = documents.current();
  if (document == nullptr || attachment.document != document->ref) return kResultRefused;
  AttachmentEvent event = EventAbout(kNoObject, select ? 1 : 0);
  event.attachment = attachment.ref;
  return documents.attachments().Deliver(attachment, TM_ATTACHMENT_MEMBERS_SELECTED, &event) == kResultRefused
             ? kResultRefused
             : kResultOk;
}

}  // namespace

int32_t Documents::Select(ObjectRef ref) {
  if (Attachment* attachment = attachments_->Find(ref)) return SelectAttachmentMembers(*this, *attachment, true);
  Document* document = current();
  DrawingObject* object = FindObject(ref);
  if (document == nullptr || object == nullptr || object->document != document->ref || !object->placed()) {
    return kResultRefused;
  }
  if (IsSelected(ref)) return kResultOk;
  document->selection.push_back(ref);
  NotifySelectionChanged();
  attachments_->Send(TM_ATTACHMENT_SELECTED, {ref}, EventAbout(ref, 0, 1));
  return kResultOk;
}

int32_t Documents::Deselect(ObjectRef ref) {
  if (Attachment* attachment = attachments_->Find(ref)) return SelectAttachmentMembers(*this, *attachment, false);
  Document* document = current();
  if (document == nullptr || !IsSelected(ref)) return kResultRefused;
  std::erase(document->selection, ref);
  NotifySelectionChanged();
  return kResultOk;
}

int32_t Documents::ClearSelection() {
  Document* document = current();
  if (document == nullptr) return kResultRefused;
  if (document->selection.empty()) return kResultOk;
  document->selection.clear();
  NotifySelectionChanged();
  return kResultOk;
}

int32_t Documents::SelectOnly(ObjectRef ref) {
  Document* document = current();
  DrawingObject* object = FindObject(ref);
  if (document == nullptr || object == nullptr || object->document != document->ref || !object->placed()) {
    return kResultRefused;
  }
  if (document->selection == std::vector<ObjectRef>{ref}) return kResultOk;
  const bool wasSelected = IsSelected(ref);
  document->selection = {ref};
  NotifySelectionChanged();
  if (!wasSelected) attachments_->Send(TM_ATTACHMENT_SELECTED, {ref}, EventAbout(ref, 0, 1));
  return kResultOk;
}

ObjectList* Documents::NewList() {
  auto list = std::make_unique<ObjectList>();
  ObjectList* made = list.get();
  lists_[made] = std::move(list);
  return made;
}

void Documents::DisposeList(ObjectList* list) { lists_.erase(list); }

}  // namespace lm::host
