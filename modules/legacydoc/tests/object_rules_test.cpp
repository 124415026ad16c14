// The rules of stored records that need no document: bounds of both byte
// orders, pattern numbers and their reduction, drawing scales, the export's
// progress plan, table offsets, extended reals, the colour table, dashes and
// the label precision of dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine_host.h"
#include "export/export_sections.h"
#include "export/export_walk.h"
#include "import/document_builder.h"
#include "import/import_state.h"
#include "objects/dimension_objects.h"
#include "objects/object_record.h"
#include "objects/patterns.h"
#include "sdk/byte_order.h"
#include "v3/document_reader.h"
#include "v3/file_layout.h"

namespace {

using namespace lm::legacydoc;

TEST(ObjectRules, BoundsOfBothByteOrders) {
  const int16_t windows[4] = {10, 20, 110, 220};
  const uint16_t none[4] = {0, 0, 0, 0};
  const lm::FixedRect w = StoredRect(windows, none, true);
  EXPECT_EQ(w.top, 20 << 16);
  EXPECT_EQ(w.left, 10 << 16);
  EXPECT_EQ(w.bottom, 220 << 16);
  EXPECT_EQ(w.right, 110 << 16);
  const int16_t mac[4] = {-5, 10, 110, 220};
  const uint16_t halves[4] = {0x8000, 0, 0, 0x4000};
  const lm::FixedRect m = StoredRect(mac, halves, false);
  EXPECT_EQ(m.top, -5 * 65536 + 0x8000);
  EXPECT_EQ(m.left, 10 << 16);
  EXPECT_EQ(m.right, (220 << 16) + 0x4000);
}

TEST(ObjectRules, RecordsKeepEveryFieldThroughTheWindowsForm) {
  ObjectRecord r{};
  r.boundsWhole[0] = -3;
  r.kind = 9;
  r.penWidth = 2;
  r.flags = 0x9001;
  r.dataOffset = 0x10020;
  r.colorPair = 7;
  r.foreColor = {1, 2, 3};
  r.angle = -45;
  r.code = lm::FourCC("Macr");
  uint8_t bytes[86];
  EncodeObjectRecord(r, bytes);
  EXPECT_EQ(bytes[82], 'M');  // reading order
  const ObjectRecord back = DecodeObjectRecord(bytes, true);
  EXPECT_EQ(back.boundsWhole[0], -3);
  EXPECT_EQ(back.kind, 9);
  EXPECT_EQ(back.flags, 0x9001);
  EXPECT_EQ(back.dataOffset, 0x10020u);
  EXPECT_EQ(back.colorPair, 7);
  EXPECT_EQ(back.foreColor.blue, 3);
  EXPECT_EQ(back.angle, -45);
  EXPECT_EQ(back.code, lm::FourCC("Macr"));
}

TEST(ObjectRules, TintPatternNumbers) {
  EXPECT_EQ(TintPatternIndex(154), 1);
  EXPECT_EQ(TintPatternIndex(200), 31);
  EXPECT_EQ(TintPatternIndex(255), 65);
  // The built-in tints run from white to black with one more dot each time.
  const uint8_t* tints = TintPatterns();
  EXPECT_EQ(lm::LoadLE16(tints), 65);
  for (int n = 1; n <= 65; ++n) {
    int dots = 0;
    for (int row = 0; row < 8; ++row) dots += __builtin_popcount(tints[2 + (n - 1) * 8 + row]);
    EXPECT_EQ(dots, n - 1) << n;
  }
}

TEST(ObjectRules, PatternReductionByMode) {
  const lm::CMYKColor16 fore{1000, 2000, 3000, 4000}, back{500, 600, 700, 800};
  struct Case {
    uint8_t bits;
    uint8_t mode;
    PatternColor expected;
    lm::CMYKColor16 fore, back;
  } const cases[] = {
      {0x00, 8, PatternColor::kBackground, fore, back},
      {0xFF, 8, PatternColor::kForeground, fore, back},
      {0xAA, 8, PatternColor::kMixed, fore, back},
      {0x00, 9, PatternColor::kBackground, fore, {0, 0, 0, 0}},
      {0xFF, 10, PatternColor::kForeground, {0, 0, 0, 65535}, {0, 0, 0, 0}},
      {0xFF, 11, PatternColor::kForeground, back, {0, 0, 0, 0}},
      // 12 inverts: all zeros become all ones, which takes the foreground as background too.
      {0x00, 12, PatternColor::kForeground, fore, fore},
      {0xFF, 12, PatternColor::kBackground, back, back},
      // 13 inverts and acts as 9.
      {0xFF, 13, PatternColor::kBackground, fore, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Pattern8 p;
    p.fill(c.bits);
    lm::CMYKColor16 f = fore, b = back;
    EXPECT_EQ(ReducePattern(p, c.mode, f, b), c.expected) << int(c.mode) << " " << int(c.bits);
    EXPECT_EQ(f.black, c.fore.black) << int(c.mode);
    EXPECT_EQ(f.cyan, c.fore.cyan) << int(c.mode);
    EXPECT_EQ(b.black, c.back.black) << int(c.mode);
    EXPECT_EQ(b.cyan, c.back.cyan) << int(c.mode);
  }
}

TEST(ObjectRules, MacintoshDrawingScales) {
  EXPECT_EQ(MacintoshScale(-4), 4 << 16);
  EXPECT_EQ(MacintoshScale(4), 1 << 14);
  // A ratio of 0 would be an infinite reduction: the drawing stays unscaled.
  EXPECT_EQ(MacintoshScale(0), 1 << 16);
}

TEST(ObjectRules, ImportProgressSteps) {
  ResetImport();
  SetProgressSteps(50);
  EXPECT_EQ(Import().progressStep, 1);
  EXPECT_NEAR(Import().progressScale / 100, 0.0192, 1e-12);
  SetProgressSteps(960);
  EXPECT_EQ(Import().progressStep, 10);
  EXPECT_EQ(Import().progressScale, 1.0);
}

TEST(ObjectRules, ExportProgressPlans) {
  const ProgressPlan small = PlanExportProgress(45);
  EXPECT_EQ(small.every, 1);
  EXPECT_DOUBLE_EQ(small.step, 2.0);
  const ProgressPlan large = PlanExportProgress(900);
  EXPECT_EQ(large.every, 10);
  EXPECT_DOUBLE_EQ(large.step, 1.0);
  const ProgressPlan none = PlanExportProgress(0);
  EXPECT_EQ(none.every, 0);
  EXPECT_DOUBLE_EQ(none.step, 0.9);
}

TEST(ObjectRules, ObjectTableSizes) {
  EXPECT_EQ(TableOffset(800), 68804u);
  EXPECT_EQ(TableOffset(763), 65536u + 86u);
  EXPECT_EQ(TableOffset(762), 65536u);
}

TEST(ObjectRules, ExtendedRealsOfTheDocumentRecord) {
  uint8_t bytes[10];
  EncodeExtendedReal(9.0, bytes);
  EXPECT_EQ(lm::LoadLE16(bytes + 8), 0x4002);
  EXPECT_EQ(bytes[7], 0x90);
  EXPECT_DOUBLE_EQ(DecodeExtendedReal(bytes), 9.0);
  EncodeExtendedReal(0.125, bytes);
  EXPECT_EQ(lm::LoadLE16(bytes + 8), 0x3FFC);
  EXPECT_EQ(bytes[7], 0x80);
  EXPECT_DOUBLE_EQ(DecodeExtendedReal(bytes), 0.125);
}

TEST(ObjectRules, ColorTableTakesThePaletteThenTheSystemColors) {
  for (int32_t count : {300, 10}) {
    std::vector<uint8_t> palette(size_t(count) * 6);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7 + 3);
    uint8_t table[1536];
    BuildColorTable(palette.data(), count, table);
    const int32_t taken = std::min(count, 256);
    EXPECT_EQ(std::memcmp(table, palette.data(), size_t(taken) * 6), 0) << count;
    EXPECT_EQ(std::memcmp(table + taken * 6, PaletteTable() + taken * 6, size_t(256 - taken) * 6), 0) << count;
  }
  // The system palette: white first, black last, the red ramp after the cube.
  EXPECT_EQ(lm::LoadLE16(PaletteTable()), 0xFFFF);
  EXPECT_EQ(lm::LoadLE16(PaletteTable() + 255 * 6 + 4), 0);
  EXPECT_EQ(lm::LoadLE16(PaletteTable() + 215 * 6), 0xEEEE);
  EXPECT_EQ(lm::LoadLE16(PaletteTable() + 215 * 6 + 2), 0);
  // The stored pattern section starts with its count of 120.
  EXPECT_EQ(DocumentPatterns()[0], 0x78);
  EXPECT_EQ(DocumentPatterns()[1], 0x00);
}

TEST(ObjectRules, EqualDashesShareOneRecord) {
  fixtures::EngineHost engine;
  DocumentReader reader;
  ExportWalk walk(reader);
  const lm::Fixed a[2] = {6 << 16, 3 << 16}, b[2] = {6 << 16, 4 << 16};
  EXPECT_EQ(walk.AddDash(2, a), 1);
  EXPECT_EQ(walk.AddDash(2, b), 2);
  EXPECT_EQ(walk.AddDash(2, a), 1);
  EXPECT_EQ(walk.AddDash(1, a), 3);
  EXPECT_EQ(walk.dashCount(), 3);
}

}  // namespace

TEST(ObjectRules, DimensionLabelPrecisionByTheUnitsDecimals) {
  struct Case {
    bool decimals;
    int32_t denominator;
    int16_t code;
  };
  const Case cases[] = {{false, 100, 6}, {true, 0, 6},    {true, 1, 1},     {true, 10, 2},
                        {true, 100, 3},  {true, 1000, 4}, {true, 10000, 5}, {true, 16, 2}};
  for (const Case& c : cases) EXPECT_EQ(PrecisionCode(c.decimals, c.denominator, 2), c.code) << c.denominator;
}
