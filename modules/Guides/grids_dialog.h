// The Grids dialog: the line distances, snap factors and snap switches of
// the current page's grid, written back as one undoable step.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::guides {

struct GridSettings {
  double lineDistanceX;
  double lineDistanceY;
  double snapFactorX;
  double snapFactorY;
  int32_t snapToX;
  int32_t snapToY;
};
// What a page without a grid opens with.
inline constexpr GridSettings kDefaultGridSettings{36.0, 36.0, 1.0, 1.0, 0, 0};

// The smallest line distance a screen of `dpi` lets the user set.
double MinimumLineDistance(int32_t dpi);

GridSettings ReadGridSettings(PageRef page);
// Writes `settings` into the page's grid, making the grid when the page has
// none (hidden); `result`, when given, receives the grid object.
int32_t WriteGridSettings(PageRef page, const GridSettings& settings, int32_t which, intptr_t* result);
// WriteGridSettings as one undo step; a failure drops it and is reported.
int32_t ApplyGridSettings(PageRef page, const GridSettings& settings, int32_t which, intptr_t* result);
// Runs the dialog for the current page; the dialog's answer, or the
// status of the change after OK.
int32_t RunGridsDialog(int32_t which, intptr_t* result);

}  // namespace lm::guides
