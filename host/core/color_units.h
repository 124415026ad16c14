// Colour components of 16 bits as units (0..1) and back, shared by the
// host's colour conversions. A gradient's colour table converts hundreds of
// colours on every draw, so the rounding takes no library call; it is the
// same as std::lround's (halves away from zero) for the values it is given.
#pragma once

#include <algorithm>
#include <cstdint>

namespace lm::host {

// `x` (0 <= x < 2^63) to the nearest whole number, halves up. The
// fractional part x - trunc(x) is exact in a double.
inline int64_t RoundedNonNegative(double x) {
  const int64_t whole = int64_t(x);
  return whole + (x - double(whole) >= 0.5 ? 1 : 0);
}

inline double ColorUnit(uint16_t c) { return c / 65535.0; }

// A unit clamped to 0..1 (not a number taken as 0) as a 16-bit component.
inline uint16_t ColorComponent(double unit) {
  const double clamped = unit > 0 ? std::min(unit, 1.0) : 0.0;
  return uint16_t(RoundedNonNegative(clamped * 65535.0));
}

}  // namespace lm::host
