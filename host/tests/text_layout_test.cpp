// The one line layout: line starts and heights, wrap bands, slant, the
// capacity of a linked frame, frames too narrow for a character, tracking,
// justification, frame shapes, shape blocks that are wrong, and the
// character under a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host/text_layout.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/fixed.h"

namespace {

using lm::host::LaidLine;
using lm::host::LayoutRequest;
using lm::host::TextLayout;

constexpr lm::Fixed TextLayoutF(double v) { return lm::Fixed(v * 65536); }

// Three paragraphs of the fixed sample text.
const std::string kTextLayoutSample =
    "The quick brown fox jumps over the lazy dog while five boxing wizards jump quickly.\r"
    "Pack my box with five dozen liquor jugs.\r"
    "Sphinx of black quartz, judge my vow; how vexingly quick daft zebras jump!";

class TextLayoutTest : public ::testing::Test {
 protected:
  lm::host::TextContent Content(const std::string& chars, lm::Fixed tracking = 0, int16_t alignment = 0) {
    lm::TextStyle style = lm::host::text::DefaultStyle();
    style.font = lm::host::kFontDejaVuSans;
    style.size = 12;
    style.kerning = tracking;
    lm::host::TextContent content = lm::host::text::Plain(chars, style);
    if (alignment != 0) {
      lm::ParagraphFormat format = lm::host::text::FormatOf(content, 0);
      format.alignment = alignment;
      format.inUse = 1;
      content.paragraphs.assign(1, format);
      for (lm::TextStyle& s : content.styles) s.paragraph = 1;
    }
    return content;
  }
  // A frame whose top left is at (10, 20).
  static LayoutRequest Frame(double width, double height) {
    LayoutRequest request;
    request.frame = {10, 20, 10 + width, 20 + height};
    return request;
  }
  // Lays out twice; the line tables must be the same.
  TextLayout LayOut(const lm::host::TextContent& content, const LayoutRequest& request) {
    TextLayout once = lm::host::LayOutText(host.fonts(), content, request);
    const TextLayout twice = lm::host::LayOutText(host.fonts(), content, request);
    const auto a = once.LineTable(request.frame), b = twice.LineTable(request.frame);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()) * sizeof(a[0])));
    EXPECT_EQ(once.LineStarts(), twice.LineStarts());
    return once;
  }
  static std::vector<std::byte> WrapBlock(double firstRow, const std::vector<lm::WrapBand>& bands,
                                          int16_t bandHeight = 5) {
    std::vector<std::byte> block(sizeof(lm::TextShapeHeader) + bands.size() * sizeof(lm::WrapBand) + 36);
    lm::TextShapeHeader header{};
    header.kind = lm::kShapeWrap;
    header.owner = 0x54657855;
    header.bandHeight = bandHeight;
    header.firstRow = TextLayoutF(firstRow);
    header.endRow = TextLayoutF(firstRow + double(bandHeight) * double(bands.size()));
    header.bandCount = int16_t(bands.size());
    std::memcpy(block.data(), &header, sizeof header);
    if (!bands.empty()) std::memcpy(block.data() + sizeof header, bands.data(), bands.size() * sizeof(lm::WrapBand));
    return block;
  }
  // A shape block that asks its owner for each line's shift.
  static std::vector<std::byte> SlantBlock() {
    std::vector<std::byte> block(sizeof(lm::TextShapeHeader));
    const uint16_t kind = lm::kShapeSlant;
    std::memcpy(block.data(), &kind, 2);
    return block;
  }
  static std::vector<std::byte> LinkBlock(int16_t capacity) {
    std::vector<std::byte> block(lm::kLinkOnlyShapeBlockSize);
    lm::TextShapeHeader header{};
    header.kind = lm::kShapeLinked;
    header.owner = 0x54657855;
    header.endRow = lm::kLinkOnlyEndRow;
    std::memcpy(block.data(), &header, sizeof header);
    lm::TextLinkData link{};
    link.capacity = capacity;
    std::memcpy(block.data() + lm::host::LinkDataOffset(header, block.size()), &link, sizeof link);
    return block;
  }

  lm::host::Host host;
};

