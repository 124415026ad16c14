#include "flow_markers.h"

#include <optional>
#include <set>

#include "chain_repair.h"
#include "effectkit/host_routines.h"
#include "flow_chain.h"
#include "flowwrap_ids.h"
#include "sdk/draw_port.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {
namespace {

constexpr Fixed kMarkerHalf = 4 << 16;   // half the arrow's width
constexpr Fixed kMarkerDepth = 8 << 16;  // the band under (or beside) the frame
// Output drawn by the host's antialiasing pass for export carries no marker.
constexpr uint32_t kOutputRenderFlags = 0x40000000;

bool IsFrameKind(ObjectRef object) {
  const int32_t kind = Host().GetObjectKind(object);
  return kind == kTextObjectKind || kind == kRemovedTextKind;
}

bool VerticalFlags(uint32_t flags) { return (flags & kTextVertical) != 0 && ModuleHostGlobals->doubleByteText != 0; }

// The marker is laid out in window pixels of the view, on the text's window
// rectangle (top, left, bottom, right), and drawn in document units, turned
// with the frame when a transformation places it (`matrix`).
struct MarkerFrame {
  int16_t top, left, bottom, right;
  bool vertical;
  std::optional<Matrix> matrix;
  // A point `along` the frame's edge, `depth` away from the text.
  FixedPoint At(int32_t along, int32_t depth) const {
    return vertical ? Document(along, left - depth) : Document(bottom + depth, along);
  }
  FixedPoint Document(int32_t y, int32_t x) const {
    FixedPoint point{Host().PixelsToDocumentUnits(y), Host().PixelsToDocumentUnits(x)};
    if (matrix) Host().TransformFixedPoint(&point, &*matrix);
    return point;
  }
  // Three quarters along the edge, in whole-pixel steps.
  int32_t Anchor() const {
    const int32_t first = vertical ? top : left;
    const int32_t last = vertical ? bottom : right;
    const int32_t centre = (first + last) / 2;
    return (centre - first) / 2 + centre;
  }
};

void DrawSegment(DrawPortProcs& port, FixedPoint from, FixedPoint to) { port.DrawLine(&from, &to); }

void DrawMarker(const MarkerFrame& frame, bool filled) {
  DrawPortProcs& port = *Context().drawPort;
  port.ResetPen();
  const int32_t m = Host().DocumentUnitsToPixels(kMarkerHalf), s = Host().DocumentUnitsToPixels(kMarkerDepth);
  const int32_t x = frame.Anchor();
  if (frame.vertical) {
    DrawSegment(port, frame.Document(frame.top, frame.left), frame.Document(frame.bottom, frame.left));
  } else {
    DrawSegment(port, frame.Document(frame.bottom, frame.left), frame.Document(frame.bottom, frame.right));
  }
  DrawSegment(port, frame.At(x - m, 0), frame.At(x - m, s - m / 2));
  DrawSegment(port, frame.At(x - m, s - m / 2), frame.At(x, s));
  DrawSegment(port, frame.At(x + m, 0), frame.At(x + m, s - m / 2));
  DrawSegment(port, frame.At(x + m, s - m / 2), frame.At(x, s));
  if (!filled) {
    // The plus sits a pixel nearer the text than the arrow.
    const int32_t y = -1;
    DrawSegment(port, frame.At(x, y + m / 2), frame.At(x, y + s - m / 2));
    DrawSegment(port, frame.At(x - m / 2, y + m), frame.At(x + m / 2, y + m));
    return;
  }
  const FixedPoint points[4] = {frame.At(x - m / 2, m / 2), frame.At(x + m / 2, m / 2), frame.At(x, s - m / 2),
                                frame.At(x - m / 2, m / 2)};
  port.ResetPen();
  port.DrawPolygon(kVerbFill, points, 4);
}

bool OnCurrentPage(ObjectRef object) {
  PageService& pages = *Services().page;
  ObjectPosition position{};
  return pages.FindObjectLayer(pages.GetCurrentPage(), object, &position) != 0;
}

// The frame's bounds become the band of its marker.
void MarkBand(FixedRect& band, bool vertical) {
  if (vertical) {
    band.right = band.left;
    band.left -= kMarkerDepth;
  } else {
    band.top = band.bottom;
    band.bottom += kMarkerDepth;
  }
}

}  // namespace

int8_t FlowMarkersShown() {
  const void* data = effectkit::FindPrefData(kTextUtilitiesCode, kFlowMarkerPrefBlock);
  // The preference block is this module's one flag byte.
  return data != nullptr ? *static_cast<const int8_t*>(data) : int8_t(1);
}

