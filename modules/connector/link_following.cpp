#include "link_following.h"

#include <algorithm>
#include <vector>

#include "connector_ids.h"
#include "line_undo.h"
#include "link_storage.h"
#include "network_solver.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

struct RunningMove {
  bool begun = false;
  ObjectRef object = 0;
  FixedRect before{};
};
RunningMove gMove;

// The objects a move of `object` moves: the selection's or a group's
// members, down to the objects that can be linked.
void CollectMoved(ObjectRef object, std::vector<ObjectRef>& out) {
  const HostProcs& host = Host();
  if (object == kSelectionObject) {
    const int32_t count = host.CountSelectedObjects();
    for (int32_t i = 0; i < count; ++i) CollectMoved(host.GetMemberObject(kSelectionObject, i), out);
    return;
  }
  if (object <= 0) return;
  out.push_back(object);
  if (host.GetObjectKind(object) != kObjectGroup) return;
  for (int32_t i = 0; i < host.CountMemberObjects(object); ++i) CollectMoved(host.GetMemberObject(object, i), out);
}

bool Contains(const std::vector<ObjectRef>& objects, ObjectRef object) {
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Puts every object of the solution that the host does not move itself
// where the solution has it; false (and nothing changed) when that would
// carry a locked object.
bool Apply(const NetworkSolution& solution, const std::vector<ObjectRef>& moved) {
  std::vector<const NetworkEntry*> changes;
  for (const NetworkEntry& entry : solution.entries) {
    if (Contains(moved, entry.object) || entry.rect == PresentRect(entry.object)) continue;
    if (!IsSmartLine(entry.object) && Host().IsObjectLocked(entry.object) != 0) return false;
    changes.push_back(&entry);
  }
  const AttachmentRef attachment = Host().FindRelatedObject(moved.front(), kSmartLineOwner, 0);
  for (const NetworkEntry* entry : changes) {
    if (SmartLineRecord* line = LineRecord(entry->object)) {
      if (PostGeometryUndo(entry->object) != 0) continue;
      line = LineRecord(entry->object);
      Host().InvalidateObject(entry->object, 1);
      line->start = {entry->rect.top, entry->rect.left};
      line->end = {entry->rect.bottom, entry->rect.right};
      if (line->kind != kSmartLineKinked) line->parameter = ComputeKindParameter(*line);
      UpdateLineBounds(entry->object);
      continue;
    }
    const FixedRect present = PresentRect(entry->object);
    // The attachment would hear this move as one of its own.
    if (attachment > 0) Host().SuspendAttachment(attachment);
    Host().OffsetObject(entry->object, entry->rect.left - present.left, entry->rect.top - present.top);
    if (attachment > 0) Host().ResumeAttachment(attachment);
  }
  return true;
}

}  // namespace

int32_t BeginLinkedMove(AttachmentEvent& event) {
  if (event.phase != 0 || event.rect == nullptr) return 0;
  gMove = {true, event.object, *event.rect};
  return 1;
}

int32_t EndLinkedMove(AttachmentEvent& event) {
  if (event.phase != 0 || event.rect == nullptr || !gMove.begun || gMove.object != event.object) return 0;
  gMove.begun = false;
  auto* after = const_cast<FixedRect*>(event.rect);
  const Fixed dv = after->top - gMove.before.top, dh = after->left - gMove.before.left;
  if (dv == 0 && dh == 0) return 1;
  std::vector<ObjectRef> moved;
  CollectMoved(event.object, moved);
  std::vector<ObjectRef> linked;
  std::vector<NetworkEntry> roots;
  for (ObjectRef object : moved) {
    if (HasLinks(object)) linked.push_back(object);
    const FixedRect present = PresentRect(object);
    roots.push_back({object, {present.top + dv, present.left + dh, present.bottom + dv, present.right + dh}, 10, 10});
  }
  if (linked.empty()) return 1;
  std::sort(roots.begin(), roots.end(),
            [](const NetworkEntry& a, const NetworkEntry& b) { return a.object < b.object; });
  int32_t count = 0;
  NetworkLink* links = CollectNetwork(linked, &count);
  if (links == nullptr) return 1;
  const NetworkSolution solution = SolveNetwork(roots, links, count);
  Host().FreeMemBlock(links);
  // No solution, or a locked object in the way: the move does not happen.
  if (!solution.solved || !Apply(solution, moved)) *after = gMove.before;
  return 1;
}

}  // namespace lm::connector
