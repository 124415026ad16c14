#include "edit_box_db.h"

#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "extrusion_record.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

struct BoxFace {
  Vector3 corners[4];
  Vector3 centre;
  int32_t axis;
};

// Faces 1 to 6 of the unit cube: corners in the order they are handed out.
constexpr std::array<BoxFace, 6> kFaces{{
    {{{-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}}, {0, 0, 1}, 2},
    {{{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}}, {0, 0, -1}, 2},
    {{{-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}}, {-1, 0, 0}, 0},
    {{{1, 1, -1}, {1, -1, -1}, {1, -1, 1}, {1, 1, 1}}, {1, 0, 0}, 0},
    {{{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}, {0, -1, 0}, 1},
    {{{-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}}, {0, 1, 0}, 1},
}};

bool IsBoxFace(int32_t face) { return face >= 1 && face <= 6; }

// Half-open like the window system's point-in-rectangle test.
bool WithinHandle(WindowPoint pointer, WindowPoint centre) {
  return pointer.h >= centre.h - 3 && pointer.h < centre.h + 3 && pointer.v >= centre.v - 3 && pointer.v < centre.v + 3;
}

void SetPenColour(uint16_t red, uint16_t green, uint16_t blue) {
  const RGBColor16 rgb{red, green, blue};
  ColorRecord colour{};
  Host().SetColorRGB(&rgb, &colour);
  ModuleHostGlobals->hostContext->drawPort->SetPortPen(kInkSolid, &colour, nullptr);
}

using Edge = std::array<FixedPoint, 2>;

}  // namespace

bool SameEdge(const FixedPoint edge1[2], const FixedPoint edge2[2]) {
  return (edge1[0] == edge2[0] && edge1[1] == edge2[1]) || (edge1[0] == edge2[1] && edge1[1] == edge2[0]);
}

bool EditObjectDB::GetBoxFace(int32_t face, const FacePointsVisit& visit) const {
  if (!IsBoxFace(face)) return false;
  const BoxFace& f = kFaces[size_t(face - 1)];
  FixedPoint points[5];
  for (int k = 0; k < 4; ++k) ProjectPoint(f.corners[k], &points[k]);
  ProjectPoint(f.centre, &points[4]);
  visit(face, points, 5);
  return true;
}

bool EditObjectDB::GetFaceCentre(int32_t face, FixedPoint* out) const {
  return GetBoxFace(face, [out](int32_t, const FixedPoint* points, int32_t) { *out = points[kFaceHandle]; });
}

void EditObjectDB::ProjectBoxCentre(FixedPoint* out) const { ProjectPoint({0, 0, 0}, out); }

void EditObjectDB::HitBoxFace(WindowPoint pointer, int32_t* face, int32_t* handle) const {
  *face = kNoFace;
  *handle = kNoHandle;
  for (int32_t f = 1; f <= 6; ++f) {
    FixedPoint centre{};
    if (!GetFaceCentre(f, &centre)) continue;
    WindowPoint window{};
    Host().DocToWindowPoint(&centre, &window);
    if (WithinHandle(pointer, window)) {
      *face = f;
      *handle = kFaceHandle;
      return;
    }
  }
}

void EditObjectDB::DrawFaceHandles() const {
  for (int32_t f : {2, 1, 4, 3, 5, 6}) {
    FixedPoint centre{};
    if (!GetFaceCentre(f, &centre)) continue;
    if (kFaces[size_t(f - 1)].axis == activeAxis_) {
      Host().HighlightHandleAt(&centre);
    } else {
      Host().InvalidateHandleAt(&centre);
    }
  }
}

void EditObjectDB::DrawBoxAxes() const {
  struct Axis {
    int32_t face;
    RGBColor16 colour;
  };
  static constexpr Axis kAxes[] = {
      {2, {0x7F7F, 0x0000, 0xFFFF}}, {4, {0xFFFF, 0x0000, 0x0000}}, {5, {0x0000, 0x7F7F, 0x0000}}};
  FixedPoint line[2];
  ProjectBoxCentre(&line[0]);
  for (const Axis& axis : kAxes) {
    if (!GetFaceCentre(axis.face, &line[1])) continue;
    SetPenColour(axis.colour.red, axis.colour.green, axis.colour.blue);
    ModuleHostGlobals->hostContext->drawPort->DrawPolygon(kVerbFrame, line, 2);
  }
}

void EditObjectDB::SetActiveAxisFromFace(int16_t face) {
  if (IsBoxFace(face)) activeAxis_ = kFaces[size_t(face - 1)].axis;
}

void EditObjectDB::ApplyDragStep(DragStep* step) {
  if (!step->active) return;
  Matrix4& model = view.modelMatrix;
  Matrix4& orientation = view.orientation;
  Matrix4 scale;
  MakeScale({step->sizeX, step->sizeY, step->sizeZ}, scale);
  if (step->mode == kDragRotate) {
    model = scale;
    if (step->pointerDistance <= step->circleRadius) {
      if (step->dx != 0 || step->dy != 0) {
        // The ball's pole turns toward the movement: +z goes to (dx, dy, r).
        Matrix4 turn;
        MakeAxisRotation(turn, step->ballRadius, step->dx, step->dy);
        MatrixPostMultiply(orientation, turn);
      }
    } else {
      PostRotate(orientation, 0, 0, step->turnAngle);
    }
    MatrixPostMultiply(model, orientation);
  } else if (step->mode == kDragScale) {
    MatrixMultiply(scale, orientation, model);
  }
  step->model = model;
  step->orientation = orientation;
}

bool EditObjectDB::RenderTheObject() {
  if (!(kindFlags & kPartExtruded) || !data) return false;
  Transform3DObject();
  try {
    size_t visible = 0;
    for (const Surface3D& surface : data->surfaces) {
      for (const Polygon3D& polygon : surface.polygons) visible += polygon.visible ? 1 : 0;
    }
    std::vector<Edge> edges;
    edges.reserve(4 * visible);
    for (const Surface3D& surface : data->surfaces) {
      for (const Polygon3D& polygon : surface.polygons) {
        if (!polygon.visible || polygon.refs.empty()) continue;
        std::vector<FixedPoint> ring;
        for (const VertexRef& ref : polygon.refs) ring.push_back(DocumentPoint(data->vertices[size_t(ref.vertex)]));
        ring.push_back(ring.front());
        for (size_t k = 0; k < 4 && k + 1 < ring.size(); ++k) edges.push_back({ring[k], ring[k + 1]});
      }
    }
    // The caller's pen draws the edges (the feedback pen is a point wide),
    // not the hairline facets are framed with.
    const int32_t verb = (kindFlags & kPartWireframe) ? kVerbFrame : kVerbFillFrame;
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    for (size_t i = 0; i < edges.size(); ++i) {
      bool drawn = false;
      for (size_t j = 0; j < i && !drawn; ++j) drawn = SameEdge(edges[j].data(), edges[i].data());
      if (!drawn) port.DrawPolygon(verb, edges[i].data(), 2);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace lm::extrude
