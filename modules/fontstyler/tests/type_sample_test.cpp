// The Type dialog's example: the paragraph sample keeps its middle sentence
// in the record's justification between grey ones, the character sample
// sets the font's name centred, and small sizes are drawn at 9 points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fontstyler_fixture.h"
#include "host_testing/memory_dc.h"
#include "sdk/fixed.h"
#include "type_attributes.h"
#include "type_sample.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;
using namespace platform;

constexpr int kWidth = 180, kHeight = 80;
// Where the item sits in its dialog: its context is moved there, as the
// host moves an item's.
constexpr int kLeft = 30, kTop = 20;

// A line of the sample's ink: its first and last row, its leftmost and
// rightmost pixel.
struct InkRow {
  int y, bottom, left, right;
};

class TypeSample : public EngineTest {
 protected:
  TypeSample() {
    lm::ModuleInstance = &lumaro_module_resources;
    Open(DocumentOf(json::array({TextObject(72, "Hello", {{0, false}})})));
  }
  ~TypeSample() override { lm::ModuleInstance = nullptr; }

  // The lines of the sample, each a band of rows with ink: dark ones hold
  // pixels of the text colour's strength, grey ones only lighter ink.
  std::vector<InkRow> Lines(const lm::testing::MemoryDC& dc, bool grey) const {
    std::vector<InkRow> lines;
    bool inBand = false;
    for (int y = 0; y < kHeight; ++y) {
      InkRow row{y, y, kWidth, -1};
      int darkest = 255;
      for (int x = 0; x < kWidth; ++x) {
        const int r = GetRValue(GetPixel(dc.get(), kLeft + x, kTop + y));
        darkest = std::min(darkest, r);
        if (r < 250) row.left = std::min(row.left, x), row.right = std::max(row.right, x);
      }
      const bool hit = row.right >= 0 && (grey ? darkest >= 120 : darkest < 120);
      if (!hit) {
        inBand = false;
        continue;
      }
      if (!inBand) lines.push_back(row);
      InkRow& line = lines.back();
      line.left = std::min(line.left, row.left), line.right = std::max(line.right, row.right);
      line.bottom = y;
      inBand = true;
    }
    return lines;
  }
  void Draw(const TypeAttributes& record, const lm::testing::MemoryDC& dc) {
    OffsetViewportOrgEx(dc.get(), -kLeft, -kTop, nullptr);
    DrawTypeSample(record, area_, dc.get());
  }
  const lm::Rect16 area_{kTop, kLeft, kTop + kHeight, kLeft + kWidth};
};

TEST_F(TypeSample, TheMiddleSentenceTakesTheJustificationBetweenGreyOnes) {
  struct Case {
    int32_t justification;
    bool centred;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    TypeAttributes record = DefaultTypeAttributes();
    record.isCharStyle = 0;
    record.justification = c.justification;
    record.paraKnownA |= kParaAJustify;
    lm::testing::MemoryDC dc{kWidth, kHeight};
    Draw(record, dc);
    const std::vector<InkRow> dark = Lines(dc, false), grey = Lines(dc, true);
    ASSERT_FALSE(dark.empty()) << c.justification;
    ASSERT_FALSE(grey.empty()) << c.justification;
    // Grey above and below the sentence.
    EXPECT_LT(grey.front().y, dark.front().y);
    EXPECT_GT(grey.back().y, dark.back().bottom);
    // At half size: three lines of twelve points fill about 21 rows.
    EXPECT_LT(dark.back().bottom - dark.front().y, 30);
    int shortest = kWidth;
    for (const InkRow& row : dark) {
      const int leftGap = row.left - 1, rightGap = kWidth - 2 - row.right;
      shortest = std::min(shortest, row.right - row.left);
      if (c.centred) {
        EXPECT_LE(std::abs(leftGap - rightGap), 4) << row.y;
      } else {
        EXPECT_LE(leftGap, 3) << row.y;
      }
    }
    EXPECT_LT(shortest, kWidth * 2 / 3);  // the last line is short: placement shows
  }
}

TEST_F(TypeSample, ACharacterSampleSetsTheFontsNameCentred) {
  int previous = 0;
  // A font the host does not know still shows its name.
  for (const char* name : {"Nowhere", "Nowhere Sans Extended"}) {
    TypeAttributes record = DefaultTypeAttributes();
    record.isCharStyle = 1;
    std::strcpy(record.fontName, name);
    record.size = 14;
    lm::testing::MemoryDC dc{kWidth, kHeight};
    Draw(record, dc);
    const std::vector<InkRow> dark = Lines(dc, false);
    ASSERT_FALSE(dark.empty()) << name;
    int left = kWidth, right = 0;
    for (const InkRow& row : dark) left = std::min(left, row.left), right = std::max(right, row.right);
    EXPECT_LE(std::abs(left - (kWidth - 1 - right)), 4) << name;
    EXPECT_LE(std::abs(dark.front().y - (kHeight - 1 - dark.back().bottom)), 6) << name;
    EXPECT_GT(right - left, previous) << name;
    previous = right - left;
  }
}

TEST_F(TypeSample, SizesAndFixedLeadingUnderNinePointsBecomeNine) {
  const lm::Rect16 frame{0, 0, 100, 200};
  lm::TextRecord* text = procs().NewTextRecord(&frame, &frame);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(procs().InsertText("small\rlarge", 11, &text), 0);
  lm::TextStyle style{};
  style.size = 6;
  procs().SetTextSelection(0, 5, &text);
  procs().SetTextStyle(lm::kSelectSize, &style, 0, &text);
  style.size = 12;
  procs().SetTextSelection(6, 11, &text);
  procs().SetTextStyle(lm::kSelectSize, &style, 0, &text);
  lm::ParagraphFormat format{};
  format.leading = lm::IntToFixed(4);
  format.leadingRatio = 0;
  procs().SetTextSelection(0, 0, &text);
  ASSERT_EQ(procs().SetParagraphFormat(&text, lm::kParaLeading, &format), 0);
  ClampSampleSizes(&text);
  std::vector<int> sizes;
  for (int32_t i = 0; i < procs().CountTextRuns(&text); ++i) {
    lm::TextRun run{};
    ASSERT_EQ(procs().GetTextRun(&text, i, &run, &style), 0);
    sizes.push_back(style.size);
  }
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.front(), 9);
  EXPECT_EQ(sizes.back(), 12);
  EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 9);
  lm::ParagraphFormat* formats = lm::FormatsOf(text->paragraphs);
  EXPECT_EQ(formats[0].leading, lm::IntToFixed(9));
  // No fixed leading (the font's own line height) stays so.
  formats[0].leading = 0;
  ClampSampleSizes(&text);
  EXPECT_EQ(formats[0].leading, 0);
  procs().ReleaseTextRecord(text);
}

}  // namespace
