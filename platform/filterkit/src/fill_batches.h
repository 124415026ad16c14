// Which pattern fills of a scene the Illustrator file paints together. A
// PDF writer makes one pattern object for every fill painted with a
// pattern, so a page of many objects sharing one texture would carry as many
// copies of the pattern's dictionary. A pattern fill joins an earlier one of
// the same pattern at the same phase (its repeat lands on the same places)
// when nothing painted from that earlier fill up to this one comes near it:
// moving it back then changes no pixel, and the joined fills are one path
// with one pattern object.
#pragma once

#include <cstddef>
#include <vector>

#include "export_scene.h"

namespace filterkit::detail {

// For each item: the items whose pattern fills are painted with its own
// fill, itself first; empty when the item's fill is painted with an earlier
// item's, or when it has no pattern fill.
struct FillBatches {
  std::vector<std::vector<size_t>> members;
  bool Joined(size_t item) const { return members[item].empty(); }
};

FillBatches PlanPatternFills(const Scene& scene);

}  // namespace filterkit::detail
