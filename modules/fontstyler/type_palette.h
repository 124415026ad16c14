// The Type palette window (dialog 9998): its toolbars and fields, their
// refresh from the selection's type, and their events driving the palette's
// commands. One palette serves the active document.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::fontstyler {

inline constexpr int16_t kTypePaletteDialog = 9998;
inline constexpr int32_t kTypePaletteState = 99;
// Toolbars and fields of the palette.
inline constexpr int32_t kModeBar = 2306;
inline constexpr int32_t kJustifyBar = 2304;
inline constexpr int32_t kStyleBar = 2300;
// The colour toolbar: text fill, box background and box frame colours, and
// the box frame.
inline constexpr int32_t kColourBar = 2302;
inline constexpr int32_t kFillColourButton = 1150;
inline constexpr int32_t kBoxFrameButton = 1153;
// The tab toolbar: the tab kind menu's button and the selected tab stop's position.
inline constexpr int32_t kTabBar = 2321;
// The sunken divider between the colour and the tab toolbars.
inline constexpr int32_t kPaletteDivider = 1207;
inline constexpr int32_t kTabKindButton = 2323;
inline constexpr int32_t kTabPositionButton = 2324;
inline constexpr int32_t kFontField = 1117;
inline constexpr int32_t kSizeField = 1118;
inline constexpr int32_t kLeadingField = 1131;
inline constexpr int32_t kKerningField = 1132;

// One of the module's palettes (dialog `dialog` run by `proc`, its place
// kept under `stateId`) opened, or brought to the front; null when it
// cannot be.
DialogWindow* OpenTypeModulePalette(int16_t dialog, lm::DialogProc proc, int32_t stateId);
// The palette opened, or brought to the front; null when it cannot be.
DialogWindow* OpenTypePalette();
// TM_CREATE_PALETTE: the palette opened and handed to the host.
void CreateTypePalette(CreatePaletteRecord& record);
// Every control brought up to date with the selection's type.
void RefreshTypePalette(DialogWindow* window);
// After an edit on the vertical ruler: the open palette and its tab button.
void RefreshPaletteAfterRulerEdit();

int32_t TypePaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

}  // namespace lm::fontstyler
