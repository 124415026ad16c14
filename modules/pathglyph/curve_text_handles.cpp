#include "curve_text_handles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "char_scale.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_undo.h"
#include "sdk/draw_port.h"
#include "sdk/matrix_points.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/services/object_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

constexpr int32_t kStrUndoHandle = 13655, kStrRedoHandle = 13656;
constexpr Fixed kNotLaidOut = 0x7FFFFFFF;

struct HandleShape {
  FixedPoint points[4];
  int32_t count = 0;
};

// The handle's points on the page, turned with the text at its anchor; no
// points while the text has not been laid out.
HandleShape ShapeOf(const CurveTextRecord& record, int16_t code) {
  HandleShape shape;
  if (record.anchorStart.v == kNotLaidOut) return shape;
  const Fixed px = DoubleToFixed(DocumentUnitsPerPixel());
  const FixedPoint start{record.anchorStart.v + record.refOrigin.v, record.anchorStart.h + record.refOrigin.h};
  auto at = [&](FixedPoint corner, int32_t down, int32_t right) {
    return FixedPoint{corner.v + down * px, corner.h + right * px};
  };
  if (code == kDirectionHandle) {
    shape = {{start, at(start, 4, 0), at(start, 4, 4), at(start, 0, 4)}, 4};
  } else {
    const FixedPoint corner = code == kOffsetHandle ? at(start, 6, 0) : at(start, 0, 6);
    shape = {{corner, at(corner, 8, 0), at(corner, 0, 8)}, 3};
  }
  Matrix turn{};
  Host().SetIdentityMatrix(&turn);
  const FixedPoint centre{record.anchorPoint.v + record.refOrigin.v, record.anchorPoint.h + record.refOrigin.h};
  Host().RotateMatrixAbout(&centre, record.anchorAngle, &turn);
  for (int32_t i = 0; i < shape.count; ++i) shape.points[i] = UntransformFixedPoint(shape.points[i], turn);
  return shape;
}

bool PointInShape(const HandleShape& shape, FixedPoint p) {
  bool inside = false;
  for (int32_t i = 0, j = shape.count - 1; i < shape.count; j = i++) {
    const FixedPoint& a = shape.points[i];
    const FixedPoint& b = shape.points[j];
    if ((a.v > p.v) == (b.v > p.v)) continue;
    const double h = a.h + double(p.v - a.v) * double(b.h - a.h) / double(b.v - a.v);
    if (p.h < h) inside = !inside;
  }
  return inside;
}

// The new start along the path once the direction turns, so that the text
// keeps its place on the path.
Fixed TurnedStart(const CurveTextRecord& record) {
  const Fixed length = record.pathLength, old = record.offsetAlongPath, text = record.textLength;
  switch (record.textAlign) {
    case kAlignLeft: return length - old - text;
    case kAlignRight: return length + text - old;
    case kAlignCentre: return length - old;
    default: return old;
  }
}

void TurnDirection(ObjectRef object, CurveTextRecord& record) {
  PostObjectDataUndo(object);
  record.offsetAlongPath = TurnedStart(record);
  record.reverseDirection = record.reverseDirection != 0 ? 0 : 1;
  RelayoutObject(object);
}

struct DragState {
  ObjectRef object;
  int16_t code;
  FixedPoint start, last;
  Fixed startOffset, startAlong, tallest;
  int32_t crossings;
  MemBlock path;
};

Fixed TallestChar(CurveTextRecord* record) {
  Fixed tallest = 0;
  for (int32_t i = 0; i < record->numOfCharacters; ++i) tallest = std::max(tallest, CharTable(record)[i].height);
  return tallest;
}

int32_t CrossingsAt(const DragState& drag, Fixed offset) {
  const MemBlock moved = MovedPath(PointBlockPoints(drag.path), PointBlockCount(drag.path), offset);
  if (moved == nullptr) return -1;
  const int32_t crossings = PathSelfCrossings(PointBlockPoints(moved), PointBlockCount(moved));
  Host().FreeMemBlock(moved);
  return crossings;
}

Fixed AlongPath(const DragState& drag, FixedPoint point) {
  Fixed along = 0;
  Host().FindPathSegmentAt(PointBlockPoints(drag.path), PointBlockCount(drag.path), &point, nullptr, &along, nullptr);
  return along;
}

// Across the path: the pointer's move along the text's upright direction,
// kept within twice the tallest character of the path and refused where it
// would make the offset path cross itself anew.
void StepAcross(DragState& drag, CurveTextRecord& record, FixedPoint pointer) {
  const double angle = FixedToDouble(record.anchorAngle);
  const double dv = FixedToDouble(pointer.v - drag.start.v), dh = FixedToDouble(pointer.h - drag.start.h);
  // The text's up direction on screen is the path's direction turned a
  // quarter counter-clockwise (v grows downwards).
  double across = -dv * std::cos(angle) - dh * std::sin(angle);
  if (record.reverseDirection != 0) across = -across;
  const double limit = 2.0 * FixedToDouble(drag.tallest);
  const double offset = std::clamp(FixedToDouble(drag.startOffset) + across, -limit, limit);
  const Fixed next = DoubleToFixed(offset);
  if (std::abs(offset) >= FixedToDouble(drag.tallest) && CrossingsAt(drag, next) != drag.crossings) return;
  record.pathOffset = next;
}

