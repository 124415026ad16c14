// Where the Blend palette was when it last closed: the preference block
// ('BLND', 0) of 20 bytes, i32 left, top, right and bottom of its frame and
// a valid byte (three bytes after it are not written).
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::morphsteps {

inline constexpr int32_t kPaletteRectPref = 0;
inline constexpr int32_t kPaletteRectSize = 20;

struct BlendPaletteRect {
  int32_t left = 100;
  int32_t top = 100;
  int32_t right = 0;
  int32_t bottom = 0;
  uint8_t valid = 0;
};

// Makes the block with its first values when there is none.
void EnsureBlendPrefs();
// Notes the palette's frame as it closes; the block is marked not valid
// when the frame or its rectangle cannot be read.
void SavePaletteRect(DialogWindow* palette);
// The place to open the palette at: the stored one when it is valid and
// lies on the screen; otherwise left and top stay as they are.
void PalettePlace(int16_t* left, int16_t* top);

}  // namespace lm::morphsteps
