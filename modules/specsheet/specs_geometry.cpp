#include "specs_geometry.h"

#include <cmath>
#include <cstdint>

#include "sdk/fixed.h"

namespace lm::specsheet {
namespace {

// Degrees per radian as the host's 16.16 constant has it.
constexpr double kDegreesPerRadian = 57.2958;
constexpr double kFullTurn = 360.0;
// Compass values this close below a full turn read as 0.
constexpr double kTurnSnap = 359.9;

double Wrap(double degrees) {
  double wrapped = std::fmod(degrees, kFullTurn);
  if (wrapped < 0) wrapped += kFullTurn;
  return wrapped;
}

}  // namespace

double DirectionDegrees(Fixed dh, Fixed dv) {
  if (dv == 0) return dh < 0 ? 180.0 : 0.0;
  return std::atan2(FixedToDouble(dv), FixedToDouble(dh)) * kDegreesPerRadian;
}

void LineLengthAndAngle(const FixedRect& line, bool compass, double* length, double* angle) {
  const double dh = FixedToDouble(line.left) - FixedToDouble(line.right);
  const double dv = FixedToDouble(line.top) - FixedToDouble(line.bottom);
  const double distance = std::sqrt(dh * dh + dv * dv);
  if (length != nullptr) *length = distance;
  // A line of no length has no direction: it reads 0 in either convention.
  if (distance == 0) {
    if (angle != nullptr) *angle = 0;
    return;
  }
  double d = DirectionDegrees(line.right - line.left, line.bottom - line.top);
  if (d < 0) d += kFullTurn;
  // Counter-clockwise on a page whose vertical axis points down.
  if (d != 0) d = kFullTurn - d;
  if (compass) d = ToCompassAngle(d);
  if (angle != nullptr) *angle = d;
}

double ToCompassAngle(double degrees) {
  double x = degrees - 90.0;
  if (x < 0) x += kFullTurn;
  x = kFullTurn - x;
  if (x >= kTurnSnap) return 0.0;
  return Wrap(x);
}

double FromCompassAngle(double compass) {
  double x = kFullTurn - compass;
  if (x >= kTurnSnap) x = 0;
  return Wrap(x + 90.0);
}

FixedPoint LineEnd(Fixed startV, Fixed startH, double length, double angle, bool compass) {
  const double degrees = compass ? FromCompassAngle(angle) : angle;
  const double radians = degrees / kFullTurn * M_PI * 2;
  return FixedPoint{Fixed(startV - DoubleToFixed(length * std::sin(radians))),
                    Fixed(startH + DoubleToFixed(length * std::cos(radians)))};
}

bool IsSoundRect(const FixedRect& rect) {
  const Fixed limit = Fixed(kCoordinateLimit * 65536.0);
  for (Fixed edge : {rect.top, rect.left, rect.bottom, rect.right}) {
    if (edge < -limit || edge > limit) return false;
  }
  return int64_t(rect.bottom) - rect.top >= kMinimumExtent && int64_t(rect.right) - rect.left >= kMinimumExtent;
}

}  // namespace lm::specsheet
