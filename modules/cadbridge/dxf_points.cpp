// POINT: a mark of host lines and ovals in the shape $PDMODE chooses and the
// size $PDSIZE gives; points on DEFPOINTS (definition points) make nothing.
#include <string>

#include "dxf_blocks.h"
#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_layers.h"
#include "dxf_page_fitting.h"
#include "dxf_services.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/fixed.h"

namespace lm::cadbridge {
namespace {

constexpr Fixed kDotHalf = 0x8000;  // half a point
constexpr double kCrossFactor = 0.75;
constexpr int16_t kCircleColour = 7;

struct PointMark {
  FixedPoint at{};
  int16_t colour = 7;
  Fixed size = 0;        // $PDSIZE in points
  double radius = 10.0;  // of the circle and the X
  ObjectRef group = -1;
  ObjectRef last = -1;
};

int16_t ReadPointGroups(double position[3], int16_t* colour, bool* definition) {
  std::string text;
  return ForEachGroup([&](int16_t code) {
    int16_t status = kStatusOk;
    if (GroupCodeWithin(code, 10, 30) && code % 10 == 0) {
      status = DxfReadReal(&position[code / 10 - 1]);
    } else if (code == 62) {
      status = DxfReadGroupCode(colour);
    } else if ((status = DxfReadString(text, kDxfValueLimit)) == kStatusOk && code == 8) {
      *definition = text == "DEFPOINTS";
      if (!*definition && (status = SelectLayer(text)) == kStatusOk) *colour = Import().currentColor;
    }
    return status;
  });
}

// A place `by` from `base`: a point clamped at the edge of the page's range
// stays there, never wraps (the import refuses such a drawing afterwards).
Fixed At(Fixed base, int64_t by) { return SaturateToInt32(int64_t(base) + by); }

// One stroke from (v1, h1) to (v2, h2) around the point, into the group when there is one.
int16_t Stroke(PointMark* m, Fixed v1, Fixed h1, Fixed v2, Fixed h2) {
  const FixedPoint a{At(m->at.v, v1), At(m->at.h, h1)}, b{At(m->at.v, v2), At(m->at.h, h2)};
  if (const int16_t status = MakeStraightLine(a, b, m->colour, -1, kEntityPenWidth, &m->last); status != kStatusOk)
    return status;
  return m->group != -1 ? AddObjectToGroup(m->group, m->last) : kStatusOk;
}

int16_t Circle(PointMark* m) {
  const Fixed r = DoubleToFixed(m->radius) / 2;
  if (const int16_t status = NewObjectOfKind(&m->last, kObjectOval); status != kStatusOk)
    return DiscardObject(&m->last, status);
  const FixedRect box{At(m->at.v, -r), At(m->at.h, -r), At(m->at.v, r), At(m->at.h, r)};
  Host().SetObjectBounds(&box, m->last);
  ApplyEntityPen(m->last, kCircleColour, -1, kEntityPenWidth);
  Host().RecalcObjectBounds(m->last, 0);
  ExtendByObject(m->last);
  return m->group != -1 ? AddObjectToGroup(m->group, m->last) : kStatusOk;
}

int16_t Square(PointMark* m) {
  const Fixed half = m->size >> 1;
  int16_t status = Stroke(m, -half, -half, -half, half);
  if (status == kStatusOk) status = Stroke(m, half, -half, half, half);
  if (status == kStatusOk) status = Stroke(m, -half, -half, half, -half);
  if (status == kStatusOk) status = Stroke(m, -half, half, half, half);
  return status;
}

int16_t DrawMark(PointMark* m, int16_t shape, int16_t frame) {
  const Fixed s = m->size, t = DoubleToFixed(kCrossFactor * m->radius);
  int16_t status = kStatusOk;
  switch (shape) {
    case 0: status = Stroke(m, 0, -kDotHalf, 0, kDotHalf); break;
    case 2:
      if ((status = Stroke(m, 0, -s, 0, s)) == kStatusOk) status = Stroke(m, -s, 0, s, 0);
      break;
    case 3:
      if ((status = Stroke(m, -t, -t, t, t)) == kStatusOk) status = Stroke(m, t, -t, -t, t);
      break;
    case 4: status = Stroke(m, -(s >> 1), 0, 0, 0); break;  // the tick rises from the point
    default: break;
  }
  if (status != kStatusOk) return status;
  if (frame == 1 || frame == 3) status = Circle(m);
  if (status == kStatusOk && (frame == 2 || frame == 3)) status = Square(m);
  return status;
}

}  // namespace

int16_t ReadPointEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  double position[3] = {0, 0, 0};
  PointMark m;
  bool definition = false;
  if (const int16_t status = ReadPointGroups(position, &m.colour, &definition); status != kStatusOk)
    return FailImport(status);
  if (definition) return kStatusOk;
  if (transform != nullptr) ApplyBlockMatrix(*transform, position);
  DxfPointToFixedPoint(position, &m.at);
  const DxfImportState& s = Import();
  m.size = DoubleToFixed(s.header.pdSize);
  if (s.header.pdSize > 0) m.radius = s.header.pdSize;
  const int16_t mode = s.header.pdMode;
  // Mode 1 is a dot, as mode 0.
  const int16_t shape = mode == 1 ? 0 : int16_t(mode % 32), frame = mode == 1 ? 0 : int16_t(mode / 32);
  const bool single = frame == 0 && (shape == 0 || shape == 4);
  if (!single)
    if (const int16_t status = NewObjectOfKind(&m.group, kObjectGroup, false); status != kStatusOk)
      return DiscardObject(&m.group, status);
  if (const int16_t status = DrawMark(&m, shape, frame); status != kStatusOk) {
    // A mark made half-way leaves nothing.
    if (m.group == -1) return DiscardObject(&m.last, status);
    return DiscardObject(&m.group, status);
  }
  if (m.group == -1) {
    *out = m.last;
    return kStatusOk;
  }
  // Shapes that draw nothing leave no empty group.
  if (Host().CountMemberObjects(m.group) == 0) {
    Host().DisposeObject(m.group);
    return kStatusOk;
  }
  if (Pages().PlaceObjectAt(nullptr, m.group) != 0) return DiscardObject(&m.group, kStatusOutOfMemory);
  *out = m.group;
  return kStatusOk;
}

}  // namespace lm::cadbridge
