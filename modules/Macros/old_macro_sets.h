// Version 3.5 macro-set files ("*.mcr"): read here, converted by the
// old-document module.
//
//   0      uint32 sizeA, uint32 sizeB (the file's byte order)
//   8      part A (sizeA bytes), then part B (sizeB bytes)
//          header (640 bytes), int16 version
//          when version > 104: uint32 extraLength, then that many bytes
//          that belong to the header
//   end-4  uint32 marker 0x2B9C; its byte order is the file's
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/old_macro_set.h"
#include "sdk/sdk.h"

namespace lm::macros {

// The blocks of an old set, host memory owned by the holder.
struct OldMacroSet {
  MemBlock partA = nullptr;
  MemBlock partB = nullptr;
  MemBlock header = nullptr;
  uint8_t bigEndian = 0;
  int16_t version = 0;
};

inline constexpr int16_t kOldSetFirstVersion = 1;
inline constexpr int16_t kOldSetLastVersion = 105;

// Reads the file's bytes into new blocks: 0, or -108 for a file that is
// cut short, whose sizes do not fit it or whose version is unknown (then no
// block is left).
int16_t ReadOldMacroSetFile(const uint8_t* bytes, size_t size, OldMacroSet& set);
void FreeOldMacroSet(OldMacroSet& set);

// Reads the file at `path` and hands it to the old-document module; 0 when
// it took the set, else the status (an alert says why).
int16_t LoadOldMacroSetFile(const char* path);
// Asks for an old set with the open dialog and loads it as above;
// kMacroSetCancelled when the user chose none.
int16_t LoadOldMacroSet();

}  // namespace lm::macros
