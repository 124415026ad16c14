#include "document_corner_drag.h"

#include <cstdlib>

#include "document_services.h"
#include "host/undo.h"
#include "sdk/object_handle_drag.h"

namespace lm::host {
namespace {

constexpr int32_t kHandlePixels = 4;

// The corner handle (0 top left, 1 top right, 2 bottom right, 3 bottom
// left) within reach of the point; -1 when none.
int16_t CornerAt(const FixedRect& bounds, const FixedPoint& point) {
  const Fixed reach = CurrentHost().procs().PixelsToDocumentUnits(kHandlePixels);
  const FixedPoint corners[4] = {{bounds.top, bounds.left},
                                 {bounds.top, bounds.right},
                                 {bounds.bottom, bounds.right},
                                 {bounds.bottom, bounds.left}};
  for (int16_t i = 0; i < 4; ++i) {
    if (std::abs(corners[i].v - point.v) <= reach && std::abs(corners[i].h - point.h) <= reach) return i;
  }
  return -1;
}

}  // namespace

bool OfferCornerDrag(const DrawingObject& object, const FixedPoint& point) {
  const int16_t handle = CornerAt(object.header.bounds, point);
  if (handle < 0) return false;
  uint8_t handled = 0;
  ObjectHandleDragRequest request{&handled, object.ref, 0, handle, kHandleDragCorner, 0};
  Undo& undo = CurrentHost().undo();
  undo.BeginGroup();
  const int32_t status = Docs().SendToOwner(object, TM_OBJECT_HANDLE_DRAG, &request);
  undo.EndGroup(handled != 0 ? status : kResultRefused);
  return handled != 0;
}

}  // namespace lm::host
