// Styled text on the clipboard: one item in the layout of the host's text
// scraps (TextScrapHeader, its styles, its runs, then the characters;
// sdk/text_records.h), stored under this format.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm {

inline constexpr char kTextClipFormatName[] = "Styled Text";
inline constexpr uint32_t kTextClipTag = FourCC("TEXT");

}  // namespace lm
