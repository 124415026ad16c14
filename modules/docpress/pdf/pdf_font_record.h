// The description of one font that the font analyses fill and the font
// dictionary writer turns into PDF objects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/pdf_encoding.h"

namespace lm::docpress {

enum PdfFontKind : uint32_t {
  kFontTrueType = 112,
  kFontType1 = 114,
  kFontMMType1 = 83,
  kFontType0 = 155,
  kFontCidType0 = 156,
  kFontCidType2 = 157,
};
inline constexpr uint32_t kCMap90msRksjH = 161;
inline constexpr uint32_t kCMap90msRksjV = 163;

// Descriptor flags.
enum PdfFontFlag : uint32_t {
  kFontFlagFixedPitch = 1,
  kFontFlagSerif = 2,
  kFontFlagSymbolic = 4,
  kFontFlagScript = 8,
  kFontFlagNonsymbolic = 32,
  kFontFlagItalic = 64,
  kFontFlagAllCap = 0x10000,
  kFontFlagSmallCap = 0x20000,
  kFontFlagForceBold = 0x40000,
};

struct CidWidthEntry {
  uint16_t cid;
  uint16_t width;
};

struct PdfFontRecord {
  uint32_t kind = 0;
  char baseFont[256] = {};
  char familyName[256] = {};
  char styleName[256] = {};
  char postScriptName[256] = {};
  char uniqueName[256] = {};
  uint32_t isStandard14 = 0;
  // The font program (owned until a stream takes it); while length1 is 0 and
  // fontFilePath is set, the program is the temporary file embedded later.
  std::vector<uint8_t> fontFile;
  std::string fontFilePath;
  uint32_t length1 = 0, length2 = 0, length3 = 0;
  int32_t firstChar = 0, lastChar = 0;
  int32_t ascent = 0, descent = 0, capHeight = 0, xHeight = 0, avgWidth = 0, maxWidth = 0, missingWidth = 0;
  std::vector<CidWidthEntry> cidWidths;
  int16_t w2First = 0, w2Last = 0;
  int32_t w2W1y = 0, w2V1x = 0, w2V1y = 0;
  std::array<uint16_t, 256> widths{};
  PdfGlyphIds glyphNames{};
  uint8_t differenceCount = 0;
  uint32_t encoding = 0;
  std::array<int32_t, 4> fontBBox{};
  int32_t italicAngle = 0, stemV = 0, stemH = 0, leading = 0;
  std::array<uint8_t, 10> panose{};
  uint8_t charset = 0;
  uint32_t descendantKind = 0;
  uint32_t flags = 0;
  // A CID font whose CIDs stand for the glyphs of its own program (the
  // Identity ordering), not for a registered character collection's.
  bool identityOrdering = false;

  bool hasFontFile() const { return !fontFile.empty() || !fontFilePath.empty(); }
};

bool IsBase14FontName(const char* name);
// Resource name id of one of the 14 standard fonts, 0 for any other name.
uint32_t StandardFontResourceName(const char* name);
class PdfArray;
// The W array of a CID font from entries sorted by CID; null when it cannot be made.
std::unique_ptr<PdfArray> BuildCidWidthArray(const CidWidthEntry* entries, size_t count, int32_t defaultWidth);

}  // namespace lm::docpress
