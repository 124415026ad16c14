// The text style record: which declarations a record writes and how, the
// stretch keyword of a scale ratio, run differences and dominant values.
#include "htmlkit/css_style.h"

#include <gtest/gtest.h>

namespace lm::htmlkit {
namespace {

// Writes a span's start tag: its style attribute shows the declarations.
class StyleText : public exportkit::MarkupOutput {
 public:
  int32_t WriteRaw(const char* text, int32_t) override {
    if (text != nullptr) text_ += text;
    return 1;
  }
  int32_t WriteBreak() override { return 1; }
  std::string text_;
};

std::pair<int32_t, std::string> Declarations(const CssStyleRecord& style) {
  exportkit::MarkupNode root;
  root.AddChild(1033, exportkit::kMarkupOpen, 0);  // span
  const int32_t ok = WriteCssStyle(
      root, style, [](int32_t font) { return font == 7 ? std::string("'Fancy \\'Face\\'', serif") : std::string(); });
  StyleText out;
  root.Write(out, 1);
  const size_t start = out.text_.find("style=\"");
  if (start == std::string::npos) return {ok, ""};
  return {ok, out.text_.substr(start + 7, out.text_.find('"', start + 7) - start - 7)};
}

CssStyleRecord With(std::initializer_list<std::pair<size_t, int32_t>> fields) {
  CssStyleRecord r;
  for (const auto& [i, v] : fields) r[i] = v;
  return r;
}

TEST(CssStyleTest, SetFieldsBecomeDeclarationsInTheirOrder) {
  const std::vector<std::pair<CssStyleRecord, std::string>> cases = {
      {CssStyleRecord(), ""},
      {With({{kStyleColor, kKeyNone}}), "color: none;"},
      {With({{kStyleColor, 0x00FF8000}}), "color: #FF8000;"},
      {With({{kStyleTextShadow, 0x1999999}}), "text-shadow: #999999;"},
      {With({{kStyleBorder, kKeySolid}, {kStyleBorderWidth, 2}, {kStyleBorderColor, 0x00FF00}}),
       "border: 2px solid #00FF00;"},
      {With({{kStyleBorder, kKeyNone}}), "border: none;"},
      {With({{kStyleLetterSpacing, kKeyNormal}}), "letter-spacing: normal;"},
      {With({{kStyleLetterSpacing, 3}}), "letter-spacing: 3px;"},
      {With({{kStyleVerticalAlign, kKeySub}, {kStyleFontSize, 12}, {kStyleFontWeight, kKeyBold}, {kStyleFont, 7}}),
       "font-size: 12px; font-weight: bold; vertical-align: sub; font-family: 'Fancy \\'Face\\'', serif;"},
      // A font without a name adds nothing; lengths and the link are the writers'.
      {With({{kStyleFont, 3}, {kStyleLineHeight, 14}, {kStyleMarginLeft, 2}, {kStyleLink, 1}}), ""},
  };
  for (const auto& [style, text] : cases) {
    const auto [ok, written] = Declarations(style);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(written, text);
  }
}

TEST(CssStyleTest, TheScaleRatioGivesTheStretch) {
  constexpr int32_t k100 = 100 << 16;
  const std::vector<std::pair<int32_t, int32_t>> cases = {{20, 2091},       {50, 2090},        {70, 2088},  {94, 2089},
                                                          {95, kKeyNormal}, {105, kKeyNormal}, {106, 2093}, {150, 2092},
                                                          {285, 2094},      {286, 2095}};
  for (const auto& [percent, keyword] : cases) EXPECT_EQ(FontStretchKeyword(percent << 16, k100), keyword) << percent;
  EXPECT_EQ(FontStretchKeyword(k100, k100), kKeyNormal);
  EXPECT_EQ(FontStretchKeyword(0, k100), kKeyNormal);
  EXPECT_EQ(FontStretchKeyword(k100, 0), kKeyNormal);
}

TEST(CssStyleTest, ARunWritesWhatItChangesAndItsBorderAlways) {
  CssStyleRecord paragraph = DefaultCssStyle(), run = DefaultCssStyle(), out;
  EXPECT_FALSE(RunStyleDifference(paragraph, run, &out));
  EXPECT_EQ(StyleFieldMask(out), 0u);
  run[kStyleFontWeight] = kKeyBold;
  ASSERT_TRUE(RunStyleDifference(paragraph, run, &out));
  EXPECT_EQ(StyleFieldMask(out), 0x04u);
  run[kStyleLink] = 2;
  RunStyleDifference(paragraph, run, &out);
  EXPECT_EQ(StyleFieldMask(out), 0x4004u);
  // The same border as before is still written.
  paragraph[kStyleBorder] = run[kStyleBorder] = kKeySolid;
  paragraph[kStyleBorderWidth] = run[kStyleBorderWidth] = 1;
  RunStyleDifference(paragraph, run, &out);
  EXPECT_EQ(StyleFieldMask(out), 0x4004u | 0x800u | 0x1000u);
  // Margins count against the default, alignment against the old style.
  CssStyleRecord box = DefaultCssStyle(), next = DefaultCssStyle();
  box[kStyleMarginLeft] = next[kStyleMarginLeft] = 4;
  box[kStyleTextAlign] = next[kStyleTextAlign] = kKeyRight;
  ASSERT_TRUE(StyleDifference(box, next, &out));
  EXPECT_EQ(out[kStyleMarginLeft], 4);
  EXPECT_FALSE(out.IsSet(kStyleTextAlign));
}

TEST(CssStyleTest, DominantValuesCountCharactersOrParagraphsAndTiesGoFirst) {
  EXPECT_EQ(DominantRunValue({{kKeyBold, 5}, {kKeyNormal, 5}, {kKeyBold, 3}}, 0), kKeyBold);
  EXPECT_EQ(DominantRunValue({{kKeyNormal, 6}, {kKeyBold, 6}}, 0), kKeyNormal);
  EXPECT_EQ(DominantRunValue({{kKeyBold, 0}, {kKeyNormal, 0}}, 0), kKeyBold);
  EXPECT_EQ(DominantRunValue({}, 9), 9);
  int32_t count = -1;
  EXPECT_EQ(DominantParagraphValue({kKeyLeft, kKeyRight}, 0, &count), kKeyLeft);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(DominantParagraphValue({kKeyRight, kKeyLeft, kKeyLeft}, 0, &count), kKeyLeft);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(DominantParagraphValue({}, kKeyCenter, &count), kKeyCenter);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace lm::htmlkit
