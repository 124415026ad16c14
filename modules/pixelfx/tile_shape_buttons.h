// The Square and Hexagon buttons of the tile filters' dialogs, beside
// their Preview and anti-alias boxes.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

inline constexpr int32_t kSquareButton = 12, kHexagonButton = 13, kTilePreviewBox = 14, kTileAntiAliasBox = 15;

// Both buttons set up, the one of `shape` on.
void InitTileShapeButtons(DialogWindow* window, int32_t shape);
// A press of one of them: true when it chose the other shape (then in
// *shape, the buttons switched); the button already on changes nothing.
bool TileShapeChosen(DialogWindow* window, int32_t item, int32_t* shape);

}  // namespace lm::pixelfx
