// The attachment events of the object operations (document_events.h).
#include "document_events.h"

#include <algorithm>
#include <memory>

#include "document_geometry.h"
#include "document_services.h"
#include "host/messages.h"
#include "host/object_commands.h"
#include "host/undo.h"
#include "sdk/object_convert.h"
#include "sdk/services/page_service.h"

namespace lm::host {
namespace {

Attachments& EventsRegistry() { return Docs().attachments(); }

// The union of the bounds `object` stands for; false when there is none.
bool BoundsOf(ObjectRef object, FixedRect& out) {
  bool any = false;
  for (ObjectRef ref : Docs().Targets(object)) {
    const FixedRect& r = Docs().FindObject(ref)->header.bounds;
    out = any ? UnionRect(out, r) : r;
    any = true;
  }
  return any;
}

FixedRect Offset(FixedRect r, Fixed h, Fixed v) { return FixedRect{r.top + v, r.left + h, r.bottom + v, r.right + h}; }

}  // namespace

MoveEvents::MoveEvents(ObjectRef object) : object_(object), step_(CurrentHost(), {object}) {
  heard_ = step_.any() && BoundsOf(object, before_);
}

void MoveEvents::Begin() {
  if (!heard_) return;
  AttachmentEvent event = EventAbout(object_);
  event.rect = &before_;
  EventsRegistry().Send(TM_ATTACHMENT_MOVE_BEGIN, {object_}, event);
}

void MoveEvents::Step(Fixed h, Fixed v) {
  if (!heard_) return;
  FixedRect reached = Offset(before_, h, v);
  AttachmentEvent event = EventAbout(object_);
  event.rect = &reached;
  EventsRegistry().Send(TM_ATTACHMENT_MOVE_STEP, {object_}, event);
}

int32_t MoveEvents::End(Fixed h, Fixed v, const std::function<int32_t(Fixed, Fixed)>& move) {
  if (heard_) {
    FixedRect after = Offset(before_, h, v);
    AttachmentEvent event = EventAbout(object_);
    event.rect = &after;
    EventsRegistry().Send(TM_ATTACHMENT_MOVE_END, {object_}, event);
    // An owner may have snapped the bounds the objects are to reach.
    h = after.left - before_.left;
    v = after.top - before_.top;
  }
  const int32_t status = move(h, v);
  if (status != kResultOk) return status;
  if (heard_) EventsRegistry().Send(TM_ATTACHMENT_SETTLED, {object_}, EventAbout(object_));
  step_.Succeeded();
  return status;
}

int32_t MoveWithEvents(ObjectRef object, Fixed h, Fixed v, const std::function<int32_t(Fixed, Fixed)>& move) {
  MoveEvents events(object);
  events.Begin();
  return events.End(h, v, move);
}

int32_t TransformWithEvents(ObjectRef object, int32_t kind, const std::function<int32_t()>& change) {
  AttachmentStep step(CurrentHost(), {object});
  const int32_t status = change();
  if (status != kResultOk) return status;
  if (step.any()) {
    EventsRegistry().Send(TM_ATTACHMENT_TRANSFORMED, {object}, EventAbout(object, kind));
    EventsRegistry().Send(TM_ATTACHMENT_SETTLED, {object}, EventAbout(object));
  }
  step.Succeeded();
  return status;
}

int32_t ChangeWithEvent(ObjectRef object, uint32_t code, int32_t value, const std::function<int32_t()>& change) {
  AttachmentStep step(CurrentHost(), {object});
  const int32_t status = change();
  if (status != kResultOk) return status;
  if (step.any()) EventsRegistry().Send(code, {object}, EventAbout(object, value));
  step.Succeeded();
  return status;
}

void SendJoinedGroup(ObjectRef group, const std::vector<ObjectRef>& members) {
  EventsRegistry().Send(TM_ATTACHMENT_GROUPED, members, EventAbout(group, 1));
}

void SendLeftGroup(const std::vector<ObjectRef>& members) {
  for (ObjectRef member : members) EventsRegistry().Send(TM_ATTACHMENT_GROUPED, {member}, EventAbout(member, 0));
}

std::vector<ObjectRef> SendDeleted(const std::vector<ObjectRef>& objects) {
  std::vector<ObjectRef> inGroups;
  for (ObjectRef ref : objects) {
    for (ObjectRef target : Docs().Targets(ref)) {
      if (Docs().FindObject(target)->parent != kNoObject) inGroups.push_back(target);
    }
  }
  SendLeftGroup(inGroups);
  std::vector<ObjectRef> kept;
  EventsRegistry().SendPerMember(TM_ATTACHMENT_DELETED, objects, EventAbout(kNoObject, 1),
                                 [&](const AttachmentEvent& answer) {
                                   if (answer.value == 0) kept.push_back(answer.object);
                                 });
  return kept;
}

bool KeptByOwner(const std::vector<ObjectRef>& kept, ObjectRef object) {
  return std::find(kept.begin(), kept.end(), object) != kept.end();
}

int32_t JoinGroup(ObjectRef group, ObjectRef object, size_t index) {
  const DrawingObject* groupObject = Docs().FindObject(group);
  const DrawingObject* member = Docs().FindObject(object);
  if (groupObject == nullptr || member == nullptr || !Docs().MayEdit(*groupObject) || !Docs().MayEdit(*member)) {
    return kResultRefused;
  }
  AttachmentStep events(CurrentHost(), {object});
  // The other members stay as they are: keeping only the group's own record
  // keeps filling a group one member at a time linear.
  ObjectChange step(CurrentHost(), {group, object}, SnapshotDepth::kShallow);
  const int32_t status = Docs().InsertMember(group, object, index);
  if (status != kResultOk) return status;
  step.Commit();
  SendJoinedGroup(group, {object});
  events.Succeeded();
  return status;
}

int32_t GroupWithEvents(const std::vector<ObjectRef>& objects, ObjectRef* made) {
  if (made != nullptr) *made = kNoObject;
  if (objects.size() < 2) return kResultRefused;
  // Top-level objects of one layer, taken in their stacking order.
  std::vector<std::pair<size_t, ObjectRef>> placed;
  LayerRef layer = kNoRef;
  for (ObjectRef ref : objects) {
    DrawingObject* object = Docs().FindObject(ref);
    size_t index = 0;
    if (object == nullptr || object->parent != kNoObject || !Docs().MayEdit(*object) ||
        Docs().Container(*object, &index) == nullptr || (layer != kNoRef && object->layer != layer)) {
      return kResultRefused;
    }
    layer = object->layer;
    placed.emplace_back(index, ref);
  }
  std::sort(placed.begin(), placed.end());
  AttachmentStep events(CurrentHost(), objects);
  ObjectChange step(CurrentHost(), objects);
  const ObjectRef groupRef = Docs().NewObject();
  DrawingObject* group = Docs().FindObject(groupRef);
  if (group == nullptr || Docs().MakeKind(*group, kObjectGroup) != kResultOk) return kResultRefused;
  step.AddCreated(groupRef);
  // The group takes the place of the topmost object.
  const int32_t top = int32_t(placed.back().first) + 1 - int32_t(placed.size() - 1);
  for (const auto& [index, ref] : placed) Docs().Unplace(*Docs().FindObject(ref));
  if (Docs().Place(groupRef, layer, top) != kResultOk) return kResultRefused;
  for (const auto& [index, ref] : placed) {
    if (Docs().InsertMember(groupRef, ref, SIZE_MAX) != kResultOk) return kResultRefused;
  }
  step.Commit();
  // The owners hear it once the group holds every member, so that an
  // attachment whose members all went in sees them together.
  SendJoinedGroup(groupRef, objects);
  events.Succeeded();
  if (made != nullptr) *made = groupRef;
  return kResultOk;
}

int32_t LeaveGroup(ObjectRef group, ObjectRef object) {
  const DrawingObject* member = Docs().FindObject(object);
  if (member == nullptr || !Docs().MayEdit(*member)) return kResultRefused;
  AttachmentStep events(CurrentHost(), {object});
  ObjectChange step(CurrentHost(), {group, object}, SnapshotDepth::kShallow);
  const int32_t status = Docs().RemoveMember(group, object);
  if (status != kResultOk) return status;
  step.Commit();
  SendLeftGroup({object});
  events.Succeeded();
  return status;
}

int32_t DissolveGroupWithEvents(ObjectRef group) {
  DrawingObject* found = Docs().FindObject(group);
  if (found == nullptr || !Docs().MayEdit(*found)) return kResultRefused;
  const std::vector<ObjectRef> members = found->members;
  AttachmentStep events(CurrentHost(), {group});
  // The group's own attachments hear it go before it is gone.
  EventsRegistry().Send(TM_ATTACHMENT_SELECTED, {group}, EventAbout(group, 1, 0));
  ObjectChange step(CurrentHost(), {group});
  const int32_t status = Docs().Dissolve(group);
  if (status != kResultOk) return status;
  step.Commit();
  SendLeftGroup(members);
  events.Succeeded();
  return status;
}

int32_t ClearSelection() {
  Document* document = Docs().current();
  if (document == nullptr || document->selection.empty()) return kResultRefused;
  return DeleteObjectUndoably(kSelectionObject);
}

int32_t GroupSelection() {
  Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  const std::vector<ObjectRef> selected = document->selection;
  ObjectRef group = kNoObject;
  const int32_t status = GroupWithEvents(selected, &group);
  if (status == kResultOk) Docs().SelectOnly(group);
  return status;
}

int32_t UngroupSelection() {
  Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  std::vector<ObjectRef> freed;
  int32_t status = kResultRefused;
  CurrentHost().undo().BeginGroup();
  for (ObjectRef ref : std::vector<ObjectRef>(document->selection)) {
    const DrawingObject* group = Docs().FindObject(ref);
    if (group == nullptr || group->kind() != kObjectGroup) continue;
    const std::vector<ObjectRef> members = group->members;
    status = DissolveGroupWithEvents(ref);
    if (status != kResultOk) break;
    freed.insert(freed.end(), members.begin(), members.end());
  }
  CurrentHost().undo().EndGroup(status);
  if (status != kResultOk) return status;
  // The freed members are what is selected afterwards.
  Docs().ClearSelection();
  for (ObjectRef ref : freed) Docs().Select(ref);
  return status;
}

namespace {

// The attachments that hear of replacements hold `replacement` where they
// held `replaced`, and their owners are told which took whose place.
void TellReplaced(ObjectRef replaced, ObjectRef replacement) {
  for (Attachment* attachment : EventsRegistry().Of(replaced)) {
    if ((attachment->eventMask & TM_ATTACHMENT_REPLACED & kAttachmentEventBits) == 0) continue;
    std::replace(attachment->members.begin(), attachment->members.end(), replaced, replacement);
    attachment->MembersChanged();
    AttachmentReplaceEvent event{attachment->ref, kReplacedMember, replacement, replaced};
    EventsRegistry().Deliver(*attachment, TM_ATTACHMENT_REPLACED, &event);
  }
}

// Undo gives the replaced object its attachments back, redo the replacement.
class Replacement : public UndoState {
 public:
  Replacement(ObjectRef replaced, ObjectRef replacement) : replaced_(replaced), replacement_(replacement) {}
  void Undo() override { TellReplaced(replacement_, replaced_); }
  void Redo() override { TellReplaced(replaced_, replacement_); }
  void Discard(bool) override {}

