// The steps of an owner's handle drag (document_reshape_steps.h).
#include "document_reshape_steps.h"

#include <cstdlib>
#include <utility>

#include "document_events.h"

namespace lm::host {
namespace {

constexpr int32_t kReshapeHandlePixels = 4;

}  // namespace

ReshapeSteps::ReshapeSteps(ObjectRef object, const FixedRect& bounds, const FixedPoint& press)
    : object_(object), before_(bounds), last_(bounds), press_(press), listener_([this](const FixedPoint& at) {
        Step(at);
      }) {
  const Fixed reach = CurrentHost().procs().PixelsToDocumentUnits(kReshapeHandlePixels);
  const auto near = [reach](Fixed a, Fixed b) { return std::abs(a - b) <= reach; };
  top_ = near(press.v, bounds.top);
  bottom_ = !top_ && near(press.v, bounds.bottom);
  left_ = near(press.h, bounds.left);
  right_ = !left_ && near(press.h, bounds.right);
}

void ReshapeSteps::Step(const FixedPoint& at) {
  const DrawingObject* object = Docs().FindObject(object_);
  if (object == nullptr) return;
  FixedRect reached = object->header.bounds;
  if (top_ || left_ || bottom_ || right_) {
    const Fixed dv = at.v - press_.v, dh = at.h - press_.h;
    reached = before_;
    if (top_) reached.top += dv;
    if (bottom_) reached.bottom += dv;
    if (left_) reached.left += dh;
    if (right_) reached.right += dh;
    // Dragged past the opposite side, the bounds turn over.
    if (reached.top > reached.bottom) std::swap(reached.top, reached.bottom);
    if (reached.left > reached.right) std::swap(reached.left, reached.right);
  }
  if (reached == last_) return;
  last_ = reached;
  AttachmentEvent event = EventAbout(object_);
  event.rect = &reached;
  Docs().attachments().Send(TM_ATTACHMENT_RESHAPE_STEP, {object_}, event);
}

}  // namespace lm::host
