// The private messages of the text probe module, shared with its tests: it
// fills text objects the way the import modules do, through the host's text
// operations, and offers a menu command that asks for a word in a dialog
// and types it into the text being edited.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace textprobe {

inline constexpr uint32_t kCode = lm::FourCC("TXTP");
// The command "Insert Word..." of the host's Text menu (1152): dialog 3000
// with the word in item 101; OK inserts it at the selection of the text being
// edited.
inline constexpr int32_t kTextMenu = 1152;
inline constexpr int16_t kWordDialog = 3000;
inline constexpr int16_t kWordItem = 101;

// The framed text of an import: three runs in two fonts, the second marked,
// each followed by a paragraph of spacing words (mask 0x9000).
struct FramedTextOrder {
  lm::FixedRect frame;
  lm::ObjectRef object;  // out
  int32_t runScales[3];
};

// A DXF TEXT entity's filling: alignment by mode 4, the style by mode
// 0x50000F (width factor as the delta at +20), "%%u" toggling underline.
struct DxfTextOrder {
  lm::FixedRect box;
  char text[64];
  int16_t alignment;
  int16_t font;
  lm::Fixed size;
  double widthFactor;
  lm::ObjectRef object;  // out
  int16_t status;        // out: UpdateTextObject's result
};

enum Message : uint32_t {
  kFramedText = 0x7E200001,  // FramedTextOrder*
  kDxfText = 0x7E200002,     // DxfTextOrder*
};

}  // namespace textprobe
