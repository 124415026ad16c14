// Shadings as bands. The shading's parameter runs from 0 at its start to 1
// at its end; its colour function is sampled along it, finely enough for a
// step to stay under one device unit, and neighbouring samples that keep
// within a few levels of each other share one band. Beyond the ends a
// shading that extends paints its end colours; one that does not paints
// nothing there. Each band reaches half a device unit into the next one,
// which is painted after it, so that no seam shows between them.
#include "pdf_shading.h"

#include <GfxState.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace filterkit::detail {
namespace {

constexpr int kMostSamples = 1024;
constexpr int kLevelsPerBand = 2;  // how far a band's colour may drift
constexpr double kOverlap = 0.5;   // device units a band reaches into the next
constexpr double kFlatness = 0.2;  // device units a circle's polygon may stray

struct Band {
  double from, to;  // along the shading's parameter
  Rgb colour;
};

class Sampler {
 public:
  explicit Sampler(GfxUnivariateShading* shading) : shading_(shading) {}

  // The colour at `s` of the parameter, clamped to the shading's ends.
  Rgb At(double s) const {
    const double t0 = shading_->getDomain0(), t1 = shading_->getDomain1();
    GfxColor colour{};
    shading_->getColor(t0 + std::clamp(s, 0.0, 1.0) * (t1 - t0), &colour);
    GfxRGB rgb{};
    shading_->getColorSpace()->getRGB(&colour, &rgb);
    return {uint8_t(colToByte(rgb.r)), uint8_t(colToByte(rgb.g)), uint8_t(colToByte(rgb.b))};
  }

  // The bands of [from, to] (inside [0, 1]) for a span `deviceLength` long.
  std::vector<Band> Bands(double from, double to, double deviceLength) const {
    std::vector<Band> bands;
    if (!(to > from)) return bands;
    const int samples = std::clamp(int(std::ceil(deviceLength)), 2, kMostSamples);
    const double step = (to - from) / samples;
    const auto drifted = [](Rgb a, Rgb b) {
      return std::abs(a.r - b.r) > kLevelsPerBand || std::abs(a.g - b.g) > kLevelsPerBand ||
             std::abs(a.b - b.b) > kLevelsPerBand;
    };
    int start = 0;
    Rgb first = At(from);
    for (int k = 1; k <= samples; ++k) {
      const Rgb here = At(from + k * step);
      if (k < samples && !drifted(first, here)) continue;
      const double a = from + start * step, b = from + k * step;
      bands.push_back({a, b, At((a + b) / 2)});
      start = k;
      first = here;
    }
    return bands;
  }

 private:
  GfxUnivariateShading* shading_;
};

struct UserPoint {
  double x, y;
};

Point ToDevice(GfxState* state, UserPoint p) {
  Point d{};
  state->transform(p.x, p.y, &d.x, &d.y);
  return d;
}

// How many device units one user unit becomes at most.
double DeviceScale(GfxState* state) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  state->transformDelta(1, 0, &ax, &ay);
  state->transformDelta(0, 1, &bx, &by);
  return std::max(std::hypot(ax, ay), std::hypot(bx, by));
}

std::array<UserPoint, 4> ClipCorners(GfxState* state) {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  state->getUserClipBBox(&xMin, &yMin, &xMax, &yMax);
  return {UserPoint{xMin, yMin}, {xMax, yMin}, {xMax, yMax}, {xMin, yMax}};
}

void FillPolygon(RecordEmitter& out, Rgb colour, const std::vector<Point>& points) {
  out.SolidFill(colour);
  out.Polygon(points);
}

// A circle as a polygon, counter-clockwise from angle 0 and closed, or
// clockwise when `reversed`.
void AppendCircle(GfxState* state, UserPoint centre, double radius, bool reversed, std::vector<Point>& points) {
  const double deviceRadius = radius * DeviceScale(state);
  int corners = 24;
  if (deviceRadius > kFlatness)
    corners = std::max(corners, int(std::ceil(std::numbers::pi / std::acos(1 - kFlatness / deviceRadius))));
  corners = std::min(corners, 720);
  for (int k = 0; k <= corners; ++k) {
    const double angle = 2 * std::numbers::pi * (reversed ? corners - k : k) / corners;
    points.push_back(ToDevice(state, {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}));
  }
}

// The ring between two circles, the inner one inside the outer, as one
// polygon: the outer circle, a seam in, the inner circle the other way round.
void FillRing(GfxState* state, RecordEmitter& out, Rgb colour, UserPoint outerCentre, double outerRadius,
              UserPoint innerCentre, double innerRadius) {
  std::vector<Point> points;
  AppendCircle(state, outerCentre, outerRadius, false, points);
  if (innerRadius > 0) AppendCircle(state, innerCentre, innerRadius, true, points);
  FillPolygon(out, colour, points);
}

}  // namespace

