// Strings of a TrueType name table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm::docpress {

class TrueTypeReader;

struct TtNameRecord {
  uint16_t platform, encoding, language, nameId, length, offset;
};
static_assert(sizeof(TtNameRecord) == 12);

// The name table's records and its string storage as far as the records
// reach; false when the header or the records cannot be read.
bool ReadNameTable(TrueTypeReader& reader, std::vector<TtNameRecord>* records, std::vector<uint8_t>* storage);
// The string of (platform, encoding, language, name id) into `out` (at most
// `max` characters and a NUL): the low bytes of UTF-16 for (3, 1), else the
// bytes. False when absent or beyond the storage.
bool FindNameString(char* out, size_t max, uint16_t platform, uint16_t encoding, uint16_t language, uint16_t nameId,
                    const std::vector<TtNameRecord>& records, const std::vector<uint8_t>& storage);

}  // namespace lm::docpress