std::string TableOf(const TextLayout& layout) {
  std::string table;
  for (const LaidLine& line : layout.lines) {
    table += std::to_string(line.start) + ":" + std::to_string(int(line.height * 100 + 0.5)) + " ";
  }
  return table;
}

TEST_F(TextLayoutTest, ThreeParagraphsGiveTheGoldenLineTable) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  const TextLayout layout = LayOut(content, Frame(100, 200));
  // Line starts and heights (hundredths of a point): DejaVu Sans 12 pt.
  EXPECT_EQ(TableOf(layout),
            "0:1397 16:1397 31:1397 44:1397 55:1397 70:1397 84:1397 96:1397 112:1397 125:1397 141:1397 155:1397 "
            "167:1397 182:1397 194:1397 ");
  EXPECT_EQ(layout.overflow, int32_t(kTextLayoutSample.size()));
  EXPECT_EQ(layout.LineStarts().back(), int32_t(kTextLayoutSample.size()));
  for (const LaidLine& line : layout.lines) {
    EXPECT_LE(line.Width(), 100 + 1e-6);
    EXPECT_DOUBLE_EQ(line.left, 10);
  }
  // The table that records and exports read says the same.
  const auto table = layout.LineTable(Frame(100, 200).frame);
  ASSERT_EQ(table.size(), layout.lines.size() + 1);
  EXPECT_EQ(table[1].top, lm::DoubleToFixed(layout.lines[1].top - 20));
  EXPECT_EQ(table.back().height, 0);
}

TEST_F(TextLayoutTest, WrapBandsNarrowTheRowsTheyCover) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  LayoutRequest request = Frame(100, 200);
  // Rows 24 to 60 points below the frame's top: 68 points, 10 in.
  const std::vector<std::byte> block =
      WrapBlock(24, std::vector<lm::WrapBand>(9, {TextLayoutF(10), TextLayoutF(68)}), 4);
  request.shapeBlock = block;
  const TextLayout layout = LayOut(content, request);
  EXPECT_TRUE(layout.shapeProblem.empty()) << layout.shapeProblem;
  int inBands = 0, wider = 0;
  for (const LaidLine& line : layout.lines) {
    const double top = line.top - 20, bottom = top + line.height;
    if (bottom > 24 && top < 60) {
      ++inBands;
      EXPECT_LE(line.Width(), 68 + 1e-6) << line.start;
      EXPECT_GE(line.left, 20 - 1e-6) << line.start;
    } else if (line.Width() > 68) {
      ++wider;
    }
  }
  EXPECT_GE(inBands, 3);
  EXPECT_GT(wider, 0) << "rows outside the bands keep the frame's width";
  EXPECT_GT(layout.lines.size(), LayOut(content, Frame(100, 200)).lines.size());
}

TEST_F(TextLayoutTest, SlantShiftsEachLineAsItsOwnerAnswers) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  LayoutRequest request = Frame(100, 200);
  const std::vector<std::byte> block = SlantBlock();
  request.shapeBlock = block;
  const double height = LayOut(content, Frame(100, 200)).lines[0].height;
  request.slant = [height](double, double top) -> std::optional<double> { return 2 * std::round(top / height); };
  const TextLayout layout = LayOut(content, request);
  ASSERT_GT(layout.lines.size(), 5u);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    EXPECT_NEAR(layout.lines[i].left, 10 + 2.0 * double(i), 1e-6) << i;
    EXPECT_LE(layout.lines[i].Width(), 100 - 2.0 * double(i) + 1e-6) << i;
  }
}

