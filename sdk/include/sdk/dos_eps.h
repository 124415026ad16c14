// The binary header of a DOS EPS file: 32 bytes at the start of the file
// that say where its PostScript, its Windows metafile preview and its TIFF
// preview lie (little-endian words).
#pragma once

#include <cstdint>

#include "sdk/byte_order.h"

namespace lm {

inline constexpr uint32_t kDosEpsMagic = 0xC6D3D0C5;  // the bytes C5 D0 D3 C6
inline constexpr int32_t kDosEpsHeaderSize = 32;

struct DosEpsHeader {
  uint32_t postScriptOffset;
  uint32_t postScriptLength;
  uint32_t metafileOffset;
  uint32_t metafileLength;
  uint32_t tiffOffset;
  uint32_t tiffLength;
};

// Reads the header from the file's first 32 bytes; false without the magic.
inline bool ReadDosEpsHeader(const uint8_t* bytes, DosEpsHeader& header) {
  if (LoadLE32(bytes) != kDosEpsMagic) return false;
  header = {LoadLE32(bytes + 4),  LoadLE32(bytes + 8),  LoadLE32(bytes + 12),
            LoadLE32(bytes + 16), LoadLE32(bytes + 20), LoadLE32(bytes + 24)};
  return true;
}

}  // namespace lm
