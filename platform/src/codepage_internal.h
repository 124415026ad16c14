#pragma once
// The letters of the upper quarter of some single-byte code pages, known
// without a converter.
#include <array>

#include "platform/codepage.h"

namespace platform {

// The 64 characters of bytes 0xC0-0xFF of `codePage`, or null where the
// code page is not one of those known.
const std::array<char16_t, 64>* UpperQuarterLetters(UINT codePage);

}  // namespace platform
