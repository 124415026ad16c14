#include "link_following.h"

#include <algorithm>
#include <vector>

#include "connector_ids.h"
#include "line_drawing.h"
#include "line_transform.h"
#include "line_undo.h"
#include "link_storage.h"
#include "network_solver.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"
#include "tool_data.h"

namespace lm::connector {
namespace {

// A move from its begin to its end: the network around the moved objects is
// collected once, and what the last step showed is kept so that the next
// step takes its feedback away (and reuses it when it cannot be solved).
// One thing a step shows, a line's preview or an object's outline, kept as
// drawn: drawn again it goes away, whatever moved since.
struct Shown {
  bool line;
  int32_t kind;
  int16_t startSite, endSite;
  FixedRect rect;  // a line's (start, end) pair; an object's outline
};

void Draw(const Shown& shown) {
  const FixedRect& r = shown.rect;
  if (shown.line) {
    DrawPreview(shown.kind, shown.startSite, shown.endSite, {r.top, r.left}, {r.bottom, r.right});
  } else {
    DrawMoveFeedback(r);
  }
}

struct RunningMove {
  bool begun = false;
  ObjectRef object = 0;
  FixedRect before{};  // the event's bounds at the begin
  FixedRect last{};    // the bounds of the step before
  std::vector<ObjectRef> moved;
  std::vector<NetworkLink> links;
  NetworkSolution shown;     // the solution shown; no entries when none
  std::vector<Shown> drawn;  // what is on screen of it
};
RunningMove gMove;

void SetMoveState(int16_t state) {
  if (SmartLineToolData* data = ToolData()) data->moveState = state;
}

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

// The network solved with the moved objects at `reached` (the event's
// bounds), every one of them carried by the same offset.
NetworkSolution SolveAt(const FixedRect& reached, const RunningMove& move = gMove) {
  const Fixed dv = reached.top - move.before.top, dh = reached.left - move.before.left;
  std::vector<NetworkEntry> roots;
  // One object that is not a line takes the event's bounds, so that a
  // reshape is followed as well as a move.
  const bool reshaped = move.moved.size() == 1 && !IsSmartLine(move.moved[0]);
  if (reshaped) roots.push_back({move.moved[0], reached, 10, 10});
  for (ObjectRef object : reshaped ? std::vector<ObjectRef>{} : move.moved) {
    const FixedRect present = PresentRect(object);
    roots.push_back({object, {present.top + dv, present.left + dh, present.bottom + dv, present.right + dh}, 10, 10});
  }
  std::sort(roots.begin(), roots.end(),
            [](const NetworkEntry& a, const NetworkEntry& b) { return a.object < b.object; });
  return SolveNetwork(roots, move.links.data(), int32_t(move.links.size()));
}

// A solution carried along by the drag; none stays none.
NetworkSolution MovedBy(NetworkSolution solution, Fixed dv, Fixed dh) {
  for (NetworkEntry& entry : solution.entries) {
    entry.rect = {entry.rect.top + dv, entry.rect.left + dh, entry.rect.bottom + dv, entry.rect.right + dh};
  }
  return solution;
}

// The objects a step shows: every object of the network that the host does
// not move itself, that goes somewhere else and that may be changed.
void DrawFeedback(const NetworkSolution& solution) {
  if (solution.entries.empty()) return;
  SetMoveState(kMoveShown);
  for (const NetworkEntry& entry : solution.entries) {
    if (Contains(gMove.moved, entry.object)) continue;
    const FixedRect present = PresentRect(entry.object);
    if (entry.rect == present) continue;
    if (const SmartLineRecord* line = LineRecord(entry.object)) {
      if (line->kind == kSmartLineInvisible) continue;
      gMove.drawn.push_back({true, line->kind, line->startSite, line->endSite, entry.rect});
    } else if (FixedRect r{};
               Host().IsObjectLocked(entry.object) == 0 && Host().GetObjectBounds(entry.object, &r) == 0) {
      const Fixed dv = entry.rect.top - present.top, dh = entry.rect.left - present.left;
      gMove.drawn.push_back({false, 0, 0, 0, {r.top + dv, r.left + dh, r.bottom + dv, r.right + dh}});
    }
  }
  for (const Shown& shown : gMove.drawn) Draw(shown);
}

// Drawn once more, the feedback of the step before goes away.
void EraseFeedback() {
  for (const Shown& shown : gMove.drawn) Draw(shown);
  gMove.drawn.clear();
  gMove.shown = NetworkSolution{};
  SetMoveState(kNoMove);
}

}  // namespace

int32_t BeginLinkedMove(AttachmentEvent& event) {
  if (event.phase != 0 || event.rect == nullptr) return 0;
  // A begin without an end starts over.
  EraseFeedback();
  gMove = RunningMove{};
  gMove.begun = true, gMove.object = event.object, gMove.before = gMove.last = *event.rect;
  CollectMoved(event.object, gMove.moved);
  std::vector<ObjectRef> linked;
  for (ObjectRef object : gMove.moved) {
    if (HasLinks(object)) linked.push_back(object);
  }
  if (linked.empty()) return 1;
  int32_t count = 0;
  if (NetworkLink* links = CollectNetwork(linked, &count)) {
    gMove.links.assign(links, links + count);
    Host().FreeMemBlock(links);
  }
  return 1;
}

int32_t StepLinkedMove(AttachmentEvent& event) {
  if (event.phase != 0 || event.rect == nullptr || !gMove.begun || gMove.object != event.object) return 0;
  const FixedRect reached = *event.rect;
  const Fixed dv = reached.top - gMove.last.top, dh = reached.left - gMove.last.left;
  // Nothing moved since the step before: the feedback stays as it is.
  if (reached == gMove.last) return 1;
  gMove.last = reached;
  if (gMove.links.empty()) return 1;
  NetworkSolution next = SolveAt(reached);
  // No solution: the one shown goes on with the drag; at the first step
  // nothing is shown.
  if (!next.solved) next = MovedBy(gMove.shown, dv, dh);
  EraseFeedback();
  gMove.shown = std::move(next);
  DrawFeedback(gMove.shown);
  return 1;
}

int32_t EndLinkedMove(AttachmentEvent& event) {
  if (event.phase != 0 || event.rect == nullptr || !gMove.begun || gMove.object != event.object) return 0;
  NetworkSolution shown = gMove.shown;
  EraseFeedback();
  RunningMove move = std::move(gMove);
  move.shown = std::move(shown);
  gMove = RunningMove{};
  auto* after = const_cast<FixedRect*>(event.rect);
  if (*after == move.before || move.links.empty()) return 1;
  NetworkSolution solution = SolveAt(*after, move);
  if (!solution.solved) solution = MovedBy(move.shown, after->top - move.last.top, after->left - move.last.left);
  SetMoveState(kMoveApplied);
  // No solution, or a locked object in the way: the move does not happen.
  if (!solution.solved || !Apply(solution, move.moved)) *after = move.before;
  SetMoveState(kNoMove);
  return 1;
}

int32_t FollowTransformedObjects(const AttachmentEvent& event) {
  if (event.phase != 0) return 0;
  std::vector<ObjectRef> transformed;
  CollectMoved(event.object, transformed);
  int32_t answer = 0;
  std::vector<ObjectRef> linked;
  std::vector<NetworkEntry> roots;
  for (ObjectRef object : transformed) {
    // A line turned on its own keeps its objects where they are.
    if (IsSmartLine(object)) {
      if (FoldTransformedLine(object, event.value)) answer = 1;
    } else if (HasLinks(object)) {
      linked.push_back(object);
    }
    roots.push_back({object, PresentRect(object), 10, 10});
  }
  if (linked.empty()) return answer;
  std::sort(roots.begin(), roots.end(),
            [](const NetworkEntry& a, const NetworkEntry& b) { return a.object < b.object; });
  int32_t count = 0;
  NetworkLink* links = CollectNetwork(linked, &count);
  if (links == nullptr) return answer;
  const NetworkSolution solution = SolveNetwork(roots, links, count);
  Host().FreeMemBlock(links);
  // Ties that cannot hold leave the other objects where they are.
  SetMoveState(kMoveApplied);
  if (solution.solved) Apply(solution, transformed);
  SetMoveState(kNoMove);
  return 1;
}

}  // namespace lm::connector
