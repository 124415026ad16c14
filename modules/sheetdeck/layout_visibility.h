// Visible, locked and printable as they apply to a row's page, master page,
// layer or object: a page means all its own layers, the master page its
// shared layers on every page that shows them, a master layer under a page
// that page's copy only.
#pragma once

#include <cstdint>

#include "palette/layout_row.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// A locked ordinary item keeps its visibility; a grid or a protected layer
// changes even when locked. Host errors are not reported: the palette
// redraws from the document.
void SetItemVisible(DialogWindow* dialog, int32_t row, int32_t visible);
// A layer with a password keeps its lock (0). Otherwise the host's status;
// the lock notice goes out on success.
int32_t SetLayerLocked(LayerRef layer, int32_t locked);
// The page's own layers; on the master page with keepMasterShared 0 its
// shared ones too. Layers with a password keep their lock.
int32_t SetPageLocked(PageRef page, int32_t locked, int32_t keepMasterShared);
// Always 0: the host's answers change nothing for the caller.
int32_t SetLayerPrintable(PageRef page, LayerRef layer, int32_t printable, const LayoutRow* row);
int32_t SetPagePrintable(PageRef page, int32_t printable, const LayoutRow* row);
void CountOwnLayerVisibility(PageRef page, int32_t* visible, int32_t* hidden);

}  // namespace lm::sheetdeck
