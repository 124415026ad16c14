// Small steps of the DXF writer: the DXF name of a layer, document points
// written as DXF points, an object's pen size and an optional block's release.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

// The DXF name of layer `layerNumber` of the current page into the import
// state's currentLayerName. Without the page suite the name is the one a
// layer without a name gets (LAYER and the number).
void CurrentLayerDxfName(int32_t layerNumber);
// The document point as the DXF point of groups base + 10, 20 and 30 (z 0).
int16_t DxfWriteDocPoint(const FixedPoint& p, int16_t base);
// Half the sum of the object's vertical and horizontal pen size.
Fixed AveragePenSize(ObjectRef object);
// Frees `block` unless it is null; always 0.
int16_t FreeBlockIfAny(MemBlock block);

}  // namespace lm::cadbridge
