// Lens Flare's settings, flare table and renderer: shared by its entry and
// dialog (lens_flare.cpp) and its picture (lens_flare_render.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_protocol.h"
#include "sdk/filter_records.h"

namespace lm::pixelfx {

struct LensFlareSettings {
  uint32_t showDialog;
  Progress progress;
  uint32_t previewOn;
  double x;              // the light's place, 0..1 of the filter width
  double y;              // and of its height
  double zoom;           // flare size in per cent, 50..150
  double intensity;      // light in per cent, 50..300
  uint32_t tableUnused;  // the table lives with the module while it runs
  uint8_t reserved52[4];
};
static_assert(sizeof(LensFlareSettings) == 56);
static_assert(offsetof(LensFlareSettings, x) == 16);

// One of the 19 secondary elements strung along the line from the light
// through the area's centre.
struct FlareElement {
  int32_t kind;  // 0 soft spot, 1 disc, 2 rim-bright disc, 3 thin ring
  double x, y;   // centre
  double size;   // radius
  double colour[3];
  Rect16 bounds;  // the square it can touch, half-open
};
inline constexpr int32_t kFlareElementCount = 19;
struct FlareTable {
  FlareElement elements[kFlareElementCount];
};

// The elements for the settings over the record's filter rectangle.
void BuildFlareTable(const LensFlareSettings& s, const Rect16& filterRect, FlareTable& table);

// The input rectangle copied to the output and brightened by the glows and
// the ring about the light, then (with a table) by its elements; each
// element outside the rectangle is skipped whole. The pixels the elements
// visited are added to *visited when given.
void RenderLensFlare(FilterRecord& record, const LensFlareSettings& s, const FlareTable* table,
                     int64_t* visited = nullptr);

}  // namespace lm::pixelfx
