// The curve mathematics of Curves and Color Equalization: control points
// sampled into a 256-entry table through a natural cubic spline, straight
// segments drawn into a table, and the Whittaker smoother.
#pragma once

#include <cstdint>

namespace lm::pixelfx {

// A control point, output first (vertical first, as points are elsewhere).
struct CurvePoint {
  int16_t output;
  int16_t input;
};
static_assert(sizeof(CurvePoint) == 4);

// Entries up to the first input take its output, entries from the last
// input on the last output; between them the natural spline through three
// or more points (rounded, clamped to 0..255), or the straight segment of
// two. The inputs must increase strictly.
void BuildCurveTable(int16_t count, const CurvePoint points[], uint8_t table[256]);
// The segment between two points (in either order) written into the entries
// between their inputs by repeated addition of the slope; equal inputs
// write nothing.
void FillCurveSegment(const CurvePoint* a, const CurvePoint* b, uint8_t table[256]);

// An end slope above this selects a natural end (second derivative 0).
inline constexpr double kNaturalEnd = 1.0e30;
// The second derivatives y2 of the cubic spline through the n points
// (x strictly increasing); `work` holds n values.
void SplineSetUp(int32_t n, const double x[], const double y[], double work[], double yp1, double ypn, double y2[]);
// The spline's value at `at`.
void SplineValue(int32_t n, const double x[], const double y[], const double y2[], double at, double* value);

// The largest series the smoother takes.
inline constexpr int32_t kMostSmoothed = 512;
// z minimises sum w_i (y_i - z_i)^2 + lambda sum (z_i - 2 z_i+1 + z_i+2)^2,
// solved as the band system (W + lambda D'D) z = W y; arrays are used from
// index 1 to m (index 0 is not touched), m from 3 to kMostSmoothed.
void WhittakerSmooth(const double w[], const double y[], double z[], double lambda, int32_t m);

}  // namespace lm::pixelfx
