// Reading a TrueType font's tables, from the current font of a device
// context (GetFontData), from a font file through the host's file service,
// or from bytes in memory; big-endian fields are put into native order by
// field-size templates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "sdk/procs/files_types.h"

namespace lm::docpress {

// A tag as its four letters read big-endian: TrueTypeTag("head").
constexpr uint32_t TrueTypeTag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
         uint32_t(uint8_t(t[3]));
}

// A field-size template: the number of fields, then each field's size.
using FieldSizeTemplate = const uint8_t*;
// Converts `length` bytes in place, starting the template over when its
// fields are used up.
void SwapFields(uint8_t* data, size_t length, FieldSizeTemplate fields);

#pragma pack(push, 1)
struct TtHead {
  uint32_t version, fontRevision, checkSumAdjustment, magicNumber;
  uint16_t flags, unitsPerEm;
  uint64_t created, modified;
  int16_t xMin, yMin, xMax, yMax;
  uint16_t macStyle, lowestRecPPEM;
  int16_t fontDirectionHint, indexToLocFormat, glyphDataFormat;
};
struct TtMaxp {
  uint32_t version;
  uint16_t numGlyphs, maxPoints, maxContours, maxCompositePoints, maxCompositeContours, maxZones, maxTwilightPoints,
      maxStorage, maxFunctionDefs, maxInstructionDefs, maxStackElements, maxSizeOfInstructions, maxComponentElements,
      maxComponentDepth;
};
struct TtOs2 {
  uint16_t version;
  int16_t xAvgCharWidth;
  uint16_t usWeightClass, usWidthClass, fsType;
  int16_t ySubscriptXSize, ySubscriptYSize, ySubscriptXOffset, ySubscriptYOffset, ySuperscriptXSize, ySuperscriptYSize,
      ySuperscriptXOffset, ySuperscriptYOffset, yStrikeoutSize, yStrikeoutPosition, sFamilyClass;
  uint8_t panose[10];
  uint32_t ulUnicodeRange[4];
  uint8_t achVendID[4];
  uint16_t fsSelection, usFirstCharIndex, usLastCharIndex;
  int16_t sTypoAscender, sTypoDescender, sTypoLineGap;
  uint16_t usWinAscent, usWinDescent;
  uint32_t ulCodePageRange1, ulCodePageRange2;
  int16_t sxHeight, sCapHeight;
  uint16_t usDefaultChar, usBreakChar, usMaxContext;
};
struct TtHhea {
  uint32_t version;
  int16_t ascender, descender, lineGap;
  uint16_t advanceWidthMax;
  int16_t minLeftSideBearing, minRightSideBearing, xMaxExtent, caretSlopeRise, caretSlopeRun, caretOffset, reserved[4],
      metricDataFormat;
  uint16_t numberOfHMetrics;
};
struct TtPostHeader {
  uint32_t version, italicAngle;
  int16_t underlinePosition, underlineThickness;
  uint32_t isFixedPitch, minMemType42, maxMemType42, minMemType1, maxMemType1;
};
#pragma pack(pop)
static_assert(sizeof(TtHead) == 54 && sizeof(TtMaxp) == 32 && sizeof(TtOs2) == 96 && sizeof(TtHhea) == 36 &&
              sizeof(TtPostHeader) == 32);

extern const uint8_t kTtHeadFields[];
extern const uint8_t kTtHheaFields[];
extern const uint8_t kTtPostFields[];
extern const uint8_t kTtNameHeaderFields[];
extern const uint8_t kTtNameRecordFields[];
extern const uint8_t kTtCmapHeaderFields[];
extern const uint8_t kTtCmapRecordFields[];

class TrueTypeReader {
 public:
  struct TableEntry {
    uint32_t tag = 0, checksum = 0, offset = 0, length = 0;
  };

  TrueTypeReader() = default;
  ~TrueTypeReader() { Reset(); }
  TrueTypeReader(const TrueTypeReader&) = delete;
  TrueTypeReader& operator=(const TrueTypeReader&) = delete;

  // The DC's current font, when it is a TrueType or OpenType font.
  bool AttachDC(platform::HDC dc);
  // A font file through the host's file service; its whole directory is read.
  bool OpenFile(FileSpec spec);
  // A font file already in memory (kept by the caller while the reader reads).
  bool OpenMemory(const uint8_t* data, size_t size);
  void Reset();

  // Offset of the table in the file, -1 when absent.
  int64_t FindTable(uint32_t tag) const;
  uint32_t TableLength(uint32_t tag) const;
  // Bytes read; tag 0 is the whole font. With no buffer or length, the
  // table's (or the font's) length. 0 on failure.
  uint32_t ReadTable(uint32_t tag, uint32_t offset, void* buffer, uint32_t length);
  // True when exactly `length` bytes were read; then converted by `fields`.
  bool ReadSwapped(uint32_t tag, void* buffer, FieldSizeTemplate fields, uint32_t length, uint32_t offset);
  bool ReadArray(uint32_t tag, void* buffer, uint8_t elementSize, uint32_t length, uint32_t offset);
  bool ReadOS2(TtOs2* out);
  bool ReadMaxp(TtMaxp* out);

  platform::HDC dc() const { return dc_; }
  FileSpec file() const { return spec_; }
  const std::vector<TableEntry>& tables() const { return tables_; }

 private:
  bool ReadDirectory(uint32_t fileLength);
  uint32_t ReadSource(uint32_t position, void* buffer, uint32_t length);
  const TableEntry* Entry(uint32_t tag) const;

  platform::HDC dc_ = nullptr;
  FileSpec spec_ = 0;
  FileRef open_ = 0;
  const uint8_t* memory_ = nullptr;
  size_t memorySize_ = 0;
  uint32_t fileLength_ = 0;
  std::vector<TableEntry> tables_;
};

// The one font being read and its header tables.
struct TrueTypeFontContext {
  TrueTypeReader* reader = nullptr;
  platform::HDC dc = nullptr;
  TtHead head{};
  TtMaxp maxp{};
  TtOs2 os2{};
  TtHhea hhea{};
  TtPostHeader post{};
  uint16_t nameHeader[3]{};
  uint16_t cmapHeader[2]{};
  uint16_t codeGlyphs[256]{};
  uint16_t codeCharacters[256]{};  // the character each byte code stands for
  uint16_t codeGlyphCount = 0;

  void Clear(TrueTypeReader* current, platform::HDC context) {
    *this = TrueTypeFontContext{};
    reader = current;
    dc = context;
  }
};
TrueTypeFontContext& CurrentTrueTypeFont();

}  // namespace lm::docpress
