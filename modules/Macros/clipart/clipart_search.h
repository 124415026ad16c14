// The clip-art keyword search: the typed query is normalised into the index's
// character set and wildcard form, looked up in the volume's lexicon (or its
// in-memory word tables), and left as a list of record offsets.
#pragma once

#include <cstdint>

#include "palette_globals.h"

namespace lm::macros {

// The search field holds at most this many characters.
inline constexpr int32_t kSearchFieldSize = 255;
inline constexpr int32_t kQueryBufferSize = 256;
inline constexpr int32_t kNormalizedQueryLimit = 1024;

enum SearchType : uint8_t {
  kSearchMatches = 1,
  kSearchContains = 2,
  kSearchStartsWith = 3,
  kSearchEndsWith = 4,
};

// Windows code page 1252 bytes to the index's character set, in place.
void MapAnsiToMacRoman(char* text);
void StripAsterisks(char* text);
void TrimLeadingBlanks(char* text);
void CollapseDoubleBlanks(char* text);
void TrimTrailingChar(char* text, char c);
// The query's words, each with the wildcards of the search type; `text`
// holds kQueryBufferSize bytes and is never written past them.
void ApplySearchType(char* text, uint8_t searchType);
void NormalizeSearchText(char* text, uint8_t searchType);
int32_t IsEmptyQuery(const char* text);
int32_t EnsureLetterTable(PaletteGlobals* globals);

// Fills resultList and itemCount of the module's record; a failed read of
// the lexicon leaves no result and sets `readError`.
void SearchKeywords(PanelWindow window, char* text, uint8_t matchAll);
// The read error of the last search, 0 when none.
int32_t LastSearchReadError();

}  // namespace lm::macros
