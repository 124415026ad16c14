#include "htmlkit/css_style.h"

#include <algorithm>
#include <cstdio>

#include "htmlkit/markup_ids.h"

namespace lm::htmlkit {
namespace {

CssStyleRecord MakeDefault() {
  CssStyleRecord d;
  d[kStyleFont] = 0;
  d[kStyleFontSize] = 0;
  d[kStyleFontWeight] = kKeyNormal;
  d[kStyleFontStyle] = kKeyNormal;
  d[kStyleLetterSpacing] = kKeyNormal;
  d[kStyleFontStretch] = kKeyNormal;
  d[kStyleTextDecoration] = kKeyNone;
  d[kStyleColor] = 0;
  d[kStyleTextShadow] = kKeyNone;
  d[kStyleVerticalAlign] = kKeyBaseline;
  d[kStyleBackground] = kKeyNone;
  d[kStyleBorder] = kKeyNone;
  d[kStyleBorderColor] = kKeyNone;
  d[kStyleBorderWidth] = 0;
  d[kStyleLink] = 0;
  d[kStyleLineHeight] = kKeyNormal;
  d[kStyleTextAlign] = kKeyLeft;
  for (size_t i = kStyleTextIndent; i < kStyleFieldCount; ++i) d[i] = 0;
  return d;
}

// A colour field: "none", or the colour as #RRGGBB.
std::string ColorText(int32_t value) {
  if (value == kKeyNone) return "none";
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", unsigned(value) & 0xFFFFFFu);
  return text;
}

// Takes `next`'s field into `out` where it differs from `against`.
bool Take(const CssStyleRecord& against, const CssStyleRecord& next, CssStyleRecord* out, size_t i) {
  if (next[i] == against[i]) return false;
  (*out)[i] = next[i];
  return true;
}

}  // namespace

const CssStyleRecord& DefaultCssStyle() {
  static const CssStyleRecord style = MakeDefault();
  return style;
}

int32_t WriteCssStyle(exportkit::MarkupNode& node, const CssStyleRecord& r, const FontFamilyText& family) {
  int32_t ok = 1;
  auto add = [&ok](int32_t result) { ok = result != 0 ? ok : 0; };
  auto keyword = [&](uint32_t property, size_t i) {
    if (r.IsSet(i)) add(node.AddStyleKeyword(property, uint32_t(r[i]), 0));
  };
  auto color = [&](uint32_t property, size_t i) {
    if (r.IsSet(i)) add(node.AddStyle(property, ColorText(r[i]).c_str(), 0));
  };
  if (r.IsSet(kStyleFontSize)) add(node.AddStyleNumber(kCssFontSize, r[kStyleFontSize], "px", 0));
  keyword(kCssFontWeight, kStyleFontWeight);
  keyword(kCssFontStyle, kStyleFontStyle);
  if (r.IsSet(kStyleLetterSpacing)) {
    const int32_t v = r[kStyleLetterSpacing];
    add(v == kKeyNormal || v == kKeyInherit ? node.AddStyleKeyword(kCssLetterSpacing, uint32_t(v), 0)
                                            : node.AddStyleNumber(kCssLetterSpacing, v, "px", 0));
  }
  keyword(kCssFontStretch, kStyleFontStretch);
  keyword(kCssTextDecoration, kStyleTextDecoration);
  color(kCssColor, kStyleColor);
  color(kCssTextShadow, kStyleTextShadow);
  color(kCssBackground, kStyleBackground);
  if (r.IsSet(kStyleBorder)) {
    if (r[kStyleBorder] == kKeyNone) {
      add(node.AddStyleKeyword(kCssBorder, kKeyNone, 0));
    } else {
      char text[48];
      std::snprintf(text, sizeof text, "%dpx solid #%06X",
                    int(r[kStyleBorderWidth] == kStyleUnset ? 0 : r[kStyleBorderWidth]),
                    unsigned(r[kStyleBorderColor]) & 0xFFFFFFu);
      add(node.AddStyle(kCssBorder, text, 0));
    }
  }
  keyword(kCssVerticalAlign, kStyleVerticalAlign);
  if (r.IsSet(kStyleFont) && family) {
    const std::string value = family(r[kStyleFont]);
    if (!value.empty()) add(node.AddStyle(kCssFontFamily, value.c_str(), 0));
  }
  return ok;
}

int32_t FontStretchKeyword(int32_t horizontal, int32_t vertical) {
  if (horizontal == 0 || vertical == 0 || horizontal == vertical) return kKeyNormal;
  const auto p = int32_t(int64_t(horizontal) * 100 / vertical);
  static constexpr std::pair<int32_t, int32_t> kSteps[] = {{35, 2091},        {55, 2090},  {75, 2088},  {95, 2089},
                                                           {106, kKeyNormal}, {136, 2093}, {186, 2092}, {286, 2094}};
  for (const auto& [below, keyword] : kSteps)
    if (p < below) return keyword;
  return 2095;
}

uint32_t StyleFieldMask(const CssStyleRecord& r) {
  uint32_t mask = 0;
  for (size_t i = 0; i <= kStyleBorder; ++i)
    if (r.IsSet(i)) mask |= 1u << i;
  if (r.IsSet(kStyleBorderColor)) mask |= 0x2000;
  if (r.IsSet(kStyleBorderWidth)) mask |= 0x1000;
  if (r.IsSet(kStyleLink)) mask |= 0x4000;
  return mask;
}

bool RunStyleDifference(const CssStyleRecord& old, const CssStyleRecord& next, CssStyleRecord* out) {
  *out = CssStyleRecord();
  bool any = false;
  for (size_t i = 0; i <= kStyleBackground; ++i) any = Take(old, next, out, i) || any;
  for (size_t i = kStyleBorder; i <= kStyleBorderWidth; ++i) any = Take(DefaultCssStyle(), next, out, i) || any;
  return Take(old, next, out, kStyleLink) || any;
}

bool StyleDifference(const CssStyleRecord& old, const CssStyleRecord& next, CssStyleRecord* out) {
  bool any = RunStyleDifference(old, next, out);
  for (size_t i = kStyleLineHeight; i <= kStyleTextIndent; ++i) any = Take(old, next, out, i) || any;
  for (size_t i = kStyleMarginLeft; i < kStyleFieldCount; ++i) any = Take(DefaultCssStyle(), next, out, i) || any;
  return any;
}

int32_t DominantRunValue(const std::vector<std::pair<int32_t, int32_t>>& runs, int32_t fallback) {
  std::vector<std::pair<int32_t, int64_t>> totals;  // in order of first appearance
  for (const auto& [value, characters] : runs) {
    auto it = totals.begin();
    while (it != totals.end() && it->first != value) ++it;
    if (it == totals.end()) it = totals.insert(totals.end(), {value, 0});
    it->second += characters;
  }
  if (totals.empty()) return fallback;
  auto best = totals.begin();
  for (auto it = totals.begin(); it != totals.end(); ++it)
    if (it->second > best->second) best = it;
  return best->first;
}

int32_t DominantParagraphValue(const std::vector<int32_t>& paragraphs, int32_t fallback, int32_t* count) {
  std::vector<std::pair<int32_t, int32_t>> tallies;
  for (int32_t value : paragraphs) tallies.push_back({value, 1});
  std::vector<int32_t> distinct;
  for (int32_t value : paragraphs)
    if (std::find(distinct.begin(), distinct.end(), value) == distinct.end()) distinct.push_back(value);
  if (count != nullptr) *count = int32_t(distinct.size());
  return DominantRunValue(tallies, fallback);
}

}  // namespace lm::htmlkit
