// An object's geometry as one block and back: what a module keeps to undo
// a change of a path it does not own. The block is the host's own, read
// back only here; a Bezier path's points come back exactly as they were.
#include <cstring>
#include <vector>

#include "document_events.h"
#include "document_ops.h"
#include "page_service_parts.h"
#include "sdk/fourcc.h"
#include "sdk/matrix.h"

namespace lm::host {
namespace {

constexpr uint32_t kShapeMark = FourCC("SHAP");

struct ShapeHead {
  uint32_t mark;
  int32_t kind;
  FixedRect bounds;
  FixedRect frame;
  FixedPoint cornerRadii;
  Fixed arcStart;
  Fixed arcSweep;
  int32_t transformed;
  Matrix transform;
  int32_t count;  // of the points that follow
};

Fixed FieldOf(const DrawingObject& o, uint32_t selector) {
  const auto at = o.extras().fields.find(selector);
  return at != o.extras().fields.end() ? at->second : 0;
}

MemBlock GetObjectShape(ObjectRef object) {
  const DrawingObject* found = Docs().Single(object);
  if (found == nullptr || !IsShape(*found)) return nullptr;
  ShapeHead head{};
  head.mark = kShapeMark;
  head.kind = found->kind();
  head.bounds = found->header.bounds;
  head.frame = found->header.frame;
  head.cornerRadii = found->cornerRadii;
  head.arcStart = FieldOf(*found, kFieldArcStart);
  head.arcSweep = FieldOf(*found, kFieldArcSweep);
  head.transformed = found->extras().transform.has_value() ? 1 : 0;
  if (found->extras().transform) head.transform = *found->extras().transform;
  head.count = int32_t(found->points.size());
  const uint32_t size = uint32_t(sizeof head + sizeof(FixedPoint) * found->points.size());
  auto* block = static_cast<std::byte*>(CurrentHost().procs().AllocMemBlock(size, 2));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &head, sizeof head);
  if (!found->points.empty()) std::memcpy(block + sizeof head, found->points.data(), size - sizeof head);
  return block;
}

int32_t SetObjectShape(ObjectRef object, const void* shape, uint32_t size) {
  ShapeHead head{};
  if (shape == nullptr || size < sizeof head || !ModuleBlockHolds(shape, size)) return kResultRefused;
  std::memcpy(&head, shape, sizeof head);
  if (head.mark != kShapeMark || head.count < 0 ||
      uint64_t(size) != sizeof head + uint64_t(head.count) * sizeof(FixedPoint))
    return kResultRefused;
  std::vector<FixedPoint> points(size_t(head.count));
  if (head.count > 0)
    std::memcpy(points.data(), static_cast<const std::byte*>(shape) + sizeof head, size - sizeof head);
  return ChangeWithEvent(object, TM_ATTACHMENT_POINTS_CHANGED, 0, [&] {
    return ChangeObjects(
        object,
        [&](DrawingObject& o) {
          if (!IsShape(o) || o.kind() != head.kind) return kResultRefused;
          o.header.bounds = head.bounds;
          o.header.frame = head.frame;
          o.cornerRadii = head.cornerRadii;
          if (head.arcStart != 0 || o.extras().fields.count(kFieldArcStart))
            o.editExtras().fields[kFieldArcStart] = head.arcStart;
          if (head.arcSweep != 0 || o.extras().fields.count(kFieldArcSweep))
            o.editExtras().fields[kFieldArcSweep] = head.arcSweep;
          o.editExtras().transform = head.transformed != 0 ? std::optional<Matrix>(head.transform) : std::nullopt;
          o.points = points;
          return kResultOk;
        },
        false);
  });
}

}  // namespace

void InstallObjectShapeProcs(HostProcs& procs) {
  procs.GetObjectShape = &GetObjectShape;
  procs.SetObjectShape = &SetObjectShape;
}

}  // namespace lm::host
