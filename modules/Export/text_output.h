// The font names of the text writer and the cache of the last one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::exporter {

inline constexpr size_t kFontNameSize = 256;

// One entry: the font and style of the last lookup and the name found.
struct FontNameCache {
  int16_t font = -1;
  int16_t style = 0;
  char name[kFontNameSize] = {};
};
extern FontNameCache gFontNameCache;
void ClearFontNameCache();

// The font's name as the output's dialect wants it, into `out` (256 bytes).
void ExportFontName(int16_t font, int16_t style, char* out);
// Drop every blank; blanks to hyphens.
void RemoveSpaces(char* name);
void SpacesToHyphens(char* name);

}  // namespace lm::exporter
