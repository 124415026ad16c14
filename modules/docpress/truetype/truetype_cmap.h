// Character codes to glyph ids through the font's cmap: the Windows
// character set's codes to Unicode (or, for symbol fonts, to the private-use
// area), then the (3,1) or (1,0) subtable in format 0, 4 or 6.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::docpress {

class TrueTypeReader;
inline constexpr uint8_t kSymbolCharset = 2;

// Glyph ids of `count` codes: the byte codes for formats 0 and 6, the 16-bit
// codes for format 4. False when no subtable of the wanted pairs could be read.
bool LookUpCmapGlyphs(TrueTypeReader& reader, const uint8_t* byteCodes, const uint16_t* wideCodes, size_t count,
                      uint8_t charset, uint16_t* glyphs);
// Converts NUL-terminated byte codes through the charset's code page; on
// success *capacity becomes the number of codes converted.
bool CodesToUnicode(const uint8_t* codes, uint16_t* out, size_t count, size_t* capacity, uint8_t charset);
// Moves the codes of a symbol font whose characters lie in the private-use
// area there; always true.
bool SymbolCodesToPrivateUse(const uint8_t* codes, uint16_t* out, size_t count, size_t* capacity, uint16_t firstChar,
                             uint16_t lastChar);

}  // namespace lm::docpress
