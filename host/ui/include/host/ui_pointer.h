// The user's mouse over the document view, scripted: a queue of presses,
// moves and releases in document points. Playing the queue sends each press
// to the current palette tool as TM_TOOL_MOUSE_DOWN (and each move without
// the button as TM_TOOL_SET_CURSOR); while the tool tracks the drag
// (TrackMouseDrag, IsMouseButtonDown) the pointer moves on through the
// queue, and a drag the tool does not follow to the end is let go at its
// release.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sdk/geometry.h"

namespace lm::host {

class Ui;

struct PointerAction {
  enum class Kind { kPress, kMove, kRelease, kHold };
  Kind kind;
  FixedPoint point;
  uint32_t modifiers;     // the host's modifier keys (kModifierShift ...) held from then on
  uint64_t milliseconds;  // kHold: how long the button stays down without moving
};

// What the user saw after pointing somewhere with the button up: the
// cursor (the module that owns it, "" for a system cursor, and its id; id 0
// when none was set) and the pointer help's id and text.
struct PointerShown {
  FixedPoint at;
  std::string cursorModule;
  uint32_t cursor = 0;
  int32_t help = 0;
  std::string helpText;
};

class Mouse {
 public:
  explicit Mouse(Ui& ui) : ui_(ui) {}

  Mouse& Press(FixedPoint at, uint32_t modifiers = 0);
  Mouse& MoveTo(FixedPoint at, uint32_t modifiers = 0);
  Mouse& Release(FixedPoint at, uint32_t modifiers = 0);
  // A press, `steps` moves on the straight way, and the release at `to`.
  Mouse& Drag(FixedPoint from, FixedPoint to, int32_t steps = 4, uint32_t modifiers = 0);
  Mouse& Click(FixedPoint at, uint32_t modifiers = 0);
  // The button stays down where the pointer is while the clock moves on.
  Mouse& Hold(uint64_t milliseconds);
  bool empty() const { return queue_.empty(); }
  // Forgets what is queued and not played yet.
  void Clear() { queue_.clear(); }

  // Carries out the queue.
  void Play();

  // The pointer as the host's operations see it.
  FixedPoint position() const { return position_; }
  bool buttonDown() const { return down_; }
  // The pointer moved with the button up, as a tracking loop sees it.
  void MoveUp(FixedPoint at) { position_ = at; }
  // One step of a held button: the pointer takes the next move (true), or
  // the user lets go (true once more when the release moved the pointer);
  // false when the button is up.
  bool Step();
  // The button goes down at `at` for a press that is not the tool's (a
  // palette's cell); what polls the pointer then follows the queue.
  void HoldDownAt(FixedPoint at) {
    position_ = pressPoint_ = at;
    dragStart.reset();
    down_ = true;
  }
  // A drag made outside the document (from a palette): the pointer follows
  // the queue to its release. False when nothing was queued.
  bool FinishDrag();
  // What a tool gave as the start of its drag (SetDragStartPosition).
  std::optional<FixedPoint> dragStart;
  // Where the last press was.
  FixedPoint pressPoint() const { return pressPoint_; }
  // The depth of tools' own tracking loops (BeginPlainTracking).
  int32_t plainTracking = 0;
  // What each move with the button up showed, in the order played.
  const std::vector<PointerShown>& shown() const { return shown_; }

 private:
  Mouse& Add(PointerAction::Kind kind, FixedPoint at, uint32_t modifiers);
  // Drops what is left of the drag that a tool did not follow to the end.
  void LetGo();

  Ui& ui_;
  std::deque<PointerAction> queue_;
  FixedPoint position_{};
  FixedPoint pressPoint_{};
  bool down_ = false;
  std::vector<PointerShown> shown_;
};

}  // namespace lm::host