TEST_F(TextLayoutTest, ALaidOutTextIsLaidOutAgainWhenWhatItDependsOnChanges) {
  // The same text and request twice: the owner of a slant is asked again
  // each time, and its new answer moves the lines.
  const lm::host::TextContent content = Content(kTextLayoutSample);
  LayoutRequest request = Frame(100, 200);
  const std::vector<std::byte> block = SlantBlock();
  request.shapeBlock = block;
  double shift = 3;
  request.slant = [&shift](double, double) -> std::optional<double> { return shift; };
  EXPECT_NEAR(lm::host::LayOutText(host.fonts(), content, request).lines[0].left, 13, 1e-6);
  shift = 7;
  EXPECT_NEAR(lm::host::LayOutText(host.fonts(), content, request).lines[0].left, 17, 1e-6);

  // A picture character's size comes from its sizer on every layout.
  lm::host::TextContent picture = Content(
      "a\x02"
      "b");
  for (lm::TextStyle& style : picture.styles) style.flags |= lm::kRunInlinePicture;
  double width = 20;
  LayoutRequest sized = Frame(100, 200);
  sized.inlinePicture = [&width](const lm::TextStyle&) -> std::optional<lm::host::InlinePictureSize> {
    return lm::host::InlinePictureSize{width, 10};
  };
  const double narrow = lm::host::LayOutText(host.fonts(), picture, sized).lines[0].Width();
  width = 50;
  EXPECT_NEAR(lm::host::LayOutText(host.fonts(), picture, sized).lines[0].Width(), narrow + 30, 1e-6);

  // A text in a font number the list does not hold is measured in the
  // substitute; once a monospaced font takes that number, in its substitute.
  lm::host::TextContent unknown = Content("iiiiiiii");
  for (lm::TextStyle& style : unknown.styles) style.font = lm::host::kFirstAddedFont;
  const double before = lm::host::LayOutText(host.fonts(), unknown, Frame(300, 200)).lines[0].Width();
  ASSERT_EQ(host.fonts().Add("Courier Typewriter"), lm::host::kFirstAddedFont);
  const double after = lm::host::LayOutText(host.fonts(), unknown, Frame(300, 200)).lines[0].Width();
  EXPECT_GT(after, before + 10) << "the narrow i of a proportional font against a monospaced one";
}

TEST_F(TextLayoutTest, ALinkedFrameKeepsTheWholeLinesItsCapacityHolds) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  LayoutRequest request = Frame(100, 30);
  const std::vector<std::byte> block = LinkBlock(30);
  request.shapeBlock = block;
  const TextLayout layout = LayOut(content, request);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.overflow, 31) << "the first character of the third line";
  EXPECT_EQ(layout.LineStarts(), (std::vector<int32_t>{0, 16, 31}));
  EXPECT_NEAR(layout.usedHeight, 2 * layout.lines[0].height, 1e-9);
  EXPECT_NEAR(layout.neededHeight, 3 * layout.lines[0].height, 1e-9) << "to the bottom of the refused line";
  // Unlimited and below-the-first-line capacities.
  const std::vector<std::byte> unlimited = LinkBlock(lm::kUnlimitedCapacity), none = LinkBlock(5);
  request.shapeBlock = unlimited;
  const TextLayout all = LayOut(content, request);
  EXPECT_EQ(all.overflow, int32_t(kTextLayoutSample.size()));
  EXPECT_EQ(all.neededHeight, all.usedHeight);
  request.shapeBlock = none;
  const TextLayout empty = LayOut(content, request);
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_EQ(empty.overflow, 0);
}

