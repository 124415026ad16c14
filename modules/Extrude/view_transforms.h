// The view block that begins every extrusion record: a model matrix from
// size, translation and the object's 3D orientation, a viewing matrix from
// an eye in spherical coordinates, a perspective projection at a fixed
// distance and the mapping of projected points to document points around the
// object's centre. The model fills the unit cube from -1 to 1.
#pragma once

#include <cstdint>

#include "math3d.h"
#include "sdk/byte_order.h"

namespace lm::extrude {

inline constexpr uint32_t kViewSize = 704;

struct ViewTransforms {
  Matrix4 modelMatrix;
  Matrix4 viewMatrix;
  Matrix4 orientation;
  int32_t projectionDistance = 0;
  int32_t eyeDistance = 0;
  int32_t eyeAzimuth = 0;
  int32_t eyeElevation = 0;
  double sinAzimuth = 0, cosAzimuth = 0, sinElevation = 0, cosElevation = 0;
  Vector3 eyePosition;
  Point2D centre;
  uint8_t reserved472[24] = {};  // carried, never read
  Vector3 size;
  Vector3 translation;
  Point2D referenceSize;  // x width, y height
  Point2D currentSize;
  Matrix4 auxMatrix;  // carried, never read

  // The constructor values: identity matrices, the default orientation,
  // size 1, 1, 1; the eye fields stay 0 until the view is reset.
  static ViewTransforms Initial();

  // Stores the four values truncated toward zero; nothing is recomputed.
  void SetViewParameters(double rho, double theta, double phi, double d);
  void BuildViewMatrix(double rho, double theta, double phi, double d);
  // M = identity, V from the stored integers, then the model matrix.
  void RebuildTransforms();
  void ComposeModelMatrix(const Vector3& scale, const Vector3& move);
  void ApplyScale(double x, double y, double z);
  void ApplyTranslation(double x, double y, double z);
  void ApplyRotation(double ax, double ay, double az);

  void TransformToWorld(const Vector3& p, Vector3& out) const;
  void ProjectToScreen(const Vector3& p, Point2D& out) const;
  void ProjectedToDocument(const Point2D& p, FixedPoint& out) const;
  void ProjectToDocument(const Vector3& p, FixedPoint& out) const;
  void ProjectedCubeBounds(double& minX, double& minY, double& maxX, double& maxY) const;
  void ProjectedFrame(FixedRect& out) const;

  // Whether the projection and the document mapping divide by nothing:
  // both reference extents nonzero and the eye off every cube corner's plane.
  bool CanProject() const;
};

// The 704 stored bytes, little-endian.
void WriteView(ByteWriter& out, const ViewTransforms& view);
ViewTransforms ReadView(ByteReader& in);
void WriteMatrix(ByteWriter& out, const Matrix4& m);
Matrix4 ReadMatrix(ByteReader& in);

}  // namespace lm::extrude
