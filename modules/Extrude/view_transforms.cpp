#include "view_transforms.h"

#include <cmath>

#include "sdk/fixed.h"

namespace lm::extrude {
namespace {

constexpr double kInitialOrientation[3][3] = {
    {0.96879686041115, 0.021640078565166, 0.24690959936218},
    {0.033828609138894, 0.9753146269588, -0.21821320685047},
    {-0.24553669473466, 0.21975687802645, 0.94414969475124},
};

constexpr Vector3 kCubeCorners[8] = {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1},
                                     {-1, 1, 1},  {1, 1, 1},  {1, -1, 1},  {-1, -1, 1}};

int32_t TruncateToInt(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int32_t(v);
}

}  // namespace

ViewTransforms ViewTransforms::Initial() {
  ViewTransforms view;
  MatrixIdentity(view.modelMatrix);
  MatrixIdentity(view.viewMatrix);
  MatrixZero(view.orientation);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) view.orientation.m[r][c] = kInitialOrientation[r][c];
  }
  view.size = {1.0, 1.0, 1.0};
  MatrixIdentity(view.auxMatrix);
  return view;
}

void ViewTransforms::SetViewParameters(double rho, double theta, double phi, double d) {
  eyeDistance = TruncateToInt(rho);
  eyeAzimuth = TruncateToInt(theta);
  eyeElevation = TruncateToInt(phi);
  projectionDistance = TruncateToInt(d);
}

void ViewTransforms::BuildViewMatrix(double rho, double theta, double phi, double d) {
  SetViewParameters(rho, theta, phi, d);
  sinAzimuth = std::sin(eyeAzimuth * kPi / 180);
  cosAzimuth = std::cos(eyeAzimuth * kPi / 180);
  sinElevation = std::sin(eyeElevation * kPi / 180);
  cosElevation = std::cos(eyeElevation * kPi / 180);
  const double r = eyeDistance, st = sinAzimuth, ct = cosAzimuth, sp = sinElevation, cp = cosElevation;
  eyePosition = {r * ct * sp, r * st * sp, r * cp};
  MatrixIdentity(viewMatrix);
  double(&v)[4][4] = viewMatrix.m;
  v[0][0] = -st, v[0][1] = -ct * cp, v[0][2] = -ct * sp, v[0][3] = 0;
  v[1][0] = ct, v[1][1] = -st * cp, v[1][2] = -st * sp, v[1][3] = 0;
  v[2][0] = 0, v[2][1] = sp, v[2][2] = -cp, v[2][3] = 0;
  v[3][0] = 0, v[3][1] = 0, v[3][2] = r, v[3][3] = 1;
}

void ViewTransforms::RebuildTransforms() {
  MatrixIdentity(modelMatrix);
  BuildViewMatrix(eyeDistance, eyeAzimuth, eyeElevation, projectionDistance);
  ComposeModelMatrix(size, translation);
}

void ViewTransforms::ComposeModelMatrix(const Vector3& scale, const Vector3& move) {
  ApplyScale(scale.x, scale.y, scale.z);
  ApplyTranslation(move.x, move.y, move.z);
  MatrixPostMultiply(modelMatrix, orientation);
}

void ViewTransforms::ApplyScale(double x, double y, double z) {
  Matrix4 s;
  MakeScale({x, y, z}, s);
  MatrixPostMultiply(modelMatrix, s);
}

void ViewTransforms::ApplyTranslation(double x, double y, double z) {
  Matrix4 t;
  MakeTranslation({x, y, z}, t);
  MatrixPostMultiply(modelMatrix, t);
}

void ViewTransforms::ApplyRotation(double ax, double ay, double az) { PostRotate(modelMatrix, ax, ay, az); }

void ViewTransforms::TransformToWorld(const Vector3& p, Vector3& out) const { TransformPoint3D(p, modelMatrix, out); }

void ViewTransforms::ProjectToScreen(const Vector3& p, Point2D& out) const {
  Vector3 world, eye;
  TransformPoint3D(p, modelMatrix, world);
  TransformPoint3D(world, viewMatrix, eye);
  out.x = projectionDistance * eye.x / eye.z;
  out.y = projectionDistance * eye.y / eye.z;
}

void ViewTransforms::ProjectedToDocument(const Point2D& p, FixedPoint& out) const {
  const double x = p.x * currentSize.x / referenceSize.x;
  const double y = p.y * currentSize.y / referenceSize.y;
  out.h = Fixed(uint32_t(DoubleToFixed(x)) + uint32_t(DoubleToFixed(centre.x)));
  out.v = Fixed(uint32_t(DoubleToFixed(y)) + uint32_t(DoubleToFixed(centre.y)));
}

