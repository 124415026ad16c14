// Glyph ids by code and codes by glyph id through the generated tables, the
// base-encoding choice and the encoding dictionary.
#include "pdf/pdf_encoding.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "pdf/pdf_encoding_tables.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {
namespace {

// Column of an encoding in both tables (the glyph table's is one more), -1 when
// it has none.
int EncodingColumn(uint32_t encoding) {
  switch (encoding) {
    case kEncWinAnsi: return 0;
    case kEncPdfDoc: return 1;
    case kEncStandard: return 2;
    case kEncMacRoman: return 3;
    case kEncMacIndex: return 4;
    default: return -1;
  }
}

// Glyphs that count as one when encodings are compared.
constexpr const char* kEquivalentNames[][2] = {
    {"space", "nbspace"},
    {"hyphen", "sfthyphen"},
    {"macron", "overscore"},
    {"fraction", "division"},
    {"mu", "mu1"},
    {"Omega", "Ohm"},
    {"middot", "periodcentered"},
    {"Dcroat", "Dslash"},
    {"dcroat", "dmacron"},
    {"Delta", "increment"},
    {"lira", "afii08941"},
    {"Cdotaccent", "Cdot"},
    {"cdotaccent", "cdot"},
    {"Edotaccent", "Edot"},
    {"edotaccent", "edot"},
    {"Gdotaccent", "Gdot"},
    {"gdotaccent", "gdot"},
    {"Idotaccent", "Idot"},
    {"Ldotaccent", "Ldot"},
    {"ldotaccent", "ldot"},
    {"Zdotaccent", "Zdot"},
    {"zdotaccent", "zdot"},
    {"Gcommaaccent", "Gcedilla"},
    {"gcommaaccent", "gcedilla"},
    {"Kcommaaccent", "Kcedilla"},
    {"kcommaaccent", "kcedilla"},
    {"Lcommaaccent", "Lcedilla"},
    {"lcommaaccent", "lcedilla"},
    {"Ncommaaccent", "Ncedilla"},
    {"ncommaaccent", "ncedilla"},
    {"Rcommaaccent", "Rcedilla"},
    {"rcommaaccent", "rcedilla"},
    {"Scommaaccent", "Scedilla"},
    {"scommaaccent", "scedilla"},
    {"Tcommaaccent", "Tcedilla"},
    {"tcommaaccent", "tcedilla"},
    {"Ohungarumlaut", "Odblacute"},
    {"ohungarumlaut", "odblacute"},
    {"Uhungarumlaut", "Udblacute"},
    {"uhungarumlaut", "udblacute"},
    {"uni20AC", "Euro"},
};
constexpr size_t kEquivalentCount = sizeof kEquivalentNames / sizeof kEquivalentNames[0];
static_assert(kEquivalentCount == 41);

const std::array<std::pair<uint32_t, uint32_t>, kEquivalentCount>& EquivalentIds() {
  static const auto ids = [] {
    std::array<std::pair<uint32_t, uint32_t>, kEquivalentCount> result{};
    for (size_t i = 0; i < kEquivalentCount; ++i) {
      result[i] = {PdfStdNameId(kEquivalentNames[i][0]), PdfStdNameId(kEquivalentNames[i][1])};
    }
    return result;
  }();
  return ids;
}

}  // namespace

uint32_t PdfGlyphIdForCode(uint16_t code, uint32_t encoding) {
  if (encoding == kEncUnicode) {
    if (code == 0xFFFF) return kGlyphNotdef;
    if (code < 128) return code + 1025u;
    if (code < 160) return kGlyphNotdef;
    if (code < 256) return code + 993u;
    for (size_t row = 225; row < kPdfGlyphEndRow; ++row) {
      if (kPdfGlyphTable[row][0] == code) return uint32_t(kGlyphNotdef + row);
    }
    return kGlyphNotdef;
  }
  const int column = EncodingColumn(encoding);
  if (column < 0 || code >= kPdfCodeRows) return kGlyphNotdef;
  return kPdfCodeTable[code][column];
}

uint16_t PdfCodeForGlyphId(uint32_t glyph, uint32_t encoding) {
  if (encoding == kEncMacExpert) return 0;
  const uint32_t row = glyph & ~0x400u;
  if (row >= kPdfGlyphRows) return 0;
  if (encoding == kEncUnicode) return kPdfGlyphTable[row][0];
  const int column = EncodingColumn(encoding);
  return column < 0 ? 0 : kPdfGlyphTable[row][column + 1];
}

