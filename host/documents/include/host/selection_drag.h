// The selection dragged by the user's pointer: the attachments of what it
// moves hear the move begin at the first step, every step with the bounds
// reached, and its end, when the selection is moved once by the whole
// distance. One undo step with what the owners change in answer.
#pragma once

#include <memory>

#include "sdk/fixed.h"

namespace lm::host {

class MoveEvents;

class SelectionDrag {
 public:
  SelectionDrag();
  ~SelectionDrag();
  SelectionDrag(const SelectionDrag&) = delete;
  SelectionDrag& operator=(const SelectionDrag&) = delete;
  // The pointer is (h, v) away from the press.
  void Step(Fixed h, Fixed v);
  // The pointer let go (h, v) away from the press: the selection goes there
  // (or where an owner snapped it). The host's status of the move.
  int32_t End(Fixed h, Fixed v);

 private:
  std::unique_ptr<MoveEvents> events_;
  bool begun_ = false;
};

}  // namespace lm::host
