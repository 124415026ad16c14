// 16.16 Fixed and 2.30 Fract arithmetic. Products and quotients are taken in
// 64 bits and rounded to nearest; anything that does not fit in 32 bits, and
// division by zero, saturates towards the sign of the exact result.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "maths_internal.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// (a << shift) / b, rounded half away from zero, saturated.
int32_t ShiftedQuotient(int32_t a, int32_t b, int shift) {
  if (b == 0) return a < 0 ? kMin : kMax;
  const int64_t n = int64_t(a) * (int64_t(1) << shift);
  int64_t q = n / b;
  const int64_t r = n % b;
  if (2 * std::llabs(r) >= std::llabs(int64_t(b))) q += ((n < 0) == (b < 0)) ? 1 : -1;
  return SaturateToInt32(q);
}

// (a * b) >> shift, rounded half up, saturated.
int32_t ShiftedProduct(int32_t a, int32_t b, int shift) {
  const int64_t p = int64_t(a) * int64_t(b);
  return SaturateToInt32((p + (int64_t(1) << (shift - 1))) >> shift);
}

Fixed HostDoubleToFixed(double value) { return DoubleToFixed(value); }
double HostFixedToDouble(Fixed value) { return FixedToDouble(value); }
Fixed HostIntToFixed(int32_t value) { return SaturateToInt32(int64_t(value) * kFixedOne); }
// Cut toward zero; RoundFixedToShort rounds.
int32_t HostFixedToInt(Fixed value) { return value / kFixedOne; }
int16_t HostRoundFixedToShort(Fixed value) { return SaturateToInt16((int64_t(value) + 0x8000) >> 16); }

Fixed HostFixedMul(Fixed a, Fixed b) { return ShiftedProduct(a, b, 16); }
Fixed HostFixedDiv(Fixed a, Fixed b) { return ShiftedQuotient(a, b, 16); }
Fixed HostFixedRatio(int32_t numerator, int32_t denominator) { return ShiftedQuotient(numerator, denominator, 16); }

// The square root of a negative value is taken as 0.
Fixed HostFixedSqrt(Fixed value) {
  if (value <= 0) return 0;
  return SaturateToFixed(std::sqrt(double(value) * 65536.0));
}

Fract HostFractMul(Fract a, Fract b) { return ShiftedProduct(a, b, 30); }
Fract HostFractDiv(Fract a, Fract b) { return ShiftedQuotient(a, b, 30); }
Fract HostFractSin(Fixed radians) { return DoubleToFract(std::sin(FixedToDouble(radians))); }
Fract HostFractCos(Fixed radians) { return DoubleToFract(std::cos(FixedToDouble(radians))); }

// The angle of the vector (x, y) from the x axis, in -pi..pi radians.
Fixed HostFixedAtan2(Fixed x, Fixed y) { return DoubleToFixed(std::atan2(double(y), double(x))); }

Fixed HostPointDistance(const FixedPoint* a, const FixedPoint* b) {
  const int64_t dv = int64_t(a->v) - b->v;
  const int64_t dh = int64_t(a->h) - b->h;
  if (dh == 0) return SaturateToInt32(std::llabs(dv));
  if (dv == 0) return SaturateToInt32(std::llabs(dh));
  return SaturateToFixed(std::sqrt(double(dv) * double(dv) + double(dh) * double(dh)));
}

}  // namespace

void InstallFixedProcs(HostProcs& procs) {
  procs.DoubleToFixed = HostDoubleToFixed;
  procs.FixedToDouble = HostFixedToDouble;
  procs.IntToFixed = HostIntToFixed;
  procs.FixedToInt = HostFixedToInt;
  procs.RoundFixedToShort = HostRoundFixedToShort;
  procs.FixedMul = HostFixedMul;
  procs.FixedDiv = HostFixedDiv;
  procs.FixedRatio = HostFixedRatio;
  procs.FixedSqrt = HostFixedSqrt;
  procs.FractMul = HostFractMul;
  procs.FractDiv = HostFractDiv;
  procs.FractSin = HostFractSin;
  procs.FractCos = HostFractCos;
  procs.FixedAtan2 = HostFixedAtan2;
  procs.PointDistance = HostPointDistance;
}

}  // namespace lm::host
