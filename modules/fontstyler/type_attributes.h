// TypeAttributes: the one record through which the type module talks about
// type. It holds the character and paragraph attributes of the selection, of
// the defaults for new text or of a type style, with a known mask (the value
// is the same throughout) and a changed mask (the value is to be applied) for
// each group of fields. The record is also stored whole (preferences, action
// data), as 624 little-endian bytes with IEEE doubles: EncodeTypeAttributes
// and DecodeTypeAttributes are that form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lm::fontstyler {

inline constexpr size_t kFontNameSize = 256;
inline constexpr size_t kTypeAttributesSize = 624;

struct TypeAttributes {
  char fontName[kFontNameSize];  // +0 NUL-terminated
  uint8_t fontLocked;            // +256
  uint8_t reserved257[7];
  double size;  // +264 points
  uint8_t sizeLocked;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  uint8_t outline;
  uint8_t shadow;
  uint8_t strikeThrough;
  uint8_t styleLocked;
  int32_t textCase;  // +280 1 normal, 2 upper, 3 lower, 4 title, 5 small caps
  uint8_t reserved284[4];
  double baselineShift;  // +288 points
  double kerning;        // +296 points
  double scaleX;         // +304 percent
  double scaleY;         // +312 percent
  uint8_t verticalText;  // +320 0 horizontal, 1 vertical, 2 both
  uint8_t reserved321[3];
  int32_t justification;   // +324 1 left, 2 centre, 3 right, 4 full
  double minLineWidth;     // +328 percent
  double lastLineJustify;  // +336 percent
  int32_t leadingMode;     // +344 1 percentage, 2 fixed
  uint8_t reserved348[4];
  double leading;       // +352 percent (mode 1) or points (mode 2)
  double fixedLeading;  // +360
  double spaceBefore;   // +368
  double spaceAfter;
  double leftMargin;
  double rightMargin;
  double firstLineIndent;
  double wrapMargin;     // +408
  int16_t dropCapLines;  // +416
  int16_t dropCapChars;
  uint8_t hyphenate;  // +420
  uint8_t reserved421;
  int16_t hyphenMinAfterStart;  // +422
  int16_t hyphenMinBeforeEnd;
  int16_t hyphenMinWord;
  int16_t hyphenMaxLines;
  uint8_t hyphenSkipCaps;  // +430
  uint8_t reserved431;
  double letterSpaceMin;  // +432 percent
  double letterSpaceDesired;
  double letterSpaceMax;
  double wordSpaceMin;
  double wordSpaceDesired;
  double wordSpaceMax;
  double leadingRatio;   // +480 the host's ratio word while the leading is fixed
  uint8_t widowControl;  // +488
  uint8_t reserved489;
  int16_t widowLines;
  uint8_t orphanControl;  // +492
  uint8_t reserved493;
  int16_t orphanLines;
  uint8_t keepTogether;  // +496
  uint8_t keepWithNext;
  uint8_t reserved498[2];
  uint32_t charKnown;  // +500
  uint32_t paraKnownA;
  uint32_t paraKnownB;
  uint32_t paraKnownC;
  uint32_t paraKnownD;
  int16_t styleKnown;  // +520
  int16_t styleChanged;
  int32_t charStyleId;  // +524
  int32_t paraStyleId;
  uint32_t charStyleMask;  // +532
  uint32_t paraStyleMask;
  uint32_t fillInk;  // +540
  uint32_t frameInk;
  uint32_t frameStroke;
  uint8_t hasTabs;  // +552
  uint8_t tabsKnown;
  uint8_t reserved554[6];
  double firstRunSize;  // +560
  double secondRunSize;
  int16_t dialogPane;  // +576
  uint8_t reserved578[2];
  int32_t styleListIndex;  // +580
  int16_t isCharStyle;     // +584
  uint8_t reserved586[2];
  uint32_t charChanged;  // +588
  uint32_t paraChangedA;
  uint32_t paraChangedB;
  uint32_t paraChangedC;
  uint32_t paraChangedD;
  int16_t unnamed608;  // 64 in new records, read by nothing here
  int16_t unnamed610;
  uint32_t linkInk;  // +612
  uint32_t visitedLinkInk;
  uint8_t reserved620[4];
};
static_assert(sizeof(TypeAttributes) == kTypeAttributesSize);
static_assert(offsetof(TypeAttributes, size) == 264 && offsetof(TypeAttributes, textCase) == 280);
static_assert(offsetof(TypeAttributes, verticalText) == 320 && offsetof(TypeAttributes, leading) == 352);
static_assert(offsetof(TypeAttributes, dropCapLines) == 416 && offsetof(TypeAttributes, letterSpaceMin) == 432);
static_assert(offsetof(TypeAttributes, widowControl) == 488 && offsetof(TypeAttributes, charKnown) == 500);
static_assert(offsetof(TypeAttributes, styleKnown) == 520 && offsetof(TypeAttributes, hasTabs) == 552);
static_assert(offsetof(TypeAttributes, firstRunSize) == 560 && offsetof(TypeAttributes, charChanged) == 588);
static_assert(offsetof(TypeAttributes, linkInk) == 612);

