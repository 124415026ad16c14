// The analysis of a TrueType font: its header tables, names, code-to-glyph
// table and encoding, then (truetype_metrics.cpp) its metrics, widths and the
// copy for embedding.
#include "truetype/truetype_analysis.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pdf/pdf_font_record.h"
#include "pdf/pdf_names.h"
#include "platform/fonts.h"
#include "sdk/byte_order.h"
#include "truetype/truetype_cmap.h"
#include "truetype/truetype_names.h"
#include "truetype/truetype_reader.h"

namespace lm::docpress {
namespace {

constexpr uint32_t kPost = TrueTypeTag("post");

bool ReadAnalysisTables(TrueTypeReader& reader, TrueTypeFontContext& font) {
  return reader.ReadSwapped(TrueTypeTag("head"), &font.head, kTtHeadFields, 54, 0) && reader.ReadMaxp(&font.maxp) &&
         reader.ReadOS2(&font.os2) && reader.ReadSwapped(TrueTypeTag("hhea"), &font.hhea, kTtHheaFields, 36, 0) &&
         reader.ReadSwapped(TrueTypeTag("name"), font.nameHeader, kTtNameHeaderFields, 6, 0) &&
         reader.ReadSwapped(TrueTypeTag("cmap"), font.cmapHeader, kTtCmapHeaderFields, 4, 0) &&
         reader.ReadSwapped(kPost, &font.post, kTtPostFields, 32, 0) && font.head.unitsPerEm != 0 &&
         font.maxp.numGlyphs != 0;
}

void RemoveBlanks(char* text) {
  char* out = text;
  for (const char* in = text; *in != 0; ++in) {
    if (*in != ' ') *out++ = *in;
  }
  *out = 0;
}

bool BuildFontNames(TrueTypeReader& reader, PdfFontRecord& record, const TrueTypeFontContext& font,
                    const PdfTextState& text) {
  const bool face = reader.dc() != nullptr && platform::GetTextFaceA(reader.dc(), 256, record.baseFont) != 0;
  std::vector<TtNameRecord> records;
  std::vector<uint8_t> storage;
  if (!ReadNameTable(reader, &records, &storage)) return false;
  auto find = [&](char* out, uint16_t id) {
    return FindNameString(out, 255, 3, 1, 0x409, id, records, storage) ||
           FindNameString(out, 255, 1, 0, 0, id, records, storage);
  };
  const bool family = find(record.familyName, 1);
  find(record.styleName, 2);
  find(record.uniqueName, 3);
  const bool postScript = find(record.postScriptName, 6);
  if (family) {
    if (!face) std::snprintf(record.baseFont, sizeof record.baseFont, "%s", record.familyName);
    const uint32_t style = font.head.macStyle | text.style;
    if ((style & 3) != 0) {
      std::string name = record.baseFont;
      name += ",";
      if ((style & kTextStyleBold) != 0) name += "Bold";
      if ((style & kTextStyleItalic) != 0) name += "Italic";
      std::snprintf(record.baseFont, sizeof record.baseFont, "%s", name.c_str());
    }
  } else if (postScript && !face) {
    std::snprintf(record.baseFont, sizeof record.baseFont, "%s", record.postScriptName);
  }
  if (record.baseFont[0] == 0) return false;
  RemoveBlanks(record.baseFont);
  return true;
}

// The glyph of each byte code through the font's cmap, the codes first
// converted to Unicode (or the private-use area of a symbol font).
bool BuildCodeGlyphTable(TrueTypeReader& reader, TrueTypeFontContext& font, uint8_t charset) {
  uint8_t bytes[257] = {};
  for (int c = 1; c < 256; ++c) bytes[c] = uint8_t(c);
  uint16_t wide[257] = {};
  size_t capacity = 256;
  bool converted = charset == kSymbolCharset
                       ? SymbolCodesToPrivateUse(bytes + 1, wide + 1, 255, &capacity, font.os2.usFirstCharIndex,
                                                 font.os2.usLastCharIndex)
                       : CodesToUnicode(bytes + 1, wide + 1, 255, &capacity, charset);
  // A double-byte code page joins bytes: then the codes are taken one by one.
  if (!converted || capacity != 255) {
    for (int c = 1; c < 256; ++c) wide[c] = PdfRecode(uint16_t(c), kEncWinAnsi, kEncUnicode);
  }
  std::memcpy(font.codeCharacters, wide, sizeof font.codeCharacters);
  std::memset(font.codeGlyphs, 0, sizeof font.codeGlyphs);
  if (!LookUpCmapGlyphs(reader, bytes, wide, 256, charset, font.codeGlyphs)) return false;
  font.codeGlyphCount = 256;
  return true;
}

uint32_t MacGlyphName(uint32_t index) {
  return index == 0 || index >= 258 ? kGlyphNotdef : PdfGlyphIdForCode(uint16_t(index), kEncMacIndex);
}

bool ChooseTrueTypeEncoding(TrueTypeReader& reader, PdfFontRecord& record, const TrueTypeFontContext& font) {
  const uint32_t version = font.post.version;
  if (version == 0x00010000 || version == 0x00030000) {
    record.encoding = version == 0x00010000 ? kEncMacRoman : kEncWinAnsi;
    record.differenceCount = 0;
    return true;
  }
  if ((version != 0x00020000 && version != 0x00025000) || font.codeGlyphCount == 0) return false;
  const uint32_t n = font.maxp.numGlyphs;
  const uint32_t length =
      reader.TableLength(kPost) != 0 ? reader.TableLength(kPost) : reader.ReadTable(kPost, 0, nullptr, 0);
  std::vector<uint8_t> post(length);
  if (length < 34 || reader.ReadTable(kPost, 0, post.data(), length) != length) return false;
  for (size_t code = 0; code < 256; ++code) {
    const uint16_t g = font.codeGlyphs[code];
    uint32_t glyph = kGlyphNotdef;
    if (version == 0x00020000) {
      if (g < n && 34 + 2 * uint32_t(g) + 2 <= length) {
        const uint32_t index = LoadBE16(&post[34 + 2 * size_t(g)]);
        glyph = MacGlyphName(index);
        if (index >= 258) {
          // The (index - 258)-th length-prefixed string after the index array.
          uint32_t at = 34 + 2 * n, k = index - 258;
          while (k > 0 && at < length) at += 1 + post[at], --k;
          if (at < length && at + 1 + post[at] <= length) {
            const std::string name(reinterpret_cast<const char*>(&post[at + 1]), post[at]);
            glyph = PdfNameToId(name.c_str());
          }
        }
      }
    } else if (g < n && 32 + uint32_t(g) < length) {
      glyph = MacGlyphName(uint32_t(int(g) + int8_t(post[32 + size_t(g)])));
    }
    record.glyphNames[code] =
        record.charset == kSymbolCharset ? glyph : PdfNameReadAs(glyph, font.codeCharacters[code]);
  }
  record.encoding = PdfChooseBaseEncoding(record.glyphNames, 200, &record.differenceCount);
  return true;
}

}  // namespace

bool AnalyzeTrueTypeFont(PdfFontRecord& record, bool embed, const PdfTextState& text) {
  record = PdfFontRecord{};
  if ((text.flags & kTextDoubleByte) != 0) {
    record.kind = kFontType0;
    record.descendantKind = kFontCidType2;
    record.flags |= kFontFlagSymbolic;
  } else {
    record.kind = kFontTrueType;
  }
  return AnalyzeDeviceFont(record, embed, text);
}

bool AnalyzeDeviceFont(PdfFontRecord& record, bool embed, const PdfTextState& text) {
  platform::HGDIOBJ object = platform::GetCurrentObject(text.dc, platform::OBJ_FONT);
  platform::LOGFONTA logFont{};
  if (object == nullptr || platform::GetObjectA(object, sizeof logFont, &logFont) != sizeof logFont) return false;
  record.charset = logFont.lfCharSet;
  if (std::strncmp(logFont.lfFaceName, "Symbol", sizeof logFont.lfFaceName) == 0) {
    std::strcpy(record.baseFont, "Symbol");
    record.kind = kFontType1;
    record.isStandard14 = 1;
    return true;
  }
  TrueTypeReader reader;
  if (!reader.AttachDC(text.dc)) return false;
  const bool ok = AnalyzeTrueTypeTables(reader, record, embed, text);
  CurrentTrueTypeFont().Clear(nullptr, nullptr);
  return ok;
}

bool AnalyzeTrueTypeTables(TrueTypeReader& reader, PdfFontRecord& record, bool embed, const PdfTextState& text) {
  TrueTypeFontContext& font = CurrentTrueTypeFont();
  font.Clear(&reader, reader.dc());
  if (!ReadAnalysisTables(reader, font)) return false;
  const bool doubleByte = (text.flags & kTextDoubleByte) != 0;
  if (doubleByte) font.os2.panose[0] = 5;
  std::memcpy(record.panose.data(), font.os2.panose, 10);
  if (!BuildFontNames(reader, record, font, text)) return false;
  if (IsBase14FontName(record.baseFont) || IsBase14FontName(record.postScriptName)) {
    if (!IsBase14FontName(record.baseFont)) std::strcpy(record.baseFont, record.postScriptName);
    record.isStandard14 = 1;
    record.kind = kFontType1;
    const bool symbolic =
        std::strcmp(record.baseFont, "Symbol") == 0 || std::strcmp(record.baseFont, "ZapfDingbats") == 0;
    record.encoding = symbolic ? kEncUser : kEncWinAnsi;
    return true;
  }
  if (!BuildCodeGlyphTable(reader, font, record.charset)) return false;
  if (doubleByte) {
    record.encoding = (text.flags & kTextVertical) != 0 ? kCMap90msRksjV : kCMap90msRksjH;
    record.differenceCount = 0;
  } else if ((font.os2.ulCodePageRange1 & 0x80000000u) == 0 && font.os2.panose[0] != 5) {
    if (record.charset == kSymbolCharset) {
      record.encoding = kEncUser;
    } else if (!ChooseTrueTypeEncoding(reader, record, font)) {
      return false;
    }
  } else {
    record.encoding = kEncUser;
  }
  ComputeDescriptorMetrics(reader, record, text);
  if (doubleByte) {
    if (!BuildCjkWidths(record, font.os2.panose[3] == 9, text)) return false;
    record.maxWidth = int32_t(font.hhea.advanceWidthMax * 1000.0 / font.head.unitsPerEm + 0.5);
  } else if (!ComputeSimpleWidths(reader, record)) {
    return false;
  }
  font.codeGlyphCount = 0;
  if (!embed || doubleByte) return true;
  if (EmbeddingAllowed(record, font.os2.fsType)) TempFontCopy(reader, record);
  return true;
}

}  // namespace lm::docpress
