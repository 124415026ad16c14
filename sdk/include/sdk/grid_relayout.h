// A message of the host's grid class "PALETTEWIN" beside the GM_GRID_* codes
// of sdk/procs/ui_types.h: the grid asks its procedure for its layout again
// (GM_GRID_DESCRIBE), as after a change of its cell count, and repaints.
// DefaultGridProc answers it with 1. GM_GRID_SHOW_CELL brings a cell into view;
// GM_GRID_TOP_ROW and GM_GRID_SET_TOP_ROW read and set the scroll position.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr uint32_t GM_GRID_RELAYOUT = 0x0431;
// The grid scrolls so that the cell (wParam, from 1) shows; answers 1.
inline constexpr uint32_t GM_GRID_SHOW_CELL = 0x0432;
// The first row in view (from 0); a relayout shows row 0 first again.
inline constexpr uint32_t GM_GRID_TOP_ROW = 0x0433;
// The grid scrolls so that row wParam (from 0, kept within its rows) is the
// first in view; answers 1.
inline constexpr uint32_t GM_GRID_SET_TOP_ROW = 0x0434;

}  // namespace lm
