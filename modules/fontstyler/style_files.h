// Type style files (".STY"): the document's type styles saved inside a
// flattened style sample, and loaded into another document from it. A file
// is a 12-byte head (the payload's length, the word 1 and a byte-order word
// 1, in the writer's byte order) and the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sdk/sdk.h"

namespace lm::fontstyler {

inline constexpr uint32_t kStyleFileCreator = 0x515A5838;  // 'QZX8'
inline constexpr uint32_t kStyleFileType = 0x4C4D7374;     // 'LMst'
inline constexpr size_t kStyleFileHeadSize = 12;

struct StyleFileHead {
  uint32_t length = 0;
  bool swapped = false;  // written in the other byte order
};

// The head of a file of `fileSize` bytes; none when the file is shorter
// than a head or its length does not end the payload at the file's end.
std::optional<StyleFileHead> ReadStyleFileHead(const uint8_t (&head)[kStyleFileHeadSize], uint64_t fileSize);

// Asks for a file and writes the styles into it: 1 when saved or
// cancelled, 0 when a file operation failed.
int32_t SaveStyleFile(void* owner);
// Asks for a file and brings its styles into the document as one undo
// step: 1 when loaded, cancelled or refused with an alert, 0 when its
// payload could not be allocated or read.
int32_t LoadStyleFile(void* owner);

}  // namespace lm::fontstyler
