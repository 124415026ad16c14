// Items a dialog gains and loses while it runs (a page laid out from what
// the module reads), and radio groups, offered by the host as a suite.
//
//   "LM Dialog Items Suite" version 1     DialogItemsSuite
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/ui_types.h"

namespace lm {

inline constexpr char kDialogItemsSuiteName[] = "LM Dialog Items Suite";
inline constexpr int32_t kDialogItemsSuiteVersion = 1;

struct DialogItemsSuite {
  // An item of `kind` (DialogItemKind) with its control, at `rect` in dialog
  // pixels. Zero when the dialog is not live, the id is 0 or already taken.
  uint8_t (*NewDialogItem)(DialogWindow* window, int32_t item, int32_t kind, const Rect16* rect, const char* text);
  // A push button at (x, y), its top left.
  uint8_t (*NewDialogPushButton)(DialogWindow* window, int32_t item, const char* label, int16_t x, int16_t y,
                                 int16_t height, int16_t width);
  // The item and its control go; its id may be used again.
  void (*DisposeDialogItem)(DialogWindow* window, int32_t item);
  // Radio buttons `first` to `last` form one group: checking one, by the user
  // or with SetDialogItemValue, clears the others. `checked` is checked now
  // (none when outside the group).
  void (*SetRadioGroup)(DialogWindow* window, int32_t first, int32_t last, int32_t checked);
};

}  // namespace lm
