// The steps of a handle drag that an object's owner tracks, heard by the
// object's attachments (TM_ATTACHMENT_RESHAPE_STEP with the bounds
// reached): the sides of the bounds the handle was pressed on follow the
// pointer; a handle inside the bounds shows the bounds the owner has given
// the object so far.
#pragma once

#include "host/drag_steps.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {

class ReshapeSteps {
 public:
  ReshapeSteps(ObjectRef object, const FixedRect& bounds, const FixedPoint& press);

 private:
  void Step(const FixedPoint& at);

  ObjectRef object_;
  FixedRect before_;
  FixedRect last_;
  FixedPoint press_;
  bool top_ = false, left_ = false, bottom_ = false, right_ = false;
  DragStepListener listener_;
};

}  // namespace lm::host
