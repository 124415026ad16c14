// Character codes, glyph ids (the standard glyph names, 1024 to 1741) and the
// encodings PDF knows; the base encoding with the fewest differences; and the
// encoding dictionary that writes a base encoding plus a Differences array.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pdf/pdf_object.h"

namespace lm::docpress {

enum PdfEncodingId : uint32_t {
  kEncMacExpert = 77,
  kEncMacRoman = 78,
  kEncPdfDoc = 93,
  kEncStandard = 105,
  kEncWinAnsi = 121,
  kEncMacIndex = 150,
  kEncUser = 151,
  kEncUnicode = 152,
};

inline constexpr uint32_t kGlyphNotdef = 1024;
using PdfGlyphIds = std::array<uint32_t, 256>;

uint32_t PdfGlyphIdForCode(uint16_t code, uint32_t encoding);
uint16_t PdfCodeForGlyphId(uint32_t glyph, uint32_t encoding);
uint16_t PdfRecode(uint16_t code, uint32_t from, uint32_t to);
bool PdfGlyphsEquivalent(uint32_t a, uint32_t b);
// The character a reader takes a glyph name for: the standard glyph list's
// (Debian ships it as Ghostscript's gs_agl.ps), which is the table's but for
// four names it reads otherwise; 0 for a name the table does not hold.
uint16_t PdfCharacterReadFor(uint32_t glyph);
// Whether readers take the glyph name for another character than
// `character` (a font's "Omega" for the Greek letter, read as the ohm sign);
// false for a character of 0 or U+FFFD.
bool PdfReadAsAnother(uint32_t glyph, uint16_t character);
// The name of a character's own code ("uni03A9").
std::string PdfCodeName(uint16_t character);
// The name a glyph of `character` goes out under: `glyph`, or the
// character's own code's name where readers take `glyph` for another.
uint32_t PdfNameReadAs(uint32_t glyph, uint16_t character);
// Codes 1-255 of `glyphs` that differ from `encoding` (stopping once the count
// passes `limit`); .notdef entries become 0, and with `clear` the equal ones
// (and code 0) too. 255 for an encoding without a code table.
uint8_t PdfCountDifferences(PdfGlyphIds& glyphs, uint32_t encoding, bool clear, uint8_t limit);
// WinAnsi, MacRoman or Standard when one differs in at most `most` codes
// (leaving only the differing ids in `glyphs`), else UserEncoding.
uint32_t PdfChooseBaseEncoding(PdfGlyphIds& glyphs, uint8_t most, uint8_t* count);

class PdfEncoding : public PdfDictionary {
 public:
  PdfEncoding(uint32_t base, const PdfGlyphIds& glyphs) : base_(base), glyphs_(glyphs) {}
  bool WriteBody(PdfOutput& out) override;

 private:
  uint32_t base_;
  PdfGlyphIds glyphs_;
};

}  // namespace lm::docpress
