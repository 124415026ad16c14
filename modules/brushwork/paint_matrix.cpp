#include "paint_matrix.h"

#include <algorithm>
#include <cmath>

namespace lm::brushwork {
namespace {

double At(const Matrix& m, int row, int column) { return m.m[row * 3 + column]; }

// The minor of entry (row, column).
double Minor(const Matrix& m, int row, int column) {
  double v[4];
  int k = 0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (r != row && c != column) v[k++] = At(m, r, c);
    }
  }
  return Determinant2x2(v[0], v[1], v[2], v[3]);
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

void TransformPointByMatrix(double point[2], const Matrix& m) {
  const double first = point[0], second = point[1];
  double x = At(m, 0, 0) * first + At(m, 1, 0) * second + At(m, 2, 0);
  double y = At(m, 0, 1) * first + At(m, 1, 1) * second + At(m, 2, 1);
  const double w = At(m, 0, 2) * first + At(m, 1, 2) * second + At(m, 2, 2);
  if (w != 0.0) {
    x /= w;
    y /= w;
  }
  point[0] = x;
  point[1] = y;
}

void TransformPoints(const Matrix& m, int32_t count, double points[][2]) {
  for (int32_t i = 0; i < count; ++i) TransformPointByMatrix(points[i], m);
}

void MultiplyMatrices(const Matrix& a, const Matrix& b, Matrix* out) {
  Matrix result{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += At(a, r, k) * At(b, k, c);
      result.m[r * 3 + c] = sum;
    }
  }
  *out = result;
}

double Determinant2x2(double a, double b, double c, double d) { return a * d - b * c; }

double MatrixDeterminant(const Matrix& m) {
  return At(m, 0, 0) * Minor(m, 0, 0) - At(m, 0, 1) * Minor(m, 0, 1) + At(m, 0, 2) * Minor(m, 0, 2);
}

void AdjugateMatrix(const Matrix& m, Matrix* out) {
  Matrix result{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) result.m[i * 3 + j] = ((i + j) % 2 == 0 ? 1.0 : -1.0) * Minor(m, j, i);
  }
  *out = result;
}

bool InvertMatrix3x3(const Matrix& m, Matrix* out) {
  const double determinant = MatrixDeterminant(m);
  if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12) return false;
  Matrix adjugate;
  AdjugateMatrix(m, &adjugate);
  for (double& v : adjugate.m) v /= determinant;
  *out = adjugate;
  return true;
}

void AddTranslation(Matrix* out, const Matrix& m, double dFirst, double dSecond) {
  *out = m;
  out->m[6] += dFirst;
  out->m[7] += dSecond;
}

void IdentityMatrix(Matrix* out) { *out = kIdentityMatrix; }

void BoundingBoxOfPoints(const double points[][2], int32_t count, double out[4]) {
  if (count <= 0) {
    out[0] = out[1] = out[2] = out[3] = 0.0;
    return;
  }
  out[0] = out[2] = points[0][1];
  out[1] = out[3] = points[0][0];
  for (int32_t i = 1; i < count; ++i) {
    out[0] = std::min(out[0], points[i][1]);
    out[1] = std::min(out[1], points[i][0]);
    out[2] = std::max(out[2], points[i][1]);
    out[3] = std::max(out[3], points[i][0]);
  }
}

void ResampleThroughMatrix(const int32_t sourceBounds[4], const double destination[4], const Matrix& toSource,
                           const uint8_t* src, int32_t srcRowBytes, int32_t srcPixelStep, uint8_t* dst,
                           int32_t dstRowBytes, int32_t dstPixelStep) {
  const int32_t top = sourceBounds[0], left = sourceBounds[1], bottom = sourceBounds[2], right = sourceBounds[3];
  const double first0 = destination[0], second0 = destination[1];
  const int32_t rows = int32_t(destination[3] - second0), columns = int32_t(destination[2] - first0);
  const int32_t width = right - left, height = bottom - top;
  if (rows <= 0 || columns <= 0 || width <= 0 || height <= 0) return;
  const auto pixel = [&](int32_t sy, int32_t sx) { return src[sy * srcRowBytes + sx * srcPixelStep]; };
  if (At(toSource, 0, 2) != 0.0 || At(toSource, 1, 2) != 0.0) {
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        double point[2] = {first0 + x, second0 + y};
        TransformPointByMatrix(point, toSource);
        const int32_t sx = Clamp(int32_t(point[0]), left, right - 1), sy = Clamp(int32_t(point[1]), top, bottom - 1);
        dst[y * dstRowBytes + x * dstPixelStep] = pixel(sy - top, sx - left);
      }
    }
    return;
  }
  const double m00 = At(toSource, 0, 0), m01 = At(toSource, 0, 1), m10 = At(toSource, 1, 0), m11 = At(toSource, 1, 1);
  double startFirst = m00 * first0 + m10 * second0 + At(toSource, 2, 0) - left;
  double startSecond = m01 * first0 + m11 * second0 + At(toSource, 2, 1) - top;
  // Every position is clamped to the source: no mapping reads outside it.
  if (m00 < 0) startFirst -= 1e-08;
  if (m11 < 0) startSecond -= 1e-08;
  for (int32_t y = 0; y < rows; ++y) {
    double first = startFirst + y * m10, second = startSecond + y * m11;
    for (int32_t x = 0; x < columns; ++x) {
      const int32_t sx = Clamp(int32_t(first), 0, width - 1), sy = Clamp(int32_t(second), 0, height - 1);
      dst[y * dstRowBytes + x * dstPixelStep] = pixel(sy, sx);
      first += m00;
      second += m01;
    }
  }
}

}  // namespace lm::brushwork
