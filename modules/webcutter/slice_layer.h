// The slice layer (one protected layer per page) and the lists of its
// slices.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::webcutter {

bool IsSliceObject(ObjectRef object);
// `page` 0 or less: the current page.
LayerRef FindSliceLayer(PageRef page, bool requireVisible);
// The current page's slice layer (made when missing) as the current layer;
// `previous` gets the layer that was current. 0 when there is none.
LayerRef ActivateSliceLayer(LayerRef* previous);
LayerRef CreateSliceLayer(PageRef page, int32_t position);
bool ShowSliceLayer(PageRef page, LayerRef layer);
// A block of a 32-bit count and the slices bottom first, or null when there
// are none. A positive `limit` keeps the slices above that object, a
// negative one those below the object -limit.
MemBlock ListSlices(PageRef page, bool requireVisible, ObjectRef limit);

// The slices of a list.
uint32_t SliceCount(MemBlock list);
ObjectRef SliceAt(MemBlock list, uint32_t index);

}  // namespace lm::webcutter
