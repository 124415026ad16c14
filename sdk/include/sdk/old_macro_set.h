// TM_LOAD_OLD_MACRO_SET: the Macros module hands the parts of a version 3.5
// macro-set file to the old-document module ('lm35'), which converts its
// drawings and adds them to the current document's macro set.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr uint32_t TM_LOAD_OLD_MACRO_SET = 0x0B000020;

// The header block holds 640 bytes, then the extra bytes of files whose
// version word is above 104. The sender keeps the three blocks: it frees
// them once the message has been answered.
struct OldMacroSetRequest {
  void* partA;
  void* partB;
  void* header;
  uint8_t bigEndian;  // 1 when the file was big-endian
  int16_t result;     // 0 from the sender; the receiver's status
};

inline constexpr uint32_t kOldMacroSetHeaderSize = 640;
inline constexpr uint32_t kOldMacroSetMarker = 0x2B9C;

}  // namespace lm
