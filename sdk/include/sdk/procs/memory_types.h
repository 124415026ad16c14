// Types used by the memory operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm {

// 16-bit statuses of the memory operations.
inline constexpr int16_t kMemNoError = 0;
inline constexpr int16_t kMemErrorOutOfMemory = -108;
// The argument is not a live block, handle or list of the family asked for.
inline constexpr int16_t kMemErrorNotABlock = -109;
// A list operation named an item or entry that the list does not hold.
inline constexpr int16_t kListErrorNoItem = -1;

// Allocation flags of AllocMemBlock and NewHostHandle.
inline constexpr uint32_t kMemFlagPlain = 0x02;
inline constexpr uint32_t kMemFlagZeroed = 0x40;
// Zero-filled and tracked: what tool-data and palette records ask for.
inline constexpr uint32_t kMemFlagsZeroedTracked = kMemFlagZeroed | kMemFlagPlain;

// A list of fixed-size items, numbered from 1 (NewList family).
struct ItemList;
// Answers 1 when two items are equal for FindListItem.
using ItemEqualProc = uint8_t (*)(const void* item, const void* key);

// A list of entries, each a fixed-size key with a data block of its own
// (NewHostList family); entries are numbered from 1.
struct HostList;

}  // namespace lm
