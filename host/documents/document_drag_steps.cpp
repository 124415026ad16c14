// The steps of a tracked pointer drag (host/drag_steps.h).
#include "host/drag_steps.h"

#include <utility>

namespace lm::host {
namespace {

DragStepListener* gListening = nullptr;

}  // namespace

DragStepListener::DragStepListener(std::function<void(const FixedPoint&)> hear)
    : hear_(std::move(hear)), outer_(gListening) {
  gListening = this;
}

DragStepListener::~DragStepListener() { gListening = outer_; }

void HearDragStep(const FixedPoint& at) {
  if (gListening != nullptr && gListening->hear_) gListening->hear_(at);
}

}  // namespace lm::host
