// The import's shape arithmetic in doubles: points, rectangles and angles
// with their 16.16 forms. Every conversion to 16.16 multiplies by 65536 and
// truncates toward zero; the angle constants are the ten-decimal values the
// arc arithmetic is tuned to, not the full double pi.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::import {

inline constexpr double kPi = 3.1415926536;
inline constexpr double kHalfPi = 1.5707963268;
inline constexpr double kTwoPi = 6.2831853072;
// A full turn less 0.01: the sweep of an arc whose ends coincide.
inline constexpr double kFullTurnLess = 6.2731853072;

// value x 65536 truncated toward zero; values beyond the 16.16 range
// saturate, NaN gives 0.
Fixed TruncToFixed(double value);

// A point (x, y) in document points; also a vector.
struct DPoint {
  double x = 0.0;
  double y = 0.0;

  DPoint() = default;
  DPoint(double px, double py) : x(px), y(py) {}
  explicit DPoint(const FixedPoint& point);
  void ToFixed(FixedPoint& out) const;
  void Set(const double* px, const double* py) {
    x = *px;
    y = *py;
  }
  friend DPoint operator+(const DPoint& a, const DPoint& b) { return {a.x + b.x, a.y + b.y}; }
  friend DPoint operator-(const DPoint& a, const DPoint& b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(const DPoint&, const DPoint&) = default;
};

inline double Dot(const DPoint& a, const DPoint& b) { return a.x * b.x + a.y * b.y; }
inline double Cross(const DPoint& a, const DPoint& b) { return a.x * b.y - a.y * b.x; }
double Length(const DPoint& a);

template <typename T>
struct TRect {
  T left{};
  T top{};
  T right{};
  T bottom{};
  void Clear() { left = top = right = bottom = T{}; }
};

// Left, top, right, bottom; no conversion normalises it.
struct DRect : TRect<double> {
  DRect() = default;
  explicit DRect(const FixedRect& rect);
  void ToFixed(FixedRect& out) const;
};

// Left and right swapped unless right is at least left; top and bottom
// swapped when top is below bottom.
DRect Normalised(DRect r);
// The extent of a shape of a drawing: every coordinate within 16.16 and no
// side longer than kLargestSide, so that its sizes and its bounds with a
// pen stay within 16.16. A damaged record gives shapes beyond it.
inline constexpr double kDrawingLimit = 32767.0;
inline constexpr double kLargestSide = 32000.0;
bool WithinDrawing(const DPoint& point);
bool WithinDrawing(const DRect& rect);

// The box of a shape's points, point by point.
class DrawingBox {
 public:
  void Add(const DPoint& point);
  bool Within() const;

 private:
  bool empty_ = true;
  bool finite_ = true;
  DRect box_;
};

// The point as 16.16 (vertical first).
FixedPoint ToFixedPoint(const DPoint& point);

// An angle in radians; no operation normalises it.
class DAngle {
 public:
  DAngle() = default;
  explicit DAngle(double value) : value_(value) {}
  double Get() const { return value_; }
  void Set(double value) { value_ = value; }
  void Add(double value) { value_ += value; }
  void Subtract(double value) { value_ -= value; }
  double RadiansToDegrees() const { return value_ * 180.0 / kPi; }
  // Whole degrees, truncated: 0 for an angle that is no number, and at most
  // a million turns of a degree either way, so that sums of two stay
  // within 32 bits.
  int32_t WholeDegrees() const;
  // The angle of a unit vector's sine and cosine, in (-pi, pi]: an atan2
  // built on asin with exact comparisons. Sets and returns it.
  double FromSinCos(double sine, double cosine);

 private:
  double value_ = 0.0;
};

// The directions of the stream's axes, each +1 or -1: the signs of its
// header rectangle's width and height.
struct AxisRecord {
  double xDirection = 1.0;
  double yDirection = 1.0;
};

}  // namespace lm::import
