// LINE, SOLID, TRACE and 3DFACE: the straight-edged entities.
#include <cstdint>

#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

// The corners of a SOLID or TRACE in document points, and whether the
// fourth is the third (a triangle).
struct Corners {
  FixedPoint point[4];
  bool triangle = false;
};

int16_t ReadCorners(EntityGroups* g, const BlockMatrix* transform, Corners* corners) {
  g->colour = -1;
  if (const int16_t status = ReadEntityGroups(g, true); status != kStatusOk) return status;
  for (int i = 0; i < 4; ++i) {
    EntityToDrawing(g->points[i], g->extrusion, transform);
    corners->point[i] = DrawingToDocument(g->points[i]);
  }
  corners->triangle = g->points[2][0] == g->points[3][0] && g->points[2][1] == g->points[3][1];
  return kStatusOk;
}

// The corners run in a zigzag, the third opposite the second: the outline
// goes 1-2-4-3 and back to 1.
int16_t MakeCornerPolygon(const Corners& c, bool triangle, ObjectRef* out) {
  const FixedPoint* p = c.point;
  if (triangle) {
    const FixedPoint outline[4] = {p[0], p[1], p[2], p[3]};
    return MakePolygon(outline, 4, true, out);
  }
  const FixedPoint outline[5] = {p[0], p[1], p[3], p[2], p[0]};
  return MakePolygon(outline, 5, true, out);
}

// The polygon of the corners, filled and stroked in the entity's colour.
int16_t MakeFilledCorners(const EntityGroups& g, const Corners& corners, bool zigzag, ObjectRef* out) {
  if (zigzag) {
    if (const int16_t status = MakeCornerPolygon(corners, corners.triangle, out); status != kStatusOk) return status;
  } else {
    // A face's corners run around it.
    const FixedPoint* p = corners.point;
    const FixedPoint outline[5] = {p[0], p[1], p[2], corners.triangle ? p[0] : p[3], p[0]};
    if (const int16_t status = MakePolygon(outline, corners.triangle ? 4 : 5, true, out); status != kStatusOk)
      return status;
  }
  ApplyEntityPen(*out, g.colour, g.lineType, kEntityPenWidth);
  FillWithColour(*out, g.colour);
  Host().RecalcObjectBounds(*out, 0);
  ExtendByObject(*out);
  return kStatusOk;
}

}  // namespace

int16_t ReadLineEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  g.lineType = Import().currentLineType;
  if (const int16_t status = ReadEntityGroups(&g, true); status != kStatusOk) return status;
  EntityToDrawing(g.points[0], g.extrusion, transform);
  EntityToDrawing(g.points[1], g.extrusion, transform);
  const FixedPoint start = DrawingToDocument(g.points[0]), end = DrawingToDocument(g.points[1]);
  if (start == end) return kStatusOk;
  return MakeStraightLine(start, end, g.colour, g.lineType, kEntityPenWidth, out);
}

int16_t ReadSolidEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  Corners corners;
  if (const int16_t status = ReadCorners(&g, transform, &corners); status != kStatusOk) return status;
  return MakeFilledCorners(g, corners, true, out);
}

// Drawn flat: the corners seen from above.
int16_t Read3DFaceEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  Corners corners;
  if (const int16_t status = ReadCorners(&g, transform, &corners); status != kStatusOk) return FailImport(status);
  return MakeFilledCorners(g, corners, false, out);
}

// An outline only: it does not widen the extents the page fitting uses.
int16_t ReadTraceEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  EntityGroups g;
  Corners corners;
  if (const int16_t status = ReadCorners(&g, transform, &corners); status != kStatusOk) return status;
  if (const int16_t status = MakeCornerPolygon(corners, false, out); status != kStatusOk) return status;
  ApplyEntityPen(*out, g.colour, g.lineType, kEntityPenWidth);
  return kStatusOk;
}

}  // namespace lm::cadbridge
