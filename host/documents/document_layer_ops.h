// The page service's operations for layers that a tool makes for objects of
// its own, and for the z-order of several objects (document_layer_ops.cpp).
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::host {

int32_t AddMasterLayer(LayerRef layer, int32_t position);
int32_t DisposeLayer(LayerRef layer);
int32_t SetLayerInfo(LayerRef layer, const char* name);
int32_t SetLayerProtected(LayerRef layer, int32_t on);
int32_t ChangeLayerLocked(LayerRef layer, int32_t on);
int32_t ChangeLayerPrintable(PageRef page, LayerRef layer, int32_t on);
int32_t InsertObjectsAt(const ObjectPosition* position, const ObjectRef* objects, int32_t count);

}  // namespace lm::host