// Character mask bits (charKnown, charChanged).
enum CharBit : uint32_t {
  kCharFont = 0x1,
  kCharFontLock = 0x2,
  kCharSize = 0x4,
  kCharSizeLock = 0x8,
  kCharBold = 0x10,
  kCharItalic = 0x20,
  kCharUnderline = 0x40,
  kCharOutline = 0x80,
  kCharShadow = 0x100,
  kCharStrike = 0x200,
  kCharFaces = 0x3F0,
  kCharStyleLock = 0x400,
  kCharCase = 0x800,
  kCharShift = 0x1000,
  kCharKerning = 0x2000,
  kCharScaleX = 0x4000,
  kCharScaleY = 0x8000,
  kCharScale = 0xC000,
  kCharFill = 0x10000,
  kCharFrame = 0x20000,
  kCharVertical = 0x40000,  // changed mask only
  kCharRaise = 0x80000,     // changed mask only
};
// Paragraph group A.
enum ParaABit : uint32_t {
  kParaAJustify = 0x1,
  kParaAMinLine = 0x2,
  kParaALastLine = 0x4,
  kParaALeading = 0x8,
  kParaASpaceBefore = 0x40,
  kParaASpaceAfter = 0x80,
};
// Paragraph group B.
enum ParaBBit : uint32_t {
  kParaBLeft = 0x1,
  kParaBRight = 0x2,
  kParaBIndent = 0x4,
  kParaBWrap = 0x8,
  kParaBDropCap = 0x30,
};
// Paragraph group C: hyphenation, from 0x1 (on) to 0x20 (skip caps).
enum ParaCBit : uint32_t {
  kParaCHyphenate = 0x1,
  kParaCAfterStart = 0x2,
  kParaCBeforeEnd = 0x4,
  kParaCMinWord = 0x8,
  kParaCMaxLines = 0x10,
  kParaCSkipCaps = 0x20,
};
// Paragraph group D: spacing 0x1-0x20, widows, orphans, keeps.
enum ParaDBit : uint32_t {
  kParaDWidows = 0x40,
  kParaDOrphans = 0x80,
  kParaDKeepTogether = 0x100,
  kParaDKeepWithNext = 0x200,
};
// What a read sets in each known mask when every field agrees.
inline constexpr uint32_t kCharKnownAll = 0x3FFFF;
inline constexpr uint32_t kParaKnownAllA = 0xCF;
inline constexpr uint32_t kParaKnownAllB = 0x3F;
inline constexpr uint32_t kParaKnownAllC = 0x3F;
inline constexpr uint32_t kParaKnownAllD = 0x3FF;

inline constexpr int16_t kStyleChar = 0x1;
inline constexpr int16_t kStylePara = 0x2;

// A new record with the defaults of a new text.
TypeAttributes DefaultTypeAttributes();
// Clears every known mask.
void ClearKnown(TypeAttributes& record);
// Clears every changed mask (and styleChanged).
void ClearChanged(TypeAttributes& record);
// Marks every known field changed too.
void MarkKnownChanged(TypeAttributes& record);
// True when the record asks for nothing to change.
bool NothingChanged(const TypeAttributes& record);

// Sets changed bits from a host run mask; with useKnown only where the field
// is known, and the scale bits only when both scales are known.
void MergeCharMask(TypeAttributes& record, uint32_t runMask, bool useKnown);
// Sets the paragraph changed bits from a host paragraph mask.
void MergeParaMask(TypeAttributes& record, uint32_t paragraphMask);

// The stored form. Decoding refuses a block of any other size and a font name
// without its terminator inside its field.
std::array<uint8_t, kTypeAttributesSize> EncodeTypeAttributes(const TypeAttributes& record);
std::optional<TypeAttributes> DecodeTypeAttributes(std::span<const uint8_t> bytes);

}  // namespace lm::fontstyler
