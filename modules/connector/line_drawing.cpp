#include "line_drawing.h"

#include <algorithm>

#include "connection_sites.h"
#include "line_shape.h"
#include "line_targeting.h"
#include "link_storage.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

constexpr int32_t kResultSameObject = 2;

DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }

FixedPoint SitePointOf(ObjectRef object, int16_t site, FixedPoint otherwise) {
  if (object <= 0) return otherwise;
  FixedRect rect{};
  GetSiteRect(object, &rect);
  GetSitePoint(object, &rect, site, &otherwise);
  return otherwise;
}

// The index on `layer` (from 1) of the object, or of the top-level object
// holding it; 0 when it is not there.
int32_t IndexOnLayer(LayerRef layer, ObjectRef object) {
  PageService& pages = *Services().page;
  ObjectPosition position{};
  if (pages.GetObjectPosition(object, &position) != 0 && position.layer == layer) return position.index;
  if (pages.FindObjectLayer(0, object, &position) != 0 && position.layer == layer) return position.index;
  return 0;
}

// Puts the new line on the current layer just behind the lower of its
// objects (on top when neither is on the layer).
int32_t PlaceBehindObjects(ObjectRef line, const LineEnds& ends) {
  PageService& pages = *Services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  int32_t index = 0;
  for (ObjectRef object : {ends.startObject, ends.endObject}) {
    const int32_t at = object > 0 ? IndexOnLayer(layer, object) : 0;
    if (at > 0) index = index == 0 ? at : std::min(index, at);
  }
  const ObjectPosition position{layer, index, 0};
  return pages.PlaceObjectAt(&position, line);
}

int32_t CommitNewSmartLine(ObjectRef line, int32_t kind, const LineEnds& ends) {
  if (const int32_t status = WriteSmartLineRecord(line, ends, kind, false); status != 0) return status;
  if (PlaceBehindObjects(line, ends) != 0) return -1;
  Host().AddToSelection(line);
  Host().SaveUndoStateForObject(5, line);
  if (ends.startObject > 0 || ends.endObject > 0) {
    LinkLineEnds(ends.startObject, line, kind, ends.endObject, ends.startSite, ends.endSite);
  }
  return 0;
}

}  // namespace

void DrawPreview(int32_t kind, int16_t firstSite, int16_t secondSite, FixedPoint p0, FixedPoint p1) {
  if (kind != kSmartLineKinked) Port().SetPenMode(kPenXor);
  DrawLineShape(kind == kSmartLineInvisible ? kSmartLineBasic : kind, VerticalSite(firstSite), VerticalSite(secondSite),
                p0, p1);
}

void DrawMoveFeedback(const FixedRect& r) {
  const FixedPoint outline[5] = {
      {r.top, r.left}, {r.top, r.right}, {r.bottom, r.right}, {r.bottom, r.left}, {r.top, r.left}};
  Port().SetPenMode(kPenXor);
  Port().DrawPolygon(kVerbFrame, outline, 5);
}

int32_t WriteSmartLineRecord(ObjectRef line, const LineEnds& ends, int32_t kind, bool inPlace) {
  SmartLineRecord record{};
  record.start = SitePointOf(ends.startObject, ends.startSite, ends.start);
  record.end = SitePointOf(ends.endObject, ends.endSite, ends.end);
  record.self = line;
  record.startObject = ends.startObject, record.endObject = ends.endObject;
  record.startSite = ends.startSite, record.endSite = ends.endSite;
  record.kind = kind;
  record.parameter = ComputeKindParameter(record);
  if (inPlace) {
    SmartLineRecord* present = LineRecord(line);
    if (present == nullptr) return -1;
    *present = record;
  } else if (Host().SetObjectData(line, &record, sizeof record) < 0) {
    return -1;
  }
  UpdateLineBounds(line);
  return 0;
}

int32_t DragNewSmartLine(ObjectRef line, FixedPoint at, int32_t kind) {
  Port().ResetPen();
  Port().SetPenMode(kPenXor);
  LineEnds ends;
  ends.startObject = FindTargetUnderPoint(line, at, &ends.startSite);
  ends.start = SitePointOf(ends.startObject, ends.startSite, at);
  ends.end = ends.start;
  Host().BeginDrawToDC(ModuleHostGlobals->hostContext->drawState, 1, 0);
  if (kind != kSmartLineKinked) {
    Port().ResetPen();
    Port().SetPenSize(Host().PixelsToDocumentUnits(1), Host().PixelsToDocumentUnits(1));
  }
  bool shown = false;
  int16_t shownSite = 4;
  for (bool down = true; down;) {
    // The step that lets go is tracked too: it holds the place let go at.
    down = Host().IsMouseButtonDown() != 0;
    FixedPoint point{};
    int16_t site = 4;
    ends.endObject = TrackTarget(line, &point, &site, ends.startObject);
    ends.endSite = site;
    if (shown && point == ends.end) continue;
    if (shown) DrawPreview(kind, ends.startSite, shownSite, ends.start, ends.end);
    DrawPreview(kind, ends.startSite, site, ends.start, point);
    ends.end = point, shownSite = site;
    shown = true;
  }
  if (shown) DrawPreview(kind, ends.startSite, shownSite, ends.start, ends.end);
  Host().EndDrawToDC(1);
  int32_t result = ends.startObject > 0 && ends.endObject == ends.startObject ? kResultSameObject : 0;
  if (result == 0) result = CommitNewSmartLine(line, kind, ends);
  if (result != 0) Host().DisposeObject(line);
  return result;
}

}  // namespace lm::connector
