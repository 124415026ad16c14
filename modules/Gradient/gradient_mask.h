// An object's gradient fill drawn as an 8-bit grey mask into a caller's
// pixel map (the grey level of each step).
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/geometry.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"

namespace lm::gradient {

// `map` is an 8-bit grey PixelMapRecord whose bounds are its place in view
// pixels and whose base address is its pixel (top, left); `destination`
// holds view pixel coordinates in the low halves of its four words; `area`
// is the document box the gradient is laid over, `matrix` (or null) the
// view's. Only the pixels inside the map, the destination and the rendered
// gradient are written. 1 when the mask was drawn; 0 for an empty
// destination, a map that is not one byte a pixel or whose rows are
// shorter than its width, an object that is not a rectangle, a fill that is
// not a gradient, or a placement that is not the area's size.
uint32_t RenderGradientMask(ObjectRef object, void* map, const FixedRect* destination, uint32_t word,
                            const FixedRect* area, const Matrix* matrix, void* viewState);

}  // namespace lm::gradient
