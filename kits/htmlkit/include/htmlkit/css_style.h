// The text style of the markup writers: 22 CSS values, each unset at -1,
// written as declarations of an element's style; the differences between two
// styles (which run elements a run opens); and the value most of a text's
// runs or paragraphs share.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exportkit/markup.h"

namespace lm::htmlkit {

enum CssStyleField : size_t {
  kStyleFont,            // the host's font number
  kStyleFontSize,        // pixels
  kStyleFontWeight,      // "normal", "bold"
  kStyleFontStyle,       // "normal", "oblique"
  kStyleLetterSpacing,   // "normal", "inherit" or pixels
  kStyleFontStretch,     // "normal" or a stretch keyword
  kStyleTextDecoration,  // "none", "underline", "line-through"
  kStyleColor,           // 0xRRGGBB or "none"
  kStyleTextShadow,      // 0xRRGGBB or "none"
  kStyleVerticalAlign,   // "baseline", "sub", "super"
  kStyleBackground,      // 0xRRGGBB or "none"
  kStyleBorder,          // "solid", "none"
  kStyleBorderColor,     // 0xRRGGBB or "none"
  kStyleBorderWidth,     // pixels
  kStyleLink,            // the writer's number of the run's link, 0 for none
  kStyleLineHeight,      // "normal", "inherit" or pixels
  kStyleTextAlign,       // "left", "right", "center", "justify"
  kStyleTextIndent,      // pixels
  kStyleMarginLeft,      // pixels
  kStyleMarginRight,     // pixels
  kStyleMarginTop,       // pixels
  kStyleMarginBottom,    // pixels
  kStyleFieldCount,
};

// The fields of a run's style: the first 15.
inline constexpr size_t kRunStyleFields = kStyleLink + 1;
inline constexpr int32_t kStyleUnset = -1;

// CSS keyword ids the style fields hold.
enum CssStyleKeyword : int32_t {
  kKeyNone = 2082,
  kKeyNormal = 2083,
  kKeyBold = 2084,
  kKeyOblique = 2086,
  kKeyUnderline = 2087,
  kKeyRight = 2099,
  kKeyCenter = 2100,
  kKeyJustify = 2101,
  kKeyInherit = 2102,
  kKeyLineThrough = 2103,
  kKeyBaseline = 2104,
  kKeySub = 2107,
  kKeySuper = 2108,
  kKeySolid = 2118,
  kKeyLeft = 2049,
};

struct CssStyleRecord {
  std::array<int32_t, kStyleFieldCount> field;
  CssStyleRecord() { field.fill(kStyleUnset); }
  int32_t& operator[](size_t i) { return field[i]; }
  int32_t operator[](size_t i) const { return field[i]; }
  bool IsSet(size_t i) const { return field[i] != kStyleUnset; }
  bool operator==(const CssStyleRecord&) const = default;
};

// Every field at its default: font 0, size 0, "normal", "none", black, "left", 0 px.
const CssStyleRecord& DefaultCssStyle();

// The font-family value of a host font number (empty for none).
using FontFamilyText = std::function<std::string(int32_t font)>;

// Adds the set fields among 0 to 13 to the current element's style: size,
// weight, style, letter spacing, stretch, decoration, colour, shadow,
// background, border, vertical alignment, then the family. 1 when every
// declaration was added.
int32_t WriteCssStyle(exportkit::MarkupNode& node, const CssStyleRecord& style, const FontFamilyText& family);

// The stretch keyword of a run scaled by `horizontal` and `vertical`
// (16.16): "normal" when either is 0 or both are equal.
int32_t FontStretchKeyword(int32_t horizontal, int32_t vertical);

// Bits of the set fields: 0x001 to 0x800 for fields 0 to 11, 0x2000 for
// the border colour, 0x1000 for the border width, 0x4000 for the link.
uint32_t StyleFieldMask(const CssStyleRecord& style);
// What a run changes against `old` (fields 0 to 10 and the link; the border
// against the default, so a run with a border always writes it) in *out,
// the other fields unset. true when any field was taken.
bool RunStyleDifference(const CssStyleRecord& old, const CssStyleRecord& next, CssStyleRecord* out);
// The same over all 22 fields: line height, alignment and indent against
// `old`, the margins against the default.
bool StyleDifference(const CssStyleRecord& old, const CssStyleRecord& next, CssStyleRecord* out);

// The value of the most characters among runs of (value, character count),
// the first to appear on a tie, the first value when no run has characters,
// `fallback` without runs.
int32_t DominantRunValue(const std::vector<std::pair<int32_t, int32_t>>& runs, int32_t fallback);
// The value most paragraphs share, the first on a tie, and in *count the
// number of distinct values; `fallback` and 0 without paragraphs.
int32_t DominantParagraphValue(const std::vector<int32_t>& paragraphs, int32_t fallback, int32_t* count);

}  // namespace lm::htmlkit