// Each of these once could not place a character; every one ends, and every
// character is on a line or overflow.
TEST_F(TextLayoutTest, HopelessFramesEndWithEveryCharacterPlacedOrOverflow) {
  const std::vector<std::byte> zeroBands =
      WrapBlock(0, std::vector<lm::WrapBand>(40, {TextLayoutF(0), TextLayoutF(0)}));
  const std::vector<std::byte> slant = SlantBlock();
  struct Case {
    const char* name;
    double width, height;
    std::span<const std::byte> block;
    bool wideSlant;
    lm::Fixed tracking;
    bool oneCharacterLines;
  };
  const Case cases[] = {
      {"narrower than a character", 3, 200, {}, false, 0, true},
      {"zero-width bands over the frame", 100, 200, zeroBands, false, 0, false},
      {"a slant wider than the frame", 100, 200, slant, true, 0, false},
      {"tracking below the advances", 100, 200, {}, false, TextLayoutF(-40), false},
      {"a word longer than the line", 20, 100, {}, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRequest request = Frame(c.width, c.height);
    request.shapeBlock = c.block;
    if (c.wideSlant) request.slant = [](double, double) -> std::optional<double> { return 500; };
    const lm::host::TextContent content = Content(kTextLayoutSample, c.tracking);
    const TextLayout layout = LayOut(content, request);
    int32_t next = 0;
    for (const LaidLine& line : layout.lines) {
      EXPECT_EQ(line.start, next) << "lines follow each other";
      EXPECT_GT(line.end, line.start);
      next = line.end;
      if (c.oneCharacterLines) {
        EXPECT_LE(line.visibleEnd - line.start, 1);
      }
      for (size_t k = 1; k < line.carets.size(); ++k) EXPECT_GE(line.carets[k], line.carets[k - 1]);
    }
    EXPECT_EQ(std::min(next, int32_t(kTextLayoutSample.size())), layout.overflow)
        << "overflow starts where the lines stop";
  }
}

TEST_F(TextLayoutTest, GrowingTrackingMovesTheFirstBreakEarlierWithinSixtySteps) {
  const int32_t plain = LayOut(Content(kTextLayoutSample), Frame(100, 200)).lines[0].end;
  int32_t moved = -1, step = 0;
  for (; step <= 60 && moved < 0; ++step) {
    const TextLayout layout = LayOut(Content(kTextLayoutSample, step * (12 << 16) / 256), Frame(100, 200));
    if (layout.lines[0].end < plain) moved = layout.lines[0].end;
  }
  ASSERT_GE(moved, 0) << "tracking did not move the break";
  // The break went back by one word: to the break opportunity before it.
  EXPECT_EQ(kTextLayoutSample.substr(size_t(moved), size_t(plain - moved)), "brown ");
  EXPECT_LE(step, 60);
}

// An independent greedy breaker over FreeType's own advances (python3-freetype)
// must break one paragraph where the layout does, at every width and with
// tracking.
TEST_F(TextLayoutTest, LineBreaksAgreeWithAnIndependentBreakerOverFreeType) {
  const std::string paragraph =
      "Sphinx of black quartz, judge my vow; how vexingly quick daft zebras jump! The quick brown fox jumps over "
      "the lazy dog while five boxing wizards jump quickly. Pack my box with five dozen liquor jugs, "
      "antidisestablishmentarianism included.";
  const auto font = host.fonts().Face(lm::host::kFontDejaVuSans, 0);
  ASSERT_TRUE(font.has_value());
  lm::testing::TempFolder folder;
  ASSERT_TRUE(lm::testing::WriteFile(folder / "paragraph.txt", paragraph));
  const double widths[] = {60, 100, 150, 300};
  for (const double tracking : {0.0, 1.0}) {
    SCOPED_TRACE("tracking " + std::to_string(tracking));
    std::string ours;
    for (const double width : widths) {
      const TextLayout layout = LayOut(Content(paragraph, TextLayoutF(tracking)), Frame(width, 2000));
      ASSERT_EQ(layout.overflow, int32_t(paragraph.size()));
      std::string starts;
      for (const LaidLine& line : layout.lines) starts += (starts.empty() ? "" : " ") + std::to_string(line.start);
      ours += starts + "\n";
    }
    int status = 0;
    const std::string theirs = lm::testing::RunCommand("/usr/bin/python3 " + std::string(LUMARO_SOURCE_DIR) +
                                                           "/host/tests/data/text/greedy_breaker.py '" + font->path +
                                                           "' 12 " + std::to_string(tracking) + " " +
                                                           (folder / "paragraph.txt").string() + " 60 100 150 300",
                                                       &status, false);
    ASSERT_EQ(status, 0) << theirs;
    EXPECT_EQ(ours, theirs);
  }
}

TEST_F(TextLayoutTest, FullJustificationFillsEveryLineButAParagraphsLast) {
  const lm::host::TextContent content = Content(kTextLayoutSample, 0, 4);
  const TextLayout layout = LayOut(content, Frame(100, 300));
  ASSERT_GT(layout.lines.size(), 4u);
  for (const LaidLine& line : layout.lines) {
    const bool last =
        line.end > int32_t(kTextLayoutSample.size()) - 1 || kTextLayoutSample[size_t(line.end - 1)] == '\r';
    if (last) {
      EXPECT_LT(line.Width(), 100 - 1) << line.start;
    } else {
      EXPECT_NEAR(line.Width(), 100, 1e-6) << line.start;
    }
  }
}

TEST_F(TextLayoutTest, FrameShapesKeepLinesInsideTheirOutline) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  for (lm::host::FrameShape shape :
       {lm::host::FrameShape::kOval, lm::host::FrameShape::kDiamond, lm::host::FrameShape::kRoundedRectangle}) {
    SCOPED_TRACE(int(shape));
    LayoutRequest request = Frame(160, 160);
    request.frame.shape = shape;
    const TextLayout layout = LayOut(content, request);
    ASSERT_FALSE(layout.lines.empty());
    const double cx = 90, cy = 100, a = 80;
    for (const LaidLine& line : layout.lines) {
      // The half-width at the row's edge farthest from the centre.
      const double d = std::max(std::abs(line.top - cy), std::abs(line.top + line.height - cy)) / a;
      ASSERT_LE(d, 1 + 1e-9) << "a line leaves the outline vertically";
      const double half = shape == lm::host::FrameShape::kOval      ? a * std::sqrt(1 - d * d)
                          : shape == lm::host::FrameShape::kDiamond ? a * (1 - d)
                                                                    : a;
      EXPECT_GE(line.left, cx - half - 1e-6);
      EXPECT_LE(line.left + line.Width(), cx + half + 1e-6);
    }
  }
}

