// The items the tile filters' dialogs share: the tile size's slider and
// field, the Square and Hexagon buttons, the Preview and anti-alias boxes.
#pragma once

#include <cstdint>

#include "filter_dialog.h"
#include "sdk/filter_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

inline constexpr int32_t kSquareButton = 12, kHexagonButton = 13, kTilePreviewBox = 14, kTileAntiAliasBox = 15;

// The settings those items show.
struct TileDialogFields {
  SliderField sizeItems;
  uint32_t* previewOn;
  double* size;
  int32_t* shape;
  int32_t* antiAlias;
};

// The items set up and showing the settings, the preview shown when on.
void InitTileDialog(FilterRecord& record, DialogWindow* window, const TileDialogFields& fields);

enum class TileItemChange : uint8_t {
  kNotShared,  // another item: the filter's own
  kDone,       // nothing more to do
  kRebuild,    // a setting changed: the preview stopped, the grid to build again
};
// A change of one of the shared items into its setting. The button of the
// shape already chosen changes nothing.
TileItemChange TileDialogItemChanged(FilterRecord& record, DialogWindow* window, int32_t item,
                                     const TileDialogFields& fields);

}  // namespace lm::pixelfx