bool AnyLaterFrameHasText(ObjectRef object) {
  // A damaged chain may go round: a frame met again ends the walk.
  std::set<ObjectRef> seen;
  while (seen.insert(object).second) {
    TextLinkData link{};
    if (!IsFrameKind(object) || !GetLinkDataOf(object, &link) || link.next <= 0) return false;
    if (!IsFrameKind(link.next)) {
      CheckAllChains(1);
      return false;
    }
    if (StoredTextLength(link.next) != 0) return true;
    object = link.next;
  }
  return false;
}

int16_t FlowMarkerState(ObjectRef object, bool onCurrentPage, const TextRecord* record) {
  TextObjectInfo info{};
  if (record != nullptr) {
    // The open record is the frame's text while it is edited or moved.
    info.flags = record->flags;
    info.shapeBlock = record->shapeBlock;
  } else if (object <= 0 || Host().GetTextObjectInfo(object, &info) != 0) {
    return 0;
  }
  if ((info.flags & kTextLinked) == 0) return 0;
  const TextLinkData* link = InfoLink(info);
  if (link == nullptr || link->next <= 0) return 0;
  if (onCurrentPage && !OnCurrentPage(object)) return 0;
  return VerticalFlags(info.flags) ? 3 : 1;
}

namespace {

// The band in the frame's own space: under (or beside) its frame when it is
// turned, slanted or scaled by a transformation, which `matrix` then holds
// (its bounds are the box of the transformed frame), else under its bounds.
bool OwnBand(ObjectRef object, int16_t state, FixedRect* band, std::optional<Matrix>* matrix) {
  if (state == 0) return false;
  Matrix transform{};
  if (Services().transform->GetEffectiveTransform(object, &transform) != 0) {
    *matrix = transform;
    Host().GetObjectFrame(object, band);
  } else {
    matrix->reset();
    Host().GetObjectBounds(object, band);
  }
  MarkBand(*band, state == 3);
  return true;
}

}  // namespace

bool FlowMarkerBand(ObjectRef object, FixedRect* band) {
  std::optional<Matrix> matrix;
  if (!OwnBand(object, FlowMarkerState(object, false, nullptr), band, &matrix)) return false;
  if (matrix) Host().TransformRect(band, &*matrix);
  return true;
}

bool FlowMarkerBandHolds(ObjectRef object, FixedPoint point) {
  FixedRect band{};
  std::optional<Matrix> matrix;
  if (!OwnBand(object, FlowMarkerState(object, false, nullptr), &band, &matrix)) return false;
  if (matrix) Host().UntransformFixedPoint(&point, &*matrix);
  return point.v >= band.top && point.v <= band.bottom && point.h >= band.left && point.h <= band.right;
}

void InvalidateFlowMarker(ObjectRef frame, TextRecord* record) {
  FixedRect band{};
  std::optional<Matrix> matrix;
  if (!OwnBand(frame, FlowMarkerState(frame, true, record), &band, &matrix)) return;
  if (matrix) Host().TransformRect(&band, &*matrix);
  Services().document->InvalidateDocumentRect(&band);
}

void RedrawFlowMarkerOf(ObjectRef frame) {
  if (FlowMarkerState(frame, true, nullptr) != 0) Host().InvalidateObject(frame, 1);
}

void DrawFlowMarker(const TextObjectInfo* info) {
  if (info == nullptr || ModuleHostGlobals->renderFlags == kOutputRenderFlags) return;
  if ((info->flags & kTextLinked) == 0) return;
  const TextLinkData* link = InfoLink(*info);
  if (link == nullptr || link->next <= 0) return;
  if (!IsFrameKind(link->next)) {
    CheckAllChains(1);
    return;
  }
  const bool nextHasText = StoredTextLength(link->next) != 0;
  if (!nextHasText && !AnyLaterFrameHasText(link->next)) return;
  bool filled = false;
  if ((link->flowFlags & 0x3) != 0) {
    if ((link->flowFlags & 0x2) == 0 && !nextHasText) return;
    filled = true;
  }
  MarkerFrame frame{info->windowTop,   info->windowLeft,           info->windowBottom,
                    info->windowRight, VerticalFlags(info->flags), std::nullopt};
  if (Matrix matrix{}; Services().transform->GetEffectiveTransform(link->self, &matrix) != 0) frame.matrix = matrix;
  DrawMarker(frame, filled);
}

}  // namespace lm::flowwrap
