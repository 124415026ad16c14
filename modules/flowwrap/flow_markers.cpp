#include "flow_markers.h"

#include <set>

#include "chain_repair.h"
#include "effectkit/host_routines.h"
#include "flow_chain.h"
#include "flowwrap_ids.h"
#include "sdk/draw_port.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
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

// A point of the marker: `along` the frame's edge, `depth` away from the text.
struct MarkerFrame {
  FixedRect bounds;
  bool vertical;
  FixedPoint At(Fixed along, Fixed depth) const {
    return vertical ? FixedPoint{along, bounds.left - depth} : FixedPoint{bounds.bottom + depth, along};
  }
  // Three quarters along the edge.
  Fixed Anchor() const {
    const Fixed first = vertical ? bounds.top : bounds.left;
    const Fixed last = vertical ? bounds.bottom : bounds.right;
    const Fixed centre = first + (last - first) / 2;
    return centre + (centre - first) / 2;
  }
};

void DrawSegment(DrawPortProcs& port, FixedPoint from, FixedPoint to) { port.DrawLine(&from, &to); }

void DrawMarker(const MarkerFrame& frame, bool filled) {
  DrawPortProcs& port = *Context().drawPort;
  port.ResetPen();
  const Fixed m = kMarkerHalf, s = kMarkerDepth, x = frame.Anchor();
  const FixedRect& b = frame.bounds;
  if (frame.vertical) {
    DrawSegment(port, {b.top, b.left}, {b.bottom, b.left});
  } else {
    DrawSegment(port, {b.bottom, b.left}, {b.bottom, b.right});
  }
  DrawSegment(port, frame.At(x - m, 0), frame.At(x - m, s - m / 2));
  DrawSegment(port, frame.At(x - m, s - m / 2), frame.At(x, s));
  DrawSegment(port, frame.At(x + m, 0), frame.At(x + m, s - m / 2));
  DrawSegment(port, frame.At(x + m, s - m / 2), frame.At(x, s));
  if (!filled) {
    DrawSegment(port, frame.At(x, m / 2), frame.At(x, s - m / 2));
    DrawSegment(port, frame.At(x - m / 2, m), frame.At(x + m / 2, m));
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

bool FlowMarkerBand(ObjectRef object, FixedRect* band) {
  const int16_t state = FlowMarkerState(object, false, nullptr);
  if (state == 0) return false;
  Host().GetObjectBounds(object, band);
  MarkBand(*band, state == 3);
  return true;
}

void InvalidateFlowMarker(ObjectRef frame, TextRecord* record) {
  const int16_t state = FlowMarkerState(frame, true, record);
  if (state == 0) return;
  FixedRect band{};
  Host().GetObjectBounds(frame, &band);
  MarkBand(band, state == 3);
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
  MarkerFrame frame{{}, VerticalFlags(info->flags)};
  Host().GetObjectBounds(link->self, &frame.bounds);
  DrawMarker(frame, filled);
}

}  // namespace lm::flowwrap
