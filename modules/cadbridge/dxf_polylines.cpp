// POLYLINE with its VERTEX entities and SEQEND, and the light-weight
// LWPOLYLINE that holds its vertices in its own groups: a polygon through the
// vertices, a line for two, an oval for a donut, or one line or arc per
// segment when the polyline has bulges.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "dxf_bulge_arcs.h"
#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_page_fitting.h"
#include "dxf_shapes.h"
#include "dxf_splines.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kClosed = 1, kCurveFit = 2, kSplineFit = 4, k3DPolyline = 8, kFirstNotConverted = 16;
constexpr int16_t kVertexAddedByFit = 1, kVertexSplineFrame = 16;
constexpr Fixed kStraightBulge = 1000;  // about 0.0153: drawn as a straight segment

// A width of 0, or one too thin for 16.16 points, is the thinnest pen.
Fixed WidthOf(const EntityGroups& g, int code, Fixed absent) {
  if (!g.Has(code)) return absent;
  const Fixed width = g.Real(code) == 0 ? 0 : DxfLengthToFixed(g.Real(code));
  return width == 0 ? kEntityPenWidth : width;
}

Fixed MeanWidth(const EntityGroups& g, Fixed absent) {
  return Fixed((int64_t(WidthOf(g, 40, absent)) + WidthOf(g, 41, absent)) / 2);
}

int16_t ReadVertexEntity(PolylineVertex* vertex, const BlockMatrix* transform) {
  EntityGroups g;
  g.colour = vertex->colour;
  g.lineType = vertex->lineType;
  if (const int16_t status = ReadEntityGroups(&g, false); status != kStatusOk) return status;
  EntityToDrawing(g.points[0], g.extrusion, transform);
  vertex->point = DrawingToDocument(g.points[0]);
  vertex->flags = g.flags;
  vertex->colour = g.colour;
  vertex->lineType = g.lineType;
  vertex->penWidth = MeanWidth(g, vertex->penWidth);
  vertex->bulge = DoubleToFixed(g.Real(42));
  return kStatusOk;
}

// A mesh or polyface: its vertices are passed over through the SEQEND.
int16_t SkipPolylineVertices() {
  Import().warningFlags |= kWarn3D;
  std::string name;
  int16_t status = DxfReadString(name, kDxfValueLimit);
  while (status == kStatusOk && !SameText(name, "SEQEND")) {
    ObjectRef none = -1;
    if ((status = SkipEntity(&none)) == kStatusOk) status = DxfReadString(name, kDxfValueLimit);
  }
  ObjectRef none = -1;
  if (status == kStatusOk) status = SkipEntity(&none);
  return status == kStatusOk ? kStatusOk : FailImport(status);
}

// The polyline's own vertices: frame points of a fitted curve only.
std::vector<FixedPoint> OutlineOf(const std::vector<PolylineVertex>& vertices, int16_t flags) {
  bool hasFrame = false;
  for (const PolylineVertex& v : vertices) hasFrame = hasFrame || (v.flags & kVertexSplineFrame) != 0;
  std::vector<FixedPoint> points;
  for (const PolylineVertex& v : vertices) {
    if ((flags & kSplineFit) != 0 && hasFrame && (v.flags & kVertexSplineFrame) == 0) continue;
    if ((flags & kSplineFit) == 0 && (flags & kCurveFit) != 0 && (v.flags & kVertexAddedByFit) != 0) continue;
    points.push_back(v.point);
  }
  if ((flags & kClosed) != 0 && !points.empty()) points.push_back(points.front());
  return points;
}

int16_t MakePolygonObject(const std::vector<PolylineVertex>& vertices, int16_t flags, ObjectRef* out) {
  const std::vector<FixedPoint> points = OutlineOf(vertices, flags);
  if (points.size() < 2) return kStatusOk;
  const int16_t status = MakePolygon(points.data(), int32_t(points.size()), (flags & kClosed) != 0, out);
  if (status != kStatusOk) return status;
  const PolylineVertex& first = vertices.front();
  ApplyEntityPen(*out, first.colour, first.lineType, first.penWidth);
  Host().RecalcObjectBounds(*out, 0);
  ExtendByObject(*out);
  return kStatusOk;
}

