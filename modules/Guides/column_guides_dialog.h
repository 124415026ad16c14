// The Column Guides dialog: one section's columns, gutters, flags and the
// pages its change reaches, edited in its ColumnGuidesRecord.
#pragma once

#include <cstdint>

#include "section_record.h"

namespace lm::guides {

// Opens the dialog on section `index` of the current page and, on OK,
// applies it; the dialog's answer (0 cancelled or not shown).
int32_t RunColumnGuidesDialog(int32_t index);
// The Column Guides command: the page's first section (a new one on a page
// without sections), edited in one undo step.
void RunColumnGuidesCommand();

// The columns of a record as the arithmetic takes them, and back (the
// block resized to the layout's count; false, unchanged, when it cannot be).
ColumnLayout LayoutOf(const ColumnGuidesRecord& record);
bool StoreLayout(ColumnGuidesRecord** block, const ColumnLayout& layout);

}  // namespace lm::guides
