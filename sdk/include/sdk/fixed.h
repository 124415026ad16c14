// 16.16 fixed-point and 2.30 fract helpers shared by the host and the modules.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "sdk/geometry.h"

namespace lm {

inline constexpr Fixed kFixedOne = 0x10000;
inline constexpr Fract kFractOne = 0x40000000;
// pi and pi/2 as the 16.16 values the modules compare against.
inline constexpr Fixed kFixedPi = 205888;
inline constexpr Fixed kFixedHalfPi = 102944;

inline constexpr int32_t SaturateToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

inline constexpr int16_t SaturateToInt16(int64_t value) {
  if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return int16_t(value);
}

// Out-of-range results saturate, as the host's own arithmetic does.
inline Fixed SaturateToFixed(double value) {
  if (std::isnan(value)) return 0;
  if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return Fixed(std::lround(value));
}

inline Fixed DoubleToFixed(double value) { return SaturateToFixed(value * 65536.0); }
inline constexpr double FixedToDouble(Fixed value) { return double(value) / 65536.0; }
inline constexpr Fixed IntToFixed(int32_t value) { return Fixed(uint32_t(value) << 16); }
inline constexpr int32_t FixedRound(Fixed value) { return int32_t((int64_t(value) + 0x8000) >> 16); }
inline constexpr int32_t FixedTrunc(Fixed value) { return value / kFixedOne; }

inline Fract DoubleToFract(double value) { return SaturateToFixed(value * 1073741824.0); }
inline constexpr double FractToDouble(Fract value) { return double(value) / 1073741824.0; }

}  // namespace lm
