// Growing a selection by colour: from every selected pixel over the
// 4-connected pixels whose colours lie within per-channel ranges (grow),
// or every pixel of the image within them (similar). The new mask
// replaces the selection as one undo item.
#pragma once

#include <cstdint>

#include "sdk/paint_records.h"
#include "selection_building.h"

namespace lm::brushwork {

inline constexpr int32_t kMaxColourRanges = 32;

// One {min, max} per compared channel, in the image's channel order.
struct ColourRanges {
  int32_t count;
  uint8_t entries[kMaxColourRanges][2];
};
// count 0 and every range empty (min 255, max 0).
void InitColourRanges(ColourRanges& ranges);
// Every range widened by the tolerance below and above, within 0..255.
void WidenColourRanges(ColourRanges& ranges, int16_t tolerance);

struct RegionGrowRequest {
  SelectionTarget target;
  uint8_t threshold;  // a seed's selection value is above it
  int16_t tolerance;  // widens every range
  bool similar;       // every pixel within the ranges, not only those connected to seeds
  ColourRanges ranges;
};

// The ranges of the colour channels' values under the selection's pixels
// above `threshold`, one range a channel in the order the growing compares
// them; tiles with no stored mask pixels are skipped.
int32_t SampleSelectionRanges(const SelectionTarget& target, uint8_t threshold, ColourRanges& out);

// The grown mask, installed as the selection; on success *item is its undo
// item. On failure the selection is unchanged.
int32_t GrowOrSelectSimilar(const RegionGrowRequest& request, PaintUndoItem** item);

}  // namespace lm::brushwork
