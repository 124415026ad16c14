// The Column Guides dialog's preview: the page picture with the edges of
// the section's columns drawn across it.
#pragma once

#include <cstdint>
#include <vector>

#include "column_arithmetic.h"
#include "sdk/procs/ui_types.h"
#include "section_record.h"

namespace lm::guides {

// The places of the inner column edges on a picture `length` pixels long,
// from the item's edge (the picture starts 5 pixels in): the left edge of
// columns 2..n and the right edge of columns 1..n-1, in column order.
std::vector<int32_t> PreviewEdges(const ColumnLayout& layout, int32_t length);
// Draws the preview of `record` into the item of `draw`.
void DrawColumnPreview(const ColumnGuidesRecord& record, const DialogDrawItemRecord& draw);

}  // namespace lm::guides