void StepAlong(DragState& drag, CurveTextRecord& record, FixedPoint pointer) {
  const Fixed moved = AlongPath(drag, pointer) - drag.startAlong;
  record.offsetAlongPath = drag.startOffset + (record.reverseDirection != 0 ? -moved : moved);
}

int32_t FollowHandle(MouseState*, const FixedPoint* pointer, void* data) {
  // The drag procedure's data is the drag this file passed in.
  auto& drag = *static_cast<DragState*>(data);
  if (pointer->v == drag.last.v && pointer->h == drag.last.h) return 1;
  drag.last = *pointer;
  CurveTextRecord* record = CurveTextRecordOf(drag.object);
  if (record == nullptr) return 0;
  Host().InvalidateObject(drag.object, 1);
  if (drag.code == kOffsetHandle)
    StepAcross(drag, *record, *pointer);
  else
    StepAlong(drag, *record, *pointer);
  RelayoutObject(drag.object);
  Host().InvalidateObject(drag.object, 1);
  return 1;
}

void DragAlongOrAcross(ObjectRef object, CurveTextRecord& record, int16_t code) {
  const ObjectRef path = PathOfCurveText(object);
  DragState drag{object, code, {}, {}, 0, 0, 0, 0, path != -1 ? PathPointsOf(path) : nullptr};
  if (drag.path == nullptr) return;
  PostObjectDataUndo(object);
  Host().GetDragStartPosition(&drag.start);
  drag.last = drag.start;
  drag.startOffset = code == kOffsetHandle ? record.pathOffset : record.offsetAlongPath;
  drag.startAlong = AlongPath(drag, drag.start);
  drag.tallest = TallestChar(&record);
  drag.crossings = code == kOffsetHandle ? CrossingsAt(drag, record.pathOffset) : 0;
  MouseState state{};
  Host().GetMouseState(&state);
  Host().TrackMouseDrag(&state, &FollowHandle, &drag);
  Host().FreeMemBlock(drag.path);
}

// The frame handles: corners move two sides, the side handles one; a moved
// side stops this far before the opposite one.
constexpr Fixed kSmallestFrame = 5 * kFixedOne;
constexpr int16_t kFrameHandleBase = 200;

struct FrameDrag {
  int16_t handle;
  FixedRect start, frame;
  FixedPoint last;
};

FixedRect FrameFor(const FrameDrag& drag, FixedPoint p) {
  FixedRect r = drag.start;
  const int16_t n = drag.handle;
  if (n == 0 || n == 1 || n == 10) r.top = std::min(p.v, r.bottom - kSmallestFrame);
  if (n == 2 || n == 3 || n == 12) r.bottom = std::max(p.v, r.top + kSmallestFrame);
  if (n == 0 || n == 3 || n == 13) r.left = std::min(p.h, r.right - kSmallestFrame);
  if (n == 1 || n == 2 || n == 11) r.right = std::max(p.h, r.left + kSmallestFrame);
  return r;
}

void DrawFrameOutline(const FixedRect& r) {
  const FixedPoint corners[5] = {
      {r.top, r.left}, {r.top, r.right}, {r.bottom, r.right}, {r.bottom, r.left}, {r.top, r.left}};
  for (int32_t i = 0; i < 4; ++i) Host().DragOutline(&corners[i], &corners[i + 1]);
}

int32_t FollowFrame(MouseState*, const FixedPoint* pointer, void* data) {
  // The drag procedure's data is the drag this file passed in.
  auto& drag = *static_cast<FrameDrag*>(data);
  if (pointer->v == drag.last.v && pointer->h == drag.last.h) return 1;
  drag.last = *pointer;
  drag.frame = FrameFor(drag, *pointer);
  DrawFrameOutline(drag.frame);
  return 1;
}

// The frame dragged to a new size: the text is rescaled to it at the end.
void DragFrame(ObjectRef object, int16_t handle) {
  FrameDrag drag{handle, {}, {}, {}};
  if (Host().GetObjectBounds(object, &drag.start) != 0) return;
  drag.frame = drag.start;
  PostObjectDataUndo(object);
  Host().GetDragStartPosition(&drag.last);
  MouseState state{};
  Host().GetMouseState(&state);
  Host().TrackMouseDrag(&state, &FollowFrame, &drag);
  const FixedRect& a = drag.start;
  const FixedRect& b = drag.frame;
  if (a.top != b.top || a.left != b.left || a.bottom != b.bottom || a.right != b.right) RescaleCurveText(object, a, b);
}

bool IsFrameHandle(int16_t code) {
  const int16_t n = int16_t(code - kFrameHandleBase);
  return (n >= 0 && n <= 3) || (n >= 10 && n <= 13);
}

