// The description of a Type 1 font: metrics and widths from the printer
// font metrics file, box, stems, encoding and multiple-master keys from the
// decoded font file, flags from both and from the device's text metrics.
#include "type1/type1_describe.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "exportkit/errors.h"
#include "exportkit/helpers.h"
#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "sdk/font_records.h"
#include "shell/module_globals.h"
#include "truetype/truetype_analysis.h"
#include "type1/type1_embed.h"
#include "type1/type1_encoding.h"

namespace lm::docpress {
namespace {

uint16_t PfmWord(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t PfmLong(const uint8_t* p) { return uint32_t(PfmWord(p)) | uint32_t(PfmWord(p + 2)) << 16; }

// The word at `offset`: up to the first blank or NUL, at most 79 characters.
bool PfmText(const uint8_t* data, size_t size, uint32_t offset, std::string* out) {
  if (offset == 0 || offset >= size) return false;
  out->clear();
  for (size_t i = offset; i < size && out->size() < 79; ++i) {
    const char c = char(data[i]);
    if (c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    out->push_back(c);
  }
  return !out->empty();
}

// The host's files of the font and style, trying the other styles in the
// order a missing face is best replaced.
bool FindStyledFontFiles(const char* name, uint32_t style, StyledFontFiles* files) {
  FontFileRecord record{};
  std::snprintf(record.name, sizeof record.name, "%s", name);
  // The request numbers italic 1 and bold 2.
  const int16_t asked = int16_t(((style & kTextStyleItalic) != 0 ? 1 : 0) | ((style & kTextStyleBold) != 0 ? 2 : 0));
  static constexpr int16_t kTries[4][4] = {{0, 1, 3, 2}, {1, 0, -1, -1}, {2, 0, -1, -1}, {3, 1, 2, -1}};
  for (int16_t s : kTries[asked]) {
    if (s < 0) break;
    record.style = s;
    if (Host().GetStyledFontName(&record, files) == 0 && files->fontFile[0] != 0) return true;
  }
  return false;
}

}  // namespace

bool ParsePfmBytes(const uint8_t* d, size_t size, PfmMetrics* m) {
  if (size < 147) return false;
  *m = PfmMetrics{};
  m->version = PfmWord(d);
  m->size = PfmLong(d + 2);
  m->internalLeading = int16_t(PfmWord(d + 76));
  m->externalLeading = int16_t(PfmWord(d + 78));
  m->italic = d[80];
  m->weight = PfmWord(d + 83);
  m->charset = d[85];
  m->pitchAndFamily = d[90];
  m->avgWidth = int16_t(PfmWord(d + 91));
  m->maxWidth = int16_t(PfmWord(d + 93));
  m->firstChar = d[95];
  m->lastChar = d[96];
  m->defaultChar = d[97];
  const uint32_t device = PfmLong(d + 101), face = PfmLong(d + 105);
  const uint32_t extMetrics = PfmLong(d + 119), extents = PfmLong(d + 123), driverInfo = PfmLong(d + 139);
  if (extMetrics == 0 || uint64_t(extMetrics) + 52 > size) return false;
  m->capHeight = int16_t(PfmWord(d + extMetrics + 14));
  m->xHeight = int16_t(PfmWord(d + extMetrics + 16));
  m->slant = int16_t(PfmWord(d + extMetrics + 22));
  PfmText(d, size, device, &m->deviceName);
  PfmText(d, size, face, &m->faceName);
  PfmText(d, size, driverInfo, &m->postScriptName);
  if (m->lastChar < m->firstChar) return false;
  const size_t count = size_t(m->lastChar - m->firstChar + 1);
  if (extents == 0 || uint64_t(extents) + 2 * count > size) return false;
  for (size_t i = 0; i < count; ++i) m->widths[m->firstChar + i] = PfmWord(d + extents + 2 * i);
  return true;
}

bool ReadPfmFile(const std::string& path, PfmMetrics* out) {
  std::vector<uint8_t> bytes;
  if (!ReadHostFile(path, &bytes)) {
    exportkit::PushError(exportkit::kErrorFileCannotOpen, path.c_str());
    return false;
  }
  if (!ParsePfmBytes(bytes.data(), bytes.size(), out)) {
    exportkit::PushError(exportkit::kErrorFileCannotRead, path.c_str());
    return false;
  }
  return true;
}

Type1FontKeys ReadType1FontKeys(const Type1Decoded& font) {
  Type1FontKeys k;
  const Type1KeyIndex& x = font.index;
  for (int key : {kT1Blend, kT1DollarBlend, kT1BlendDesignMap, kT1BlendDesignPositions, kT1WeightVector,
                  kT1ConvertDesignVector, kT1NormalizeDesignVector})
    k.multipleMaster = k.multipleMaster || x.Find(key) != 0;
  k.plain = !k.multipleMaster && x.Find(kT1FontDirectory) == 0 && x.Find(kT1Hires) == 0;
  if (!ReadBBoxValue(font, kT1FontBBox, k.fontBBox)) {
    static constexpr int32_t kDefault[4] = {-200, -200, 1000, 1000};
    std::copy(kDefault, kDefault + 4, k.fontBBox);
  }
  ReadStringValue(font, kT1FontName, k.fontName, sizeof k.fontName);
  char encoding[64] = {};
  ReadStringValue(font, kT1Encoding, encoding, sizeof encoding);
  ReadBoolValue(font, kT1IsFixedPitch, &k.isFixedPitch);
  if (k.plain) {
    ReadIntValue(font, kT1StdHW, &k.stdHW);
    ReadIntValue(font, kT1StdVW, &k.stdVW);
  } else if (k.multipleMaster) {
    double hw = 0, vw = 0;
    if (ReadFloatValue(font, kT1StdHW, &hw)) k.stdHW = int32_t(std::floor(hw + 0.5));
    if (ReadFloatValue(font, kT1StdVW, &vw)) k.stdVW = int32_t(std::floor(vw + 0.5));
  }
  if (std::strncmp(encoding, "StandardEncoding", 16) == 0)
    k.encoding = Type1FontKeys::kStandard;
  else if (x.Find(kT1Encoding) != 0 && IsSymbolicEncoding(font))
    k.encoding = Type1FontKeys::kOwnSymbolic;
  return k;
}

double StemVDivisor(int weight, bool bold) {
  if (weight < 20) return 50;
  if (weight == 20) return bold ? 5 : 10;
  static constexpr double kDivisors[] = {40, 30, 17, 10, 7.5, 5.5, 4.5, 3.5, 2.5};
  const int k = (weight - 20) / 100;
  return k < 9 ? kDivisors[k] : 1.5;
}

bool FillType1Description(PdfFontRecord& r, const Type1Inputs& in) {
  const PfmMetrics& pfm = *in.pfm;
  const Type1FontKeys& keys = *in.keys;
  r.kind = in.doubleByte ? kFontType0 : kFontType1;
  if (in.doubleByte) r.descendantKind = kFontCidType0;
  if (in.multipleMaster) r.kind = kFontMMType1;
  std::snprintf(r.baseFont, sizeof r.baseFont, "%s",
                !pfm.postScriptName.empty() ? pfm.postScriptName.c_str() : keys.fontName);
  exportkit::RemoveBlanks(r.baseFont);
  // Readers take the Dingbats face's glyph names (a20 for the check mark)
  // for its symbols only in a font whose name ends in the standard one's.
  if (platform::FamilySetsDingbats(r.baseFont))
    std::snprintf(r.baseFont, sizeof r.baseFont, "%s", (std::string(r.baseFont) + "-ZapfDingbats").c_str());
  if (IsBase14FontName(r.baseFont)) {
    const bool symbolic = std::strcmp(r.baseFont, "Symbol") == 0 || std::strcmp(r.baseFont, "ZapfDingbats") == 0;
    r.kind = kFontType1;
    r.isStandard14 = 1;
    r.flags = kFontFlagNonsymbolic;
    r.encoding = symbolic ? kEncUser : kEncWinAnsi;
    return true;
  }
  if (keys.multipleMaster) r.kind = kFontMMType1;
  if (keys.fontBBox[2] > 0 && keys.fontBBox[3] > 0) {
    std::copy(keys.fontBBox, keys.fontBBox + 4, r.fontBBox.begin());
    r.ascent = keys.fontBBox[3];
    r.descent = keys.fontBBox[1];
  } else {
    r.fontBBox = {0, 0, 1000, 1000};
    r.ascent = 1000;
    r.descent = 0;
  }
  r.leading = pfm.internalLeading + pfm.externalLeading;
  r.italicAngle = pfm.slant / 10;
  r.capHeight = pfm.capHeight;
  r.xHeight = pfm.xHeight;
  const bool ownSymbolic = keys.encoding == Type1FontKeys::kOwnSymbolic;
  const bool symbolic = (in.tmCharset & 2) != 0 || (r.capHeight == 0 && r.xHeight == 0) || in.doubleByte ||
                        (in.tmCharset == 0 && ownSymbolic);
  if (symbolic) r.flags = kFontFlagSymbolic;
  r.missingWidth = pfm.widths[size_t(uint8_t(pfm.firstChar + pfm.defaultChar))];
  if (in.doubleByte) {
    r.maxWidth = r.missingWidth;
  } else if (keys.isFixedPitch) {
    r.firstChar = r.lastChar = 0;
    r.maxWidth = r.avgWidth = r.missingWidth;
  } else {
    r.avgWidth = pfm.avgWidth;
    r.maxWidth = pfm.maxWidth;
    int first = pfm.firstChar, last = pfm.lastChar;
    while (first < last && pfm.widths[size_t(first)] == r.missingWidth) ++first;
    while (last > first && pfm.widths[size_t(last)] == r.missingWidth) --last;
    r.firstChar = first;
    r.lastChar = last;
    for (int c = first; c <= last; ++c) r.widths[size_t(c - first)] = pfm.widths[size_t(c)];
  }
  if (keys.stdHW != 0 && keys.stdVW != 0) {
    r.stemV = keys.stdVW;
    r.stemH = keys.stdHW;
  } else {
    r.stemV = int32_t(r.capHeight / StemVDivisor(pfm.weight, in.styleBold));
    r.stemH = 0;
  }
  const bool standard = keys.encoding == Type1FontKeys::kStandard;
  if (in.doubleByte) {
    r.encoding = in.vertical ? kCMap90msRksjV : kCMap90msRksjH;
    const std::string unique = std::string(r.baseFont) + "-" + PdfStdNameText(r.encoding);
    std::snprintf(r.uniqueName, sizeof r.uniqueName, "%s", unique.c_str());
  } else {
    r.encoding = standard ? kEncWinAnsi : kEncUser;
  }
  if (!symbolic) {
    if (keys.isFixedPitch) r.flags |= kFontFlagFixedPitch;
    if (r.italicAngle != 0) r.flags |= kFontFlagItalic;
    if (standard) r.flags |= kFontFlagNonsymbolic;
    if (r.xHeight >= r.capHeight) r.flags |= kFontFlagAllCap;
    switch (in.tmPitchAndFamily & 0xF0) {
      case 0x40: r.flags |= kFontFlagScript; break;
      case 0x10: r.flags |= kFontFlagSerif; break;
      case 0x20: r.flags &= ~uint32_t(kFontFlagSerif); break;
      case 0x30: r.flags |= kFontFlagFixedPitch; break;
      default: break;
    }
    r.flags &= ~uint32_t(kFontFlagSmallCap | kFontFlagForceBold);
  }
  return false;
}

namespace {

// A font of a script's character set (Cyrillic, Greek, ...) in the standard
// encoding: each code names the glyph of its code page's character, so that
// readers show and extract that character, and has that glyph's width (the
// metrics file holds the Western ones), as the logical font measures it.
void UseCharsetGlyphs(PdfFontRecord& r, const platform::LOGFONTA& font) {
  constexpr uint8_t kAnsi = 0, kDefault = 1, kSymbol = 2, kMac = 77, kShiftJis = 128, kOem = 255;
  for (const uint8_t plain : {kAnsi, kDefault, kSymbol, kMac, kShiftJis, kOem})
    if (r.charset == plain) return;
  if (r.encoding != kEncWinAnsi) return;
  const std::vector<std::string> names = BuildCharsetGlyphNames(r.charset);
  if (names.size() < 256) return;
  for (size_t c = 0; c < 256; ++c) {
    const uint32_t id = c == 0 ? 0 : PdfNameToId(names[c].c_str());
    r.glyphNames[c] = id != 0 ? id : kGlyphNotdef;
  }
  r.encoding = PdfChooseBaseEncoding(r.glyphNames, 255, &r.differenceCount);
  // The font at an em of 1000 pixels measures in the widths' units.
  platform::LOGFONTA thousand = font;
  thousand.lfHeight = -1000;
  thousand.lfWidth = 0;
  platform::HFONT made = platform::CreateFontIndirectA(&thousand);
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HGDIOBJ old = platform::SelectObject(dc, made);
  constexpr int kFirst = 32, kLast = 255;
  std::array<float, kLast - kFirst + 1> widths{};
  if (platform::GetCharWidthFloatA(dc, kFirst, kLast, widths.data())) {
    r.firstChar = kFirst;
    r.lastChar = kLast;
    for (size_t i = 0; i < widths.size(); ++i) r.widths[i] = uint16_t(std::lround(widths[i]));
  }
  platform::SelectObject(dc, old);
  platform::DeleteObject(made);
  platform::DeleteDC(dc);
}

}  // namespace

bool DescribeType1Font(PdfFontRecord& record, bool embed, const PdfTextState& text) {
  record = PdfFontRecord{};
  platform::LOGFONTA logFont{};
  platform::HGDIOBJ object = platform::GetCurrentObject(text.dc, platform::OBJ_FONT);
  if (object != nullptr && platform::GetObjectA(object, sizeof logFont, &logFont) == sizeof logFont)
    record.charset = logFont.lfCharSet;
  platform::TEXTMETRICA tm{};
  platform::GetTextMetricsA(text.dc, &tm);
  StyledFontFiles files{};
  if (Host().CanLookUpFontFiles() == 0 || logFont.lfFaceName[0] == 0 ||
      !FindStyledFontFiles(logFont.lfFaceName, text.style, &files))
    return false;
  PfmMetrics pfm;
  if (!ReadPfmFile(files.metricsFile, &pfm)) return false;
  std::string decodedPath;
  Type1Decoded font;
  if (!DecodeType1FontFile(files.fontFile, &decodedPath, &font)) return false;
  const Type1FontKeys keys = ReadType1FontKeys(font);
  Type1Inputs in;
  in.pfm = &pfm;
  in.keys = &keys;
  in.tmCharset = tm.tmCharSet;
  in.tmPitchAndFamily = tm.tmPitchAndFamily;
  in.doubleByte = (text.flags & kTextDoubleByte) != 0;
  in.vertical = (text.flags & kTextVertical) != 0;
  in.styleBold = (text.style & kTextStyleBold) != 0;
  in.multipleMaster = files.multipleMaster[0] != 0;
  const uint8_t charset = record.charset;
  const bool standard = FillType1Description(record, in);
  record.charset = charset;
  if (!in.doubleByte) UseCharsetGlyphs(record, logFont);
  if (in.doubleByte && !standard) BuildCjkWidths(record, keys.isFixedPitch, text);
  if (record.baseFont[0] == 0) {
    DeleteHostFile(decodedPath);
    return false;
  }
  // Only a plain Type 1 font is embedded; a multiple-master instance never.
  if (!standard && embed && record.kind == kFontType1 && !font.bytes.empty())
    record.fontFilePath = decodedPath;
  else
    DeleteHostFile(decodedPath);
  return true;
}

}  // namespace lm::docpress
