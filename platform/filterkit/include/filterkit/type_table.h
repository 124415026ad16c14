// The type table a caller hands to the kit's type detector: rows of 84 bytes,
// each naming one kit type and the filter file that reads it. The detector
// answers the index of the row that reads a file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "sdk/byte_order.h"

namespace filterkit {

// One row as stored (little-endian): +0 u16 row size (84), +2 a zero byte,
// +3 the kit type, +4 char[80] the filter file name in lower case, NUL-padded.
struct TypeTableEntry {
  uint16_t size;
  uint8_t reserved;
  uint8_t kitType;
  char filterFile[80];
};
static_assert(sizeof(TypeTableEntry) == 84);

inline constexpr uint16_t kTypeTableEntrySize = 84;
inline constexpr int32_t kTypeTableRows = 46;  // the rows callers hand over
inline constexpr int32_t kTypeTableSize = kTypeTableRows * kTypeTableEntrySize;
static_assert(kTypeTableSize == 3864);

inline void WriteTypeTableEntry(uint8_t* out, uint8_t kitType, const char* filterFile) {
  lm::StoreLE16(out, kTypeTableEntrySize);
  out[2] = 0;
  out[3] = kitType;
  lm::CopyFixedText(reinterpret_cast<char*>(out + 4), sizeof TypeTableEntry::filterFile, filterFile);
}

// The row that starts at `offset` of `table`, when its size field fits:
// at least 4 bytes and no further than the table's end.
inline std::optional<TypeTableEntry> ReadTypeTableEntry(std::span<const uint8_t> table, size_t offset) {
  if (offset + 4 > table.size()) return std::nullopt;
  TypeTableEntry entry{};
  entry.size = lm::LoadLE16(table.data() + offset);
  if (entry.size < 4 || entry.size > table.size() - offset) return std::nullopt;
  entry.reserved = table[offset + 2];
  entry.kitType = table[offset + 3];
  const size_t nameBytes = std::min<size_t>(entry.size - 4, sizeof entry.filterFile - 1);
  std::memcpy(entry.filterFile, table.data() + offset + 4, nameBytes);
  return entry;
}

}  // namespace filterkit
