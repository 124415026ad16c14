// Painting a transformed database into the current drawing port, far facets
// first (the painter's algorithm): one shaded, filled and framed polygon per
// facet, a facet of several contours as one figure.
#include <algorithm>
#include <cmath>
#include <vector>

#include "extrusion_record.h"
#include "module_state.h"
#include "object_db.h"
#include "sdk/draw_port.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

// The redraw is asked whether it was interrupted before every 30th facet.
constexpr size_t kInterruptCheckEvery = 30;

// Small, as the records are sorted on every redraw: the depth order needs
// only the nearest world z of each facet.
struct FacetSortRecord {
  const Polygon3D* polygon = nullptr;
  double maxZ = 0;
  int32_t surface = 0;
  int32_t lightValue = 0;
};

HostContext& Context() { return *ModuleHostGlobals->hostContext; }

bool RedrawInterrupted() {
  const DocumentService* documents = Services().document;
  return documents != nullptr && documents->IsRedrawInterrupted != nullptr && documents->IsRedrawInterrupted() != 0;
}

std::vector<FacetSortRecord> BuildFacetSortRecords(const ObjectDB& db) {
  std::vector<FacetSortRecord> records;
  records.reserve(size_t(db.CountPolygons()));
  int32_t s = 1;
  for (const Surface3D& surface : db.data->surfaces) {
    for (const Polygon3D& polygon : surface.polygons) {
      FacetSortRecord r;
      r.polygon = &polygon;
      r.surface = s;
      bool first = true;
      for (const VertexRef& ref : polygon.refs) {
        const double z = db.data->vertices[size_t(ref.vertex)].world.z;
        r.maxZ = first ? z : std::max(r.maxZ, z);
        first = false;
      }
      records.push_back(r);
    }
    ++s;
  }
  return records;
}

void ComputeLightValues(const ObjectDB& db, std::vector<FacetSortRecord>& records, double* greatest, double* least) {
  for (size_t i = 0; i < records.size(); ++i) {
    const double v = std::trunc(Dot3(db.light.direction, records[i].polygon->normal));
    records[i].lightValue = v > 2147483647.0 ? INT32_MAX : v < -2147483648.0 ? INT32_MIN : int32_t(v);
    if (i == 0 || records[i].lightValue > *greatest) *greatest = records[i].lightValue;
    if (i == 0 || records[i].lightValue < *least) *least = records[i].lightValue;
  }
}

// Ascending by the greatest world z: the eye looks from +z, so the facet
// whose nearest point lies deepest comes first.
void SortByDepth(std::vector<FacetSortRecord>::iterator first, std::vector<FacetSortRecord>::iterator last) {
  std::stable_sort(first, last, [](const FacetSortRecord& a, const FacetSortRecord& b) { return a.maxZ < b.maxZ; });
}

struct PointRecord {
  FixedPoint point;
  bool edge;
};

// Records of 6 or more points with flagged ends draw as several contours;
// the counts run from one flagged record to the next.
void DrawDisjointRecords(const ObjectDB&, const std::vector<PointRecord>& records) {
  std::vector<FixedPoint> points;
  std::vector<int32_t> counts;
  int32_t sum = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    points.push_back(records[i].point);
    if (records[i].edge) {
      counts.push_back(int32_t(i) + 1 - sum);
      sum += counts.back();
    }
  }
  const int32_t c = int32_t(records.size());
  if (!counts.empty() && c >= 6) {
    if (counts.size() == 1) counts[0] = c;
    DrawPolygon3D(kVerbFillFrame, true, points.data(), c, int32_t(counts.size()), counts.data());
  } else {
    DrawPolygon3D(kVerbFillFrame, false, points.data(), c, 0, nullptr);
  }
}

