// The 3D object database: the short-lived model of one part of an extruded
// object, built for one drawing. Vertices in unit-cube coordinates are
// grouped into polygons (facets) and surfaces (the side, then the two caps),
// seen with the view, material and light of the record. Each kind knows its
// own vertices and polygon table (object_geometry.cpp) and paints itself
// (facet_painter.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lighting.h"
#include "view_transforms.h"

namespace lm::extrude {

// The revolution parameters of a part: radius factor, start and end angle
// (degrees), the axis (1 the vertical y axis, 0 the horizontal x axis), the
// steps and whether the turn is a full one.
struct RevolutionParams {
  double radiusFactor = 0;
  double startAngle = 0;
  double endAngle = 0;
  int32_t axis = 1;
  int32_t steps = 0;
  bool fullTurn = false;
};

// How one part is seen: the record's view, material and light, with the
// part's own offset and scale within the record's box.
struct RenderSetup {
  const uint8_t* record = nullptr;
  int32_t recordPartCount = 0;
  Vector3 partOffset{0, 0, 0};
  Vector3 partScale{1.0, 1.0, 1.0};
  SurfaceMaterial material;
  LightSource light;
  ViewTransforms view = ViewTransforms::Initial();
};

// The description of one part handed to a new database.
struct ObjectDBSpec {
  bool hasContours = false;
  std::vector<int32_t> contourCounts;  // points per contour, empty for one contour
  RevolutionParams revolution;
  uint32_t kindFlags = 0;
  int32_t surfaceCount = 0;
  std::vector<Vector3> points;
  RenderSetup setup;
};

// One polygon of a polygon table: 1-based vertex numbers with the flag that
// marks the end of a contour; a hidden polygon joins two contours.
struct PolygonEntry {
  struct Corner {
    int32_t vertex = 0;
    bool edge = false;
  };
  bool hidden = false;
  std::vector<Corner> corners;
};

struct Vertex3D {
  Vector3 local, world, eye;
  double screenX = 0, screenY = 0;
};

struct VertexRef {
  bool edge = false;
  int32_t vertex = 0;  // index into ObjectData::vertices
};

struct Polygon3D {
  std::vector<VertexRef> refs;
  Vector3 normal;
  bool visible = false;
  bool hidden = false;
};

struct Surface3D {
  std::vector<Polygon3D> polygons;
};

// The built model. A vertex shared by the side and a cap exists once per
// surface, so each surface can be shaded on its own.
struct ObjectData {
  std::vector<Vertex3D> vertices;
  std::vector<Surface3D> surfaces;
};

class ObjectDB {
 public:
  virtual ~ObjectDB() = default;
  ObjectDB(const ObjectDB&) = delete;
  ObjectDB& operator=(const ObjectDB&) = delete;

  // Paints the transformed model into the current drawing port; false when
  // the kind does not match or memory ran out.
  virtual bool RenderTheObject() = 0;
  // The polygon table and its surfaces from the vertices.
  virtual bool SetupPolySurfaceInfo() = 0;
  // By default the request's points are the vertices.
  virtual bool SetupObjVertices(const ObjectDBSpec& spec);
  virtual void FreeObjVertices();

  bool Init3DObjectDB(const ObjectDBSpec& spec, bool applyRenderSetup);
  bool SetupObjDatabase(const ObjectDBSpec& spec);
  bool LoadObjectData();
  void FreeObjectData();
  void DisposeObjectDB();
  void SetupRenderInfo(const RenderSetup& setup);
  // World, eye and screen coordinates, normals and visibility.
  void Transform3DObject();

  double GetObjMaxZInWorldCoords() const;
  bool Calc3DObjLongRect(FixedRect* out) const;
  void ProjectPoint(const Vector3& local, FixedPoint* out) const;
  FixedPoint DocumentPoint(const Vertex3D& vertex) const;
  // Whether vertex number `vertex` (from 1) ends a contour.
  bool IsContourEnd(int32_t vertex) const;
  int32_t CountPolygons() const;

  ViewTransforms view = ViewTransforms::Initial();
  RevolutionParams revolution;
  uint32_t kindFlags = 0;
  int32_t surfaceCount = 0;
  bool hasContours = false;
  std::vector<int32_t> contours;
  std::vector<Vector3> vertices;
  std::vector<int32_t> surfacePolygonCounts;
  std::vector<PolygonEntry> polygonTable;
  std::unique_ptr<ObjectData> data;
  SurfaceMaterial material;
  LightSource light;
  const uint8_t* record = nullptr;
  int32_t recordPartCount = 0;

 protected:
  ObjectDB() = default;

 private:
  Vector3 FacetNormal(const Polygon3D& polygon, int32_t surface) const;
};

// Parallel extrusion: the outline at z = -1 and at z = +1, joined by quads,
// with a cap at each end when there are three surfaces.
class ExtrudedObjectDB : public ObjectDB {
 public:
  ExtrudedObjectDB() = default;
  bool RenderTheObject() override;
  bool SetupPolySurfaceInfo() override;
  bool SetupObjVertices(const ObjectDBSpec& spec) override;
  void FreeObjVertices() override;
};

// One polygon through every vertex, drawn in the current pen and fill.
class PolyLine3DDB : public ObjectDB {
 public:
  PolyLine3DDB() = default;
  bool RenderTheObject() override;
  bool SetupPolySurfaceInfo() override;
};

// A profile turned about an axis, in rings of one profile each.
class SurfaceRevObjectDB : public ObjectDB {
 public:
  SurfaceRevObjectDB() = default;
  bool RenderTheObject() override;
  bool SetupPolySurfaceInfo() override;
  bool SetupObjVertices(const ObjectDBSpec& spec) override;
  void FreeObjVertices() override;

  RevolutionParams ownRevolution;
};

// The database for the request's kind, built and (with applyRenderSetup)
// transformed; null when the kind is unknown or the build failed.
std::unique_ptr<ObjectDB> CreateObjectDB(const ObjectDBSpec& spec, bool applyRenderSetup);
// One polygon of a database into the current port with a hairline pen (a
// framed facet when the drawing asks for framed facets); `multi` draws
// `contours` contours of `counts` points as one figure.
void DrawPolygon3D(int32_t verb, bool multi, const FixedPoint* points, int32_t count, int32_t contours,
                   const int32_t* counts);
void DestroyObjectDB(std::unique_ptr<ObjectDB>& database);

}  // namespace lm::extrude
