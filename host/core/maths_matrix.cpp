// Matrices in row-vector form (sdk/matrix.h). A point (v, h) is taken as
// x = h, y = v. An operation that adds a step to a matrix puts the step first:
// M := S·M, so the new step acts on a point before the old matrix does.
#include <algorithm>
#include <cmath>

#include "maths_internal.h"
#include "sdk/fixed.h"
#include "sdk/matrix.h"

namespace lm::host {
namespace {

// a·b: a point goes through a, then through b.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += a.m[r * 3 + k] * b.m[k * 3 + c];
      out.m[r * 3 + c] = sum;
    }
  }
  return out;
}

Matrix Translation(double dx, double dy) { return Matrix{{1, 0, 0, 0, 1, 0, dx, dy, 1}}; }

void Apply(const Matrix& m, double& x, double& y) {
  const double nx = x * m.m[0] + y * m.m[3] + m.m[6];
  const double ny = x * m.m[1] + y * m.m[4] + m.m[7];
  x = nx;
  y = ny;
}

FixedPoint MapPoint(const Matrix& m, FixedPoint p) {
  double x = FixedToDouble(p.h), y = FixedToDouble(p.v);
  Apply(m, x, y);
  return FixedPoint{DoubleToFixed(y), DoubleToFixed(x)};
}

void HostSetIdentityMatrix(Matrix* matrix) { *matrix = kIdentityMatrix; }

void HostTranslateMatrix(Matrix* matrix, Fixed dh, Fixed dv) {
  *matrix = Multiply(Translation(FixedToDouble(dh), FixedToDouble(dv)), *matrix);
}

void HostScaleMatrix(Matrix* matrix, Fixed sh, Fixed sv) {
  const Matrix scale{{FixedToDouble(sh), 0, 0, 0, FixedToDouble(sv), 0, 0, 0, 1}};
  *matrix = Multiply(scale, *matrix);
}

void HostConcatMatrix(Matrix* matrix, const Matrix* first) { *matrix = Multiply(*first, *matrix); }

void HostRotateMatrixAbout(const FixedPoint* center, Fixed radians, Matrix* matrix) {
  const double a = FixedToDouble(radians);
  const double c = std::cos(a), s = std::sin(a);
  const double cx = FixedToDouble(center->h), cy = FixedToDouble(center->v);
  const Matrix rotation{{c, s, 0, -s, c, 0, 0, 0, 1}};
  const Matrix about = Multiply(Multiply(Translation(-cx, -cy), rotation), Translation(cx, cy));
  *matrix = Multiply(about, *matrix);
}

// 1 when inverted; 0, with the matrix unchanged, when it is singular.
int32_t HostInvertMatrix(Matrix* matrix) { return InvertAffineMatrix(*matrix, *matrix); }

// 1 with the inverse; 0 when the matrix is singular, the inverse being the
// identity then.
int32_t HostBuildMatrixWithInverse(const Matrix* matrix, TransformRecord* out) {
  Matrix inverse = kIdentityMatrix;
  const bool ok = InvertAffineMatrix(*matrix, inverse);
  out->matrix = *matrix;
  out->inverse = inverse;
  return ok;
}

void HostTransformFixedPoint(FixedPoint* point, const Matrix* matrix) { *point = MapPoint(*matrix, *point); }

// Maps through the inverse; 0, with the point unchanged, when there is none.
int32_t HostUntransformFixedPoint(FixedPoint* point, const Matrix* matrix) {
  Matrix inverse;
  if (!InvertAffineMatrix(*matrix, inverse)) return 0;
  *point = MapPoint(inverse, *point);
  return 1;
}

// The bounding box of the four mapped corners.
void HostTransformRect(FixedRect* rect, const Matrix* matrix) {
  const FixedPoint corners[4] = {
      MapPoint(*matrix, {rect->top, rect->left}), MapPoint(*matrix, {rect->top, rect->right}),
      MapPoint(*matrix, {rect->bottom, rect->right}), MapPoint(*matrix, {rect->bottom, rect->left})};
  FixedRect box{corners[0].v, corners[0].h, corners[0].v, corners[0].h};
  for (const FixedPoint& p : corners) {
    box.top = std::min(box.top, p.v);
    box.bottom = std::max(box.bottom, p.v);
    box.left = std::min(box.left, p.h);
    box.right = std::max(box.right, p.h);
  }
  *rect = box;
}

// Points as (horizontal, vertical) doubles.
void HostTransformPoints(const Matrix* matrix, int32_t count, double (*points)[2]) {
  for (int32_t i = 0; i < count; ++i) Apply(*matrix, points[i][0], points[i][1]);
}

}  // namespace

void InstallMatrixProcs(HostProcs& procs) {
  procs.SetIdentityMatrix = HostSetIdentityMatrix;
  procs.TranslateMatrix = HostTranslateMatrix;
  procs.ScaleMatrix = HostScaleMatrix;
  procs.ConcatMatrix = HostConcatMatrix;
  procs.RotateMatrixAbout = HostRotateMatrixAbout;
  procs.InvertMatrix = HostInvertMatrix;
  procs.BuildMatrixWithInverse = HostBuildMatrixWithInverse;
  procs.TransformFixedPoint = HostTransformFixedPoint;
  procs.UntransformFixedPoint = HostUntransformFixedPoint;
  procs.TransformRect = HostTransformRect;
  procs.TransformPoints = HostTransformPoints;
}

}  // namespace lm::host
