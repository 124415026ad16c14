// The encoding of a decoded Type 1 font: a built-in one named by the
// /Encoding key, the font's own (dup code /name put entries), or the names
// of a character set put in place of StandardEncoding.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "type1/type1_decode.h"

namespace lm::docpress {

struct Type1Encoding {
  enum Form { kStandard, kIsoLatin1, kOwn, kCharset };
  Form form = kStandard;
  std::vector<std::string> names{".notdef"};  // by glyph index; ".notdef" first
  std::array<uint16_t, 256> vector{};         // glyph index by character code
  const std::string& NameOf(int code) const { return names[vector[size_t(code & 0xFF)]]; }
  int IndexOf(const std::string& name) const;  // -1 when absent (first 256 names)
};

// Parses the encoding at the "/Encoding" key; `charsetNames` (257 entries,
// entry c the glyph of byte c) replaces StandardEncoding when given.
Type1Encoding ParseType1Encoding(const Type1Decoded& font, const std::vector<std::string>* charsetNames);
// A font's own encoding that names fewer than 26 of "zero"-"nine", "A"-"Z".
bool IsSymbolicEncoding(const Type1Decoded& font);

}  // namespace lm::docpress
