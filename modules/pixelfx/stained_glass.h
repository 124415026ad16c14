// Stained Glass's settings and render: shared by its entry and dialog
// (stained_glass.cpp) and its picture (stained_glass_render.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "cell_tiles.h"
#include "filter_protocol.h"
#include "sdk/filter_records.h"
#include "sdk/procs/memory_types.h"

namespace lm::pixelfx {

struct StainedGlassSettings {
  uint32_t showDialog;
  Progress progress;
  uint32_t previewOn;
  double tileSize;      // grid spacing, 3.0..45.0
  double border;        // lead line width, 1.0..10.0
  double reserved32;    // kept and written back, no effect
  double reserved40;    // kept and written back, no effect
  double brightness;    // drawn for each pane, not applied
  int32_t antiAlias;    // pane edges supersampled
  int32_t fromImage;    // pane colour from the image (else the foreground colour)
  int32_t shape;        // kCellSquare or kCellHexagonal
  int32_t reserved68;   // kept and written back, no effect
  int32_t reserved72;   // kept and written back, no effect
  uint32_t gridUnused;  // the grid lives with the module while it runs
  int32_t gridColumns;
  int32_t gridRows;
};
static_assert(sizeof(StainedGlassSettings) == 88);
static_assert(offsetof(StainedGlassSettings, tileSize) == 16);
static_assert(offsetof(StainedGlassSettings, antiAlias) == 56);
static_assert(offsetof(StainedGlassSettings, gridColumns) == 80);

// The grid of the current run.
extern TileGrid gStainedGlassGrid;

void FreeStainedGlassGrid(StainedGlassSettings& s);
// A new grid for the settings' size and shape (no corner moved); the host's
// status or kFilterBadParameters, without a grid then.
int16_t BuildStainedGlassGrid(const FilterRecord& record, StainedGlassSettings& s);

// One render call over the host's render rectangle.
int16_t RenderStainedGlass(FilterRecord& record, StainedGlassSettings& s);

}  // namespace lm::pixelfx