// `points` is the redraw's one buffer for the facets' points, so that a
// redraw of many small facets allocates nothing per facet.
void DrawCurrentDisjointPolygon(const ObjectDB& db, const Polygon3D& polygon, std::vector<FixedPoint>& points) {
  const size_t m = polygon.refs.size();
  if (m == 0) return;
  if (m < 6) {
    std::vector<PointRecord> records;
    for (const VertexRef& ref : polygon.refs)
      records.push_back({db.DocumentPoint(db.data->vertices[size_t(ref.vertex)]), ref.edge});
    records.push_back(records.front());
    DrawDisjointRecords(db, records);
    return;
  }
  points.clear();
  for (const VertexRef& ref : polygon.refs) points.push_back(db.DocumentPoint(db.data->vertices[size_t(ref.vertex)]));
  if (!db.hasContours) {
    DrawPolygon3D(kVerbFillFrame, false, points.data(), int32_t(m), 0, nullptr);
  } else if (!db.contours.empty()) {
    DrawPolygon3D(kVerbFillFrame, true, points.data(), int32_t(m), int32_t(db.contours.size()), db.contours.data());
  }
}

// The document point of every vertex, projected once a redraw: a vertex of
// a turned surface is a corner of four facets.
std::vector<FixedPoint> ProjectVertices(const ObjectDB& db) {
  std::vector<FixedPoint> projected;
  projected.reserve(db.data->vertices.size());
  for (const Vertex3D& vertex : db.data->vertices) projected.push_back(db.DocumentPoint(vertex));
  return projected;
}

void DrawCurrentNormalPolygon(const ObjectDB& db, const Polygon3D& polygon, const std::vector<FixedPoint>& projected,
                              std::vector<FixedPoint>& points) {
  if (polygon.refs.empty()) return;
  points.clear();
  for (const VertexRef& ref : polygon.refs) points.push_back(projected[size_t(ref.vertex)]);
  points.push_back(points.front());
  const int32_t verb = (db.kindFlags & kPartWireframe) ? kVerbFrame : kVerbFillFrame;
  DrawPolygon3D(verb, false, points.data(), int32_t(points.size()), 0, nullptr);
}

void SetFacetColour(const ObjectDB& db, const FacetSortRecord& record, double greatest, double least) {
  PackedColor c = db.material.colour;
  if (db.material.shadeFlag != 0) {
    DepthShadeColor(record.lightValue, greatest, least, &c);
  } else {
    const Polygon3D& polygon = *record.polygon;
    const Vector3& p = db.data->vertices[size_t(polygon.refs[0].vertex)].world;
    const Vector3& e = db.view.eyePosition;
    db.material.ComputeFacetColor(p, polygon.normal, &c, &db.light, {e.x - p.x, e.y - p.y, e.z - p.z});
  }
  ColorRecord colour{};
  c.ToColorRecord(&colour);
  DrawPortProcs& port = *Context().drawPort;
  port.SetPortPen(kInkSolid, &colour, nullptr);
  port.SetPortFill(kInkSolid, &colour, nullptr);
}

void PaintDisjointFacet(const ObjectDB& db, const FacetSortRecord& record, double greatest, double least,
                        std::vector<FixedPoint>& points) {
  if (record.polygon->refs.empty()) return;
  SetFacetColour(db, record, greatest, least);
  DrawCurrentDisjointPolygon(db, *record.polygon, points);
}

void PaintNormalFacet(const ObjectDB& db, const FacetSortRecord& record, double greatest, double least,
                      const std::vector<FixedPoint>& projected, std::vector<FixedPoint>& points) {
  if (record.polygon->refs.empty()) return;
  SetFacetColour(db, record, greatest, least);
  DrawCurrentNormalPolygon(db, *record.polygon, projected, points);
}

bool Paintable(const FacetSortRecord& r) { return r.polygon->visible && !r.polygon->hidden; }

// Paints records [first, last) in order, asking about interruption before
// every 30th; false when the redraw was interrupted.
template <typename Paint>
bool PaintRun(std::vector<FacetSortRecord>& records, size_t first, size_t last, Paint paint) {
  for (size_t i = first; i < last; ++i) {
    if ((i - first) % kInterruptCheckEvery == 0 && RedrawInterrupted()) return false;
    paint(records[i]);
  }
  return true;
}

}  // namespace

