// The host transformation records that rotate and skew placed objects, and
// the two conversions between 16.16 pairs and doubles. Values written into a
// record are 16.16 (value x 65536 truncated toward zero).
#pragma once

#include "sdk/geometry.h"
#include "sdk/matrix.h"

namespace lm::import {

// `out` followed by the transformation about `pivot` whose linear part has
// b, -a, c, d in the record's words 1, 2, 4 and 5. With (sine, cosine, sine,
// cosine) it is the rotation about the pivot.
void BuildImageMatrix(const FixedPoint& pivot, double a, double b, double c, double d, Matrix& out);
// `out` followed by the skew: skewY in the record's word 2, skewX in word 4.
void MakeSkewMatrix(Fixed skewX, Fixed skewY, Matrix& out);

void FixedPointToDoubles(double out[2], Fixed a, Fixed b);
FixedPoint DoublesToFixedPair(double a, double b);

}  // namespace lm::import
