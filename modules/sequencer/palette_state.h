// The Sequences palette's record, kept by the host as the dialog's private
// data: the outline of open rows, the row table, the selection, what the
// palette is doing, where recorded steps go, the playback options and the
// list's two mouse gestures.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "outline.h"
#include "sdk/procs/memory_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

inline constexpr uint32_t kActivityIdle = 1, kActivityRecording = 2, kActivityPlaying = 3;
inline constexpr uint32_t kViewTree = 1, kViewButtons = 2;
inline constexpr uint32_t kFeedbackNone = 1, kFeedbackRefresh = 2, kFeedbackPause = 3;
inline constexpr uint32_t kButtonNormal = 1, kButtonHot = 2, kButtonPressed = 3;

// Selection actions of the click gesture.
enum ClickAction : uint32_t {
  kClickNone = 0,
  kClickExtend = 1,
  kClickAdd = 2,
  kClickOnly = 3,
  kClickRemove = 4,
  kClickNothing = 6,
};
// Modifier bits of the list's mouse events.
inline constexpr uint32_t kExtendModifier = 0x200, kToggleModifier = 0x1000;

// Turns a mouse-down and the following mouse-up on a row into what the
// selection does: an unselected row is taken at mouse-down, a selected one
// only at mouse-up and only when nothing was dragged.
struct ClickGesture {
  uint32_t state = 1;  // 1 waiting for a mouse-down, 2 for its mouse-up
  uint16_t modifiers = 0;
  uint32_t wasSelected = 0;
  // The action for the event; 0 when the gesture does not react to it.
  uint32_t Feed(uint32_t event, uint32_t modifiers, bool wasSelected, bool dragged);
};

// The drag gesture's state after a press on a row's icon or text, from
// which a drag of the selected rows may begin.
inline constexpr uint32_t kDragPressedOnRow = 3;

struct DragGesture {
  uint32_t state = 0;
  uint32_t origin = 0;  // 0 none, 1 started on a row of this list, 2 from outside
};

struct PaletteState {
  int16_t toolId;
  OutlineNodeList* outline;
  MemBlock rows;
  RecordArray<ItemPath>* selection;
  uint32_t activity;
  ItemRef target;
  uint32_t feedbackMode;
  uint32_t pauseSeconds;
  uint32_t viewMode;
  uint32_t stopRequested;
  int32_t dropRow;
  int32_t dropAbove;
  uint32_t buttonStates[6];  // 120, 140, 150, 160, 170, 190
  DragGesture* dragGesture;
  ClickGesture* clickGesture;
};

// The palette's record; null when the dialog has none (or is null).
PaletteState* GetPaletteState(DialogWindow* dialog);
// Makes the record: -108 when the private data or one of its objects cannot
// be made (what was made is freed). With the host not recording and sets
// there, the first set becomes the target and is selected.
int32_t InitPaletteState(DialogWindow* dialog);
void FreePaletteState(DialogWindow* dialog);

// One button's state by its id (any other id reads 0 and writes nothing),
// and its bitmap.
uint32_t GetButtonState(DialogWindow* dialog, int32_t button, int32_t* bitmap);
void SetButtonState(DialogWindow* dialog, int32_t button, uint32_t state);

}  // namespace lm::sequencer
