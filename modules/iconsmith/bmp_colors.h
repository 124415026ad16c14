// The editor's one fixed palette of 256 colours, and the matching of a
// caller's colours to its indices.
#pragma once

#include <cstdint>

namespace lm::iconsmith {

// Colours are 0x00BBGGRR values.
using ColorRef = uint32_t;

class CBmpColors {
 public:
  static constexpr int kCount = 256;
  // The colour of `index`; 0 for an index outside 0..255.
  static ColorRef Color(int index);
  // The colour as a colour-table entry: blue, green, red, 0 in memory, read
  // as one little-endian word.
  static uint32_t TableEntry(int index);
  // The first index whose colour equals `color`, else the first within 3, 7,
  // 12, 18 and then 26 in each of red, green and blue; -1 when none is.
  static int Match(ColorRef color);
  // The 16 standard colours and their indices in the palette (-1 for an
  // entry outside 0..15).
  static ColorRef StandardColor(int entry);
  static int StandardIndex(int entry);
};

}  // namespace lm::iconsmith
