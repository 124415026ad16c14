// The pieces of the Type 1 subset builder, shared by its files and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "type1/type1_encoding.h"

namespace lm::docpress {

// One /Subrs or /CharStrings entry of the decoded file.
struct Type1Entry {
  size_t start = 0;     // the glyph's '/'
  size_t lengthAt = 0;  // a subroutine's length number
  size_t data = 0, length = 0;
  size_t end = 0;  // after the glyph's line and its line end
  char token[2] = {'R', 'D'};
};

// Exactly `count` subroutines from `from`; false when fewer are found or an
// entry does not fit before `end`.
bool ScanType1Subrs(const std::vector<uint8_t>& b, size_t from, size_t end, long count, std::vector<Type1Entry>* subrs);
// The charstrings by name (at most `count`); `after` is where the text that
// closes the dictionary starts.
bool ScanType1CharStrings(const std::vector<uint8_t>& b, size_t from, size_t end, long count,
                          std::map<std::string, Type1Entry>* glyphs, size_t* after);
std::vector<uint8_t> DecryptCharString(const std::vector<uint8_t>& b, const Type1Entry& e, int lenIV);
// Walks the glyphs of `list` (which grows by the parts of accented glyphs)
// and marks the subroutines they call. False for a subroutine that calls
// itself or calls nested deeper than 10: the font is then embedded whole.
bool WalkType1Glyphs(const std::vector<uint8_t>& b, const std::vector<Type1Entry>& subrs,
                     const std::map<std::string, Type1Entry>& glyphs, int lenIV, std::vector<std::string>* list,
                     std::vector<bool>* used);

// The first CR or LF of `text` from `from`, or `fallback`.
std::string LineEndOf(const std::string& text, size_t from = 0, const char* fallback = "\n");
// Takes out the line of `key` (its first occurrence, when only spaces come
// before it on its line) with its line end, or puts `replacement` from the
// key to the line end. False when the key's line is not there.
bool ReplaceKeyLine(std::string& text, const char* key, const char* replacement);
// The /FullName and /FontName lines naming `name`.
void ReplaceFontNames(std::string& clear, const std::string& name);
// The clear part with a rebuilt /Encoding listing the used codes, unless
// the encoding is StandardEncoding.
std::string ClearPartWithEncoding(const std::string& clear, const Type1Encoding& encoding,
                                  const std::vector<int>& codes);
// The private part with the unused subroutines replaced by an empty one.
std::string BlankUnusedSubrs(const std::string& privatePart, size_t privateStart, const std::vector<Type1Entry>& subrs,
                             const std::vector<bool>& used, int lenIV);
// The clear part, four lead bytes and the encrypted rest.
std::vector<uint8_t> EncryptFontProgram(const std::string& clear, const uint8_t* rest, size_t restLength);

}  // namespace lm::docpress
