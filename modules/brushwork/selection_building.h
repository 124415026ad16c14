// What the selection tools share: the four selection modes and how the
// modifier keys choose them, the cursor and status feedback of the modes,
// the transaction around a press (undo list, edge display, undo texts,
// recording, error report), the mask construction frame that combines a new
// mask with the selection tile by tile, and the frame of a replayed step.
// The tools never change the selection themselves: the session installs
// the combined mask and keeps the old one in the undo item.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/paint_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/paint_session.h"
#include "shell/refused_step.h"

namespace lm::brushwork {

// Every recorded step of a selection tool opens with this key and value.
inline constexpr uint32_t kStepHeadKey = 25116;
inline constexpr int32_t kStepHeadValue = 8000010;

// The modifier bit that subtracts on a press (the add bit is the tool's).
inline constexpr uint16_t kPressSubtractKey = 0x0008;

// The mode of a press: replace without a selection, whatever the keys.
int16_t ModeFromPress(uint16_t keys, int32_t hasSelection, uint16_t addBit);
// The mode the keys of a cursor or key event would give.
int16_t ModeFromModifiers(uint16_t modifiers, int32_t hasSelection);

// The feedback of a tool's modes, by mode - 1: cursor resource and status
// text (empty for replace).
struct ModeFeedback {
  int32_t cursors[4];
  const char* texts[4];
};
// TM_PAINT_SET_CURSOR: 0 leaves the pointer to the host (a replacing press
// inside the selection would move it).
int32_t AnswerSelectionCursor(const PaintCursorEvent& event, const ModeFeedback& feedback);
// TM_PAINT_KEY_EVENT_1 and _2.
int32_t AnswerSelectionKey(const PaintKeyEvent& event, const ModeFeedback& feedback);
// TM_TOOL_SELECTED: the Brushes palette shows no controls for a selection tool.
void ClearBrushControls();

// A rectangle of image pixels in the 16-bit form of the image record.
inline Rect16 ToRect16(const Rect32& r) {
  return {int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}

// The session a selection is built in.
struct SelectionTarget {
  ImageDoc* image;
  PaintUtilsSuite* utils;
  PESessionSuite* session;
};

// A shape's pixels go into the new mask (255 inside); 0 or a status.
using MaskRenderer = std::function<int32_t(Channel* mask)>;

// Builds the selection of one shape with bounds `bounds` (bottom and right
// exclusive) in `mode`, and installs it; on success *item is the undo item.
// On failure nothing of the selection changed and nothing is left behind.
int32_t BuildMaskSelection(const SelectionTarget& target, int16_t mode, const Rect32& bounds,
                           const MaskRenderer& render, const char* progressText, PaintUndoItem** item);

// The texts of a tool's press.
struct PressTexts {
  const char* undo;
  const char* redo;
  const char* action;  // "use the ...": what the error report says could not be done
};
// The steps a tool fills into the press frame: drawing the shape, building
// and installing the selection, recording the step (null: none).
struct PressSteps {
  std::function<int32_t()> track;
  std::function<int32_t(PaintUndoItem** item)> build;
  std::function<int32_t()> record;
};
// TM_PAINT_MOUSE_DOWN: 0 when the press is left to the host, else 1.
int32_t RunSelectionPress(const SelectionTarget& target, int16_t mode, int32_t hasSelection, int32_t inSelection,
                          const PressTexts& texts, const PressSteps& steps);

// A replayed selection step's change, its settings read and checked: the
// press transaction without drawing and recording, on the edited image
// (whose selection stands in for the press's). `run` builds and installs
// the selection.
int32_t ReplaySelectionChange(ImageDoc* image, int16_t mode, const PressTexts& texts,
                              const std::function<int32_t(const SelectionTarget& target, PaintUndoItem** item)>& run);

// A recorded step's writer with its head item written; null (and *status
// the error) when none can be made.
ActionWriter* NewStepWriter(int32_t* status);
// Closes the writer and records the step as the module's action `action`.
int32_t RecordStep(int32_t status, ActionWriter* writer, uint32_t action);
// A replayed step's reader past its head item; *status is -1 when the
// first item is not the head.
ActionReader* OpenStepReader(ActionDescriptor* descriptor, int32_t* status);

// Recorded selection modes.
inline constexpr uint32_t kModeEnumReplace = 35826;
uint32_t ModeToEnum(int16_t mode);
// 0 for a value that names no mode.
int16_t ModeFromEnum(uint32_t value);

}  // namespace lm::brushwork
