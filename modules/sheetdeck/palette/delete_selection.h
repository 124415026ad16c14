// Removing what the palette selection holds (the palette menu's Delete and
// the trash): page-level items, layers or objects, skipping locked ones;
// and the capability bits that say whether the selection may go.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// The capability bits every selected item has (0 when they differ); moving
// and deleting are cleared when the selection holds every own layer of a
// page or every page of the document.
uint32_t SelectionCapabilities(DialogWindow* dialog);
void DeleteSelectedItems(DialogWindow* dialog);
// A layer on several pages goes only after the question (askShared), and
// then from this page or from all; 0 or the host's status.
int32_t DeleteLayerFromPage(PageRef page, LayerRef layer, bool askShared);
// Never the master page nor the last page; a left-hand page of a spread
// takes its right-hand page along.
int32_t DeletePageItem(PageRef page);

}  // namespace lm::sheetdeck
