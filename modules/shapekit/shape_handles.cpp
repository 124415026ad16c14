#include "shape_handles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "callout_pointer.h"
#include "outline_generators.h"
#include "sdk/fixed.h"
#include "template_chunks.h"

namespace lm::shapekit {
namespace {

enum ArrowDirection : uint32_t { kArrowDown = 1, kArrowLeft = 2, kArrowUp = 3, kArrowRight = 4 };
constexpr size_t kArrowRecords = 28;

double HeightOf(const FixedRect& r) { return FixedToDouble(r.bottom - r.top); }
double WidthOf(const FixedRect& r) { return FixedToDouble(r.right - r.left); }

FixedPoint ToDocument(const ShapePoint& p, const FixedRect& frame) {
  return {frame.top + DoubleToFixed(HeightOf(frame) * p.v), frame.left + DoubleToFixed(WidthOf(frame) * p.h)};
}

ShapePoint ToFraction(const FixedPoint& p, const FixedRect& frame) {
  const double height = HeightOf(frame), width = WidthOf(frame);
  return {height == 0 ? 0 : FixedToDouble(p.v - frame.top) / height,
          width == 0 ? 0 : FixedToDouble(p.h - frame.left) / width};
}

uint32_t DirectionOf(const EasyShape& shape) { return shape.shapeTemplate.Chunks().Word(kTagDirection, kArrowRight); }

// The directions of a block arrow's arms, the first the handles' own.
std::vector<uint32_t> ArmsOf(const EasyShape& shape) {
  return BlockArrowArms(shape.shapeTemplate.Chunks().Word(kTagSymmetry, 0), DirectionOf(shape));
}

// A block arrow whose outline holds its arms: the controls 1 to 3 move the
// first arm's vertices and every other arm's with them.
bool IsBlockArrow(const EasyShape& shape) {
  return GeneratorForType(shape.shapeTemplate.shapeType) == &GenerateBlockArrowPath && !shape.subpaths.empty() &&
         shape.subpaths[0].points.size() == kArrowRecords * ArmsOf(shape).size();
}
bool Horizontal(uint32_t direction) { return direction == kArrowLeft || direction == kArrowRight; }

int32_t RecordNumber(const EasyShape& shape, size_t subpath, size_t point) {
  int32_t number = int32_t(point) + 1;
  for (size_t s = 0; s < subpath; ++s) number += int32_t(shape.subpaths[s].points.size()) + 1;
  return number;
}

// The index of the subpath the text area names, or the subpath count when
// there is none.
size_t TextAreaIndex(const EasyShape& shape) {
  const int32_t area = shape.TextArea();
  for (size_t s = 0; area != 0 && s < shape.subpaths.size(); ++s) {
    if (shape.subpaths[s].number == area) return s;
  }
  return shape.subpaths.size();
}

void LimitControl(ShapeHandle& handle, uint32_t direction, const FixedRect& frame) {
  const Fixed midV = frame.top + (frame.bottom - frame.top) / 2, midH = frame.left + (frame.right - frame.left) / 2;
  switch (handle.control) {
    case 1:
      if (direction == kArrowDown) handle.low.h = midH;
      if (direction == kArrowLeft) handle.low.v = midV;
      if (direction == kArrowUp) handle.high.h = midH;
      if (direction == kArrowRight) handle.high.v = midV;
      break;
    case 2:
      if (Horizontal(direction)) {
        handle.low.v = handle.high.v = handle.position.v;
      } else {
        handle.low.h = handle.high.h = handle.position.h;
      }
      break;
    case 3:
      if (Horizontal(direction)) {
        handle.low.h = handle.high.h = handle.position.h;
      } else {
        handle.low.v = handle.high.v = handle.position.v;
      }
      if (direction == kArrowDown) handle.low.h = midH;
      if (direction == kArrowLeft) handle.low.v = midV;
      if (direction == kArrowUp) handle.high.h = midH;
      if (direction == kArrowRight) handle.high.v = midV;
      break;
    default: break;
  }
}

// The point records of vertex k of a plain block arrow (7: the closing
// copy of vertex 0).
std::vector<size_t> VertexRecords(int k) {
  if (k == 0) return {0, 1};
  if (k == 7) return {26, 27};
  const size_t first = 2 + 4 * size_t(k - 1);
  return {first, first + 1, first + 2, first + 3};
}

void MoveArrowVertices(std::vector<ShapePoint>& points, int32_t control, uint32_t direction, const ShapePoint& to,
                       const ShapePoint& d) {
  const bool horizontal = Horizontal(direction);
  auto across = [horizontal](ShapePoint& p) -> double& { return horizontal ? p.v : p.h; };
  auto along = [horizontal](ShapePoint& p) -> double& { return horizontal ? p.h : p.v; };
  const double dAcross = horizontal ? d.v : d.h;
  auto each = [&points](int k, auto change) {
    for (size_t i : VertexRecords(k)) change(points[i]);
  };
  ShapePoint moved = to;
  switch (control) {
    case 1:
      each(1, [&](ShapePoint& p) { p = moved; });
      each(5, [&](ShapePoint& p) {
        along(p) = along(moved);
        across(p) -= dAcross;
      });
      each(0, [&](ShapePoint& p) { across(p) = across(moved); });
      each(6, [&](ShapePoint& p) { across(p) -= dAcross; });
      each(7, [&](ShapePoint& p) { across(p) = across(moved); });
      each(2, [&](ShapePoint& p) { along(p) = along(moved); });
      each(4, [&](ShapePoint& p) { along(p) = along(moved); });
      break;
    case 2:
      each(2, [&](ShapePoint& p) { p = moved; });
      for (int k : {1, 4, 5}) each(k, [&](ShapePoint& p) { along(p) = along(moved); });
      break;
    case 3:
      each(0, [&](ShapePoint& p) { p = moved; });
      each(1, [&](ShapePoint& p) { across(p) = across(moved); });
      for (int k : {5, 6}) each(k, [&](ShapePoint& p) { across(p) -= dAcross; });
      each(7, [&](ShapePoint& p) { across(p) = across(moved); });
      break;
    default: break;
  }
}

// The move of a control of the first arm made on every arm: at the same
// vertex of each, the increment turned as the arm is turned from the first
// (a quarter from down to left, left to up, up to right, right to down:
// (dv, dh) becomes (dh, -dv)); the straight segment after each arm then
// runs to the next arm's moved start, the last one's to the first's.
void MoveArms(std::vector<ShapePoint>& points, const std::vector<uint32_t>& arms, int32_t control, const ShapePoint& to,
              const ShapePoint& d) {
  if (arms.size() == 1) return MoveArrowVertices(points, control, arms[0], to, d);
  const size_t vertex = VertexRecords(control == 1 ? 1 : control == 2 ? 2 : 0)[0];
  for (size_t a = 0; a < arms.size(); ++a) {
    const auto first = points.begin() + long(kArrowRecords * a);
    std::vector<ShapePoint> arm(first, first + long(kArrowRecords));
    ShapePoint turned = d;
    for (uint32_t q = (arms[a] + 4 - arms[0]) % 4; q > 0; --q) turned = {turned.h, -turned.v};
    const ShapePoint at = a == 0 ? to : ShapePoint{arm[vertex].v + turned.v, arm[vertex].h + turned.h};
    MoveArrowVertices(arm, control, arms[a], at, turned);
    std::copy(arm.begin(), arm.end(), first);
  }
  for (size_t a = 0; a < arms.size(); ++a) {
    const ShapePoint next = points[kArrowRecords * ((a + 1) % arms.size())];
    points[kArrowRecords * a + 26] = points[kArrowRecords * a + 27] = next;
  }
}

double Distance(const ShapePoint& a, const ShapePoint& b) { return std::hypot(a.v - b.v, a.h - b.h); }

// The bubbles line up on the ray from the body's centre through `to`, each
// at its distance from the centre scaled as the dragged one's is.
void MoveBubbles(EasyShape& shape, const ShapeHandle& handle, const ShapePoint& to) {
  const std::vector<ShapePoint>& body = shape.subpaths[0].points;
  if (body.empty()) return;
  ShapePoint low = body[0], high = body[0];
  for (const ShapePoint& p : body) {
    low = {std::min(low.v, p.v), std::min(low.h, p.h)};
    high = {std::max(high.v, p.v), std::max(high.h, p.h)};
  }
  const ShapePoint q{(low.v + high.v) / 2, (low.h + high.h) / 2};
  const ShapePoint old = shape.subpaths[handle.subpath].points[handle.point];
  double theta = 0, k = 0;
  if (!(to == q)) {
    theta = std::atan2(to.v - q.v, to.h - q.h);
    // From the centre itself the distances give no ratio: the bubbles keep
    // theirs and only turn.
    const double before = Distance(old, q);
    k = before == 0 ? 1 : Distance(to, q) / before;
  }
  const size_t stop = TextAreaIndex(shape);
  for (size_t s = 1; s < stop; ++s) {
    std::vector<ShapePoint>& points = shape.subpaths[s].points;
    if (points.empty()) continue;
    const ShapePoint last = points.back();
    const double r = k * Distance(last, q);
    const ShapePoint placed{q.v + r * std::sin(theta), q.h + r * std::cos(theta)};
    for (ShapePoint& p : points) p = {p.v + placed.v - last.v, p.h + placed.h - last.h};
  }
}

// The rectangle the points of every subpath of more than three points span.
bool PointsBounds(const EasyShape& shape, const FixedRect& frame, FixedRect& out) {
  bool any = false;
  for (const Subpath& subpath : shape.subpaths) {
    if (subpath.points.size() <= 3) continue;
    for (const ShapePoint& p : subpath.points) {
      const FixedPoint at = ToDocument(p, frame);
      if (!any) out = {at.v, at.h, at.v, at.h};
      any = true;
      out = {std::min(out.top, at.v), std::min(out.left, at.h), std::max(out.bottom, at.v), std::max(out.right, at.h)};
    }
  }
  return any && out.bottom > out.top && out.right > out.left;
}

}  // namespace

std::vector<ShapeHandle> BuildHandleList(const EasyShape& shape, const FixedRect& frame) {
  std::vector<ShapeHandle> handles;
  if (shape.subpaths.empty() || shape.subpaths[0].points.empty()) return handles;
  const TemplateChunks chunks = shape.shapeTemplate.Chunks();
  const uint32_t direction = DirectionOf(shape);
  auto add = [&](int32_t control, size_t subpath, size_t point) {
    ShapeHandle handle;
    handle.control = control;
    handle.subpath = subpath;
    handle.point = point;
    handle.record = RecordNumber(shape, subpath, point);
    handle.position = ToDocument(shape.subpaths[subpath].points[point], frame);
    handle.low = {frame.top, frame.left};
    handle.high = {frame.bottom, frame.right};
    LimitControl(handle, direction, frame);
    handles.push_back(handle);
  };
  const size_t first = shape.subpaths[0].points.size();
  for (uint32_t control : chunks.Words(kTagControls).value_or(std::vector<uint32_t>{})) {
    if (control >= 1 && control <= 3 && IsBlockArrow(shape)) {
      add(int32_t(control), 0, control == 1 ? 2 : control == 2 ? 6 : 0);
    } else if (control == 4 && shape.subpaths.size() > 1) {
      size_t last = shape.subpaths.size() - 1;
      if (TextAreaIndex(shape) == last) --last;
      if (last > 0 && !shape.subpaths[last].points.empty()) add(4, last, shape.subpaths[last].points.size() - 1);
    } else if (control == 5) {
      add(5, 0, first - 1);
    }
  }
  for (uint32_t record : chunks.Words(kTagFreePoints).value_or(std::vector<uint32_t>{})) {
    // A free point names its record; one that names a header or lies past
    // the outline has no handle.
    size_t left = record;
    for (size_t s = 0; record != 0 && s < shape.subpaths.size(); ++s) {
      const size_t count = shape.subpaths[s].points.size();
      if (left >= 1 && left <= count) {
        add(0, s, left - 1);
        break;
      }
      if (left <= count + 1) break;
      left -= count + 1;
    }
  }
  return handles;
}

const ShapeHandle* HandleNear(const std::vector<ShapeHandle>& handles, const FixedPoint& point, int32_t reach) {
  for (const ShapeHandle& handle : handles) {
    if (std::abs(int64_t(handle.position.v) - point.v) < reach &&
        std::abs(int64_t(handle.position.h) - point.h) < reach)
      return &handle;
  }
  return nullptr;
}

FixedPoint ClampToHandle(const ShapeHandle& handle, const FixedPoint& point) {
  return {std::clamp(point.v, handle.low.v, handle.high.v), std::clamp(point.h, handle.low.h, handle.high.h)};
}

void ApplyHandleMove(EasyShape& shape, ShapeHandle& handle, const FixedPoint& to, const FixedRect& frame,
                     bool& boundsChanged, FixedRect& newFrame) {
  boundsChanged = false;
  if (handle.subpath >= shape.subpaths.size() || handle.point >= shape.subpaths[handle.subpath].points.size()) return;
  const FixedPoint clamped = ClampToHandle(handle, to);
  const ShapePoint moved = ToFraction(clamped, frame);
  std::vector<ShapePoint>& points = shape.subpaths[handle.subpath].points;
  const ShapePoint before = points[handle.point];
  const ShapePoint d{moved.v - before.v, moved.h - before.h};
  handle.position = clamped;
  switch (handle.control) {
    case 1:
    case 2:
    case 3:
      if (IsBlockArrow(shape)) MoveArms(points, ArmsOf(shape), handle.control, moved, d);
      return;
    case 4: MoveBubbles(shape, handle, moved); break;
    case 5: {
      // The tip is held by the first two and the last two records.
      const size_t n = points.size();
      for (size_t i : {size_t(0), size_t(1), n - 2, n - 1}) {
        if (i < n) points[i] = moved;
      }
      TurnPointerToTip(points, clamped, frame);
      break;
    }
    default: points[handle.point] = moved; break;
  }
  boundsChanged = PointsBounds(shape, frame, newFrame);
}

void ReframeShape(EasyShape& shape, const FixedRect& from, const FixedRect& to) {
  const double height = HeightOf(to), width = WidthOf(to);
  if (height == 0 || width == 0) return;
  for (Subpath& subpath : shape.subpaths) {
    for (ShapePoint& p : subpath.points) {
      p = {(FixedToDouble(from.top - to.top) + HeightOf(from) * p.v) / height,
           (FixedToDouble(from.left - to.left) + WidthOf(from) * p.h) / width};
    }
  }
}

PathBlock PathBlockOf(const EasyShape& shape) {
  PathBlock block;
  block.subpathCount = double(shape.subpaths.size());
  for (const Subpath& subpath : shape.subpaths) {
    block.records.push_back({double(subpath.number), double(subpath.points.size())});
    block.records.insert(block.records.end(), subpath.points.begin(), subpath.points.end());
  }
  return block;
}

}  // namespace lm::shapekit
