// Blend modes that cairo has no operator for, composed pixel by pixel into
// 32-bit premultiplied pixels (the raster's own layout) by the separable
// compositing rule: what lies below shows through where the source is
// clear, and the blend of the two colours where both are covered.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace lm::host {

// True for a PaintBlendMode that ComposeBlended takes.
bool IsPixelBlendMode(int32_t mode);

// Composes the image surface `source` into the image surface `target` by
// `mode`, pixel for pixel where their device coordinates meet (each
// surface's device offset placing it); false when either is not an image
// surface of 32-bit pixels, which leaves `target` unchanged.
bool ComposeBlended(cairo_surface_t* source, cairo_surface_t* target, int32_t mode);

}  // namespace lm::host
