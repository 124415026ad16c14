#include "line_end_drag.h"

#include <cstdlib>

#include "connection_sites.h"
#include "line_drawing.h"
#include "line_targeting.h"
#include "line_undo.h"
#include "link_storage.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

constexpr Fixed kNear = 255;
constexpr int32_t kStrEndDragFailed = 1002;
constexpr int32_t kMoveStart = 1, kMoveEnd = 2;

bool Near(FixedPoint a, FixedPoint b) { return std::abs(a.v - b.v) < kNear && std::abs(a.h - b.h) < kNear; }

// Which end (1 start, 2 end, 0 none) sits at corner handle `handle`.
int32_t EndAtHandle(ObjectRef line, const SmartLineRecord& record, int16_t handle) {
  if (handle < 0 || handle > 3) return 0;
  FixedRect bounds{};
  Host().GetObjectBounds(line, &bounds);
  const FixedPoint corners[4] = {{bounds.top, bounds.left},
                                 {bounds.top, bounds.right},
                                 {bounds.bottom, bounds.right},
                                 {bounds.bottom, bounds.left}};
  if (Near(record.start, corners[handle])) return kMoveStart;
  if (Near(record.end, corners[handle])) return kMoveEnd;
  return 0;
}

void MoveLineEnd(ObjectRef line, FixedPoint point, int32_t which) {
  SmartLineRecord* record = LineRecord(line);
  if (record == nullptr) return;
  Host().InvalidateObject(line, 1);
  (which == kMoveStart ? record->start : record->end) = point;
  record->parameter = ComputeKindParameter(*record);
  UpdateLineBounds(line);
}

int32_t RelinkLineEnd(ObjectRef line, FixedPoint point, ObjectRef object, int16_t site, int32_t which) {
  if (object > 0 && !EnsureLinkTables()) return 0;
  SmartLineRecord* record = LineRecord(line);
  if (record == nullptr) return -1;
  Host().InvalidateObject(line, 1);
  ObjectRef& tied = which == kMoveStart ? record->startObject : record->endObject;
  const ObjectRef left = tied != object ? tied : 0;
  tied = object > 0 ? object : 0;
  (which == kMoveStart ? record->startSite : record->endSite) = site;
  (which == kMoveStart ? record->start : record->end) = point;
  record->parameter = ComputeKindParameter(*record);
  const int32_t status = RelinkFromRecord(line, true);
  ReleaseIfUnlinked(left);
  UpdateLineBounds(line);
  return status;
}

int32_t DragLineEnd(ObjectRef line, int32_t which) {
  const SmartLineRecord* record = LineRecord(line);
  if (record == nullptr) return -1;
  const SmartLineRecord before = *record;
  const bool start = which == kMoveStart;
  const FixedPoint fixedPoint = start ? before.end : before.start;
  const ObjectRef fixedObject = start ? before.endObject : before.startObject;
  const int16_t fixedSite = start ? before.endSite : before.startSite;
  FixedPoint point = start ? before.start : before.end;
  ObjectRef target = start ? before.startObject : before.endObject;
  int16_t site = start ? before.startSite : before.endSite;
  Host().BeginDrawToDC(ModuleHostGlobals->hostContext->drawState, 1, 0);
  bool shown = false;
  int16_t shownSite = site;
  for (bool down = true; down;) {
    down = Host().IsMouseButtonDown() != 0;
    FixedPoint reached{};
    int16_t reachedSite = 4;
    target = TrackTarget(line, &reached, &reachedSite, fixedObject);
    site = reachedSite;
    if (shown && reached == point) continue;
    if (shown) DrawPreview(before.kind, fixedSite, shownSite, fixedPoint, point);
    DrawPreview(before.kind, fixedSite, site, fixedPoint, reached);
    point = reached, shownSite = site, shown = true;
  }
  if (shown) DrawPreview(before.kind, fixedSite, shownSite, fixedPoint, point);
  Host().EndDrawToDC(1);
  // The end stays free when let go over the object of its other end.
  if (target > 0 && target == fixedObject) target = 0;
  const ObjectRef was = start ? before.startObject : before.endObject;
  const int16_t wasSite = start ? before.startSite : before.endSite;
  int32_t status = 0;
  if ((target > 0 ? target : 0) == (was > 0 ? was : 0) && (target <= 0 || site == wasSite)) {
    status = PostGeometryUndo(line);
    if (status == 0) MoveLineEnd(line, point, which);
  } else {
    status = PostRelinkUndo(line, which);
    if (status == 0) status = RelinkLineEnd(line, point, target, site, which);
  }
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrEndDragFailed), ToolString());
  return status;
}

}  // namespace

int32_t DragSmartLineHandle(ObjectHandleDragRequest& request) {
  if ((request.flags & kHandleDragCorner) == 0 || request.reserved != 0) return 0;
  const SmartLineRecord* record = LineRecord(request.object);
  if (record == nullptr) return 0;
  const int32_t which = EndAtHandle(request.object, *record, request.handle);
  if (which == 0) return 0;
  if (request.handled != nullptr) *request.handled = 1;
  return DragLineEnd(request.object, which);
}

}  // namespace lm::connector
