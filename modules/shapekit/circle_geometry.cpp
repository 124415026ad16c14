#include "circle_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sdk/fixed.h"

namespace lm::shapekit {
namespace {

constexpr double kEpsilon = 0.00001;
constexpr double kLowest = -32767.99610900879;  // 0x800000FF
constexpr double kHighest = 32767.99609375;     // 0x7FFFFF00
constexpr double kTwoPi = 2 * std::numbers::pi;

double Mean3(double a, double b, double c) { return (a + b + c) / 3; }
double Middle3(double a, double b, double c) { return (std::min({a, b, c}) + std::max({a, b, c})) / 2; }
double Spread3(double a, double b, double c) { return std::max({a, b, c}) - std::min({a, b, c}); }
double Positive(double angle) { return angle < 0 ? angle + kTwoPi : angle; }

}  // namespace

double DoublePointDistance(const PointD& a, const PointD& b) { return std::hypot(a.v - b.v, a.h - b.h); }

std::optional<CircleD> CircleFromThreePoints(const PointD& p1, const PointD& p2, const PointD& p3) {
  double a = p1.v, b = p1.h, c = p2.v, d = p2.h, e = p3.v, f = p3.h;
  const bool sameH = std::fabs(b - d) < kEpsilon && std::fabs(b - f) < kEpsilon;
  const bool sameV = std::fabs(a - c) < kEpsilon && std::fabs(a - e) < kEpsilon;
  if (sameH && sameV) return CircleD{{Mean3(a, c, e), Mean3(b, d, f)}, kEpsilon};
  if (sameH) return CircleD{{Middle3(a, c, e), Mean3(b, d, f)}, Spread3(a, c, e) / 2};
  if (sameV) return CircleD{{Mean3(a, c, e), Middle3(b, d, f)}, Spread3(b, d, f) / 2};
  if (std::fabs(a - c) < kEpsilon) std::swap(c, e), std::swap(d, f);
  const double u = a - c, E = b * b - d * d + a * a - c * c, F = d - b, K = e - a;
  const double G = b * b - f * f + a * a - e * e;
  const double D = 2 * (f - b) * u + 2 * F * K;
  if (D == 0) return std::nullopt;
  const double y = (-u * G - K * E) / D;
  const double x = (E + 2 * y * F) / (2 * u);
  return CircleD{{x, y}, std::sqrt((b - y) * (b - y) + (a - x) * (a - x))};
}

std::optional<FixedRect> CircleRect(const CircleD& circle) {
  const double r = circle.radius;
  const PointD& o = circle.centre;
  if (!(kLowest < o.v - r && o.v + r < kHighest && kLowest < o.h - r && o.h + r < kHighest)) return std::nullopt;
  const Fixed v = DoubleToFixed(o.v), h = DoubleToFixed(o.h), R = DoubleToFixed(r);
  return FixedRect{v - R, h - R, v + R, h + R};
}

ArcD ArcFromPoints(const PointD& o, const PointD& p1, const PointD& p2, const PointD& p3) {
  const auto angle = [&o](const PointD& p) { return Positive(std::atan2(-(p.v - o.v), p.h - o.h)); };
  const double t1 = angle(p1), t3 = angle(p3);
  double t2 = angle(p2);
  const double s12 = Positive(t2 - t1), s13 = Positive(t3 - t1);
  const bool clockwise = s13 > s12 || (s13 >= s12 && s13 > std::numbers::pi);
  if (clockwise && t1 < t2) t2 -= kTwoPi;
  if (!clockwise && t2 < t1) t2 += kTwoPi;
  ArcD arc;
  arc.startDegrees = t1 * 180 / std::numbers::pi;
  arc.sweepDegrees = (t2 - t1) * 180 / std::numbers::pi;
  if (arc.sweepDegrees >= 360) arc.sweepDegrees -= 360;
  if (arc.sweepDegrees <= -360) arc.sweepDegrees += 360;
  int32_t a = DoubleToFixed(arc.startDegrees) >> 16;
  a = int16_t(a - 90);
  if (a < 0) a += 360;
  a = 360 - a;
  arc.hostStart = a == 360 ? 0 : a;
  arc.hostSweep = -DoubleToFixed(arc.sweepDegrees);
  return arc;
}

}  // namespace lm::shapekit
