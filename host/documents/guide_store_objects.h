// The objects of a page's guide store on its guide layer, shared by the
// grid and guides operations and the section operations of GuideService.
#pragma once

#include <cstdint>

#include "host/documents.h"
#include "sdk/services/guide_service.h"

namespace lm::host {

// The page's guide layer: its special layer, made on top when asked for.
Layer* GuideLayer(Page& page, bool make);
// The page's store object of `owner`, or null.
DrawingObject* StoreObject(Page& page, uint32_t owner);
// A new store object of `owner` on the page's guide layer, framed by the page.
DrawingObject* MakeStoreObject(Page& page, uint32_t owner);
// The section operations of the table (document_section_store.cpp).
void FillSectionOperations(GuideService& table);

}  // namespace lm::host