TEST_F(TextLayoutTest, LinesFlowBesideTheAreasTheyKeepClearOf) {
  std::string chars;
  for (int i = 0; i < 5; ++i) chars += kTextLayoutSample + "\r";
  const lm::host::TextContent content = Content(chars);
  LayoutRequest request = Frame(200, 300);
  // An oval over the right edge, a band across the whole frame, and a box
  // nearer the left edge than the right one.
  request.repellers = {{120, 40, 260, 140, true}, {0, 160, 300, 200, false}, {40, 220, 80, 250, false}};
  const TextLayout layout = LayOut(content, request);
  int beside[3] = {0, 0, 0};
  for (const LaidLine& line : layout.lines) {
    const double y0 = line.top, y1 = line.top + line.height;
    for (size_t i = 0; i < request.repellers.size(); ++i) {
      const lm::host::RepelArea& a = request.repellers[i];
      if (y1 <= a.top || y0 >= a.bottom) continue;
      double from = a.left, to = a.right;
      if (a.oval) {
        const double cy = (a.top + a.bottom) / 2, ry = (a.bottom - a.top) / 2, cx = (a.left + a.right) / 2;
        const double d = (std::clamp(cy, y0, y1) - cy) / ry;
        const double half = (a.right - a.left) / 2 * std::sqrt(std::max(0.0, 1 - d * d));
        from = cx - half;
        to = cx + half;
      }
      SCOPED_TRACE(i);
      EXPECT_TRUE(line.left + line.Width() <= from + 1e-6 || line.left >= to - 1e-6)
          << "a line at " << line.top << " runs into the area";
      ++beside[i];
    }
  }
  EXPECT_GE(beside[0], 4) << "lines run left of the oval";
  EXPECT_EQ(beside[1], 0) << "no line fits beside a band across the frame";
  EXPECT_GE(beside[2], 1);
  for (const LaidLine& line : layout.lines) {
    if (line.top + line.height > 220 && line.top < 250) {
      EXPECT_GE(line.left, 80 - 1e-6) << "the wider side";
    }
  }
}

