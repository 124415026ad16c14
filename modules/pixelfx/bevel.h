// Bevel's settings and its shading: shared by its entry and dialog
// (bevel.cpp) and the drawing of one render call (bevel_render.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_protocol.h"
#include "sdk/filter_records.h"

namespace lm::pixelfx {

struct BevelSettings {
  uint32_t showDialog;
  Progress progress;
  uint32_t previewOn;
  int16_t direction;         // light direction, degrees counter-clockwise from the right, 0..360
  int16_t elevation;         // light elevation, degrees 0..90
  int16_t brightness;        // lightening of the lit side, 0..255
  int16_t width;             // bevel width in pixels, 1..50
  int16_t edgeSmoothness;    // fade-out behind the bevel and shade averaging, 0..50
  int16_t cornerSmoothness;  // direction averaging at corners, 0..10
};
static_assert(sizeof(BevelSettings) == 28);
static_assert(offsetof(BevelSettings, direction) == 16);

// One render call: the host's render rectangle shaded along the inside of
// the shape's outline (the selection, else the opaque part of the layer,
// else the filter rectangle). 0, advanceState's error, kResultOutOfMemory
// when its maps cannot be had, or kResultCancelled.
int16_t RenderBevel(FilterRecord& record, BevelSettings& s);

}  // namespace lm::pixelfx
