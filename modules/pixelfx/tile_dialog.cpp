#include "tile_dialog.h"

#include <algorithm>

#include "cell_geometry.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

void InitTileDialog(FilterRecord& record, DialogWindow* window, const TileDialogFields& f) {
  InitSliderField(window, f.sizeItems);
  Host().InitRadioButtonItem(window, kSquareButton);
  Host().InitRadioButtonItem(window, kHexagonButton);
  Host().InitCheckBoxItem(window, kTilePreviewBox);
  Host().InitCheckBoxItem(window, kTileAntiAliasBox);
  Host().SetDialogItemValue(window, kTilePreviewBox, *f.previewOn);
  Host().SetDialogItemValue(window, kTileAntiAliasBox, *f.antiAlias != 0 ? 1 : 0);
  ShowSliderField(window, f.sizeItems, *f.size);
  Host().SetDialogItemValue(window, kSquareButton, *f.shape == kCellSquare ? 1 : 0);
  Host().SetDialogItemValue(window, kHexagonButton, *f.shape == kCellHexagonal ? 1 : 0);
  record.hostProc->SetPreviewShown(*f.previewOn != 0 ? 1 : 0);
}

TileItemChange TileDialogItemChanged(FilterRecord& record, DialogWindow* window, int32_t item,
                                     const TileDialogFields& f) {
  if (item == kTilePreviewBox) {
    *f.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->SetPreviewShown(*f.previewOn != 0 ? 1 : 0);
    return TileItemChange::kDone;
  }
  if (item == kSquareButton || item == kHexagonButton) {
    const int32_t chosen = item == kSquareButton ? kCellSquare : kCellHexagonal;
    if (chosen == *f.shape) {
      Host().SetDialogItemValue(window, item, 1);
      return TileItemChange::kDone;
    }
    *f.shape = chosen;
    Host().SetDialogItemValue(window, kSquareButton, chosen == kCellSquare ? 1 : 0);
    Host().SetDialogItemValue(window, kHexagonButton, chosen == kCellHexagonal ? 1 : 0);
  } else if (IsSliderFieldItem(f.sizeItems, item)) {
    *f.size = std::clamp(SliderFieldChanged(window, f.sizeItems, item), f.sizeItems.minimum, f.sizeItems.maximum);
  } else if (item == kTileAntiAliasBox) {
    *f.antiAlias = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
  } else {
    return TileItemChange::kNotShared;
  }
  record.hostProc->StopPreview();
  return TileItemChange::kRebuild;
}

}  // namespace lm::pixelfx
