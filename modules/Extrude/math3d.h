// The extrude module's 3D arithmetic: 4 x 4 matrices applied to row vectors
// (p' = p x M, translation in the fourth row, A x B applies A first), vectors,
// boxes and the mappings into the unit square and cube.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::extrude {

struct Vector3 {
  double x = 0, y = 0, z = 0;
};

struct Matrix4 {
  double m[4][4] = {};
};

// minX, minY, maxX, maxY.
struct Box2D {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
// minX, minY, maxX, maxY, minZ, maxZ.
struct Box3D {
  double minX = 0, minY = 0, maxX = 0, maxY = 0, minZ = 0, maxZ = 0;
};

struct Point2D {
  double x = 0, y = 0;
};

inline constexpr double kPi = 3.141592653589793;

void MatrixZero(Matrix4& m);
void MatrixIdentity(Matrix4& m);
inline void MatrixCopy(const Matrix4& source, Matrix4& destination) { destination = source; }
// out = a x b; out must be neither a nor b.
void MatrixMultiply(const Matrix4& a, const Matrix4& b, Matrix4& out);
// m = m x n.
void MatrixPostMultiply(Matrix4& m, const Matrix4& n);

void TransformPoint3D(const Vector3& p, const Matrix4& m, Vector3& out);
void MakeTranslation(const Vector3& t, Matrix4& m);
void MakeScale(const Vector3& s, Matrix4& m);
// Degrees; a point turns about x, then z, then y.
void MakeRotation(double ax, double ay, double az, Matrix4& m);
void PostRotate(Matrix4& m, double ax, double ay, double az);
// The rotation that turns +z into the direction (b, c, a); b and c must not
// both be 0.
void MakeAxisRotation(Matrix4& m, double a, double b, double c);

inline double Dot3(const Vector3& u, const Vector3& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
inline void SetVector3(Vector3& v, double x, double y, double z) { v = {x, y, z}; }

// Each coordinate to 2 (c - min) / (max - min) - 1. The box must have an
// extent on every axis mapped.
void NormalizeToUnitSquare(Point2D& p, const Box2D& box);
void NormalizeToUnitCube(Vector3& p, const Box3D& box);

// Bounds of 32-bit points {v, h}; no points leave top = left = 2147483647
// and bottom = right = -2147483647.
void PointsBounds(const FixedPoint* points, int32_t count, FixedRect& out);
void Bounds2D(const Point2D* points, int32_t count, Box2D& out);
void Bounds3D(const Vector3* points, int32_t count, Box3D& out);

// Host rectangles (top, left, bottom, right) and boxes (x before y).
void FixedRectToBox(const FixedRect& rect, Box2D& out);
void BoxToFixedRect(const Box2D& box, FixedRect& out);

}  // namespace lm::extrude
