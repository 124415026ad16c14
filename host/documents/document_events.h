// The attachment events of the object operations: each operation that the
// owners of attachments hear about runs through one of these, as one undo
// step with what the owners change in answer.
#pragma once

#include <functional>

#include "document_ops.h"

namespace lm::host {

// The record of an event about `object` (1: the selection as one).
inline AttachmentEvent EventAbout(ObjectRef object, int32_t value = 0, int32_t value2 = 0) {
  AttachmentEvent event{};
  event.object = object;
  event.value = value;
  event.value2 = value2;
  return event;
}

// A move of `object` (1: the selection as one), heard as its start (with
// the bounds before), its steps when the user drags, and its end (with the
// bounds after, which an owner may move to snap the objects); the move is
// made by the distance the end's bounds say, then it settles. One undo step.
class MoveEvents {
 public:
  explicit MoveEvents(ObjectRef object);
  void Begin();
  void Step(Fixed h, Fixed v);
  int32_t End(Fixed h, Fixed v, const std::function<int32_t(Fixed h, Fixed v)>& move);

 private:
  ObjectRef object_;
  AttachmentStep step_;
  FixedRect before_{};
  bool heard_ = false;
};
int32_t MoveWithEvents(ObjectRef object, Fixed h, Fixed v, const std::function<int32_t(Fixed h, Fixed v)>& move);

// A transformation (`kind`, TransformKind) made by `change`, then heard as
// TM_ATTACHMENT_TRANSFORMED and TM_ATTACHMENT_SETTLED.
int32_t TransformWithEvents(ObjectRef object, int32_t kind, const std::function<int32_t()>& change);

// Any other change made by `change` and heard as `code` with `value`.
int32_t ChangeWithEvent(ObjectRef object, uint32_t code, int32_t value, const std::function<int32_t()>& change);

// The events of objects joining a group, leaving one, being deleted.
void SendJoinedGroup(ObjectRef group, const std::vector<ObjectRef>& members);
void SendLeftGroup(const std::vector<ObjectRef>& members);
// An owner that keeps a deleted member for itself answers 0 in the event's
// `value`: SendDeleted gives those members back, and the host leaves them in
// the document (the owner has hidden them or will dispose of them itself).
std::vector<ObjectRef> SendDeleted(const std::vector<ObjectRef>& objects);
bool KeptByOwner(const std::vector<ObjectRef>& kept, ObjectRef object);

// Group membership as one undoable step with its events: `index` from 0
// (past the end: last).
int32_t JoinGroup(ObjectRef group, ObjectRef object, size_t index);
int32_t LeaveGroup(ObjectRef group, ObjectRef object);
// A new group of top-level objects of one layer, in their stacking order, at
// the place of the topmost; the owners of attachments hear
// TM_ATTACHMENT_GROUPED once, after every member is inside. One undo step.
int32_t GroupWithEvents(const std::vector<ObjectRef>& objects, ObjectRef* made);
int32_t DissolveGroupWithEvents(ObjectRef group);

// The ink and stroke setters are followed by TM_ATTACHMENT_INKS_CHANGED and
// TM_NOTIFY_ATTRIBUTES_CHANGED (installed over the setters of the table).
void FollowInkSetters(HostProcs& procs);

}  // namespace lm::host
