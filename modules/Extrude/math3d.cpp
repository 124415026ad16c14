#include "math3d.h"

#include <cmath>

#include "sdk/fixed.h"

namespace lm::extrude {

void MatrixZero(Matrix4& m) { m = Matrix4{}; }

void MatrixIdentity(Matrix4& m) {
  m = Matrix4{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0;
}

void MatrixMultiply(const Matrix4& a, const Matrix4& b, Matrix4& out) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      out.m[i][j] = sum;
    }
  }
}

void MatrixPostMultiply(Matrix4& m, const Matrix4& n) {
  Matrix4 product;
  MatrixMultiply(m, n, product);
  m = product;
}

void TransformPoint3D(const Vector3& p, const Matrix4& m, Vector3& out) {
  const Vector3 in = p;  // out may be p
  out.x = in.x * m.m[0][0] + in.y * m.m[1][0] + in.z * m.m[2][0] + m.m[3][0];
  out.y = in.x * m.m[0][1] + in.y * m.m[1][1] + in.z * m.m[2][1] + m.m[3][1];
  out.z = in.x * m.m[0][2] + in.y * m.m[1][2] + in.z * m.m[2][2] + m.m[3][2];
}

void MakeTranslation(const Vector3& t, Matrix4& m) {
  MatrixIdentity(m);
  m.m[3][0] = t.x;
  m.m[3][1] = t.y;
  m.m[3][2] = t.z;
}

void MakeScale(const Vector3& s, Matrix4& m) {
  MatrixIdentity(m);
  m.m[0][0] = s.x;
  m.m[1][1] = s.y;
  m.m[2][2] = s.z;
}

void MakeRotation(double ax, double ay, double az, Matrix4& m) {
  const double rx = ax * kPi / 180.0, ry = ay * kPi / 180.0, rz = az * kPi / 180.0;
  Matrix4 x, y, z;
  MatrixIdentity(x);
  x.m[1][1] = std::cos(rx);
  x.m[1][2] = std::sin(rx);
  x.m[2][1] = -std::sin(rx);
  x.m[2][2] = std::cos(rx);
  MatrixIdentity(y);
  y.m[0][0] = std::cos(ry);
  y.m[0][2] = -std::sin(ry);
  y.m[2][0] = std::sin(ry);
  y.m[2][2] = std::cos(ry);
  MatrixIdentity(z);
  z.m[0][0] = std::cos(rz);
  z.m[0][1] = std::sin(rz);
  z.m[1][0] = -std::sin(rz);
  z.m[1][1] = std::cos(rz);
  Matrix4 zy;
  MatrixMultiply(z, y, zy);
  MatrixMultiply(x, zy, m);
}

void PostRotate(Matrix4& m, double ax, double ay, double az) {
  Matrix4 r;
  MakeRotation(ax, ay, az, r);
  MatrixPostMultiply(m, r);
}

void MakeAxisRotation(Matrix4& m, double a, double b, double c) {
  MatrixZero(m);
  const double s = std::sqrt(b * b + c * c);
  const double length = std::sqrt(a * a + s * s);
  const double ux = -c / s, uy = b / s, uz = 0;
  const double cosine = a / length, sine = s / length, t = 1 - cosine;
  m.m[0][0] = ux * ux * t + cosine;
  m.m[1][0] = ux * uy * t - uz * sine;
  m.m[2][0] = ux * uz * t + uy * sine;
  m.m[0][1] = uy * ux * t + uz * sine;
  m.m[1][1] = uy * uy * t + cosine;
  m.m[2][1] = uy * uz * t - ux * sine;
  m.m[0][2] = uz * ux * t - uy * sine;
  m.m[1][2] = uz * uy * t + ux * sine;
  m.m[2][2] = uz * uz * t + cosine;
}

void NormalizeToUnitSquare(Point2D& p, const Box2D& box) {
  p.x = 2 * (p.x - box.minX) / (box.maxX - box.minX) - 1;
  p.y = 2 * (p.y - box.minY) / (box.maxY - box.minY) - 1;
}

void NormalizeToUnitCube(Vector3& p, const Box3D& box) {
  p.x = 2 * (p.x - box.minX) / (box.maxX - box.minX) - 1;
  p.y = 2 * (p.y - box.minY) / (box.maxY - box.minY) - 1;
  p.z = 2 * (p.z - box.minZ) / (box.maxZ - box.minZ) - 1;
}

void PointsBounds(const FixedPoint* points, int32_t count, FixedRect& out) {
  out = {2147483647, 2147483647, -2147483647, -2147483647};
  for (int32_t i = 0; i < count; ++i) {
    if (points[i].v < out.top) out.top = points[i].v;
    if (points[i].h < out.left) out.left = points[i].h;
    if (points[i].v > out.bottom) out.bottom = points[i].v;
    if (points[i].h > out.right) out.right = points[i].h;
  }
}

namespace {
constexpr double kStartMin = 1.797693e308;
void Widen(double value, double& least, double& greatest) {
  if (value <= least) least = value;
  if (value >= greatest) greatest = value;
}
}  // namespace

void Bounds2D(const Point2D* points, int32_t count, Box2D& out) {
  out = {kStartMin, kStartMin, -kStartMin, -kStartMin};
  for (int32_t i = 0; i < count; ++i) {
    Widen(points[i].x, out.minX, out.maxX);
    Widen(points[i].y, out.minY, out.maxY);
  }
}

void Bounds3D(const Vector3* points, int32_t count, Box3D& out) {
  out = {kStartMin, kStartMin, -kStartMin, -kStartMin, kStartMin, -kStartMin};
  for (int32_t i = 0; i < count; ++i) {
    Widen(points[i].x, out.minX, out.maxX);
    Widen(points[i].y, out.minY, out.maxY);
    Widen(points[i].z, out.minZ, out.maxZ);
  }
}

void FixedRectToBox(const FixedRect& rect, Box2D& out) {
  out = {FixedToDouble(rect.left), FixedToDouble(rect.top), FixedToDouble(rect.right), FixedToDouble(rect.bottom)};
}

void BoxToFixedRect(const Box2D& box, FixedRect& out) {
  out = {DoubleToFixed(box.minY), DoubleToFixed(box.minX), DoubleToFixed(box.maxY), DoubleToFixed(box.maxX)};
}

}  // namespace lm::extrude