// The oval of a two-vertex polyline whose second vertex bulges a half turn:
// false when the vertices make none.
bool DonutRect(const FixedPoint& p1, const FixedPoint& p2, FixedRect* box, Fixed* width, bool* filled) {
  // In 64 bits: points at the edges of the 16.16 range must not wrap.
  const auto at = [](int64_t v, int64_t h) { return FixedPoint{SaturateToInt32(v), SaturateToInt32(h)}; };
  const int64_t middleV = (int64_t(p1.v) + p2.v) >> 1, middleH = (int64_t(p1.h) + p2.h) >> 1;
  const int64_t r = (int64_t(p2.h) - p1.h) >> 1;
  *filled = false;
  if (p1.v == p2.v) {
    *box = SpanOf(at(middleV - r, middleH - r), at(middleV + r, middleH + r));
    return true;
  }
  if (r == 0) return false;
  const int64_t d = int64_t(p2.v) - p1.v;
  *box = SpanOf(at(p1.v - d, p1.h - d), at(p2.v + d, p2.h + d));
  *width = kEntityPenWidth;
  *filled = true;
  return true;
}

// 1 when the donut test made the oval, 0 when the polyline is drawn otherwise.
int16_t MakeDonut(const std::vector<PolylineVertex>& v, const EntityGroups& g, Fixed width, ObjectRef* out,
                  bool* made) {
  *made = false;
  const FixedPoint &p1 = v.front().point, &p2 = v.back().point;
  if (!(width > (int64_t(p2.h) - p1.h) >> 2 || width > (int64_t(p2.v) - p1.v) >> 2)) return kStatusOk;
  FixedRect box{};
  bool filled = false;
  if (!DonutRect(p1, p2, &box, &width, &filled)) return kStatusOk;
  *made = true;
  if (const int16_t made = NewObjectOfKind(out, kObjectOval); made != kStatusOk) return DiscardObject(out, made);
  Host().SetObjectBounds(&box, *out);
  ApplyEntityPen(*out, g.colour, g.lineType, width);
  if (filled) FillWithColour(*out, g.colour);
  Host().RecalcObjectBounds(*out, 0);
  if (Import().trackBounds != 0) ExtendImportExtents(box.top, box.left, box.bottom, box.right);
  return kStatusOk;
}

// One object per segment; every one but the last is counted here, the last
// is the converter's object.
int16_t MakeSegments(const std::vector<PolylineVertex>& v, const EntityGroups& g, ObjectRef* out) {
  const size_t closing = (g.flags & kClosed) != 0 ? v.size() : v.size() - 1;
  for (size_t i = 0; i < closing; ++i) {
    const PolylineVertex &a = v[i], &b = v[(i + 1) % v.size()];
    const bool last = i + 1 == v.size();
    const bool straight = last ? a.bulge == 0 : std::abs(a.bulge) <= kStraightBulge;
    if (*out != -1) ++Import().objectCount;
    const int16_t status = straight ? MakeStraightLine(a.point, b.point, g.colour, a.lineType, kEntityPenWidth, out)
                                    : MakeBulgeArc(a, b, out);
    if (status != kStatusOk || *out == -1) return status;
  }
  return kStatusOk;
}

int16_t ConvertVertices(const std::vector<PolylineVertex>& v, const EntityGroups& g, Fixed width, bool bulged,
                        ObjectRef* out) {
  if (v.size() == 2 && !bulged) {
    const PolylineVertex& first = v.front();
    return MakeStraightLine(first.point, v.back().point, first.colour, first.lineType, first.penWidth, out);
  }
  if (v.size() == 2 && v.front().bulge == 0 && v.back().bulge == kFixedOne) {
    bool made = false;
    const int16_t status = MakeDonut(v, g, width, out, &made);
    if (made) return status;
  }
  if (bulged) return MakeSegments(v, g, out);
  return MakePolygonObject(v, g.flags, out);
}

}  // namespace

