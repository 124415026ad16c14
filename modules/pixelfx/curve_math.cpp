// The curve mathematics: the natural spline, straight segments and the
// banded solve of the Whittaker smoother.
#include "curve_math.h"

#include <algorithm>
#include <cmath>

namespace lm::pixelfx {

void FillCurveSegment(const CurvePoint* a, const CurvePoint* b, uint8_t table[256]) {
  if (b->input < a->input) std::swap(a, b);
  if (a->input == b->input) return;
  const int32_t x0 = std::clamp<int32_t>(a->input, 0, 255), x1 = std::clamp<int32_t>(b->input, 0, 255);
  const double slope = double(b->output - a->output) / double(b->input - a->input);
  double y = a->output;
  for (int32_t x = x0; x <= x1; ++x) {
    table[x] = uint8_t(std::clamp(int32_t(std::trunc(y)), 0, 255));
    y += slope;
  }
}

void SplineSetUp(int32_t n, const double x[], const double y[], double work[], double yp1, double ypn, double y2[]) {
  if (yp1 > 9.9e29) {
    y2[0] = work[0] = 0.0;
  } else {
    y2[0] = -0.5;
    work[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
  }
  for (int32_t i = 1; i < n - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    work[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    work[i] = (6.0 * work[i] / (x[i + 1] - x[i - 1]) - sig * work[i - 1]) / p;
  }
  double qn = 0.0, un = 0.0;
  if (ypn <= 9.9e29) {
    qn = 0.5;
    un = (3.0 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * work[n - 2]) / (qn * y2[n - 2] + 1.0);
  for (int32_t k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + work[k];
}

void SplineValue(int32_t n, const double x[], const double y[], const double y2[], double at, double* value) {
  int32_t klo = 0, khi = n - 1;
  while (khi - klo > 1) {
    const int32_t k = (khi + klo) / 2;
    if (x[k] > at) {
      khi = k;
    } else {
      klo = k;
    }
  }
  const double h = x[khi] - x[klo];
  const double a = (x[khi] - at) / h, b = (at - x[klo]) / h;
  *value = a * y[klo] + b * y[khi] + ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / 6.0;
}

void BuildCurveTable(int16_t count, const CurvePoint points[], uint8_t table[256]) {
  if (count < 1) return;
  const CurvePoint& first = points[0];
  const CurvePoint& last = points[count - 1];
  const int32_t x0 = std::clamp<int32_t>(first.input, 0, 255), xl = std::clamp<int32_t>(last.input, 0, 255);
  for (int32_t i = 0; i <= x0; ++i) table[i] = uint8_t(std::clamp<int32_t>(first.output, 0, 255));
  if (count >= 3) {
    constexpr int32_t kMost = 32;
    const int32_t n = std::min<int32_t>(count, kMost);
    double x[kMost], y[kMost], work[kMost], y2[kMost];
    for (int32_t k = 0; k < n; ++k) {
      x[k] = points[k].input;
      y[k] = points[k].output;
    }
    SplineSetUp(n, x, y, work, kNaturalEnd, kNaturalEnd, y2);
    for (int32_t i = x0 + 1; i < xl; ++i) {
      double v = 0;
      SplineValue(n, x, y, y2, i, &v);
      table[i] = uint8_t(std::clamp(std::trunc(v + 0.5), 0.0, 255.0));
    }
  } else if (count == 2) {
    FillCurveSegment(&first, &last, table);
  }
  for (int32_t i = xl; i < 256; ++i) table[i] = uint8_t(std::clamp<int32_t>(last.output, 0, 255));
}

void WhittakerSmooth(const double w[], const double y[], double z[], double lambda, int32_t m) {
  if (m < 3 || m > kMostSmoothed) return;
  // The band matrix (W + lambda D'D): diagonal a, first off-diagonal b,
  // second off-diagonal lambda; factored as L D L' with L's two lower
  // bands l1 and l2, solved forward into z and back.
  auto a = [&](int32_t i) {
    const double band = (i == 1 || i == m) ? 1.0 : (i == 2 || i == m - 1) ? 5.0 : 6.0;
    return w[i] + lambda * band;
  };
  auto b = [&](int32_t i) { return (i == 1 || i == m - 1) ? -2.0 * lambda : -4.0 * lambda; };
  double d[kMostSmoothed + 2] = {}, l1[kMostSmoothed + 2] = {}, l2[kMostSmoothed + 2] = {};
  for (int32_t i = 1; i <= m; ++i) {
    double pivot = a(i), rhs = w[i] * y[i];
    if (i >= 2) {
      pivot -= l1[i - 1] * l1[i - 1] * d[i - 1];
      rhs -= l1[i - 1] * z[i - 1];
    }
    if (i >= 3) {
      pivot -= l2[i - 2] * l2[i - 2] * d[i - 2];
      rhs -= l2[i - 2] * z[i - 2];
    }
    d[i] = pivot;
    z[i] = rhs;
    if (i < m) l1[i] = (b(i) - (i >= 2 ? l1[i - 1] * d[i - 1] * l2[i - 1] : 0.0)) / pivot;
    if (i < m - 1) l2[i] = lambda / pivot;
  }
  z[m] = z[m] / d[m];
  z[m - 1] = z[m - 1] / d[m - 1] - l1[m - 1] * z[m];
  for (int32_t i = m - 2; i >= 1; --i) z[i] = z[i] / d[i] - l1[i] * z[i + 1] - l2[i] * z[i + 2];
}

}  // namespace lm::pixelfx
