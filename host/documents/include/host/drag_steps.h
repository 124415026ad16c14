// The steps of a pointer drag that a module tracks (TrackMouseDrag), heard
// by the host too while a listener lasts: the selection tool hands a
// handle's drag to the object's owner and reports each step to the
// attachments of the object.
#pragma once

#include <functional>

#include "sdk/geometry.h"

namespace lm::host {

class DragStepListener {
 public:
  explicit DragStepListener(std::function<void(const FixedPoint&)> hear);
  ~DragStepListener();
  DragStepListener(const DragStepListener&) = delete;
  DragStepListener& operator=(const DragStepListener&) = delete;

 private:
  friend void HearDragStep(const FixedPoint& at);
  std::function<void(const FixedPoint&)> hear_;
  DragStepListener* outer_;
};

// The tracked pointer reached `at` (document coordinates): the innermost
// listener hears it.
void HearDragStep(const FixedPoint& at);

}  // namespace lm::host
