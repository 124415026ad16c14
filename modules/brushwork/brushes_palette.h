// The Brushes palette: the floating window in which the user picks the
// painting tools' current brush from a grid of the brush list, edits the
// list from the palette's menu, and sets the current tool's mode and
// strength slider. The tools' brush messages reach it through
// brush_options.cpp; the host opens, restores and saves it.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "sdk/services/brush_suite.h"

namespace lm::brushwork {

inline constexpr int16_t kBrushesPaletteDialog = 7001;
inline constexpr int16_t kBrushesPaletteMenu = 5214;
// The palette's items.
inline constexpr int16_t kBrushGridItem = 100;
inline constexpr int16_t kBrushModeCaptionItem = 101;
inline constexpr int16_t kBrushModePopupItem = 102;
inline constexpr int16_t kBrushMenuPopupItem = 103;
inline constexpr int16_t kBrushSliderItem = 105;
inline constexpr int16_t kBrushSliderCaptionItem = 106;
inline constexpr int16_t kBrushSliderFieldItem = 107;
// Where the host keeps the palette's placement.
inline constexpr int32_t kBrushesPaletteState = 55;
// The host's Window-menu command that shows and hides the palette.
inline constexpr int32_t kBrushesPaletteCommand = 1;

// Opens the palette at (left, top); -108 when its menu or window cannot be had.
int16_t OpenBrushesPalette(int16_t toolId, int16_t left, int16_t top);
void ShowBrushesPalette(int16_t toolId);
void HideBrushesPalette(int16_t toolId);
void ToggleBrushesPalette(int16_t toolId);
// Shows it again when its saved state says it was open.
void RestoreBrushesPalette(int16_t toolId);
// Keeps whether the palette is open and shown in the record's flags.
void SaveBrushesPaletteState(int16_t toolId);
bool BrushesPaletteShown(int16_t toolId);
// The palette's cell selection (0 none).
int32_t BrushesPaletteSelection();

// The palette's menu entry `entry` carried out.
void DoBrushesPaletteCommand(int16_t toolId, int16_t entry);
// `brush` goes last in the list; with `select`, or when a cell is selected,
// it becomes the selection and the tools' brush. One that the list cannot
// take is disposed.
int32_t AppendBrushToPalette(int16_t toolId, Brush* brush, bool select);
// The tip dialog for a new computed brush / for brush `index`; failures are
// shown in an alert.
void NewBrush(int16_t toolId);
void EditBrushAt(int16_t toolId, int32_t index);
// Brush `index` taken out of the list (never the last one left).
void DeleteBrush(int16_t toolId, int32_t index);
// The defaults in place of the list (1), beside it (3), or nothing (2: -128).
int16_t ResetBrushes(int16_t toolId);

// What the tools' messages change, shown in the open palette.
void ShowModePopupSource(int16_t toolId, MenuHandle before, MenuHandle menu);
void ShowModeChoice(int16_t toolId, int16_t entry);
void ShowSliderValue(int16_t toolId, int16_t before, int16_t value);
void ShowSliderCaption(int16_t toolId);
void ShowSelectedBrush(int16_t toolId, int16_t index);

int32_t BrushesPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

}  // namespace lm::brushwork
