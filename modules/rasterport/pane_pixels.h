// A preview pane's pixels: the item's preview at the view's zoom and origin
// over the transparency checkerboard, centred when it is smaller than the
// pane; the colours a GIF pane marks transparent show the checkerboard.
#pragma once

#include <cstdint>

#include "preview_item.h"
#include "preview_pixel_buffer.h"

namespace lm::rasterport {

struct PaneView {
  double zoom = 1.0;
  double originH = 0.0, originV = 0.0;
};

// The buffer (RGB, the pane's size) is filled with the background first.
void ComposePanePixels(const PreviewItem& item, const PaneView& view, const uint8_t background[3], PixelBuffer& buffer);

}  // namespace lm::rasterport
