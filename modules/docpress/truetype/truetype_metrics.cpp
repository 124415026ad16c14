// The analysis' metric steps: descriptor values and flags, simple widths and
// CID widths in thousandths of an em; the embedding permission asked once per
// module life; the temporary copy of the font file.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "exportkit/message_text.h"
#include "pdf/pdf_font_record.h"
#include "platform/fonts.h"
#include "sdk/byte_order.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "truetype/truetype_analysis.h"
#include "truetype/truetype_cmap.h"
#include "truetype/truetype_reader.h"

namespace lm::docpress {
namespace {

std::optional<bool> gEmbeddingPermission;

constexpr uint32_t kStrForbiddenEmbedding = 4116;
constexpr uint32_t kStrYes = 24579;
constexpr uint32_t kStrNo = 24580;

double StemVDivisor(uint8_t weight) {
  static constexpr double kDivisors[] = {40, 30, 17, 10, 7.5, 5.5, 4.5, 3.5, 2.5, 1.5};
  return weight >= 2 && weight <= 11 ? kDivisors[weight - 2] : 10;
}

double StemHFactor(uint8_t contrast) {
  static constexpr double kFactors[] = {0.8, 0.6, 0.4, 0.3, 0.2, 0.1, 0.05};
  return contrast >= 3 && contrast <= 9 ? kFactors[contrast - 3] : 1;
}

// Height of the glyph of `code` from its glyf header; 0 when it has none.
int32_t GlyphHeight(TrueTypeReader& reader, const TrueTypeFontContext& font, uint8_t code) {
  const uint16_t g = font.codeGlyphCount != 0 ? font.codeGlyphs[code] : 0;
  if (g == 0 || g >= font.maxp.numGlyphs) return 0;
  uint32_t offsets[2] = {};
  if (font.head.indexToLocFormat != 0) {
    if (!reader.ReadArray(TrueTypeTag("loca"), offsets, 4, 8, uint32_t(g) * 4)) return 0;
  } else {
    uint16_t halves[2] = {};
    if (!reader.ReadArray(TrueTypeTag("loca"), halves, 2, 4, uint32_t(g) * 2)) return 0;
    offsets[0] = halves[0] * 2u, offsets[1] = halves[1] * 2u;
  }
  if (offsets[0] == 0 || offsets[1] <= offsets[0]) return 0;
  int16_t header[5] = {};
  if (!reader.ReadArray(TrueTypeTag("glyf"), header, 2, 10, offsets[0])) return 0;
  return int32_t(header[4]) - header[2];
}

}  // namespace

void ResetEmbeddingPermission() { gEmbeddingPermission.reset(); }

int32_t ScaleToThousandths(int32_t value, uint16_t unitsPerEm) {
  return int32_t(std::ceil(double(value) * 1000.0 / unitsPerEm - 0.5));
}

void ComputeDescriptorMetrics(TrueTypeReader& reader, PdfFontRecord& record, const PdfTextState& text) {
  const TrueTypeFontContext& font = CurrentTrueTypeFont();
  const uint16_t em = font.head.unitsPerEm;
  const TtOs2& os2 = font.os2;
  const uint8_t family = record.panose[0];
  record.ascent = ScaleToThousandths(os2.usWinAscent, em);
  record.descent = -ScaleToThousandths(os2.usWinDescent, em);
  record.leading = ScaleToThousandths(std::max(0, int32_t(os2.usWinAscent) + os2.usWinDescent - em), em);
  record.italicAngle = int16_t(font.post.italicAngle >> 16);
  if (record.italicAngle == 0 && (text.style & kTextStyleItalic) != 0) record.italicAngle = -10;
  if (os2.version >= 2) {
    record.xHeight = ScaleToThousandths(os2.sxHeight, em);
    record.capHeight = ScaleToThousandths(os2.sCapHeight, em);
  } else {
    const bool latin = (os2.ulUnicodeRange[0] & 1) != 0;
    if (family == 2 || family == 3 || latin) record.xHeight = ScaleToThousandths(GlyphHeight(reader, font, 'x'), em);
    if (family == 2 || family == 3 || family == 4 || latin)
      record.capHeight = ScaleToThousandths(GlyphHeight(reader, font, 'H'), em);
  }
  if (record.capHeight == 0) record.capHeight = record.ascent;
  if (record.xHeight == 0) record.xHeight = record.ascent;
  record.fontBBox = {ScaleToThousandths(font.head.xMin, em), ScaleToThousandths(font.head.yMin, em),
                     ScaleToThousandths(font.head.xMax, em), ScaleToThousandths(font.head.yMax, em)};
  uint32_t flags = record.flags & ~uint32_t(kFontFlagSmallCap | kFontFlagForceBold);
  if (record.panose[3] == 9) flags |= kFontFlagFixedPitch;
  if (family == 3) flags |= kFontFlagScript;
  if (family == 4) flags |= kFontFlagAllCap;
  if ((font.head.macStyle & 2) != 0 || (text.style & kTextStyleItalic) != 0) flags |= kFontFlagItalic;
  if (family == 5 || record.charset == kSymbolCharset || (os2.ulCodePageRange1 & 0x80000000u) != 0)
    flags |= kFontFlagSymbolic;
  if (record.encoding == kEncWinAnsi || record.encoding == kEncStandard) flags |= kFontFlagNonsymbolic;
  const uint8_t serif = record.panose[1], arm = record.panose[6];
  const bool sans = serif == 11 || serif == 12 || serif == 13;
  const bool armKnown = arm == 5 || arm == 6 || arm == 10 || arm == 11;
  if (!sans && armKnown) flags |= kFontFlagSerif;
  record.flags = flags;
  const double d = StemVDivisor(record.panose[2]);
  record.stemV = int32_t(record.capHeight / d);
  record.stemH = int32_t(record.capHeight / (d / StemHFactor(record.panose[4])));
}

bool ComputeSimpleWidths(TrueTypeReader& reader, PdfFontRecord& record) {
  const TrueTypeFontContext& font = CurrentTrueTypeFont();
  const uint16_t em = font.head.unitsPerEm;
  const uint32_t n = font.hhea.numberOfHMetrics;
  std::vector<uint16_t> hmtx(size_t(n) * 2);
  if (n == 0 || !reader.ReadArray(TrueTypeTag("hmtx"), hmtx.data(), 2, n * 4, 0)) return false;
  auto advance = [&](uint32_t g) { return ScaleToThousandths(hmtx[size_t(g) * 2], em); };
  record.maxWidth = ScaleToThousandths(font.hhea.advanceWidthMax, em);
  record.missingWidth = advance(0);
  const uint16_t first = font.os2.usFirstCharIndex, lastIndex = font.os2.usLastCharIndex;
  if (first < 256) {
    record.firstChar = first;
    record.lastChar = lastIndex;
  } else {
    record.firstChar = 32;
    record.lastChar = lastIndex > first ? 32 + (lastIndex - first) : 32;
  }
  record.lastChar = std::min(record.lastChar, 255);
  const int32_t last = advance(n - 1);
  if (record.panose[3] == 9 || font.codeGlyphCount == 0 || record.lastChar >= font.codeGlyphCount) {
    record.lastChar = record.firstChar;
    record.widths[0] = uint16_t(last);
    record.avgWidth = last;
    return true;
  }
  int64_t sum = 0, count = 0;
  int32_t maximum = std::max(last, record.missingWidth);
  for (int32_t code = record.firstChar; code <= record.lastChar; ++code) {
    const uint16_t g = font.codeGlyphs[code];
    int32_t width = last;
    if (g < n) {
      width = advance(g);
      if (g != 0 || n == 1) sum += width, ++count, maximum = std::max(maximum, width);
    } else {
      sum += width, ++count;
    }
    record.widths[size_t(code - record.firstChar)] = uint16_t(width);
  }
  record.maxWidth = maximum;
  record.avgWidth = count != 0 ? int32_t(sum / count) : last;
  return true;
}

bool BuildCjkWidths(PdfFontRecord& record, bool monospaced, const PdfTextState& text) {
  // Shift-JIS ranges and the Adobe-Japan1 CID of each first code; the first
  // runs through 0x7E, so that its CIDs are 231 to 325.
  static constexpr struct {
    uint16_t first, last, cid;
  } kRanges[] = {{0x20, 0x7E, 231},     {0xA0, 0xDF, 326},     {0x8140, 0x817E, 633},
                 {0x829F, 0x82F1, 842}, {0x8340, 0x837E, 925}, {0x8380, 0x8396, 988}};
  record.firstChar = record.lastChar = 0;
  record.missingWidth = 1000;
  record.avgWidth = 1000;
  std::vector<CidWidthEntry> entries;
  entries.reserve(200);
  if (monospaced) {
    for (size_t r = 0; r < 2; ++r) {
      for (uint32_t c = kRanges[r].first; c <= kRanges[r].last; ++c)
        entries.push_back({uint16_t(kRanges[r].cid + c - kRanges[r].first), 500});
    }
  } else {
    // The widths come in the pixels of the font selected into the context:
    // thousandths of its em, whatever size it was selected at.
    platform::TEXTMETRICA metrics{};
    if (text.dc == nullptr || !platform::GetTextMetricsA(text.dc, &metrics)) return false;
    const int32_t em = metrics.tmHeight - metrics.tmInternalLeading;
    if (em <= 0) return false;
    const float scale = 1000.0f / float(em);
    for (const auto& range : kRanges) {
      std::vector<float> widths(size_t(range.last - range.first) + 1);
      if (!platform::GetCharWidthFloatA(text.dc, range.first, range.last, widths.data())) continue;
      for (size_t i = 0; i < widths.size(); ++i)
        entries.push_back({uint16_t(range.cid + i), uint16_t(int32_t(scale * widths[i] + 0.5f))});
    }
  }
  record.cidWidths = std::move(entries);
  return true;
}

bool EmbeddingAllowed(const PdfFontRecord& record, uint16_t fsType) {
  if (fsType != 2) return true;
  if (!gEmbeddingPermission.has_value()) {
    exportkit::TitledMessageText text;
    const uint32_t answer = exportkit::ShowChoiceAlert(text, kStrYes, kStrNo, 0, kStrForbiddenEmbedding, 2,
                                                       record.baseFont, record.baseFont);
    gEmbeddingPermission = answer == kStrYes;
  }
  return *gEmbeddingPermission;
}

bool TempFontCopy(TrueTypeReader& reader, PdfFontRecord& record) {
  FileSystemService& fs = *Services().fileSystem;
  const uint32_t length = reader.ReadTable(0, 0, nullptr, 0);
  FileSpec spec = 0;
  if (length == 0 || fs.MakeTempFileSpec(0, &spec) != 0) return false;
  if (fs.CreateFile(spec, kCreateFileReplace) != 0) {
    fs.DisposeFileSpec(spec);
    return false;
  }
  FileRef file = 0;
  bool ok = fs.OpenFile(spec, 130, &file) == 0;
  // Each piece asked of the device context opens the font file again: large
  // pieces keep a copy to a few reads and writes.
  constexpr uint32_t kPiece = 65536;
  std::vector<uint8_t> chunk(kPiece);
  for (uint32_t at = 0; ok && at < length;) {
    const uint32_t n = std::min<uint32_t>(kPiece, length - at);
    int32_t count = int32_t(n);
    ok = reader.ReadTable(0, at, chunk.data(), n) == n && fs.WriteFile(file, &count, chunk.data()) == 0 &&
         count == int32_t(n);
    at += n;
  }
  if (file != 0) ok = fs.CloseFile(file) == 0 && ok;
  char path[4096] = {};
  ok = ok && fs.GetFileSpecPath(spec, path, sizeof path) == 0;
  if (ok) {
    record.fontFilePath = path;
  } else {
    fs.DeleteFile(spec);
    record.fontFilePath.clear();
  }
  record.length1 = 0;
  fs.DisposeFileSpec(spec);
  return ok;
}

}  // namespace lm::docpress
