// The PageService table is filled by five files: pages and their lists
// (document_page_service.cpp), layers (document_layer_service.cpp), the
// objects of a layer (document_layer_objects.cpp), the layers a tool
// makes for its own objects (document_layer_ops.cpp) and the pages' print
// areas (document_print_areas.cpp).
#pragma once

#include "document_ops.h"
#include "sdk/services/page_service.h"

namespace lm::host {

void FillLayerOperations(PageService& table);
void FillLayerObjectOperations(PageService& table);
void FillToolLayerOperations(PageService& table);
void FillPrintAreaOperations(PageService& table);
// Copies of layers (document_layer_copies.cpp).
void FillLayerCopyOperations(PageService& table);
// The layer a page takes dropped objects on, and the drops of the selection
// onto layers (document_object_drop.cpp).
void FillObjectDropOperations(PageService& table);
void InstallObjectDropProcs(HostProcs& procs);
// The notes around a palette's removals (document_removal_procs.cpp).
void InstallRemovalProcs(HostProcs& procs);
// An object's exact geometry as one block (document_shape_procs.cpp).
void InstallObjectShapeProcs(HostProcs& procs);

// The pages of the current document's list `list` (ItemList), in order.
std::vector<PageRef> ItemListPages(const Document& document, int32_t list);

// The layers of the page that a page password covers: on a master page its
// shared layers, on other pages the layers that are not shared.
std::vector<LayerRef> PagePasswordLayers(const Page& page);

}  // namespace lm::host
