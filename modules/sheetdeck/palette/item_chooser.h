// The modal chooser of layout items: the palette's list in a dialog of its
// own with Select and Cancel, which the module opens on itself to ask for
// the targets of a command.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// TM_LAYOUT_CHOOSE_ITEM: runs the chooser for the record's kinds; on Select
// the chosen items (a new block, the sender's) and the status.
void RunItemChooser(LayoutChooseItemRecord& record);
// Asks the user for items of the kinds in `kindMask` (1 page-level items, 2
// layers, 4 objects); true with a host block of LayoutItems in `*out` (the
// caller's to free) when the user chose some.
bool ChooseTargetItems(uint32_t kindMask, MemBlock* out);
// The page word of each LayoutItem of a block of them.
std::vector<PageRef> TargetPages(MemBlock targets);

}  // namespace lm::sheetdeck
