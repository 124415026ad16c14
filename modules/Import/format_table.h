// The format table: every format the module imports, one row each, its
// number being its row index plus 1; and the kit type table handed whole to
// the kit's type detector, whose rows name the kit's filter files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lm::import {

struct FormatEntry {
  uint32_t registerWithHost;  // 0 in the low byte: never handed to the host
  uint32_t hostKind;          // copied into the host's type record
  char code[8];               // the importer code, NUL-padded ("EPS")
  uint32_t nameStringId;      // the format's name
  char pattern[20];           // "*.EPS"
  char filterFile[256];       // the kit's filter library for the format
  char macTypes[256];         // comma-separated file types, mostly empty
  uint32_t hidden;            // never offered to the host as an import type
};

inline constexpr int32_t kFormatCount = 60;

int32_t GetFormatCount();
// The row at `index` (0 to 59).
const FormatEntry& GetFormatEntry(int32_t index);
// The first row whose code is `code` exactly, or -1.
int32_t FindFormatByCode(const char* code);
// The code's first four bytes as a little-endian value ("TIF" is 0x464954).
uint32_t FormatCodeValue(const FormatEntry& entry);

// The kit type table: 46 rows of 84 bytes (3864 bytes), as the detector
// reads it, and the lower-case filter file name of one of its rows.
std::span<const uint8_t> KitTypeTable();
int32_t KitTypeRowCount();
const char* KitTypeFilterFile(int32_t row);

}  // namespace lm::import