int16_t ReadPolylineEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  g.lineType = -1;
  if (const int16_t status = ReadEntityGroups(&g, false); status != kStatusOk) return FailImport(status);
  if (uint16_t(g.flags) >= kFirstNotConverted) return SkipPolylineVertices();
  const Fixed width = MeanWidth(g, kEntityPenWidth);
  std::vector<PolylineVertex> vertices;
  bool bulged = false;
  std::string name;
  if (const int16_t status = DxfReadString(name, kDxfValueLimit); status != kStatusOk) return FailImport(status);
  while (SameText(name, "VERTEX")) {
    PolylineVertex vertex;
    vertex.colour = g.colour;
    vertex.lineType = g.lineType;
    vertex.penWidth = width;
    if (const int16_t status = ReadVertexEntity(&vertex, transform); status != kStatusOk) return FailImport(status);
    bulged = bulged || vertex.bulge != 0;
    vertices.push_back(vertex);
    if (const int16_t status = DxfReadString(name, kDxfValueLimit); status != kStatusOk) return FailImport(status);
  }
  if (!SameText(name, "SEQEND")) return FailImport(kStatusBadData);
  ObjectRef none = -1;
  if (const int16_t status = SkipEntity(&none); status != kStatusOk) return FailImport(status);
  // A 3D polyline is drawn flat, in its x and y.
  if ((g.flags & k3DPolyline) != 0) Import().warningFlags |= kWarn3D;
  if (vertices.size() < 2) return kStatusOk;
  // A fitted curve is rebuilt from its frame; a frame too short for that is
  // drawn as its vertices.
  if ((g.flags & (kSplineFit | kCurveFit)) != 0) {
    const int16_t status =
        (g.flags & kSplineFit) != 0 ? SplineFrameToBezier(vertices, out) : CurveFitFrameToBezier(vertices, out);
    if (status != kStatusOk || *out != -1) return status;
  }
  return ConvertVertices(vertices, g, width, bulged, out);
}

int16_t ReadLwPolylineEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  g.lineType = Import().currentLineType;
  g.colour = Import().currentColor;
  Fixed width = kEntityPenWidth;
  std::vector<PolylineVertex> vertices;
  std::vector<std::array<double, 3>> points;
  std::string text;
  if (const int16_t read = ForEachGroup([&](int16_t code) {
        int16_t status = kStatusOk;
        double value = 0;
        if (code == 10 || code == 20 || code == 40 || code == 41 || code == 42 || code == 43) {
          if ((status = DxfReadReal(&value)) != kStatusOk) return FailImport(status);
          if (code == 10) {
            // Each vertex starts with its x.
            PolylineVertex vertex;
            vertex.penWidth = width;
            vertices.push_back(vertex);
            points.push_back({value, 0, 0});
          } else if (code == 43) {
            width = value == 0 ? kEntityPenWidth : std::max<Fixed>(kEntityPenWidth, DxfLengthToFixed(value));
          } else if (!vertices.empty()) {
            if (code == 20) points.back()[1] = value;
            if (code == 42) vertices.back().bulge = DoubleToFixed(value);
          }
        } else if (GroupCodeWithin(code, 210, 230) && code % 10 == 0) {
          status = DxfReadReal(&g.extrusion[(code - 210) / 10]);
        } else if (code == 38) {
          double elevation = 0;
          status = DxfReadReal(&elevation);
          for (auto& p : points) p[2] = elevation;
        } else if (code == 8 || code == 6 || code == 62 || code == 70) {
          // The entity's own groups, as every converter reads them.
          status = ReadGroupValueOf(code, &g, true);
        } else {
          status = DxfReadString(text, kDxfValueLimit);
        }
        return status;
      });
      read != kStatusOk)
    return FailImport(read);
  bool bulged = false;
  for (size_t i = 0; i < vertices.size(); ++i) {
    double* p = points[i].data();
    EntityToDrawing(p, g.extrusion, transform);
    vertices[i].point = DrawingToDocument(p);
    vertices[i].colour = g.colour;
    vertices[i].lineType = g.lineType;
    vertices[i].penWidth = width;
    bulged = bulged || vertices[i].bulge != 0;
  }
  if (vertices.size() < 2) return kStatusOk;
  g.flags = int16_t(g.flags & kClosed);
  return ConvertVertices(vertices, g, width, bulged, out);
}

}  // namespace lm::cadbridge
