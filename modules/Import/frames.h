// Frames of images and shapes given by three corners: gdp::CParallelogram,
// an axis-aligned size with a rotation, a skew and two mirror flags, and
// gdp::COval, an ellipse given by its centre and the ends of two conjugate
// semi-axes, which gives arcs in the form of the host's arc objects (whole
// degrees, from the vertical axis).
#pragma once

#include <cstdint>

#include "geometry.h"

namespace lm::import::gdp {

class CFloatRect : public DRect {};

class CParallelogram : public CFloatRect {
 public:
  CParallelogram() = default;
  CParallelogram(const DPoint& p, const DPoint& q, const DPoint& r, const AxisRecord& axes) { Set(p, q, r, axes); }
  virtual ~CParallelogram() = default;

  // P the first corner, R the end of the first edge from P, Q the corner
  // after R. The rectangle becomes (0, 0, width, height), negative along a
  // mirrored axis.
  void Set(const DPoint& p, const DPoint& q, const DPoint& r, const AxisRecord& axes);
  // The cotangent of the corner angle; 0 for a frame without skew.
  double ShearFactor() const;

  double rotationSine = 0.0;
  double rotationCosine = 0.0;
  double cornerSine = 0.0;
  double cornerCosine = 0.0;
  int32_t flipY = 0;
  int32_t flipX = 0;
  DPoint pointP;
  DPoint pointQ;
  DPoint pointR;
};

class COval : public CParallelogram {
 public:
  COval() = default;
  COval(const DPoint& centre, const DPoint& axisEnd1, const DPoint& axisEnd2, const AxisRecord& axes) {
    SetOval(centre, axisEnd1, axisEnd2, axes);
  }

  // The rectangle becomes centred on the origin, half-sizes width and height.
  void SetOval(const DPoint& centre, const DPoint& axisEnd1, const DPoint& axisEnd2, const AxisRecord& axes);
  // The bounds of the arc of the oval's rectangle (start and sweep taken in
  // whole degrees by the host).
  DRect ArcBounds(const DAngle& start, const DAngle& sweep) const;
  // An arc given by the vectors from the centre towards its start and end.
  DRect ArcGeometry(DRect& out, const DPoint& startVector, const DPoint& endVector, DAngle& start, DAngle& sweep,
                    const AxisRecord& axes) const;
  // The same for an axis-aligned ellipse (the caller resets the rotation and
  // the corner values first).
  DRect EllipseGeometry(DRect& out, const DPoint& startVector, const DPoint& endVector, DAngle& start, DAngle& sweep,
                        const AxisRecord& axes) const;
};

}  // namespace lm::import::gdp
