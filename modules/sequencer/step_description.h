// The display of a step's parameters in the sequence tree: one description
// of one step at a time, kept while consecutive rows of that step are drawn,
// the item lines the host writes for it, and how many sub-rows an item shows.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/services/action_service.h"

namespace lm::sequencer {

// Forgets the cached description without closing it (start-up).
void ResetDescriptionCache();
// Closes the cached description, if any, and answers the close status.
int32_t ReleaseDescriptionCache();
// The description of the step's descriptor: the cached one while the step's
// descriptor is the one it was made from; null when the step has none.
ActionDescriptor* GetStepDescription(Step step);
// Key and type of item `index` (position from 1) of the step's description
// and, with a text and a nonzero maxLength, its display line: for a compound
// item line subIndex + 1 of its lines. 0 with nothing written when there is
// no description; -1 for a missing item, an unknown type or no lines.
int32_t DescribeStepItem(Step step, int32_t index, int32_t subIndex, uint32_t* key, uint32_t* type, char* text,
                         int32_t maxLength);
// One of the sixteen item types the tree shows.
bool IsShownItemType(uint32_t type);
// The number of the step's items the host shows; 0 without a descriptor.
uint32_t CountStepItems(Step step);
// Key, type and the sub-rows shown under item `index` of the reader's
// descriptor (an array's elements or a path's points, at most 11); nonzero
// when the item exists. `rows` may be null.
int32_t GetItemRowCount(ActionReader* reader, int32_t index, int32_t* status, uint32_t* key, uint32_t* type,
                        uint32_t* rows);

}  // namespace lm::sequencer
