// Color Range's dialog: the rule and fuzziness, the reduced preview with
// its sampling tools, the way the document shows the mask, and the ".AXT"
// settings file behind Load... and Save....
#pragma once

#include <cstdint>

#include "color_range_state.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

// The dialog over the run's state: 0 OK, -128 Cancel, or the error of a
// failed tile.
int16_t RunColorRangeDialog(ColorRangeState& state);

// The Select pop-up's entries (from 1, separators counted) and the rules
// they name, by image mode; 0 where the mode's menu has no such entry.
int16_t SelectMenuItemToMode(int32_t entry, int16_t imageMode);
int32_t SelectModeToMenuItem(int16_t select, int16_t imageMode);
// The menu resource of the mode's rules; 0 for a mode without one.
int32_t SelectMenuResource(int16_t imageMode);

// The Selection Preview entry shown for a preview mode, and the mode of an
// entry (-1 for a separator or an entry out of the menu).
int32_t PreviewModeToEntry(int16_t previewMode);
int16_t PreviewEntryToMode(int32_t entry);

// Where the preview stands inside its item: centred, in whole pixels.
Point16 PreviewOrigin(const Rect16& item, const ColorRangeGeometry& geometry);
// The sampling tool (1..3) a press at vertical `v` in the strip picks; 0 off
// the three cells.
int16_t StripToolAt(const Rect16& strip, int32_t v);
// The tool the modifier mask makes of the chosen one: only the sample tool
// (1) is turned into add (2) or subtract (3) by the keys.
int16_t ToolForModifiers(int16_t chosenTool, uint32_t modifiers);

// The ".AXT" file: 18 big-endian bytes {version 1, kind 8 for grey images
// and 7 otherwise, the six range bytes, fuzziness 0..200, three zero words}.
struct ColorRangeFile {
  ColorRanges ranges = {};
  int16_t fuzziness = 0;
};
inline constexpr uint32_t kColorRangeFileSize = 18;
// Every field checked and the size exact before anything is taken: a
// nonzero status leaves `into` as it was.
int16_t ReadColorRangeFile(FileSpec file, ColorRangeFile& into);
int16_t WriteColorRangeFile(FileSpec file, const ColorRangeFile& settings, int16_t imageMode);

}  // namespace lm::pixelfx
