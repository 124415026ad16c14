// The macro bar under the Macros palette's pages: the command menu of the
// set shown and the name search field.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr int16_t kMacroBarDialog = 400;
inline constexpr int32_t kBarMenuItem = 410;
inline constexpr int32_t kBarWindowStateId = 7;

// The bar's commands (both menus' ids, and 5 that no menu lists).
enum BarCommand : int32_t {
  kBarUnlink = 1,
  kBarDelete = 2,
  kBarAppend = 3,
  kBarSave = 4,
  kBarToggleCellsToo = 5,
  kBarToggleCells = 6,
  kBarExportUsage = 7,
  kBarClear = 8,
  kBarLoad = 9,
  kBarUnlinkAll = 10,
  kBarUnlinkOnCreate = 11,
  kBarAppDelete = 12,
  kBarAppAppend = 13,
  kBarAppSave = 14,
  kBarAppToggleCells = 16,
  kBarAppClear = 18,
  kBarAppLoad = 19,
  kBarLoadOldSet = 20,
};

// Opens the bar beside the palette, or brings it forward; closes it.
void OpenMacroBar();
void CloseMacroBar();
// The bar shows the command menu of the set now shown.
void ShowBarMenuOf(uint8_t set);
// The picked macro's name in the bar's name field, of the set shown; a
// single blank when none is picked.
void ShowPickedMacroName();
// Carries out a command of the bar.
void RunBarCommand(int32_t command);
// How much a page grows when the cells become `cell` pixels: its grid is
// w x h. The growth in width and in height.
struct PageGrowth {
  int32_t width;
  int32_t height;
};
PageGrowth CellToggleGrowth(int32_t w, int32_t h, int32_t cell);

}  // namespace lm::macros
