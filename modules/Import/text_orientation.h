// The orientation of imported text: its up and base vectors, the direction
// of its baseline and the angle between the two vectors (a skew when it is
// not a right angle).
#pragma once

#include "geometry.h"

namespace lm::import {

class CTextOrientation {
 public:
  virtual ~CTextOrientation() = default;

  // The vectors as the stream gives them, in an axis system of those
  // directions. Vectors of no length leave the orientation as it was.
  void Set(const DPoint& up, const DPoint& base, const AxisRecord& axes);

  DPoint up{0.0, 1.0};
  DPoint base{1.0, 0.0};
  double directionSine = 0.0;
  double directionCosine = 1.0;
  double betweenSine = 0.0;
  double betweenCosine = 1.0;
};

// The skew of the text's axes: cos / sin of the angle between them, 0 when
// either is too small to tell.
double ScaleRatioAbove(const CTextOrientation& orientation);

}  // namespace lm::import
