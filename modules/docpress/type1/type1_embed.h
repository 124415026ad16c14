// Embedding a Type 1 font program: a subset keeping the glyphs of the used
// codes (with .notdef and the parts of accented glyphs) and the subroutines
// they call when at most 200 codes were used, else the whole font; the clear
// part renamed, the rest encrypted again, with Length1, Length2 and Length3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "truetype/truetype_subset.h"
#include "type1/type1_decode.h"

namespace lm::docpress {

class PdfOutput;
class PdfStream;

inline constexpr size_t kType1SubsetLimit = 200;

// A font program ready for its stream.
struct Type1Program {
  std::vector<uint8_t> bytes;  // clear part, then the encrypted part (four lead bytes first)
  uint32_t clearLength = 0;
  bool subset = false;
  std::vector<std::string> glyphs;  // the charstrings kept (subsets)
};

// The glyph names of bytes 1-255 in a Windows character set (entry 0
// ".notdef"); empty when the code page cannot be converted.
std::vector<std::string> BuildCharsetGlyphNames(uint8_t charset);

// The program of the decoded font for `used`; false when none can be built
// (the font is then written unembedded).
bool BuildType1Program(const Type1Decoded& font, const UsedCodeSet& used, const std::vector<std::string>* charsetNames,
                       const std::string& fontName, Type1Program* program);

// Builds the program of the decoded font file at `decodedPath` and writes it
// as `stream`'s data; when none can be built the font is written unembedded
// with a warning. Answers whether the program went in (`subset` tells
// whether as a subset); `ok` false when the stream could not be written.
bool EmbedType1Font(const std::string& decodedPath, PdfStream* stream, const UsedCodeSet& used, uint8_t charset,
                    const char* fontName, PdfOutput& out, bool* ok, bool* subset);

}  // namespace lm::docpress