void DrawPolygon3D(int32_t verb, bool multi, const FixedPoint* points, int32_t count, int32_t contours,
                   const int32_t* counts) {
  DrawState& state = *Context().drawState;
  DrawPortProcs& port = *Context().drawPort;
  const Fixed width = state.penWidth, height = state.penHeight;
  if (Module().frameFacets) {
    state.penWidth = state.penHeight = 1;
    verb = (verb | kVerbFrame) & ~kVerbFill;
    port.ResetPen();
  }
  state.penWidth = state.penHeight = 1;
  if (multi) {
    port.DrawPolyPolygon(verb, points, counts, contours);
  } else {
    port.DrawPolygon(verb, points, count);
  }
  state.penWidth = width;
  state.penHeight = height;
}

bool ExtrudedObjectDB::RenderTheObject() {
  if (!(kindFlags & kPartExtruded) || !data) return false;
  std::vector<FacetSortRecord> records = BuildFacetSortRecords(*this);
  const size_t p = records.size();
  double greatest = 0, least = 0;
  if (material.shadeFlag != 0) ComputeLightValues(*this, records, &greatest, &least);
  std::vector<FixedPoint> points;
  auto paint = [&](const FacetSortRecord& r) { PaintDisjointFacet(*this, r, greatest, least, points); };
  if (surfaceCount != 3 || p < 2) {
    SortByDepth(records.begin(), records.end());
    PaintRun(records, 0, p, paint);
    return true;
  }
  SortByDepth(records.begin(), records.end() - 2);
  SortByDepth(records.end() - 2, records.end());
  if (Paintable(records[p - 2])) paint(records[p - 2]);
  PaintRun(records, 0, p - 2, [&](const FacetSortRecord& r) {
    if (Paintable(r)) paint(r);
  });
  if (Paintable(records[p - 1])) paint(records[p - 1]);
  return true;
}

bool PolyLine3DDB::RenderTheObject() {
  if (!(kindFlags & kPartPolyline) || !data) return false;
  std::vector<FacetSortRecord> records = BuildFacetSortRecords(*this);
  SortByDepth(records.begin(), records.end());
  const std::vector<FixedPoint> projected = ProjectVertices(*this);
  std::vector<FixedPoint> points;
  for (const FacetSortRecord& r : records) {
    if (r.polygon->visible) DrawCurrentNormalPolygon(*this, *r.polygon, projected, points);
  }
  return true;
}

bool SurfaceRevObjectDB::RenderTheObject() {
  if (!(kindFlags & kPartRevolved) || !data) return false;
  std::vector<FacetSortRecord> records = BuildFacetSortRecords(*this);
  double greatest = 0, least = 0;
  if (material.shadeFlag != 0) ComputeLightValues(*this, records, &greatest, &least);
  // What is not painted need not be sorted (the shading's range above takes
  // every facet); the stable sort keeps the painted ones in the same order.
  const bool fullTurn = ownRevolution.fullTurn;
  if (surfaceCount == 3 || fullTurn)
    std::erase_if(records, [](const FacetSortRecord& r) { return !r.polygon->visible; });
  SortByDepth(records.begin(), records.end());
  std::vector<FixedPoint> points;
  if (surfaceCount != 3) {
    const std::vector<FixedPoint> projected = ProjectVertices(*this);
    PaintRun(records, 0, records.size(), [&](const FacetSortRecord& r) {
      if (!fullTurn || r.polygon->visible) PaintNormalFacet(*this, r, greatest, least, projected, points);
    });
  } else {
    PaintRun(records, 0, records.size(), [&](const FacetSortRecord& r) {
      if (r.polygon->visible) PaintDisjointFacet(*this, r, greatest, least, points);
    });
  }
  return true;
}

}  // namespace lm::extrude
