// The rules by which each gradient kind fills the index buffer: the radial
// sweep, the directional ramp, nested rectangles and nested ellipses. The
// buffer is cleared before a rasterizer runs, so pixels a rule does not
// reach show step 0.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "directional_ramp.h"
#include "gradient_raster.h"
#include "sdk/fixed.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "transform_kind.h"
#include "view_mapping.h"

namespace lm::gradient {
namespace {

constexpr int32_t kTurn = 2048;

struct PixelXY {
  double x, y;
};

// p0 and p1 in the pixels of a square of the frame's larger side, centred on
// the frame, then placed in the rendered rectangle.
void MapPointsToSquare(const RenderContext& c, PixelXY& p0, PixelXY& p1) {
  const GradientInkHeader& h = c.ink->header;
  const int32_t w = c.frameWidth(), ht = c.frameHeight(), s = std::max(w, ht);
  auto map = [&](const FixedPoint& p) {
    PixelXY out{std::ceil(FixedToDouble(p.h) * s), std::ceil(FixedToDouble(p.v) * s)};
    if (w < ht)
      out.x -= (ht - w) >> 1;
    else
      out.y -= (w - ht) >> 1;
    out.x += c.frameX(), out.y += c.frameY();
    return out;
  };
  p0 = map(h.startPoint);
  p1 = map(h.endPoint);
}

uint8_t* Row(const RenderContext& c, int32_t y) { return c.buffer.pixels + int64_t(y) * c.buffer.width; }

}  // namespace

bool RedrawInterrupted() {
  DocumentService* document = ModuleHostGlobals ? Services().document : nullptr;
  return document != nullptr && document->IsRedrawInterrupted != nullptr && document->IsRedrawInterrupted() != 0;
}

int32_t RasterizeRadial(const RenderContext& c) {
  const int32_t n = c.stepCount;
  PixelXY p0, p1;
  MapPointsToSquare(c, p0, p1);
  const double degrees = std::atan2(p0.y - p1.y, p1.x - p0.x) * 180.0 / std::numbers::pi;
  int32_t a = int32_t(std::trunc(180.0 - degrees)) % 360;
  if (a < 0) a += 360;
  const int32_t s = (int32_t(std::ceil(a * 2048.0 / 360.0)) + 1) % kTurn;
  std::vector<uint8_t> table(kTurn, 0);
  const uint32_t flags = c.ink->header.flags;
  if (!(flags & kGradientFullTurn)) {
    for (int32_t i = 0; i < 1024; ++i) {
      const uint8_t v = uint8_t(int64_t(i) * n / 1024);
      table[size_t((s + i) % kTurn)] = table[size_t((s + 2047 - i) % kTurn)] = v;
    }
  } else {
    for (int32_t i = 0; i < kTurn; ++i) {
      int32_t v = int32_t(int64_t(i) * n / 2048);
      if (flags & kGradientCounterClockwise) v = n - 1 - v;
      table[size_t((s + i) % kTurn)] = uint8_t(v);
    }
  }
  const int64_t x0 = int64_t(p0.x), y0 = int64_t(p0.y);
  for (int32_t y = 0; y < c.buffer.height; ++y) {
    uint8_t* row = Row(c, y);
    const int64_t d = std::abs(y - y0);
    if (d == 0) {
      for (int32_t x = 0; x < c.buffer.width; ++x) row[x] = x < x0 ? table[0] : table[1024];
      continue;
    }
    const bool above = y < y0;
    for (int32_t x = 0; x < c.buffer.width; ++x) {
      const int64_t dx = x - x0;
      int64_t v;
      if (above ? x <= x0 - d : x < x0 - d)
        v = -(256 * d / dx);
      else if (above ? x < x0 + d : x <= x0 + d)
        v = 512 + 256 * dx / d;
      else
        v = 1024 - 256 * d / dx;
      v = ((v % kTurn) + kTurn) % kTurn;
      row[x] = table[size_t(above ? v : 2047 - v)];
    }
  }
  return 0;
}

namespace {

// The directional ramp's axis in the rendered rectangle's pixels, from the
// lower end to the higher; `r` counts the steps down when the ink's axis
// ran the other way.
struct RampAxis {
  double ax, ay, bx, by;
  int32_t r;
};

RampAxis AxisOf(const RenderContext& c) {
  const GradientInkHeader& h = c.ink->header;
  const int32_t n = c.stepCount, w = c.frameWidth(), ht = c.frameHeight();
  double ax, ay, bx, by;
  if ((h.flags & kGradientEditorPoints) != 0) {
    ax = std::trunc(FixedToDouble(h.startPoint.h) * w), ay = std::trunc(FixedToDouble(h.startPoint.v) * ht);
    bx = std::trunc(FixedToDouble(h.endPoint.h) * w), by = std::trunc(FixedToDouble(h.endPoint.v) * ht);
  } else {
    const double s = std::max(w, ht);
    const double dx = (FixedToDouble(h.endPoint.h) - 0.5) * s, dy = (FixedToDouble(h.endPoint.v) - 0.5) * s;
    ax = dx > 0 ? 0 : w - 1, ay = dy > 0 ? 0 : ht - 1;
    if (dx == 0) {
      bx = ax, by = dy > 0 ? ht - 1 : 0;
    } else if (dy == 0) {
      bx = dx > 0 ? w - 1 : 0, by = ay;
    } else {
      const double m = dy / dx, p = (std::abs(w * dx / dy) + ht) / std::abs(m + 1 / m);
      bx = ax + std::copysign(p, dx), by = ay + std::copysign(std::abs(m) * p, dy);
    }
  }
  ax += c.frameX(), bx += c.frameX(), ay += c.frameY(), by += c.frameY();
  const bool reversed = bx < ax || (bx == ax && by < ay);
  if (reversed) std::swap(ax, bx), std::swap(ay, by);
  return {ax, ay, bx, by, reversed ? n - 1 : 0};
}

}  // namespace

bool DirectionalRowsRepeat(const RenderContext& c) {
  const RampAxis axis = AxisOf(c);
  return axis.bx != axis.ax && axis.by == axis.ay;
}

int32_t RasterizeDirectional(const RenderContext& c) {
  const GradientInkHeader& h = c.ink->header;
  const int32_t n = c.stepCount, w = c.frameWidth(), ht = c.frameHeight();
  const bool fromPoints = (h.flags & kGradientEditorPoints) != 0;
  const auto [ax, ay, bx, by, r] = AxisOf(c);
  const int32_t width = c.buffer.width;
  if (bx == ax) {
    // A vertical axis: every row is one colour.
    const double length = std::max(by - ay + 1, 1.0);
    const RampRow ramp{ay, length, n, r};
    for (int32_t y = 0; y < c.buffer.height; ++y) std::memset(Row(c, y), ramp.ValueAt(y), size_t(width));
    return 0;
  }
  const double dx = bx - ax, dy = by - ay;
  double length =
      fromPoints ? std::trunc(std::abs(dx) + std::abs(dy * dy / dx)) : std::trunc(w + std::abs(ht * dy / dx));
  length = std::max(length, 1.0);
  for (int32_t y = 0; y < c.buffer.height; ++y) {
    uint8_t* row = Row(c, y);
    if (y > 0 && dy == 0) {
      std::memcpy(row, Row(c, 0), size_t(width));
      continue;
    }
    // Lines across the axis shift by dy / dx a row.
    RampRow{ax + (ay - y) * dy / dx, length, n, r}.Fill(row, width);
  }
  return 0;
}

using BoxFill = void (*)(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t value,
                         const IndexBuffer& buffer);

// Boxes 0 .. N - 2 from the frame toward the inner rectangle (frame pixels),
// each filled with its step; the last step is never reached.
int32_t FillNestedBoxes(const RenderContext& c, double iTop, double iLeft, double iBottom, double iRight,
                        BoxFill fill) {
  const int32_t n = c.stepCount;
  const double ht = c.frameHeight(), w = c.frameWidth();
  const double top = iTop / n, left = iLeft / n, bottom = (ht - iBottom) / n, right = (w - iRight) / n;
  AddPixelOrigin(c.frameX(), c.frameY());
  for (int32_t i = 0; i <= n - 2; ++i) {
    fill(int32_t(i * top), int32_t(i * left), int32_t(ht - i * bottom), int32_t(w - i * right), uint8_t(i), c.buffer);
    if (i % 20 == 0 && RedrawInterrupted()) break;
  }
  AddPixelOrigin(-c.frameX(), -c.frameY());
  return 0;
}

namespace {

// Under a turning view the boxes follow the shape rule along `outline`
// (document points), whose area rectangle places the gradient's points.
// The port lays the pixel map through the view matrix, so the outline stays
// in the area's own coordinates.
int32_t RasterizeAlongOutline(const RenderContext& c, const GradientInk& ink, const FixedRect& area,
                              const std::vector<DoublePoint>& outline) {
  const int32_t count = int32_t(outline.size());
  DrawFillRecord record{};
  record.area = area;
  record.outlineMode = 1;
  record.points = outline.data();
  record.counts = &count;
  record.subpaths = 1;
  RenderContext shape = c;
  shape.ink = &ink;
  shape.drawFill = &record;
  return RasterizeShape(shape);
}

}  // namespace

int32_t RasterizeRectangular(const RenderContext& c) {
  const GradientInkHeader& h = c.ink->header;
  if (IsRotatingTransform()) {
    const FixedRect& a = c.areaBounds;
    const double t = FixedToDouble(a.top), l = FixedToDouble(a.left);
    const double b = FixedToDouble(a.bottom), r = FixedToDouble(a.right);
    return RasterizeAlongOutline(c, *c.ink, a, {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
  }
  const double ht = c.frameHeight(), w = c.frameWidth();
  return FillNestedBoxes(c, FixedToDouble(h.startPoint.v) * ht, FixedToDouble(h.startPoint.h) * w,
                         FixedToDouble(h.endPoint.v) * ht, FixedToDouble(h.endPoint.h) * w, &FillRectIndex);
}

namespace {

// The area grown about its centre by sqrt(2), whose inscribed ellipse passes
// through the area's corners, with the points moved to keep their place.
int32_t RasterizeTurnedEllipse(const RenderContext& c) {
  const FixedRect& a = c.areaBounds;
  const double t = FixedToDouble(a.top), l = FixedToDouble(a.left);
  const double height = FixedToDouble(a.bottom) - t, width = FixedToDouble(a.right) - l;
  const double grownHeight = height * std::numbers::sqrt2, grownWidth = width * std::numbers::sqrt2;
  const double gt = t - (grownHeight - height) / 2, gl = l - (grownWidth - width) / 2;
  const FixedRect grown{DoubleToFixed(gt), DoubleToFixed(gl), DoubleToFixed(gt + grownHeight),
                        DoubleToFixed(gl + grownWidth)};
  GradientInk ink = *c.ink;
  auto place = [](Fixed fraction, double size, double origin, double grownOrigin, double grownSize) {
    return grownSize > 0 ? DoubleToFixed((FixedToDouble(fraction) * size + origin - grownOrigin) / grownSize) : 0;
  };
  for (FixedPoint* p : {&ink.header.startPoint, &ink.header.endPoint}) {
    p->v = place(p->v, height, t, gt, grownHeight);
    p->h = place(p->h, width, l, gl, grownWidth);
  }
  std::vector<DoublePoint> outline;
  if (const int32_t error = MakeEllipsePolygon(grown, CurrentViewMapping().scale, outline)) return error;
  return RasterizeAlongOutline(c, ink, grown, outline);
}

}  // namespace

int32_t RasterizeElliptical(const RenderContext& c) {
  if (IsRotatingTransform()) return RasterizeTurnedEllipse(c);
  const GradientInkHeader& h = c.ink->header;
  const double ht = c.frameHeight(), w = c.frameWidth();
  // The inner rectangle, shrunk about its centre so that its grown ellipse
  // is the one the points span.
  const float shrink = float(1.0 / std::sqrt(2.0));
  double iTop = FixedToDouble(h.startPoint.v) * ht, iLeft = FixedToDouble(h.startPoint.h) * w;
  double iBottom = FixedToDouble(h.endPoint.v) * ht, iRight = FixedToDouble(h.endPoint.h) * w;
  const double cy = (iTop + iBottom) / 2, cx = (iLeft + iRight) / 2;
  iTop = cy - (cy - iTop) * shrink, iBottom = cy + (iBottom - cy) * shrink;
  iLeft = cx - (cx - iLeft) * shrink, iRight = cx + (iRight - cx) * shrink;
  return FillNestedBoxes(c, iTop, iLeft, iBottom, iRight, &FillEllipseIndex);
}

int32_t RasterizeSpiral(const RenderContext& c) {
  const uint32_t flags = c.ink->header.flags;
  const bool fullTurn = (flags & kGradientFullTurn) != 0;
  PixelXY p0, p1;
  MapPointsToSquare(c, p0, p1);
  const int32_t w = c.frameWidth(), ht = c.frameHeight();
  p0.x -= (ht - w) >> 1, p1.x -= (ht - w) >> 1;
  const int64_t a = int64_t(std::trunc(std::atan2(p0.y - p1.y, p1.x - p0.x) * 180.0 / std::numbers::pi));
  const int64_t start = fullTurn ? (a * 1024 / 180) / 2 : a * 1024 / 180 - 1024;
  const int64_t x0 = int64_t(p0.x), y0 = int64_t(p0.y);
  const double fw = std::max(w, 1), fh = std::max(ht, 1);
  const bool invert = fullTurn && (flags & kGradientCounterClockwise);
  for (int32_t y = 0; y < c.buffer.height; ++y) {
    uint8_t* row = Row(c, y);
    const int64_t d = std::abs(y - y0);
    const bool below = y > y0;
    for (int32_t x = 0; x < c.buffer.width; ++x) {
      const double qx = (x - p0.x) / fw, qy = (y - p0.y) / fh;
      const int64_t radial = int64_t(std::trunc((1 - (qx * qx + qy * qy)) * 1440.0 * 1024.0 / 360.0));
      const int64_t dx = below ? x0 - x : x - x0;
      int64_t angular;
      if (d == 0) {
        angular = fullTurn && x > x0 ? 1024 : 0;
      } else if (dx < -d) {
        angular = 1 - 256 * d / dx;
      } else if (dx > d) {
        angular = 1024 - 256 * d / dx;
      } else {
        angular = (below && fullTurn ? 1536 : 512) + 256 * dx / d;
      }
      if (fullTurn) angular /= 2;
      const uint8_t v = uint8_t(((radial + angular + start) >> 2) & 0xFF);
      row[x] = invert ? uint8_t(v ^ 0xFF) : v;
    }
  }
  return 0;
}

Rasterizer RasterizerOf(int32_t kind) {
  switch (kind) {
    case kGradientRadial: return &RasterizeRadial;
    case kGradientDirectional: return &RasterizeDirectional;
    case kGradientShape: return &RasterizeShape;
    case kGradientRectangular: return &RasterizeRectangular;
    case kGradientElliptical: return &RasterizeElliptical;
    case kGradientSpiral: return &RasterizeSpiral;
    default: return nullptr;
  }
}

}  // namespace lm::gradient
