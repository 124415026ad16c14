// ObjectService's bounds for alignment: an object's bounds with the part of
// its pen that lies outside its path. The stand-in strokes a path centred
// on it, so half the pen's width (height) lies outside on each side.
#include "document_geometry.h"
#include "document_ops.h"
#include "document_services.h"

namespace lm::host {
namespace {

constexpr Fixed kOnePoint = 1 << 16;

// What the pen adds outside the path: half its size, none without a pen.
FixedPoint PenOutside(const DrawingObject& object) {
  if (object.header.penInk == kNoInk) return FixedPoint{0, 0};
  const Stroke* stroke = Docs().FindStroke(object.header.stroke);
  const StrokeRecord* record = stroke != nullptr ? stroke->plain() : nullptr;
  const Fixed width = record != nullptr ? record->width : kOnePoint;
  const Fixed height = record != nullptr ? record->height : kOnePoint;
  return FixedPoint{height / 2, width / 2};
}

FixedRect Stroked(const DrawingObject& object) {
  if (object.kind() == kObjectGroup || object.kind() == kObjectComposite) {
    FixedRect out = object.header.bounds;
    bool any = false;
    for (ObjectRef member : object.members) {
      const DrawingObject* m = Docs().FindObject(member);
      if (m == nullptr) continue;
      const FixedRect r = Stroked(*m);
      out = any ? UnionRect(out, r) : r;
      any = true;
    }
    return out;
  }
  const FixedPoint pen = PenOutside(object);
  const FixedRect& b = object.header.bounds;
  return FixedRect{b.top - pen.v, b.left - pen.h, b.bottom + pen.v, b.right + pen.h};
}

}  // namespace

int32_t GetStrokedBounds(ObjectRef ref, FixedRect* bounds, int32_t) {
  const DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr || bounds == nullptr) return kResultRefused;
  *bounds = Stroked(*object);
  return kResultOk;
}

int32_t GetTextAlignBounds(ObjectRef ref, FixedRect* bounds, int32_t pathOnly) {
  const DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr || bounds == nullptr || object->kind() != kObjectText) return kResultRefused;
  *bounds = pathOnly != 0 ? object->header.bounds : Stroked(*object);
  return kResultOk;
}

}  // namespace lm::host