void ViewTransforms::ProjectToDocument(const Vector3& p, FixedPoint& out) const {
  Point2D projected;
  ProjectToScreen(p, projected);
  ProjectedToDocument(projected, out);
}

void ViewTransforms::ProjectedCubeBounds(double& minX, double& minY, double& maxX, double& maxY) const {
  for (int i = 0; i < 8; ++i) {
    Point2D p;
    ProjectToScreen(kCubeCorners[i], p);
    if (i == 0) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      continue;
    }
    if (p.x < minX) minX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.x > maxX) maxX = p.x;
    if (p.y > maxY) maxY = p.y;
  }
}

void ViewTransforms::ProjectedFrame(FixedRect& out) const {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  ProjectedCubeBounds(minX, minY, maxX, maxY);
  FixedPoint topLeft, bottomRight;
  ProjectedToDocument({minX, minY}, topLeft);
  ProjectedToDocument({maxX, maxY}, bottomRight);
  out = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

bool ViewTransforms::CanProject() const {
  if (!std::isfinite(referenceSize.x) || !std::isfinite(referenceSize.y)) return false;
  if (referenceSize.x == 0 || referenceSize.y == 0) return false;
  ViewTransforms rebuilt = *this;
  rebuilt.RebuildTransforms();
  for (const Vector3& corner : kCubeCorners) {
    Vector3 world, eye;
    TransformPoint3D(corner, rebuilt.modelMatrix, world);
    TransformPoint3D(world, rebuilt.viewMatrix, eye);
    if (!(std::fabs(eye.z) > 0)) return false;
  }
  return true;
}

void WriteMatrix(ByteWriter& out, const Matrix4& m) {
  for (const auto& row : m.m) {
    for (double v : row) out.F64(v);
  }
}

Matrix4 ReadMatrix(ByteReader& in) {
  Matrix4 m;
  for (auto& row : m.m) {
    for (double& v : row) v = in.F64();
  }
  return m;
}

void WriteView(ByteWriter& out, const ViewTransforms& v) {
  WriteMatrix(out, v.modelMatrix);
  WriteMatrix(out, v.viewMatrix);
  WriteMatrix(out, v.orientation);
  out.I32(v.projectionDistance).I32(v.eyeDistance).I32(v.eyeAzimuth).I32(v.eyeElevation);
  out.F64(v.sinAzimuth).F64(v.cosAzimuth).F64(v.sinElevation).F64(v.cosElevation);
  out.F64(v.eyePosition.x).F64(v.eyePosition.y).F64(v.eyePosition.z);
  out.F64(v.centre.x).F64(v.centre.y);
  out.Bytes(v.reserved472, sizeof v.reserved472);
  out.F64(v.size.x).F64(v.size.y).F64(v.size.z);
  out.F64(v.translation.x).F64(v.translation.y).F64(v.translation.z);
  out.F64(v.referenceSize.x).F64(v.referenceSize.y);
  out.F64(v.currentSize.x).F64(v.currentSize.y);
  WriteMatrix(out, v.auxMatrix);
}

ViewTransforms ReadView(ByteReader& in) {
  ViewTransforms v;
  v.modelMatrix = ReadMatrix(in);
  v.viewMatrix = ReadMatrix(in);
  v.orientation = ReadMatrix(in);
  v.projectionDistance = in.I32();
  v.eyeDistance = in.I32();
  v.eyeAzimuth = in.I32();
  v.eyeElevation = in.I32();
  v.sinAzimuth = in.F64();
  v.cosAzimuth = in.F64();
  v.sinElevation = in.F64();
  v.cosElevation = in.F64();
  v.eyePosition = {in.F64(), in.F64(), in.F64()};
  v.centre.x = in.F64();
  v.centre.y = in.F64();
  in.Bytes(v.reserved472, sizeof v.reserved472);
  v.size = {in.F64(), in.F64(), in.F64()};
  v.translation = {in.F64(), in.F64(), in.F64()};
  v.referenceSize.x = in.F64();
  v.referenceSize.y = in.F64();
  v.currentSize.x = in.F64();
  v.currentSize.y = in.F64();
  v.auxMatrix = ReadMatrix(in);
  return v;
}

}  // namespace lm::extrude