void DrawAxialShading(GfxState* state, GfxAxialShading* shading, RecordEmitter& out) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  shading->getCoords(&x0, &y0, &x1, &y1);
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  if (!(length2 > 0)) return;  // an axis without a direction paints nothing
  const double length = std::sqrt(length2), nx = -dy / length, ny = dx / length;
  // Where the clip's corners fall along the axis (s) and across it (u).
  double sMin = 1e300, sMax = -1e300, uMin = 1e300, uMax = -1e300;
  for (const UserPoint& c : ClipCorners(state)) {
    const double s = ((c.x - x0) * dx + (c.y - y0) * dy) / length2, u = (c.x - x0) * nx + (c.y - y0) * ny;
    sMin = std::min(sMin, s), sMax = std::max(sMax, s), uMin = std::min(uMin, u), uMax = std::max(uMax, u);
  }
  if (!shading->getExtend0()) sMin = std::max(sMin, 0.0);
  if (!shading->getExtend1()) sMax = std::min(sMax, 1.0);
  if (!(sMax > sMin)) return;
  const Point d0 = ToDevice(state, {x0, y0}), d1 = ToDevice(state, {x1, y1});
  const double deviceLength = std::hypot(d1.x - d0.x, d1.y - d0.y);
  const Sampler sampler(shading);
  std::vector<Band> bands;
  if (sMin < 0) bands.push_back({sMin, std::min(0.0, sMax), sampler.At(0)});
  for (const Band& band : sampler.Bands(std::max(sMin, 0.0), std::min(sMax, 1.0),
                                        deviceLength * (std::min(sMax, 1.0) - std::max(sMin, 0.0))))
    bands.push_back(band);
  if (sMax > 1) bands.push_back({std::max(1.0, sMin), sMax, sampler.At(1)});
  const double overlap = deviceLength > 0 ? kOverlap / deviceLength : 0;
  const auto at = [&](double s, double u) { return ToDevice(state, {x0 + s * dx + u * nx, y0 + s * dy + u * ny}); };
  for (size_t i = 0; i < bands.size(); ++i) {
    const double from = bands[i].from, to = i + 1 < bands.size() ? bands[i].to + overlap : bands[i].to;
    FillPolygon(out, bands[i].colour, {at(from, uMin), at(to, uMin), at(to, uMax), at(from, uMax)});
  }
}

bool DrawRadialShading(GfxState* state, GfxRadialShading* shading, RecordEmitter& out) {
  double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
  shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
  const double apart = std::hypot(x1 - x0, y1 - y0);
  // The outer end is the circle that holds the other; bands go from it in.
  const bool growing = r1 >= r0;
  if (r0 < 0 || r1 < 0 || apart + std::min(r0, r1) > std::max(r0, r1) + 1e-9) return false;
  const double sOuter = growing ? 1 : 0, sInner = growing ? 0 : 1;
  const bool extendOuter = growing ? shading->getExtend1() : shading->getExtend0();
  const bool extendInner = growing ? shading->getExtend0() : shading->getExtend1();
  const auto centre = [&](double s) { return UserPoint{x0 + s * (x1 - x0), y0 + s * (y1 - y0)}; };
  const auto radius = [&](double s) { return r0 + s * (r1 - r0); };
  const double scale = DeviceScale(state);
  if (!(scale > 0)) return true;
  const Sampler sampler(shading);
  if (extendOuter) {
    // Beyond the outer circle: out to a circle round it that holds the clip.
    const UserPoint c = centre(sOuter);
    double reach = radius(sOuter);
    for (const UserPoint& corner : ClipCorners(state))
      reach = std::max(reach, std::hypot(corner.x - c.x, corner.y - c.y));
    if (reach > radius(sOuter))
      FillRing(state, out, sampler.At(sOuter), c, reach + 1 / scale, c,
               std::max(0.0, radius(sOuter) - kOverlap / scale));
  }
  std::vector<Band> bands = sampler.Bands(0, 1, (apart + std::abs(r1 - r0)) * scale);
  if (growing) std::reverse(bands.begin(), bands.end());  // the outer band first
  for (size_t i = 0; i < bands.size(); ++i) {
    const double outer = growing ? bands[i].to : bands[i].from, inner = growing ? bands[i].from : bands[i].to;
    const double shrink = i + 1 < bands.size() ? kOverlap / scale : 0;
    FillRing(state, out, bands[i].colour, centre(outer), radius(outer), centre(inner),
             std::max(0.0, radius(inner) - shrink));
  }
  if (extendInner && radius(sInner) > 0)
    FillRing(state, out, sampler.At(sInner), centre(sInner), radius(sInner), {}, 0);
  return true;
}

Rgb PatternColour(GfxPattern* pattern) {
  if (pattern == nullptr || pattern->getType() != 2) return {0, 0, 0};
  GfxShading* shading = static_cast<GfxShadingPattern*>(pattern)->getShading();
  if (shading == nullptr || (shading->getType() != 2 && shading->getType() != 3)) return {0, 0, 0};
  return Sampler(static_cast<GfxUnivariateShading*>(shading)).At(0.5);
}

}  // namespace filterkit::detail
