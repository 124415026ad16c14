// The generated encoding tables (make_encoding_tables.py writes the .cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::docpress {

inline constexpr size_t kPdfCodeRows = 258;
inline constexpr size_t kPdfGlyphRows = 720;
// Row 0 is glyph id 1024; the row after the last glyph is all zeros.
inline constexpr size_t kPdfGlyphEndRow = 718;

extern const uint16_t kPdfCodeTable[kPdfCodeRows][5];
extern const uint16_t kPdfGlyphTable[kPdfGlyphRows][6];

}  // namespace lm::docpress
