#include "slice_creator.h"

#include <cstdlib>

#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_objects.h"

namespace lm::webcutter {
namespace {

Fixed Magnitude(Fixed v) { return v < 0 ? -v : v; }

}  // namespace

void ConstrainRectDrag(FixedPoint& a, FixedPoint& b) {
  const Fixed dh = Magnitude(b.h - a.h), dv = Magnitude(b.v - a.v);
  const Fixed d = std::max(dh, dv);
  const bool copy = Host().IsCopyKeyDown() != 0, square = Host().IsConstrainKeyDown() != 0;
  if (copy && square) {
    b = FixedPoint{a.v + d, a.h + d};
    a = FixedPoint{a.v - d, a.h - d};
  } else if (square) {
    b = FixedPoint{b.v < a.v ? a.v - d : a.v + d, b.h < a.h ? a.h - d : a.h + d};
  } else if (copy) {
    b = FixedPoint{a.v + dv, a.h + dh};
    a = FixedPoint{a.v - dv, a.h - dh};
  }
}

int32_t TrackRectProc(MouseState*, const FixedPoint* pointer, void* data) {
  // The drag procedure's data is the track record this file passed in.
  auto& track = *static_cast<RectTrackRecord*>(data);
  const FixedPoint p = DocumentToSlicePoint(*pointer, true);
  if (p == track.lastPoint) return 1;
  FixedPoint a = track.anchor, b = p;
  if (track.constrain != 0 && track.keepHorizontal == 0 && track.keepVertical == 0) ConstrainRectDrag(a, b);
  if (track.snap != 0) {
    SnapPointToEdges(a);
    SnapPointToEdges(b);
  }
  FixedRect band{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
  if (track.keepHorizontal != 0) band.left = track.rect.left, band.right = track.rect.right;
  if (track.keepVertical != 0) band.top = track.rect.top, band.bottom = track.rect.bottom;
  ShowPointInStatus(p, true);
  ShowRectInStatus(&band, false);
  SetXorPen();
  DrawingContext().viewProcs->BeginViewDrawing();
  if (track.bandShown) DrawSliceRect(track.rect);
  DrawSliceRect(band);
  DrawingContext().viewProcs->EndViewDrawing();
  track.bandShown = true;
  track.rect = band;
  track.lastPoint = p;
  return 1;
}

int32_t TrackRectangle(FixedPoint start, FixedRect& out, bool snap, bool constrain) {
  start = FixedPoint{SnapToPixel(start.v), SnapToPixel(start.h)};
  if (snap) SnapPointToEdges(start);
  RectTrackRecord track;
  track.anchor = track.lastPoint = start;
  track.rect = FixedRect{start.v, start.h, start.v, start.h};
  track.snap = snap ? 1 : 0;
  track.constrain = constrain ? 1 : 0;
  MouseState state{};
  Host().GetMouseState(&state);
  if (snap) SnapMouseState(state);
  DrawingContext().viewProcs->BeginViewDrawing();
  SetXorPen();
  Host().TrackMouseDrag(&state, &TrackRectProc, &track);
  ShowRectInStatus(nullptr, false);
  const FixedRect& r = track.rect;
  const bool sized = r.left != r.right && r.top != r.bottom;
  // The band goes whatever the outcome, so the screen keeps no trace of it.
  if (track.bandShown) {
    SetXorPen();
    DrawSliceRect(r);
  }
  if (sized) out = r;
  DrawingContext().viewProcs->EndViewDrawing();
  return sized ? 1 : 0;
}

uint8_t CreatorMouseDown(const ToolMouseEvent& event) {
  LayerRef previous = 0;
  const LayerRef layer = ActivateSliceLayer(&previous);
  if (layer == 0) return 0;
  const FixedPoint start = DocumentToSlicePoint(event.point, true);
  FixedRect rect{};
  bool made = false;
  if (TrackRectangle(start, rect, true, true) == 1) {
    SliceRecord record = DefaultSliceRecord();
    made = CreateSlice(rect, record, true) > 0;
  }
  if (previous != layer && previous > 0) Services().page->SetCurrentLayer(previous);
  return made ? 1 : 0;
}

}  // namespace lm::webcutter
