#include "tile_shape_buttons.h"

#include "cell_geometry.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

void InitTileShapeButtons(DialogWindow* window, int32_t shape) {
  Host().InitRadioButtonItem(window, kSquareButton);
  Host().InitRadioButtonItem(window, kHexagonButton);
  Host().SetDialogItemValue(window, kSquareButton, shape == kCellSquare ? 1 : 0);
  Host().SetDialogItemValue(window, kHexagonButton, shape == kCellHexagonal ? 1 : 0);
}

bool TileShapeChosen(DialogWindow* window, int32_t item, int32_t* shape) {
  const int32_t chosen = item == kSquareButton ? kCellSquare : kCellHexagonal;
  if (chosen == *shape) {
    Host().SetDialogItemValue(window, item, 1);
    return false;
  }
  *shape = chosen;
  Host().SetDialogItemValue(window, kSquareButton, chosen == kCellSquare ? 1 : 0);
  Host().SetDialogItemValue(window, kHexagonButton, chosen == kCellHexagonal ? 1 : 0);
  return true;
}

}  // namespace lm::pixelfx
