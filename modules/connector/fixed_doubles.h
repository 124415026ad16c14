// Points between 16.16 and doubles for the geometry of the network solver:
// two values to a pair of doubles, and a pair of doubles back to one 16.16
// point held in 64 bits (the first value in the low half).
#pragma once

#include <cstdint>
#include <cstring>

#include "sdk/geometry.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::connector {

// Angles of the geometry, in radians: half a turn, and the two degrees
// within which a direction counts as along an axis.
inline constexpr double kHalfTurn = 3.14159265358979323846;
inline constexpr double kTwoDegrees = 0.03490658503988659;

inline double* FixedPointToDoubles(double* out, Fixed a, Fixed b) {
  out[0] = Host().FixedToDouble(a);
  out[1] = Host().FixedToDouble(b);
  return out;
}

inline uint64_t DoublesToFixedPair(double a, double b) {
  return uint64_t(uint32_t(Host().DoubleToFixed(a))) | (uint64_t(uint32_t(Host().DoubleToFixed(b))) << 32);
}

// The pair as a point, vertical first.
inline FixedPoint PairToPoint(uint64_t pair) {
  FixedPoint point{};
  static_assert(sizeof point == sizeof pair);
  std::memcpy(&point, &pair, sizeof point);
  return point;
}

}  // namespace lm::connector