 private:
  ObjectRef replaced_, replacement_;
};

// An owner that converts an object puts what it made in the object's place;
// the attachments the object belonged to follow it there.
void FollowConversion(ObjectRef converted, const ObjectPosition& place) {
  const ObjectRef made = CurrentHost().services().page->GetObjectByIndex(place.layer, place.index);
  const DrawingObject* old = Docs().FindObject(converted);
  if (made <= 0 || made == converted || old == nullptr || old->placed()) return;
  TellReplaced(converted, made);
  CurrentHost().undo().AddState(std::make_unique<Replacement>(converted, made));
}

}  // namespace

int32_t ConvertSelection() {
  Document* document = Docs().current();
  if (document == nullptr) return kResultRefused;
  int32_t converted = 0;
  CurrentHost().undo().BeginGroup();
  for (ObjectRef ref : std::vector<ObjectRef>(document->selection)) {
    const DrawingObject* object = Docs().FindObject(ref);
    if (object == nullptr || object->kind() != kObjectPlugin) continue;
    ObjectConvertRecord record{ref, 0};
    Docs().SendToOwner(*object, TM_OBJECT_CAN_CONVERT, &record);
    if (record.result != 1) continue;
    record.result = 0;
    ObjectPosition place{};
    CurrentHost().services().page->GetObjectPosition(ref, &place);
    Docs().SendToOwner(*object, TM_OBJECT_CONVERT, &record);
    if (record.result != 1) continue;
    ++converted;
    FollowConversion(ref, place);
  }
  CurrentHost().undo().EndGroup(converted > 0 ? kResultOk : kResultRefused);
  return converted > 0 ? kResultOk : kResultRefused;
}

namespace {

using InkSetter = int32_t (*)(ObjectRef, int32_t);
InkSetter gFillSetter = nullptr;
InkSetter gPenSetter = nullptr;
InkSetter gStrokeSetter = nullptr;

int32_t FollowSetter(InkSetter setter, int32_t what, ObjectRef object, int32_t value) {
  if (setter == nullptr) return kResultRefused;
  const int32_t status =
      ChangeWithEvent(object, TM_ATTACHMENT_INKS_CHANGED, what, [&] { return setter(object, value); });
  if (status == kResultOk) CurrentHost().messages().Broadcast(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
  return status;
}

int32_t FollowFill(ObjectRef object, InkRef ink) { return FollowSetter(gFillSetter, kInkChangeFill, object, ink); }
int32_t FollowPen(ObjectRef object, InkRef ink) { return FollowSetter(gPenSetter, kInkChangePen, object, ink); }
int32_t FollowStroke(ObjectRef object, StrokeRef stroke) {
  return FollowSetter(gStrokeSetter, kInkChangeStroke, object, stroke);
}

}  // namespace

void FollowInkSetters(HostProcs& procs) {
  if (procs.SetObjectFillInk != &FollowFill) gFillSetter = procs.SetObjectFillInk;
  if (procs.SetObjectPenInk != &FollowPen) gPenSetter = procs.SetObjectPenInk;
  if (procs.SetObjectStroke != &FollowStroke) gStrokeSetter = procs.SetObjectStroke;
  procs.SetObjectFillInk = &FollowFill;
  procs.SetObjectPenInk = &FollowPen;
  procs.SetObjectStroke = &FollowStroke;
}

}  // namespace lm::host
