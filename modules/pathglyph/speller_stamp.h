// What the text on a path uses of the speller without the speller itself:
// its change stamp, and the full-width form of a character.
#pragma once

#include <cstdint>

namespace lm::pathglyph {

// The speller's change stamp ('SPEL' 3), made with the current tick count
// when the speller has not made it yet.
int32_t CurrentSpellStamp();

// The two-byte full-width form of a digit, letter, '.' or blank into
// `out`; any other character leaves `out` as it is.
void AsciiToFullWidth(uint8_t character, uint8_t out[2]);

}  // namespace lm::pathglyph
