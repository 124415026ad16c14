#include "svg_driver.h"

#include <vector>

#include "shell/module_globals.h"

namespace lm::vectorweb {
namespace {

using namespace lm::exportkit;

const lm::DrawState& State() { return *lm::ModuleHostGlobals->hostContext->drawState; }

Point Apply(const Point& p, const lm::Matrix* m) {
  if (m == nullptr) return p;
  return {m->m[0] * p.h + m->m[3] * p.v + m->m[6], m->m[1] * p.h + m->m[4] * p.v + m->m[7]};
}

int32_t FillBits() { return State().fillRule == 0 ? kPaintBitFillEvenOdd : kPaintBitFillWinding; }

}  // namespace

int32_t SvgExFilter::TakeSinglePath(int32_t mode, int32_t curved, int32_t flags, const lm::DoublePoint* points,
                                    int32_t count, const lm::Matrix* matrix) {
  // A clip outline is collected for the clip group, never taken as a shape.
  if (mode == kPaintClip || mode == kPaintClipCollect) return 0;
  return RecognizeShape(points, count, matrix, curved, strokeClose_, flags);
}

int32_t SvgExFilter::PaintWalkedPath(int32_t mode, int32_t closeFlag) { return PaintForMode(mode, closeFlag); }

int32_t SvgExFilter::RecognizeShape(const Point* points, int32_t count, const lm::Matrix* matrix, int32_t curved,
                                    int32_t close, int32_t flags) {
  if (SupportsShapes() == 0 || count <= 0) return 0;
  std::vector<Point> mapped;
  const Point* p = points;
  if (matrix != nullptr && !IsIdentityMatrix(*matrix)) {
    mapped.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) mapped[static_cast<size_t>(i)] = Apply(points[i], matrix);
    p = mapped.data();
  }
  std::vector<Point> polygon;
  if (curved != 0 && CurvesAreStraight(p, count)) {
    polygon.push_back(p[0]);
    for (int32_t i = 3; i < count; i += 4) polygon.push_back(p[i]);
    p = polygon.data();
    count = static_cast<int32_t>(polygon.size());
    curved = 0;
  }
  pathClose_ = close;
  if (curved == 0) {
    if (IsRectangleOutline(p, count)) {
      const RectShape r = RectangleParameters(p);
      return ShapeRect(r.x0, r.y0, r.x1, r.y1, r.angle, flags);
    }
    int32_t answer = 0;
    if (count == 2) answer = ShapeLine(p[0], p[1], flags);
    if (answer == 0) answer = close != 0 ? ShapePolygon(p, count, flags) : ShapePolyline(p, count, flags);
    return answer;
  }
  if (!IsEllipsePath(p, count)) return 0;
  const EllipseShape e = EllipseParameters(p);
  int32_t answer = 0;
  if (e.rx == e.ry) answer = ShapeCircle(e.centre, e.rx, flags);
  if (answer == 0) answer = ShapeEllipse(e.centre, e.rx, e.ry, e.angle, flags);
  return answer;
}

int32_t SvgExFilter::PaintWithFlags(int32_t flags, int32_t close) {
  return PaintForMode(PaintModeFromFlags(flags, clipActive_), close);
}

int32_t SvgExFilter::PaintForMode(int32_t mode, int32_t close) {
  const int32_t closeBit = close != 0 ? kPaintBitClose : 0;
  switch (mode) {
    case kPaintClip: return ClipPath(State().fillRule == 0 ? 1 : 0) != 0 && PaintPath(kPaintBitNoPaint) != 0 ? 1 : 0;
    case kPaintFill:
    case kPaintPenFill: return PaintPath(FillBits() | closeBit);
    case kPaintFillStroke: return PaintPath(kPaintBitStroke | FillBits() | closeBit);
    case kPaintStroke: return PaintPath(kPaintBitStroke | closeBit);
    case kPaintEnd: return PaintPath(kPaintBitNoPaint);
    case kPaintClipCollect: return ClipIfClipping();
    default: return 1;
  }
}

int32_t SvgExFilter::ClipIfClipping() {
  // The outline stays in the path data until the clip group is flushed.
  return clipActive_ != 0 ? ClipPath(State().fillRule == 0 ? 1 : 0) : 1;
}

int32_t SvgExFilter::BeginClip(int32_t* state) {
  SaveGraphicsState();
  clipPending_ = 1;
  clipActive_ = 1;
  clipNumber_ = state != nullptr ? *state : 0;
  return 1;
}

}  // namespace lm::vectorweb
