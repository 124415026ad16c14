// Describing the PostScript Type 1 font of exported text from its printer
// font metrics file and its font file: names, metrics, widths, encoding and
// flags; multiple-master instances as MMType1 (never embedded) and
// double-byte fonts as Type 0 fonts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "type1/type1_decode.h"

namespace lm::docpress {

struct PdfFontRecord;
struct PdfTextState;

// What a printer font metrics file holds that the description reads.
struct PfmMetrics {
  uint16_t version = 0;
  uint32_t size = 0;
  int16_t internalLeading = 0, externalLeading = 0;
  uint8_t italic = 0;
  uint16_t weight = 0;
  uint8_t charset = 0, pitchAndFamily = 0;
  int16_t avgWidth = 0, maxWidth = 0;
  uint8_t firstChar = 0, lastChar = 0, defaultChar = 0;
  int16_t capHeight = 0, xHeight = 0, slant = 0;
  std::string deviceName, faceName, postScriptName;
  std::array<uint16_t, 256> widths{};
};

// False (with framework error 258 or 259 and the path) when the file cannot
// be opened or read.
bool ReadPfmFile(const std::string& path, PfmMetrics* out);
bool ParsePfmBytes(const uint8_t* data, size_t size, PfmMetrics* out);

struct Type1FontKeys {
  bool multipleMaster = false, plain = false;
  char fontName[64] = {};
  enum EncodingKind { kUnrecognised, kStandard, kOwnSymbolic } encoding = kUnrecognised;
  bool isFixedPitch = false;
  int32_t stdHW = 0, stdVW = 0;
  int32_t fontBBox[4] = {};
};

// The keys of a decoded font.
Type1FontKeys ReadType1FontKeys(const Type1Decoded& font);

// The StemV divisor of a PFM weight (bold: the style asks for bold).
double StemVDivisor(int weight, bool bold);

// Fills `record` from the PFM and the decoded font (the pure part of the
// description, for tests); `styleBold` is the drawing state's style.
struct Type1Inputs {
  const PfmMetrics* pfm = nullptr;
  const Type1FontKeys* keys = nullptr;
  uint8_t tmCharset = 0, tmPitchAndFamily = 0;
  bool doubleByte = false, vertical = false, styleBold = false, multipleMaster = false;
};
// True when the font is one of the 14 standard fonts (then nothing else is
// filled and no font file is needed).
bool FillType1Description(PdfFontRecord& record, const Type1Inputs& in);

// The description of the device context's current Type 1 font; false when
// the fallback must be used. With `embed`, a plain Type 1 font keeps its
// decoded file in record.fontFilePath for the embedding at the end.
bool DescribeType1Font(PdfFontRecord& record, bool embed, const PdfTextState& text);

}  // namespace lm::docpress
