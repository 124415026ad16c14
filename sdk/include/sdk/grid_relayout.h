// A message of the host's grid class "PALETTEWIN" beside the GM_GRID_* codes
// of sdk/procs/ui_types.h: the grid asks its procedure for its layout again
// (GM_GRID_DESCRIBE), as after a change of its cell count, and repaints.
// DefaultGridProc answers it with 1. GM_GRID_SHOW_CELL brings a cell into view.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr uint32_t GM_GRID_RELAYOUT = 0x0431;
// The grid scrolls so that the cell (wParam, from 1) shows; answers 1.
inline constexpr uint32_t GM_GRID_SHOW_CELL = 0x0432;

}  // namespace lm