TEST_F(TextLayoutTest, WrongShapeBlocksAreIgnoredAndSaySo) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  const std::string plain = TableOf(LayOut(content, Frame(100, 200)));
  std::vector<std::byte> tooManyBands = WrapBlock(0, {{TextLayoutF(0), TextLayoutF(10)}});
  const int16_t count = 500;
  std::memcpy(tooManyBands.data() + 20, &count, 2);
  std::vector<std::byte> unknownKind = LinkBlock(10);
  const uint16_t kind = 5;
  std::memcpy(unknownKind.data(), &kind, 2);
  std::vector<std::byte> shortLink = LinkBlock(10);
  shortLink.resize(40);
  std::vector<std::byte> shortHeader(10);
  for (const auto* block : {&tooManyBands, &unknownKind, &shortLink, &shortHeader}) {
    LayoutRequest request = Frame(100, 200);
    request.shapeBlock = *block;
    const TextLayout layout = LayOut(content, request);
    EXPECT_FALSE(layout.shapeProblem.empty());
    EXPECT_EQ(TableOf(layout), plain);
  }
}

TEST_F(TextLayoutTest, OffsetAtPointFindsTheNearestBoundary) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  const TextLayout layout = LayOut(content, Frame(100, 200));
  const LaidLine& second = layout.lines[1];
  const LaidLine& first = layout.lines[0];
  const double mid = second.top + second.height / 2;
  const double between = (second.carets[2] + second.carets[3]) / 2;
  struct Case {
    const char* name;
    double h, v;
    int32_t offset;
  };
  const Case cases[] = {
      {"left of a line", 0, mid, second.start},
      {"right of a line", 500, mid, second.visibleEnd},
      {"just before a middle", between - 0.5, mid, second.start + 2},
      {"just after a middle", between + 0.5, mid, second.start + 3},
      {"above the first line: its characters", (first.carets[2] + first.carets[3]) / 2 - 0.5, 0, 2},
      {"below the last line", 25, 1000, int32_t(kTextLayoutSample.size())},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layout.OffsetAt(c.h, c.v, int32_t(kTextLayoutSample.size())), c.offset) << c.name;
}

// Vertical text: upright characters one under the other, each a line
// height down its column, in columns from the frame's right edge leftwards;
// carets are flat bars across the column, and points find the character of
// the column under them.
TEST_F(TextLayoutTest, VerticalTextStandsInColumnsFromTheRightEdge) {
  const std::string chars = "abcdefghij klmnop";
  const lm::host::TextContent content = Content(chars);
  LayoutRequest request = Frame(100, 60);  // left 10, top 20, right 110, bottom 80
  request.vertical = true;
  const TextLayout layout = LayOut(content, request);
  ASSERT_TRUE(layout.vertical);
  ASSERT_GE(layout.lines.size(), 3u);
  const double step = host.fonts().LineHeight(lm::host::kFontDejaVuSans, 0, 12);
  ASSERT_GT(step, 10);
  double right = 110;
  for (const LaidLine& column : layout.lines) {
    EXPECT_NEAR(-column.top, right, 1e-6) << "columns follow each other leftwards from the right edge";
    right = -(column.top + column.height);
    EXPECT_NEAR(column.carets.front(), 20, 1e-6) << "each column starts at the frame's top";
    for (int32_t i = column.start; i < column.visibleEnd; ++i) {
      const size_t k = size_t(i - column.start);
      EXPECT_NEAR(column.carets[k + 1] - column.carets[k], step, 1e-6) << i;
    }
    EXPECT_LE(column.carets[size_t(column.visibleEnd - column.start)], 80 + 1e-6) << "inside the frame's height";
  }
  EXPECT_EQ(layout.lines[0].visibleEnd - layout.lines[0].start, int32_t(60 / step));

  const LaidLine& first = layout.lines[0];
  const lm::FixedRect caret = layout.CaretOn(0, first.start + 1);
  EXPECT_EQ(caret.top, caret.bottom) << "a flat bar";
  EXPECT_NEAR(lm::FixedToDouble(caret.top), 20 + step, 1e-3);
  EXPECT_NEAR(lm::FixedToDouble(caret.right), 110, 1e-3);
  EXPECT_NEAR(lm::FixedToDouble(caret.left), 110 - first.height, 1e-3);
  const lm::FixedRect end = layout.CaretOn(0, first.end);
  EXPECT_NEAR(lm::FixedToDouble(end.top), first.carets[size_t(first.visibleEnd - first.start)], 1e-3)
      << "past the column's last character: its whole length";

  // Inside the second column, just below its second character's top.
  const LaidLine& second = layout.lines[1];
  const double across = -(second.top + second.height / 2);
  EXPECT_EQ(layout.OffsetAt(across, second.carets[1] + step * 0.2, int32_t(chars.size())), second.start + 1);
  EXPECT_EQ(layout.OffsetAt(across, second.carets[1] + step * 0.8, int32_t(chars.size())), second.start + 2);
}

