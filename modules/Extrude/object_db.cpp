#include "object_db.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "edit_box_db.h"
#include "extrusion_record.h"

namespace lm::extrude {
namespace {

bool SamePoint(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Newell's formula over the triangle a, b, c, made unit length.
Vector3 NewellNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3* t[3] = {&a, &b, &c};
  Vector3 n;
  for (int e = 0; e < 3; ++e) {
    const Vector3& i = *t[e];
    const Vector3& j = *t[(e + 1) % 3];
    n.x += (i.y - j.y) * (i.z + j.z);
    n.y += (i.z - j.z) * (i.x + j.x);
    n.z += (i.x - j.x) * (i.y + j.y);
  }
  const double length = std::sqrt(Dot3(n, n));
  if (length != 0) n = {n.x / length, n.y / length, n.z / length};
  return n;
}

}  // namespace

bool ObjectDB::SetupObjVertices(const ObjectDBSpec& spec) {
  vertices = spec.points;
  return true;
}

void ObjectDB::FreeObjVertices() { vertices.clear(); }

bool ObjectDB::Init3DObjectDB(const ObjectDBSpec& spec, bool applyRenderSetup) {
  data.reset();
  if (!SetupObjVertices(spec)) return false;
  if (!SetupObjDatabase(spec)) {
    DisposeObjectDB();
    return false;
  }
  if (applyRenderSetup) {
    SetupRenderInfo(spec.setup);
    Transform3DObject();
  }
  return true;
}

bool ObjectDB::SetupObjDatabase(const ObjectDBSpec& spec) {
  surfaceCount = spec.surfaceCount;
  kindFlags = spec.kindFlags;
  revolution = spec.revolution;
  polygonTable.clear();
  if (spec.hasContours && !spec.contourCounts.empty()) {
    hasContours = true;
    contours = spec.contourCounts;
  } else {
    hasContours = false;
    contours.clear();
  }
  const bool ok = SetupPolySurfaceInfo() && LoadObjectData();
  // The table only lives while the model is built.
  surfacePolygonCounts.clear();
  polygonTable.clear();
  return ok;
}

bool ObjectDB::LoadObjectData() {
  const int32_t count = int32_t(vertices.size());
  if (count <= 0) return false;
  auto built = std::make_unique<ObjectData>();
  built->vertices.reserve(size_t(count));
  for (const Vector3& v : vertices) built->vertices.push_back({v, {}, {}, 0, 0});
  // Which surface took each vertex first, and where that surface's copy is.
  std::vector<int32_t> owner(size_t(count) + 1, 0);
  std::vector<int32_t> slot(size_t(count) + 1, 0);
  for (int32_t k = 1; k <= count; ++k) slot[size_t(k)] = k - 1;

  size_t cursor = 0;
  built->surfaces.resize(size_t(std::max(surfaceCount, 0)));
  for (int32_t s = 1; s <= surfaceCount; ++s) {
    Surface3D& surface = built->surfaces[size_t(s - 1)];
    const int32_t polygons = size_t(s - 1) < surfacePolygonCounts.size() ? surfacePolygonCounts[size_t(s - 1)] : 0;
    for (int32_t p = 0; p < polygons; ++p) {
      if (cursor >= polygonTable.size()) return false;
      const PolygonEntry& entry = polygonTable[cursor++];
      Polygon3D polygon;
      polygon.hidden = entry.hidden;
      for (const PolygonEntry::Corner& corner : entry.corners) {
        const int32_t i = corner.vertex;
        if (i < 1 || i > count) return false;
        if (owner[size_t(i)] == 0) {
          owner[size_t(i)] = s;
        } else if (owner[size_t(i)] != s) {
          built->vertices.push_back(built->vertices[size_t(slot[size_t(i)])]);
          owner[size_t(i)] = s;
          slot[size_t(i)] = int32_t(built->vertices.size() - 1);
        }
        polygon.refs.push_back({corner.edge, slot[size_t(i)]});
      }
      surface.polygons.push_back(std::move(polygon));
    }
  }
  data = std::move(built);
  MatrixIdentity(view.modelMatrix);
  return true;
}

void ObjectDB::FreeObjectData() { data.reset(); }

void ObjectDB::DisposeObjectDB() {
  contours.clear();
  hasContours = false;
  FreeObjectData();
  FreeObjVertices();
}

void ObjectDB::SetupRenderInfo(const RenderSetup& setup) {
  record = setup.record;
  recordPartCount = setup.recordPartCount;
  view = setup.view;
  light = setup.light;
  material = setup.material;
  MatrixIdentity(view.modelMatrix);
  const Vector3& s = view.size;
  const Vector3 scale{s.x * setup.partScale.x, s.y * setup.partScale.y, s.z};
  const Vector3 move{2 * setup.partOffset.x * s.x, 2 * setup.partOffset.y * s.y, setup.partOffset.z};
  view.ComposeModelMatrix(scale, move);
}

Vector3 ObjectDB::FacetNormal(const Polygon3D& polygon, int32_t surface) const {
  const auto world = [&](size_t k) -> const Vector3& { return data->vertices[size_t(polygon.refs[k].vertex)].world; };
  const size_t m = polygon.refs.size();
  if (m < 3) return {};
  if (kindFlags & kPartEditBox) return NewellNormal(world(0), world(1), world(2));
  if (m <= 100 && (!hasContours || m < 5) && (m < 5 || recordPartCount == 1)) {
    const Vector3* t1 = &world(0);
    const Vector3* t2 = &world(1);
    const Vector3* t3 = &world(2);
    if (m == 4) {
      if (SamePoint(*t2, *t1)) {
        t2 = &world(2);
        t3 = &world(3);
      } else if (SamePoint(*t3, *t2)) {
        t3 = &world(3);
      }
    } else if (m > 4) {
      t2 = &world(m / 3);
      t3 = &world((2 * m) / 3);
    }
    return NewellNormal(*t1, *t2, *t3);
  }
  // A large cap, or a cap of a part with holes or of a record of several
  // parts, takes the fixed square of its plane, which its outline cannot
  // make degenerate. A side polygon of this size is a polyline's one
  // polygon: it takes the front cap's square.
  const double z0 = data->vertices[size_t(polygon.refs[0].vertex)].local.z;
  Vector3 a{-1, -1, z0}, b{1, -1, z0}, c{1, 1, z0};
  if (surface == 3) b = {-1, 1, z0};
  Vector3 wa, wb, wc;
  TransformPoint3D(a, view.modelMatrix, wa);
  TransformPoint3D(b, view.modelMatrix, wb);
  TransformPoint3D(c, view.modelMatrix, wc);
  return NewellNormal(wa, wb, wc);
}

void ObjectDB::Transform3DObject() {
  if (!data) return;
  for (Vertex3D& v : data->vertices) TransformPoint3D(v.local, view.modelMatrix, v.world);
  int32_t s = 1;
  for (Surface3D& surface : data->surfaces) {
    for (Polygon3D& polygon : surface.polygons) polygon.normal = FacetNormal(polygon, s);
    ++s;
  }
  const Vector3& e = view.eyePosition;
  for (Surface3D& surface : data->surfaces) {
    for (Polygon3D& polygon : surface.polygons) {
      if (polygon.refs.empty()) {
        polygon.visible = false;
        continue;
      }
      const Vector3& p0 = data->vertices[size_t(polygon.refs[0].vertex)].world;
      const Vector3 toEye{e.x - p0.x, e.y - p0.y, e.z - p0.z};
      polygon.visible = Dot3(polygon.normal, toEye) < 0;
    }
  }
  const double d = view.projectionDistance;
  for (Vertex3D& v : data->vertices) {
    TransformPoint3D(v.world, view.viewMatrix, v.eye);
    v.screenX = d * (v.eye.x / v.eye.z);
    v.screenY = d * (v.eye.y / v.eye.z);
  }
}

double ObjectDB::GetObjMaxZInWorldCoords() const {
  double greatest = -std::numeric_limits<double>::infinity();
  bool first = true;
  if (!data) return 0;
  for (const Surface3D& surface : data->surfaces) {
    for (const Polygon3D& polygon : surface.polygons) {
      for (const VertexRef& ref : polygon.refs) {
        const double z = data->vertices[size_t(ref.vertex)].world.z;
        if (first || z > greatest) greatest = z;
        first = false;
      }
    }
  }
  return first ? 0 : greatest;
}

FixedPoint ObjectDB::DocumentPoint(const Vertex3D& vertex) const {
  FixedPoint out{};
  view.ProjectedToDocument({vertex.screenX, vertex.screenY}, out);
  return out;
}

bool ObjectDB::Calc3DObjLongRect(FixedRect* out) const {
  FixedRect bounds{2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1};
  bool measured = false;
  if (data) {
    for (const Surface3D& surface : data->surfaces) {
      for (const Polygon3D& polygon : surface.polygons) {
        if (!polygon.visible || polygon.refs.empty()) continue;
        std::vector<FixedPoint> points;
        for (const VertexRef& ref : polygon.refs) points.push_back(DocumentPoint(data->vertices[size_t(ref.vertex)]));
        points.push_back(points.front());
        FixedRect r;
        PointsBounds(points.data(), int32_t(points.size()), r);
        bounds.top = std::min(bounds.top, r.top);
        bounds.left = std::min(bounds.left, r.left);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
        bounds.right = std::max(bounds.right, r.right);
        measured = true;
      }
    }
  }
  *out = bounds;
  return measured;
}

void ObjectDB::ProjectPoint(const Vector3& local, FixedPoint* out) const { view.ProjectToDocument(local, *out); }

bool ObjectDB::IsContourEnd(int32_t vertex) const {
  int32_t sum = 0;
  for (int32_t count : contours) {
    sum += count;
    if (sum == vertex) return true;
  }
  return false;
}

int32_t ObjectDB::CountPolygons() const {
  int32_t n = 0;
  if (data) {
    for (const Surface3D& surface : data->surfaces) n += int32_t(surface.polygons.size());
  }
  return n;
}

std::unique_ptr<ObjectDB> CreateObjectDB(const ObjectDBSpec& spec, bool applyRenderSetup) {
  try {
    std::unique_ptr<ObjectDB> database;
    // The edit box is a parallel extrusion of the frame with faces and
    // handles of its own.
    if (spec.kindFlags & kPartEditBox) {
      database = std::make_unique<EditObjectDB>();
    } else if (spec.kindFlags & kPartExtruded) {
      database = std::make_unique<ExtrudedObjectDB>();
    } else if (spec.kindFlags & kPartPolyline) {
      database = std::make_unique<PolyLine3DDB>();
    } else if (spec.kindFlags & kPartRevolved) {
      database = std::make_unique<SurfaceRevObjectDB>();
    } else {
      return nullptr;
    }
    if (!database->Init3DObjectDB(spec, applyRenderSetup)) return nullptr;
    return database;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DestroyObjectDB(std::unique_ptr<ObjectDB>& database) {
  if (!database) return;
  database->DisposeObjectDB();
  database.reset();
}

}  // namespace lm::extrude
