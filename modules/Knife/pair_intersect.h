// The points where two segment pieces meet, as pairs of curve parameters.
#pragma once

#include <cstdint>

namespace lm::knife {

// A piece as the intersection takes it: its control values, its directions
// along x and y (+1, -1 or 0) and its bend (0 straight, else +-1).
struct PairSegment {
  double x[4], y[4];
  int32_t xDirection, yDirection, bend;
};

// The capacity the combination engine passes.
inline constexpr int32_t kPairCapacity = 14;

// Records the meeting points of a and b into tA/tB (count set to 0 first;
// -capacity after an overflow). Answers 0, or one of the codes 301 to 324 for
// inconsistent geometry; pairs recorded before that stay recorded.
int32_t IntersectSegmentPair(const PairSegment& a, const PairSegment& b, int32_t capacity, int32_t* count, double* tA,
                             double* tB);

}  // namespace lm::knife
