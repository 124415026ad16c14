// The CSS font-family value of a host font, shared by the markup writers:
// the name the font file gives (then the host's name when it differs), each
// quoted when CSS needs it, then the generic family that the font's metrics
// give, so that a reader without the font still picks a face of the same
// kind ('DejaVu Sans', sans-serif).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace lm::exportkit {

// The generic family ("serif", "sans-serif", "cursive", "fantasy",
// "monospace") of a face: from the PANOSE numbers of a TrueType face
// (technology 2), from the pitch-and-family byte of any other; null when the
// metrics cannot be had or name none.
const char* GenericFontFamily(const std::string& face, int16_t technology);

// A font name as a CSS value: as it is when it is one plain identifier, else
// in single quotes with quotes and backslashes escaped.
std::string QuoteFontName(const std::string& name);

// The code page of the text of the host's font number: a script's font's
// ("Nimbus Sans CYR": 1251), 932 for a double-byte font, else the ANSI code
// page.
uint32_t FontCodePage(int16_t fontNumber);

// Each font looked up once per export.
class FontFamilies {
 public:
  // The font-family value of the host's font number; empty for a font
  // without a name.
  const std::string& ValueOf(int16_t fontNumber);
  void Clear() { values_.clear(); }

 private:
  std::map<int16_t, std::string> values_;
};

}  // namespace lm::exportkit
