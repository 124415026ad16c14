#include "member_move.h"

#include <set>

#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

constexpr ObjectRef kSelection = 1;
constexpr int16_t kUndoMove = 6;

struct MoveTracking {
  // Cleared while the partner is moved, so that its own move events are
  // not followed again.
  bool enabled = true;
  bool started = false;
  FixedRect before{};
  Fixed h = 0, v = 0;
};

MoveTracking& Tracking() {
  static MoveTracking tracking;
  return tracking;
}

ObjectRef EnclosingGroupOf(ObjectRef object) {
  const ObjectRef group = Host().GetEnclosingGroup(object);
  return group > 1 ? group : kNoObject;
}

void MoveTarget(ObjectRef target, Fixed h, Fixed v) {
  if (ObjectList* list = Services().selection->NewObjectList()) {
    Services().selection->AddToSelectionList(list, target);
    Host().SaveUndoState(kUndoMove, list);
    Services().selection->DisposeObjectList(list);
  }
  Services().document->RefreshObject(target);
  Host().OffsetObject(target, h, v);
  Services().document->RefreshObject(target);
}

}  // namespace

bool ContainsObject(ObjectRef container, ObjectRef object) {
  std::set<ObjectRef> seen;
  for (ObjectRef at = object; at != kNoObject && seen.insert(at).second; at = EnclosingGroupOf(at)) {
    if (at == container) return true;
    if (container == kSelection && Services().selection->IsObjectSelected(at) != 0) return true;
  }
  return false;
}

void MemberMoveBegins(const AttachmentEvent& event) {
  MoveTracking& move = Tracking();
  if (!move.enabled) return;
  if (!move.started && event.rect != nullptr) {
    move.h = move.v = 0;
    move.before = *event.rect;
  }
  move.started = true;
}

void MemberMoveEnds(const AttachmentEvent& event) {
  MoveTracking& move = Tracking();
  if (!move.enabled) return;
  const WrapRecord* record = WrapRecordOf(event.attachment);
  const ObjectRef partner =
      record != nullptr && record->memberCount == 2 ? WrapMembers(const_cast<WrapRecord*>(record))[1] : kNoObject;
  if (move.started && event.rect != nullptr) {
    move.h = event.rect->left - move.before.left;
    move.v = event.rect->top - move.before.top;
  }
  move.enabled = false;
  ObjectRef moved = event.object;
  if (partner > 0) {
    const ObjectRef group = EnclosingGroupOf(partner);
    const ObjectRef target = group != kNoObject ? group : partner;
    if (moved == partner && ContainsObject(kSelection, target)) moved = kSelection;
    if (moved == kSelection || Host().GetObjectKind(moved) == kObjectGroup) {
      if (target != moved && !ContainsObject(moved, target)) MoveTarget(target, move.h, move.v);
    } else if (moved != partner && (!ContainsObject(kSelection, moved) || !ContainsObject(kSelection, partner))) {
      MoveTarget(target, move.h, move.v);
    }
  }
  move.enabled = true;
  move.started = false;
}

}  // namespace lm::flowwrap
