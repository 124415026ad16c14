// Dimension standards: the five built-in ones, which exist only as code, and
// the user's, kept in the preference block ('DIMN', 1):
//
//   +0  uint32 count N
//   +4  N + 1 DimStandard slots of 72 bytes; user standard k is slot k - 1,
//       the last slot is spare and keeps whatever was there last.
//
// Every operation finds the block afresh and checks that its size agrees
// with its count before it reads or writes a slot.
#pragma once

#include <cstdint>
#include <vector>

#include "dim_settings.h"

namespace lm::calipers {

// The built-in standard of a string id (2100 ANSI, 2101 BS-380, 2102 DIN,
// 2103 ISO, 2104 JIS; any other id ANSI). spare1 and spare2 stay as they are.
void BuiltInStandard(DimStandard& standard, int32_t stringId);

// Makes the block when missing (count 0, one constructed slot) and replaces
// one whose size disagrees with its count by a fresh one, reporting that
// once. Answers the count, 0 when no block could be made.
uint32_t CreateStandardsBlock();

// The first slot, or null when the block is missing or damaged.
DimStandard* GetUserStandards();
// The block's count, or -1 when it is missing or damaged.
int32_t UserStandardCount();
bool ReadUserStandardCount(DimToolData& data);

// Over the user standard at the 0-based menu position (6 = user standard 1);
// false outside 6 .. count + 5.
bool ReplaceUserStandard(int32_t position, const DimStandard& standard);
// Grows the block to newCount + 1 slots, then writes the count and the
// standard into slot newCount - 1; false (nothing changed) when the block is
// missing, newCount is not count + 1 or the size cannot be set.
bool AppendUserStandard(uint32_t newCount, const DimStandard& standard);
// Removes user standard k of newCount + 1: shrinks the block to newCount + 1
// slots first and, when that worked, moves slots k .. newCount down by one
// and writes the count, so count and slots never disagree.
bool RemoveUserStandard(uint32_t newCount, uint32_t k);

// All user standards in block order; empty without a sound block.
std::vector<DimStandard> ReadUserStandards();
// Replaces the user standards by `standards`: the block is sized first and
// written only when that worked, so a refused size changes nothing. False
// without a block or when the size is refused.
bool WriteUserStandards(const std::vector<DimStandard>& standards);

// A standards-menu position into the record: 1-5 built-in, 7 onward user
// standard position - 6; other positions leave it as it is.
void SelectStandardByPosition(DimStandard& standard, int16_t position);

}  // namespace lm::calipers
