// Artboards: groups that frame a part of the canvas and may fill it with a
// background colour below their members.
#pragma once

#include <cstdint>

#include "psd_fill.h"
#include "psd_layers.h"

namespace lm::photolayers {

struct PsdArtboard {
  // The background: 0 none (transparent), 1 white, 2 black, 4 `colour`.
  int32_t background = 0;
  PsdColour colour;
  // The artboard's rectangle on the canvas, in pixels.
  Rect32 rect;
};

// Reads an artboard block (version, then its descriptor); false when it
// names no rectangle.
bool ReadArtboard(const uint8_t* data, uint64_t size, PsdArtboard& artboard);

// The background's channel values in an image of `mode`; false when it has
// none, or a colour of another model.
bool ArtboardChannelValues(const PsdArtboard& artboard, int16_t mode, uint8_t out[4]);

// Paints the background into `divider`, the record below the artboard's
// members, over the artboard's rectangle within the canvas, shown as the
// artboard `group` is.
int16_t PaintArtboardBackground(const PsdArtboard& artboard, int16_t mode, const PsdLayerRecord& group,
                                PsdLayerRecord& divider, int32_t canvasRows, int32_t canvasCols);

}  // namespace lm::photolayers
