#include "clipart/clipart_search.h"

#include <cctype>
#include <cstring>

#include "clipart/clipart_volume.h"
#include "clipart/lexicon_engine.h"
#include "lexiconkit/file_helpers.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// Bytes 0x80 to 0xFF; below 0x80 every byte is its own.
constexpr uint8_t kAnsiToMacRoman[128] = {
    0x80, 0x81, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0, 0xF6, 0xE4, 0x8A, 0xDC, 0xCE, 0x8D, 0x8E, 0x8F,  //
    0x90, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1, 0xF7, 0xAA, 0x9A, 0xDD, 0xCF, 0x9D, 0x9E, 0xD9,  //
    0xA0, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0xA6, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0xD0, 0xA8, 0xAF,  //
    0xA1, 0xB1, 0xB2, 0xB3, 0xAB, 0xB5, 0xA6, 0xE1, 0xE2, 0xF5, 0xBC, 0xC8, 0xBC, 0xBD, 0xBE, 0xC0,  //
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,  //
    0xD0, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0xD7, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xDD, 0xDE, 0xA7,  //
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,  //
    0xF0, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

constexpr uint8_t kLetterString[30] = {0x65, 0x2C, 0x69, 0x61, 0x74, 0x72, 0x6E, 0x6F, 0x73, 0x20,
                                       0x6C, 0x63, 0x75, 0x64, 0x70, 0x6D, 0x67, 0x68, 0x66, 0x62,
                                       0x79, 0x76, 0x77, 0x6B, 0xF1, 0xF2, 0x00, 0x78, 0xF4, 0x71};
constexpr uint8_t kSecondRanks[15] = {0x6D, 0x67, 0x68, 0x66, 0x62, 0x79, 0x76, 0x77,
                                      0x6B, 0xF1, 0xF2, 0x0D, 0x78, 0xF4, 0x71};

int32_t gReadError = 0;

void FillLetterTable(uint8_t* table) {
  std::memset(table + 482, 0, 30);
  std::memset(table + 512, 0, 512);
  std::memcpy(table + 482, kLetterString, 30);
  for (int32_t rank = 1; rank <= 15; ++rank) {
    table[512 + kLetterString[rank - 1]] = uint8_t(rank);
    table[768 + kSecondRanks[rank - 1]] = uint8_t(rank);
  }
}

// The next blank-separated word from `position`: the position after it and
// the blank that follows, 0 when no word starts there.
int32_t NextWord(int32_t position, const char* text, char* word, int32_t size) {
  int32_t at = position;
  int32_t n = 0;
  while (text[at] != '\0' && text[at] != ' ') {
    if (n < size - 1) word[n++] = text[at];
    ++at;
  }
  word[n] = '\0';
  if (at == position) return 0;
  return text[at] == ' ' ? at + 1 : at;
}

// '*' around a word by the search type; the word's buffer holds `size`.
void AddWildcards(char* word, int32_t size, uint8_t searchType) {
  const bool before = searchType == kSearchContains || searchType == kSearchEndsWith;
  const bool after = searchType == kSearchContains || searchType == kSearchStartsWith;
  int32_t n = int32_t(std::strlen(word));
  if (before && n + 1 < size) {
    std::memmove(word + 1, word, size_t(n) + 1);
    word[0] = '*';
    ++n;
  }
  if (after && n + 1 < size) {
    word[n] = '*';
    word[n + 1] = '\0';
  }
}

void LowerCaseDbcs(char* text) {
  for (unsigned char* c = reinterpret_cast<unsigned char*>(text); *c != 0; ++c) *c = uint8_t(std::tolower(*c));
}

}  // namespace

void MapAnsiToMacRoman(char* text) {
  for (unsigned char* c = reinterpret_cast<unsigned char*>(text); *c != 0; ++c)
    if (*c >= 0x80) *c = kAnsiToMacRoman[*c - 0x80];
}

void StripAsterisks(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in)
    if (*in != '*') *out++ = *in;
  *out = '\0';
}

void TrimLeadingBlanks(char* text) {
  size_t skip = 0;
  while (text[skip] == ' ' || text[skip] == '\t') ++skip;
  std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void CollapseDoubleBlanks(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in)
    if (!(*in == ' ' && out > text && out[-1] == ' ')) *out++ = *in;
  *out = '\0';
}

void TrimTrailingChar(char* text, char c) {
  size_t n = std::strlen(text);
  while (n > 1 && text[n - 1] == c) text[--n] = '\0';
}

