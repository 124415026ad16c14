// The BLOCKS section: indexed in one pass (each block's name and reader
// position), then read again for every INSERT or DIMENSION that places it,
// its entities converted with the placement's matrix into one group.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dxf_geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

struct DxfTextRecord;

// Called after the section's name; returns after "ENDSEC".
int16_t IndexBlocksSection(int16_t* stop);
// The first block of that name, from 1; -1 when none has it.
int32_t FindBlockNumber(std::string_view name);
// Converts block `number` with `insert` (block coordinates relative to its
// base point into the drawing) and leaves the reader where it was. *out is
// the block's group, -1 when the block made nothing. A block met again
// inside its own expansion, or nesting deeper than kBlockNestingLimit, is
// bad data.
int16_t ExpandBlockAt(ObjectRef* out, int32_t number, const BlockMatrix& insert);
// Takes a placed object off its layer and adds it at the group's end.
int16_t AddObjectToGroup(ObjectRef group, ObjectRef object);
// The objects as one in *out: none, the one, or a group of them placed on
// `layer`; on a failure none is left.
int16_t GroupOf(const std::vector<ObjectRef>& members, LayerRef layer, ObjectRef* out);
// The ATTRIB entities and their SEQEND after an INSERT or DIMENSION whose
// attributes-follow flag is set, the visible ones into *shown (null: none
// kept); anything but SEQEND after them is bad data. The layer, colour and
// line type current before them stay current.
int16_t ReadAttributes(std::vector<DxfTextRecord>* shown);

}  // namespace lm::cadbridge
