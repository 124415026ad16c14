#include "dxf_shapes.h"

#include <algorithm>

#include "dxf_colors.h"
#include "dxf_entities.h"
#include "dxf_shared_paint.h"
#include "dxf_state.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kStatusLineRefused = 1;

}  // namespace

FixedRect SpanOf(const FixedPoint& a, const FixedPoint& b) {
  return FixedRect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

int16_t DiscardObject(ObjectRef* object, int16_t status) {
  if (*object != -1) Host().DisposeObject(*object);
  *object = -1;
  return FailImport(status);
}

int16_t MakeStraightLine(const FixedPoint& a, const FixedPoint& b, int16_t colour, int16_t lineType, Fixed penWidth,
                         ObjectRef* out) {
  *out = -1;
  ObjectRef line = -1;
  if (const int16_t made = NewObjectOfKind(&line, kObjectLine); made != kStatusOk) return DiscardObject(&line, made);
  FixedRect box = SpanOf(a, b);
  if (box.bottom == box.top) box.bottom = SaturateToInt32(int64_t(box.bottom) + kFixedOne);
  if (box.right == box.left) box.right = SaturateToInt32(int64_t(box.right) + kFixedOne);
  Host().SetObjectBounds(&box, line);
  const FixedPoint ends[2] = {a, b};
  if (Host().SetObjectPoints(line, ends, 2) != 0) return DiscardObject(&line, kStatusLineRefused);
  ApplyEntityPen(line, colour, lineType, penWidth);
  Host().RecalcObjectBounds(line, 0);
  if (Import().trackBounds != 0) ExtendImportExtents(box.top, box.left, box.bottom, box.right);
  *out = line;
  return kStatusOk;
}

int16_t MakePolygon(const FixedPoint* points, int32_t count, bool closed, ObjectRef* out) {
  *out = -1;
  ObjectRef polygon = -1;
  if (const int16_t made = NewObjectOfKind(&polygon, kObjectPolygon); made != kStatusOk)
    return DiscardObject(&polygon, made);
  if (Host().SetObjectPoints(polygon, points, count) != 0) return DiscardObject(&polygon, kStatusOutOfMemory);
  if (closed) Host().SetObjectFlags(polygon, kObjectClosed, 1);
  Host().RecalcObjectBounds(polygon, 0);
  *out = polygon;
  return kStatusOk;
}

void FillWithColour(ObjectRef object, int16_t colour) {
  ColorRecord record{};
  DxfColorToColorRecord(&record, colour);
  SetSharedFillInk(object, record);
}

void ExtendByObject(ObjectRef object) {
  if (Import().trackBounds == 0) return;
  FixedRect box{};
  Host().GetObjectBoundsRect(&box, object);
  ExtendImportExtents(box.top, box.left, box.bottom, box.right);
}

int16_t RotateObjectWholeDegrees(ObjectRef object, double degrees, const FixedPoint& pivot) {
  const Fixed f = Host().DoubleToFixed(degrees);
  int32_t n = f >> 16;
  if ((f & 0x8000) != 0 && f < (32766 << 16)) ++n;
  if (n == 0 || n == 360) return kStatusOk;
  n %= 360;
  if (n < 0) n += 360;
  return int16_t(Host().RotateObject(object, n << 16, &pivot));
}

}  // namespace lm::cadbridge
