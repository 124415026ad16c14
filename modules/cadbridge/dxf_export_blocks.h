// Groups as DXF blocks: the BLOCKS section defines one block per group
// (inner groups first, so each block is defined before a block inserts
// it), and an INSERT at 0, 0, 0 stands where the group stands.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

int16_t WriteBlocksSection();
// A group's block, after the blocks of the groups inside it; for another
// object its entities. *number is the block's place in the table.
int16_t WriteGroupBlock(ObjectRef object, int32_t* number);
// The INSERT of a group's block; a group without a block fails the run.
int16_t WriteGroupInsert(ObjectRef group);
// The group's place in the group-block table, -1 when it has no block.
int32_t FindGroupBlock(ObjectRef group);

}  // namespace lm::cadbridge