void ApplySearchType(char* text, uint8_t searchType) {
  char result[kNormalizedQueryLimit] = {};
  int32_t length = 0;
  int32_t position = 0;
  char word[kQueryBufferSize + 2];
  while ((position = NextWord(position, text, word, kQueryBufferSize - 2)) != 0) {
    AddWildcards(word, kQueryBufferSize, searchType);
    const int32_t n = int32_t(std::strlen(word));
    if (n + length + 2 < kNormalizedQueryLimit) {
      std::memcpy(result + length, word, size_t(n));
      length += n;
      result[length++] = ' ';
    }
  }
  if (length > 0) --length;
  result[length] = '\0';
  // The query buffer is smaller than the normalised limit: cut at a word.
  if (length >= kQueryBufferSize) {
    length = kQueryBufferSize - 1;
    while (length > 0 && result[length] != ' ') --length;
    result[length] = '\0';
  }
  std::memcpy(text, result, size_t(length) + 1);
}

void NormalizeSearchText(char* text, uint8_t searchType) {
  PaletteGlobals* globals = GetPaletteGlobals(nullptr);
  if (globals != nullptr && globals->jdxIndex != 0) return;
  StripAsterisks(text);
  TrimLeadingBlanks(text);
  CollapseDoubleBlanks(text);
  TrimTrailingChar(text, ' ');
  MapAnsiToMacRoman(text);
  ApplySearchType(text, searchType);
}

int32_t IsEmptyQuery(const char* text) { return text[0] == '\0' || text[0] == ' ' ? 1 : 0; }

int32_t EnsureLetterTable(PaletteGlobals* globals) {
  if (globals == nullptr) return 0;
  if (globals->letterTable != nullptr) return 1;
  globals->letterTable = Host().AllocMemBlock(kLexiconHeaderSize, 66);
  if (globals->letterTable == nullptr) return 0;
  FillLetterTable(static_cast<uint8_t*>(globals->letterTable));
  return 1;
}

int32_t LastSearchReadError() { return gReadError; }

void SearchKeywords(PanelWindow window, char* text, uint8_t matchAll) {
  PaletteGlobals* globals = GetPaletteGlobals(window);
  gReadError = 0;
  if (globals == nullptr) return;
  const bool jdx = globals->jdxIndex != 0;
  if (jdx) {
    LowerCaseDbcs(text);
  } else {
    lexiconkit::LowerCaseAscii(text, int16_t(std::strlen(text)));
    if (globals->lexiconHeader == nullptr || globals->letterTable == nullptr) return;
  }
  if (globals->resultList != nullptr) Host().FreeMemBlock(globals->resultList);
  globals->resultList = nullptr;
  if (IsEmptyQuery(text) != 0) {
    LoadOffsetsFile(window);
    if (globals->resultList != nullptr) globals->itemCount = int32_t(Host().GetBlockSize(globals->resultList) / 4);
    return;
  }
  if (globals->indexFile == nullptr) return;
  LexiconState& state = Lexicon();
  static uint8_t page[kLexiconPageSize];
  const JdxTables tables = LoadedJdxTables(*globals);
  state.jdx = nullptr;
  LexiconReset();
  state.pageBuffer = page;
  if (jdx) {
    state.jdx = &tables;
  } else {
    state.header = static_cast<const uint8_t*>(globals->lexiconHeader);
    state.indexedFile = globals->indexFile;
    if (LexiconLoadIndex() != 0) {
      gReadError = state.lastError != 0 ? state.lastError : -1;
      globals->itemCount = 0;
      state.pageBuffer = nullptr;
      return;
    }
    state.indexedFile = nullptr;
    state.memoryArea = nullptr;
    LexiconSelectFile(globals->indexFile);
    state.decodeWholeEntry = 1;
    state.stripMarks = 0;
    std::memcpy(&state.numberDigits, state.header + kHeaderNumberDigits, 2);
  }
  MemBlock list = LexiconFindWords(text, matchAll);
  gReadError = state.lastError;
  if (list == nullptr) {
    globals->itemCount = 0;
  } else {
    globals->resultList = list;
    globals->itemCount = int32_t(Host().GetBlockSize(list) / 4);
  }
  LexiconFreeBlock(&state.blockIndex);
  state.jdx = nullptr;
  state.pageBuffer = nullptr;
}

}  // namespace lm::macros