// A vertical frame's columns take what a horizontal frame's lines take, a
// quarter turned: the bands count leftwards from the right edge and indent
// down from the top, the columns keep clear of the areas beside them, the
// slant moves each column's start down by its owner's answer for the
// column's place from the right edge, and a link's capacity is a width.
TEST_F(TextLayoutTest, VerticalColumnsTakeBandsAreasSlantAndCapacityAcrossTheFrame) {
  const lm::host::TextContent content = Content(kTextLayoutSample);
  const auto right = [](const LaidLine& c) { return -c.top; };
  const auto left = [](const LaidLine& c) { return -(c.top + c.height); };
  const auto end = [](const LaidLine& c) { return c.carets[size_t(c.visibleEnd - c.start)]; };
  auto vertical = [](double width, double height) {
    LayoutRequest request = Frame(width, height);  // left 10, top 20
    request.vertical = true;
    return request;
  };
  const TextLayout plain = LayOut(content, vertical(100, 200));
  ASSERT_GE(plain.lines.size(), 5u);
  const double step = plain.lines[0].height;

  // Columns 24 to 60 points left of the right edge (110): 68 points long, 10 down.
  LayoutRequest banded = vertical(100, 200);
  const std::vector<std::byte> bands =
      WrapBlock(24, std::vector<lm::WrapBand>(9, {TextLayoutF(10), TextLayoutF(68)}), 4);
  banded.shapeBlock = bands;
  const TextLayout wrapped = LayOut(content, banded);
  EXPECT_TRUE(wrapped.shapeProblem.empty()) << wrapped.shapeProblem;
  int inBands = 0, longer = 0;
  for (const LaidLine& column : wrapped.lines) {
    if (110 - left(column) > 24 && 110 - right(column) < 60) {
      ++inBands;
      EXPECT_GE(column.carets.front(), 30 - 1e-6) << column.start;
      EXPECT_LE(end(column), 98 + 1e-6) << column.start;
    } else if (end(column) > 98) {
      ++longer;
    }
  }
  EXPECT_GE(inBands, 2);
  EXPECT_GT(longer, 0) << "columns outside the bands keep the frame's height";

  // A box across the lower half of the columns 60 to 80 points across.
  LayoutRequest beside = vertical(100, 200);
  beside.repellers = {{60, 100, 80, 240, false}};
  for (const LaidLine& column : LayOut(content, beside).lines) {
    if (left(column) < 80 && right(column) > 60) {
      EXPECT_LE(end(column), 100 + 1e-6) << "a column at " << right(column) << " runs into the box";
    }
  }

  // Each column two points further down than the one right of it.
  LayoutRequest slanted = vertical(100, 200);
  const std::vector<std::byte> slant = SlantBlock();
  slanted.shapeBlock = slant;
  slanted.slant = [step](double, double across) -> std::optional<double> { return 2 * std::round(across / step); };
  const TextLayout turned = LayOut(content, slanted);
  for (size_t i = 0; i < turned.lines.size(); ++i) {
    EXPECT_NEAR(turned.lines[i].carets.front(), 20 + 2.0 * double(i), 1e-6) << i;
  }

  // A capacity of 30 points holds two whole columns.
  LayoutRequest linked = vertical(100, 200);
  const std::vector<std::byte> link = LinkBlock(30);
  linked.shapeBlock = link;
  const TextLayout held = LayOut(content, linked);
  ASSERT_EQ(held.lines.size(), 2u);
  EXPECT_EQ(held.overflow, plain.lines[2].start);
  EXPECT_NEAR(held.neededHeight, 3 * step, 1e-9) << "the width to the refused column's left";
}

}  // namespace