bool SegmentsCross(const FixedPoint& a, const FixedPoint& b, const FixedPoint& c, const FixedPoint& d) {
  auto same = [](const FixedPoint& p, const FixedPoint& q) { return p.v == q.v && p.h == q.h; };
  if (same(a, c) || same(a, d) || same(b, c) || same(b, d)) return false;
  const double rx = double(b.h - a.h), ry = double(b.v - a.v);
  const double sx = double(d.h - c.h), sy = double(d.v - c.v);
  const double denominator = rx * sy - ry * sx;
  if (denominator == 0.0) return false;
  const double qx = double(c.h - a.h), qy = double(c.v - a.v);
  const double t = (qx * sy - qy * sx) / denominator, u = (qx * ry - qy * rx) / denominator;
  return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

}  // namespace

double DocumentUnitsPerPixel() {
  const FixedPoint a{0, 0}, b{DoubleToFixed(100.0), DoubleToFixed(100.0)};
  WindowPoint wa{}, wb{};
  Host().DocToWindowPoint(&a, &wa);
  Host().DocToWindowPoint(&b, &wb);
  const int32_t pixels = std::abs(wb.h - wa.h);
  return pixels > 0 ? 100.0 / pixels : 1.0;
}

int32_t PathSelfCrossings(const FixedPoint* points, int32_t count) {
  const int32_t segments = count - 1;
  if (segments < 3) return 0;
  const bool closed = points[0].v == points[count - 1].v && points[0].h == points[count - 1].h;
  int32_t crossings = 0;
  for (int32_t i = 0; i < segments; ++i) {
    for (int32_t j = 0; j < segments; ++j) {
      const bool neighbours = std::abs(i - j) <= 1 || (closed && std::abs(i - j) == segments - 1);
      if (!neighbours && SegmentsCross(points[i], points[i + 1], points[j], points[j + 1])) ++crossings;
    }
  }
  return crossings / 2;
}

int32_t CurveTextHandleAt(const ObjectPointRecord& record) {
  const CurveTextRecord* curve = IsCurveTextObject(record.object) ? CurveTextRecordOf(record.object) : nullptr;
  if (curve == nullptr) return -1;
  // The handles are shaped where the characters are laid out, before the
  // object's transform takes them where they are drawn.
  FixedPoint point = record.point;
  Matrix matrix = kIdentityMatrix;
  if (Services().transform->GetObjectTransform(record.object, &matrix) != 0)
    point = UntransformFixedPoint(point, matrix);
  for (const int16_t code : {kOffsetHandle, kStartHandle, kDirectionHandle}) {
    const HandleShape shape = ShapeOf(*curve, code);
    if (shape.count > 0 && PointInShape(shape, point)) return code;
  }
  WindowPoint window{};
  Host().DocToWindowPoint(&record.point, &window);
  const int16_t frame = Host().FrameHandleAt(record.object, window);
  return frame < 0 ? -1 : kFrameHandleBase + frame;
}

int32_t DragCurveTextHandle(const ObjectHandleDragRecord& record) {
  if (!IsCurveTextObject(record.object)) return 0;
  UndoGroup group(kStrUndoHandle, kStrRedoHandle);
  CurveTextRecord* curve = CurveTextRecordOf(record.object);
  if (curve == nullptr) return 0;
  Services().object->BeginObjectEdit(record.object);
  Host().InvalidateObject(record.object, 1);
  if (record.handle == kDirectionHandle)
    TurnDirection(record.object, *curve);
  else if (record.handle == kOffsetHandle || record.handle == kStartHandle)
    DragAlongOrAcross(record.object, *curve, record.handle);
  else if (IsFrameHandle(record.handle))
    DragFrame(record.object, int16_t(record.handle - kFrameHandleBase));
  Host().InvalidateObject(record.object, 1);
  Services().object->EndObjectEdit(record.object, 0);
  return 0;
}

int32_t DrawCurveTextHandles(const ObjectHandlesRecord& record) {
  const CurveTextRecord* curve = IsCurveTextObject(record.object) ? CurveTextRecordOf(record.object) : nullptr;
  HostContext* context = ModuleHostGlobals->hostContext;
  if (curve == nullptr || context == nullptr || context->drawPort == nullptr) return 0;
  DrawPortProcs& port = *context->drawPort;
  ViewProcs* view = context->viewProcs;
  if (view != nullptr) view->BeginViewDrawing();
  const bool saved = Host().SaveDrawingState() == 0;
  port.ResetPen();
  // Inverted: drawing the handles a second time takes them away.
  port.SetPenMode(kPenXor);
  const RGBColor16 rgb{65535, 0, 0};
  ColorRecord red{};
  Host().SetColorRGB(&rgb, &red);
  port.SetPortFill(kInkSolid, &red, nullptr);
  for (const int16_t code : {kDirectionHandle, kOffsetHandle, kStartHandle}) {
    const HandleShape shape = ShapeOf(*curve, code);
    if (shape.count > 0) port.DrawPolygon(kVerbFill, shape.points, shape.count);
  }
  port.SetPenMode(kPenCopy);
  if (saved) Host().RestoreDrawingState(0);
  if (view != nullptr) view->EndViewDrawing();
  return 1;
}

}  // namespace lm::pathglyph
