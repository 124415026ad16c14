// The polling that the interactive choices of a blend run on: they take the
// user's clicks and keys out of the host's queue themselves, without a
// window of their own, and show a label beside the pointer.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/pointer_types.h"

namespace lm::morphsteps {

enum PollAnswer : int16_t {
  kPollClick = 0,
  kPollKeepTracking = 1,
  kPollCancelled = 2,
};

// Waits for what the user does next: a click (its window point in *click),
// nothing yet, or a cancel (Esc, a double click, no pointer event for
// kChoiceIdleSeconds of the host's clock, or the document the choice began
// in no longer the current one). Keys other than Esc are ignored.
class ChoicePoller {
 public:
  ChoicePoller();
  PollAnswer Poll(WindowPoint* click);

 private:
  double lastPointerSeconds_;
  DocumentRef document_;
};

// The document in front (kNoRef when there is none).
DocumentRef FrontDocument();

inline constexpr double kChoiceIdleSeconds = 30.0;

// Label ids of the module's strings.
inline constexpr uint16_t kLabelChoosePoints = 10;
inline constexpr uint16_t kLabelChoosePath = 11;

// The label beside the pointer, drawn inverted: drawing it again at the same
// point takes it away.
class CursorLabel {
 public:
  explicit CursorLabel(uint16_t id);
  ~CursorLabel();
  CursorLabel(const CursorLabel&) = delete;
  CursorLabel& operator=(const CursorLabel&) = delete;
  // Moves the label to the window point (nothing when it stands there).
  void MoveTo(WindowPoint at);

 private:
  void Draw();
  uint16_t id_;
  bool shown_ = false;
  WindowPoint at_{};
};

// The host's cursor over a valid target (`over`), else the usual one.
void ShowTargetCursor(bool over);
// The cursor of the path choice.
void ShowPathChoiceCursor();

}  // namespace lm::morphsteps
