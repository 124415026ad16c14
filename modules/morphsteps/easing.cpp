#include "easing.h"

#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

// Rounds a 16.16 value to a whole number by its bit 15.
int16_t RoundedPercent(int64_t value) { return int16_t((value >> 16) + ((value & 0x8000) != 0 ? 1 : 0)); }

}  // namespace

Fixed EaseFraction(Fixed t, Fixed lo, Fixed hi, int16_t type) {
  if (type == kEaseLinear) return t;
  const Fixed u = Host().FixedDiv(t - lo, hi - lo);
  return lo + Host().FixedMul(hi - lo, EasingCurve(u, type));
}

Fixed EasingCurve(Fixed u, int16_t type) {
  // The cosine of pi x u, from 2.30 to 16.16.
  const Fixed c = Host().FractCos(Host().FixedMul(u, kFixedPi)) >> 14;
  switch (type) {
    case kEaseIn: return Host().FixedMul(u, u);
    case kEaseOut: return kFixedOne - Host().FixedMul(kFixedOne - u, kFixedOne - u);
    case kEaseFastEnds: return (u - ((kFixedOne - c) >> 2)) * 2;
    case kEaseSlowEnds: return (kFixedOne - c) >> 1;
    default: return u;
  }
}

void DefaultStepRange(int16_t n, int16_t* first, int16_t* last) {
  const int64_t b = Host().FixedRatio(1, n + 1);
  *first = RoundedPercent(b * 100);
  *last = RoundedPercent((kFixedOne - b) * 100);
}

int16_t IsDefaultStepRange(int16_t shapeCount, int16_t startPercent, int16_t endPercent) {
  int16_t first = 0;
  int16_t last = 0;
  DefaultStepRange(shapeCount, &first, &last);
  return startPercent == first && endPercent == last ? 1 : 0;
}

}  // namespace lm::morphsteps
