#include "text_orientation.h"

#include <cmath>

namespace lm::import {
namespace {

constexpr double kSmallest = 0.1;

}  // namespace

void CTextOrientation::Set(const DPoint& givenUp, const DPoint& givenBase, const AxisRecord& axes) {
  const double upLength = Length(givenUp), baseLength = Length(givenBase);
  if (!(upLength > 0.0) || !(baseLength > 0.0) || !std::isfinite(upLength * baseLength)) return;
  up = givenUp;
  base = givenBase;
  if (up.y * base.x - base.y * up.x < 0.0) {
    up.y = -up.y;
    base.y = -base.y;
  }
  const double xd = axes.xDirection, yd = axes.yDirection;
  const double xdLength = std::fabs(xd) != 0.0 ? std::fabs(xd) : 1.0;
  directionSine = xd * base.y / (xdLength * baseLength) * yd;
  directionCosine = xd * base.x / (xdLength * baseLength);
  betweenSine = (up.x * base.y - up.y * base.x) / (upLength * baseLength) * yd;
  betweenCosine = (base.y * up.y + up.x * base.x) / (upLength * baseLength);
}

double ScaleRatioAbove(const CTextOrientation& orientation) {
  if (std::fabs(orientation.betweenSine) < kSmallest) return 0.0;
  if (std::fabs(orientation.betweenCosine) < kSmallest) return 0.0;
  return orientation.betweenCosine / orientation.betweenSine;
}

}  // namespace lm::import
