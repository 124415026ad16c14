// The URL Attachment palette: a floating window that shows the URL the
// selection carries, assigns the URL typed into its field to every selected
// object (one undoable step each) and, from its pop-up, takes URLs away.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

inline constexpr int16_t kUrlPaletteId = 100;
inline constexpr int32_t kUrlFieldItem = 1000;
inline constexpr int32_t kAssignItem = 167;
inline constexpr int32_t kBrowseItem = 168;
inline constexpr int32_t kFindItem = 203;
inline constexpr int32_t kUrlPopupItem = 3021;
// Entries of the pop-up, from 1: four prefixes, a separator, Unassign, a
// separator and Directories.
inline constexpr int32_t kUnassignEntry = 6;
inline constexpr int32_t kDirectoriesEntry = 8;

// Opens the palette (or finds the open one) at (left, top); null on failure.
DialogWindow* OpenUrlPalette(int16_t left, int16_t top);
// Opens the palette where it was last closed (at first at (40, 40)), or
// brings the open one forward.
void ShowUrlPalette();
// When palettes are restored: opens the palette again when it was left open.
void RestoreUrlPalette();
// The palette's dialog procedure.
int32_t UrlPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
// Shows the selection's URL in the open palette's field.
void RefreshUrlField();

}  // namespace lm::linkmarks