uint16_t PdfRecode(uint16_t code, uint32_t from, uint32_t to) {
  return PdfCodeForGlyphId(PdfGlyphIdForCode(code, from), to);
}

bool PdfGlyphsEquivalent(uint32_t a, uint32_t b) {
  if (a == b) return true;
  for (const auto& [x, y] : EquivalentIds()) {
    if ((a == x && b == y) || (a == y && b == x)) return true;
  }
  return false;
}

uint16_t PdfCharacterReadFor(uint32_t glyph) {
  static const std::pair<uint32_t, uint16_t> kReadOtherwise[] = {{PdfStdNameId("Delta"), 0x2206},
                                                                 {PdfStdNameId("Omega"), 0x2126},
                                                                 {PdfStdNameId("mu"), 0x00B5},
                                                                 {PdfStdNameId("periodcentered"), 0x00B7}};
  for (const auto& [name, character] : kReadOtherwise)
    if (glyph == name) return character;
  return PdfCodeForGlyphId(glyph, kEncUnicode);
}

bool PdfReadAsAnother(uint32_t glyph, uint16_t character) {
  if (glyph == 0 || glyph == kGlyphNotdef || character == 0 || character == 0xFFFD) return false;
  const uint16_t read = PdfCharacterReadFor(glyph);
  return read != 0 && read != character;
}

std::string PdfCodeName(uint16_t character) {
  char name[8];
  std::snprintf(name, sizeof name, "uni%04X", unsigned(character));
  return name;
}

uint32_t PdfNameReadAs(uint32_t glyph, uint16_t character) {
  return PdfReadAsAnother(glyph, character) ? PdfNameToId(PdfCodeName(character).c_str()) : glyph;
}

uint8_t PdfCountDifferences(PdfGlyphIds& glyphs, uint32_t encoding, bool clear, uint8_t limit) {
  const int column = EncodingColumn(encoding);
  if (column < 0) return 255;
  unsigned count = 0;
  if (clear) glyphs[0] = 0;
  for (size_t code = 1; code < 256; ++code) {
    // .notdef and 0 both say the code has no glyph: never a difference.
    if (glyphs[code] == kGlyphNotdef || glyphs[code] == 0) {
      glyphs[code] = 0;
    } else if (PdfGlyphsEquivalent(glyphs[code], kPdfCodeTable[code][column])) {
      if (clear) glyphs[code] = 0;
    } else if (++count > limit) {
      break;
    }
  }
  return uint8_t(count > 255 ? 255 : count);
}

uint32_t PdfChooseBaseEncoding(PdfGlyphIds& glyphs, uint8_t most, uint8_t* count) {
  uint32_t best = kEncWinAnsi;
  uint8_t n = PdfCountDifferences(glyphs, kEncWinAnsi, false, 255);
  for (uint32_t other : {kEncMacRoman, kEncStandard}) {
    if (n == 0) break;
    const uint8_t m = PdfCountDifferences(glyphs, other, false, n);
    if (n > m) best = other, n = m;
  }
  uint32_t result = kEncUser;
  if (n <= most) {
    if (n != 0) {
      PdfCountDifferences(glyphs, best, true, 255);
    } else {
      glyphs.fill(0);
    }
    result = best;
  }
  if (count != nullptr) *count = n;
  return result;
}

bool PdfEncoding::WriteBody(PdfOutput& out) {
  constexpr uint32_t kType = 113, kEncoding = 38, kBaseEncoding = 8, kDifferences = 35;
  bool ok = SetNameId(kType, kEncoding);
  if (ok && base_ != kEncUser) ok = SetNameId(kBaseEncoding, base_);
  auto differences = std::make_unique<PdfArray>();
  uint32_t expected = 256;
  for (uint32_t code = 0; code < 256 && ok; ++code) {
    if (glyphs_[code] == 0) continue;
    if (code != expected) ok = differences->AddInteger(int32_t(code)) != nullptr;
    if (ok) ok = differences->AddName(glyphs_[code]) != nullptr;
    expected = code + 1;
  }
  if (ok) ok = Set(kDifferences, std::move(differences));
  return ok && PdfDictionary::WriteBody(out);
}

}  // namespace lm::docpress
