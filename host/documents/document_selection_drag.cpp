// The selection dragged by the pointer (host/selection_drag.h).
#include "host/selection_drag.h"

#include "document_events.h"

namespace lm::host {

SelectionDrag::SelectionDrag() : events_(std::make_unique<MoveEvents>(kSelectionObject)) {}

SelectionDrag::~SelectionDrag() = default;

void SelectionDrag::Step(Fixed h, Fixed v) {
  if (!begun_) events_->Begin();
  begun_ = true;
  events_->Step(h, v);
}

int32_t SelectionDrag::End(Fixed h, Fixed v) {
  if (!begun_) return kResultOk;
  begun_ = false;
  return events_->End(h, v, [](Fixed dh, Fixed dv) { return TranslateObjects(kSelectionObject, dh, dv); });
}

}  // namespace lm::host
