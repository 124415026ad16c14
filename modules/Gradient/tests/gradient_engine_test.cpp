// The gradient engine called directly: the working record, the step table,
// the checks and choices of the fill drawing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gradient_fill.h"
#include "gradient_fixture.h"
#include "gradient_steps.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "ink_data.h"

namespace {

using namespace gradient_test;
using namespace lm::gradient;

class GradientRecordTest : public EngineTest {};

TEST_F(GradientRecordTest, TransparencyRecordWritesGreyLevels) {
  lm::GradientRecord record{};
  record.kind = lm::kGradientRadial;
  record.startLevel = 100 << 16;
  record.endLevel = 50 << 16;
  lm::GradientInk ink;
  ASSERT_EQ(RecordToInk(record, ink), 0);
  ASSERT_EQ(ink.stops.size(), 2u);
  EXPECT_EQ(ink.stops[0].color.components[0], 65535);
  EXPECT_EQ(ink.stops[1].color.components[0], 32767);
  EXPECT_TRUE(ink.header.flags & lm::kGradientTransparency);
  EXPECT_TRUE(ink.header.flags & lm::kGradientEditorPoints);
}

TEST_F(GradientRecordTest, KindsWrittenAndRefused) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 5}, {6, 6}, {0, -1}, {7, -1}};
  for (const auto& [kind, written] : cases) {
    lm::GradientRecord record{};
    record.kind = kind;
    record.hasColors = 1;
    lm::GradientInk ink;
    const int32_t status = RecordToInk(record, ink);
    if (written < 0) {
      EXPECT_EQ(status, lm::kResultRefused) << kind;
    } else {
      ASSERT_EQ(status, 0) << kind;
      EXPECT_EQ(ink.header.kind, written) << kind;
    }
  }
}

TEST_F(GradientRecordTest, IntermediateFractionsBecomePositions) {
  lm::GradientRecord record{};
  record.kind = lm::kGradientRadial;
  record.hasColors = 1;
  record.midCount = 3;
  record.positions[0] = 1.5f, record.positions[1] = -0.2f, record.positions[2] = 0.333f;
  lm::GradientInk ink;
  ASSERT_EQ(RecordToInk(record, ink), 0);
  std::vector<int32_t> positions;
  for (const auto& stop : ink.stops) positions.push_back(stop.position);
  EXPECT_EQ(positions, (std::vector<int32_t>{0, 0, 33, 100, 100}));
}

TEST_F(GradientRecordTest, ReadingHonoursTheRecordsCapacity) {
  lm::GradientRecord record{};
  record.hasColors = 1;
  auto spiral = Ink(lm::kGradientSpiral, {{0, Rgb(1, 1, 1)}, {100, Rgb(2, 2, 2)}});
  ASSERT_EQ(FillRecordFromInkData(record, spiral), 0);
  EXPECT_EQ(record.positions[0], 0.0f);
  EXPECT_EQ(record.positions[1], 1.0f);

  lm::GradientInk many = Ink(1, {});
  for (int i = 0; i < 33; ++i) many.stops.push_back({i * 3, Rgb(1, 1, 1), {}});
  lm::GradientRecord full{};
  full.hasColors = 1;
  EXPECT_EQ(FillRecordFromInkData(full, many), lm::kResultRefused);
  full.hasColors = 0;  // levels hold 32 intermediate stops
  EXPECT_EQ(FillRecordFromInkData(full, many), 0);
  many.stops.resize(35);
  EXPECT_EQ(FillRecordFromInkData(full, many), lm::kResultRefused);
}

TEST_F(GradientRecordTest, OldLayoutExportCutsLongNames) {
  auto ink = Ink(2, {{0, Rgb(1, 1, 1)}, {100, Rgb(2, 2, 2)}});
  std::memset(ink.stops[0].name, 'x', 31);
  const auto old = CurrentToOldInk(ink);
  ASSERT_TRUE(old.has_value());
  ASSERT_EQ(old->size(), 72u + 58 * 2);
  const char* name = reinterpret_cast<const char*>(old->data() + 72 + 28 * 2);
  EXPECT_EQ(strnlen(name, 30), 29u);
  ink.header.revision = 1537;
  EXPECT_FALSE(CurrentToOldInk(ink).has_value());
}

class StepTable : public EngineTest {};

TEST_F(StepTable, EndsAndLeadingSteps) {
  GradientSteps steps;
  ASSERT_EQ(BuildGradientSteps(Ink(1, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}), 256, steps, false), 0);
  EXPECT_EQ(steps.entries[0].color.components[0], 65535);
  EXPECT_EQ(steps.entries[255].color.components[2], 65535);
  EXPECT_EQ(steps.entries[255].color.components[0], 0);

  ASSERT_EQ(BuildGradientSteps(Ink(1, {{50, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}), 256, steps, false), 0);
  for (int i = 0; i <= 127; ++i) EXPECT_EQ(steps.entries[size_t(i)].color.components[0], 65535) << i;
  EXPECT_LT(steps.entries[200].color.components[0], 65535);
}

TEST_F(StepTable, TransparentMiddleStopKeepsColourAndDipsOpacity) {
  GradientSteps steps;
  const auto ink = Ink(1, {{0, Rgb(65535, 0, 0)}, {50, Rgb(0, 0, 0, lm::kStopTransparent)}, {100, Rgb(65535, 0, 0)}});
  ASSERT_EQ(BuildGradientSteps(ink, 256, steps, false), 0);
  uint32_t lowest = 0xFFFF;
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(steps.entries[size_t(i)].color.components[0], 65535) << i;
    EXPECT_EQ(steps.entries[size_t(i)].color.components[1], 0) << i;
    lowest = std::min(lowest, steps.entries[size_t(i)].opacity);
  }
  EXPECT_EQ(steps.entries[0].opacity, 0xFFFFu);
  EXPECT_EQ(lowest, 0u);
}

TEST_F(StepTable, RainbowRunsOnceAroundTheHueCircle) {
  GradientSteps steps;
  ASSERT_EQ(BuildGradientSteps(Ink(1, {{0, Rgb(65535, 0, 0)}, {100, Rgb(65535, 0, 0)}}, lm::kGradientRainbow), 256,
                               steps, false),
            0);
  // A third of the way: green dominates; two thirds: blue.
  const auto& third = steps.entries[85].color.components;
  const auto& twoThirds = steps.entries[171].color.components;
  EXPECT_GT(third[1], third[0]);
  EXPECT_GT(twoThirds[2], twoThirds[1]);
  EXPECT_EQ(steps.entries[255].color.components[0], 65535);
}

TEST_F(StepTable, GreyTableFromLevelsSkipsTheFirstStop) {
  GradientSteps steps;
  const auto ink = Ink(1, {{0, Rgb(0, 0, 0)}, {50, Rgb(40000, 40000, 40000)}, {100, Rgb(65535, 65535, 65535)}},
                       lm::kGradientGreyTable);
  ASSERT_EQ(BuildGradientSteps(ink, 256, steps, true), 0);
  ASSERT_EQ(steps.greyTable.size(), 256u);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(steps.greyTable[size_t(i)], 40000 >> 8) << i;
  EXPECT_GT(steps.greyTable[200], 40000 >> 8);
  EXPECT_EQ(steps.greyTable[255], (40000 + 25535 * 127 / 128) >> 8);
}

TEST_F(StepTable, StoredTableIsRebuiltAndUsed) {
  auto ink = Ink(1, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}});
  ASSERT_EQ(StoreGradientColorTable(ink), 0);
  EXPECT_TRUE(ink.header.flags & lm::kGradientTableValid);
  GradientSteps steps;
  ASSERT_EQ(BuildGradientSteps(ink, 256, steps, true), 0);
  EXPECT_TRUE(steps.entries.empty());  // the stored table stands for the steps
  EXPECT_TRUE(std::equal(steps.rgbTable.begin(), steps.rgbTable.end(), ink.header.colorTable));
}

// The lookup table of red to blue against ImageMagick's own gradient.
TEST_F(StepTable, RgbTableMatchesAnIndependentGradient) {
  auto ink = Ink(1, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}});
  GradientSteps steps;
  ASSERT_EQ(BuildGradientSteps(ink, 256, steps, true), 0);
  ASSERT_EQ(steps.rgbTable.size(), 768u);
  lm::testing::TempFolder dir;
  const auto png = dir / "gradient.png";
  const auto column = dir / "column.txt";
  const auto script = dir / "column.py";
  ASSERT_TRUE(lm::testing::WriteFile(script,
                                     "from PIL import Image\nimport sys\n"
                                     "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                     "rows = ['%d %d %d' % im.getpixel((0, y)) for y in range(256)]\n"
                                     "open(sys.argv[2], 'w').write('\\n'.join(rows))\n"));
  int status = -1;
  const std::string made = lm::testing::RunCommand(
      "/usr/bin/convert -size 1x256 'gradient:#ff0000-#0000ff' '" + png.string() + "'", &status);
  ASSERT_EQ(status, 0) << made;
  const std::string read = lm::testing::RunCommand(
      "/usr/bin/python3 '" + script.string() + "' '" + png.string() + "' '" + column.string() + "'", &status);
  ASSERT_EQ(status, 0) << read;
  std::ifstream in(column);
  for (int i = 0; i < 256; ++i) {
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(in >> r >> g >> b);
    EXPECT_NEAR(steps.rgbTable[size_t(i)], r, 1) << i;
    EXPECT_NEAR(steps.rgbTable[size_t(256 + i)], g, 1) << i;
    EXPECT_NEAR(steps.rgbTable[size_t(512 + i)], b, 1) << i;
  }
}

class FillChoices : public EngineTest {};

TEST_F(FillChoices, StopsAreClampedSortedAndDeduplicated) {
  auto ink = Ink(1, {{120, Rgb(1, 0, 0)}, {-5, Rgb(2, 0, 0)}, {50, Rgb(3, 0, 0)}});
  NormalizeGradientStops(ink);
  ASSERT_EQ(ink.stops.size(), 3u);
  EXPECT_EQ(ink.stops[0].position, 0);
  EXPECT_EQ(ink.stops[1].position, 50);
  EXPECT_EQ(ink.stops[2].position, 100);
  EXPECT_EQ(ink.stops[0].color.components[0], 2);
  EXPECT_EQ(ink.stops[2].color.components[0], 1);

  auto twins = Ink(1, {{0, Rgb(1, 0, 0)}, {50, Rgb(2, 0, 0)}, {50, Rgb(3, 0, 0)}, {100, Rgb(4, 0, 0)}});
  NormalizeGradientStops(twins);
  ASSERT_EQ(twins.stops.size(), 3u);
  EXPECT_EQ(twins.stops[1].color.components[0], 3);
  EXPECT_EQ(twins.header.stopCount, 3);
}

TEST_F(FillChoices, UnknownKindsAndTooManyStopsBecomeNoGradient) {
  for (int32_t kind : {6, 7, -1}) {
    auto ink = Ink(kind, {{0, Rgb(1, 0, 0)}, {100, Rgb(2, 0, 0)}});
    ValidateGradientForDrawing(ink);
    EXPECT_EQ(ink.header.kind, 0) << kind;
  }
  auto many = Ink(1, {});
  many.stops.resize(101);
  ValidateGradientForDrawing(many);
  EXPECT_EQ(many.header.kind, 0);
  auto box = Ink(4, {{0, Rgb(1, 0, 0)}, {100, Rgb(2, 0, 0)}});
  box.header.startPoint = {0x10000, 0x10000};
  box.header.endPoint = {0, 0};
  ValidateGradientForDrawing(box);
  EXPECT_EQ(box.header.startPoint.v, 0);
  EXPECT_EQ(box.header.endPoint.h, 0x10000);
}

TEST_F(FillChoices, StepCounts) {
  struct Case {
    int32_t percent, kind, height, width, drawMode, expected;
  };
  const Case cases[] = {
      {100, 1, 1000, 1000, 2, 80},   // base 40, doubled
      {500, 1, 1000, 1000, 2, 160},  // base 80
      {100, 1, 4, 4, 2, 20},         // at most 10, doubled
      {100, 4, 30, 20, 2, 80},       // m = 60: min(40, 60) doubled
      {100, 1, 1000, 1000, 1, 40},   // draw mode 1: the base itself
  };
  for (const Case& c : cases) {
    StepCountInput in;
    in.stepPercent = c.percent;
    in.kind = c.kind;
    in.viewHeight = c.height;
    in.viewWidth = c.width;
    in.drawMode = c.drawMode;
    EXPECT_EQ(ChooseStepCount(in), c.expected) << c.percent << " " << c.kind << " " << c.height;
  }
  StepCountInput printing;
  printing.outputMode = 1;
  EXPECT_EQ(ChooseStepCount(printing), 256);
}

TEST_F(FillChoices, DrawerByOutputDrawModeAndMatrix) {
  const lm::Matrix rotate = {{0, 1, 0, -1, 0, 0, 0, 0, 1}};
  const lm::Matrix mirror = {{-1, 0, 0, 0, 1, 0, 0, 0, 1}};
  const lm::Matrix identity = lm::kIdentityMatrix;
  struct Case {
    const char* name;
    int32_t outputMode, drawMode, kind;
    const lm::Matrix* matrix;
    bool transparent, suite;
    DrawerKind drawer;
    bool abort;
    int32_t steps;
    bool stored;
  };
  const Case cases[] = {
      {"screen", 0, 1, 1, nullptr, false, false, DrawerKind::Pixels, false, 256, true},
      {"print", 1, 1, 1, nullptr, false, false, DrawerKind::BandsDirect, false, 80, false},
      {"export", 2, 1, 1, nullptr, false, false, DrawerKind::BandsDirect, false, 80, false},
      {"composite", 4, 1, 3, nullptr, false, false, DrawerKind::BandsDirect, false, 80, false},
      {"rotated", 0, 1, 1, &rotate, false, false, DrawerKind::BandsOffscreen, false, 80, false},
      {"rotated shape", 0, 1, 3, &rotate, false, false, DrawerKind::Pixels, false, 256, true},
      {"mirrored", 0, 1, 2, &mirror, false, false, DrawerKind::BandsOffscreen, false, 80, false},
      {"identity", 0, 1, 2, &identity, false, false, DrawerKind::Pixels, false, 256, true},
      {"transparent", 0, 1, 1, nullptr, true, false, DrawerKind::Pixels, false, 256, false},
      {"whole", 0, -999, 3, &rotate, false, false, DrawerKind::Pixels, false, 256, true},
      {"draw mode 3", 0, 3, 1, nullptr, false, false, DrawerKind::BandsDirect, false, 80, false},
      {"suite rotated", 0, 1, 1, &rotate, false, true, DrawerKind::Pixels, true, 80, false},
      {"suite mirrored", 0, 1, 1, &mirror, false, true, DrawerKind::Pixels, true, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingInput in;
    in.outputMode = c.outputMode;
    in.drawMode = c.drawMode;
    in.kind = c.kind;
    in.matrix = c.matrix;
    in.transparent = c.transparent;
    in.suiteRequest = c.suite;
    in.stepCount = 80;
    const DrawingChoice choice = ChooseDrawing(in);
    EXPECT_EQ(choice.abort, c.abort);
    if (c.abort) continue;
    EXPECT_EQ(choice.drawer, c.drawer);
    EXPECT_EQ(choice.stepCount, c.steps);
    EXPECT_EQ(choice.useStoredTable, c.stored);
  }
  DrawingInput whole;
  whole.drawMode = -999;
  whole.kind = lm::kGradientShape;
  EXPECT_EQ(ChooseDrawing(whole).kind, lm::kGradientRectangular);
  DrawingInput mirrored;
  mirrored.matrix = &mirror;
  EXPECT_TRUE(ChooseDrawing(mirrored).flipHorizontal);
  DrawingInput exporting;
  exporting.drawMode = 3;
  exporting.stateFlags = lm::kDrawExporting;
  EXPECT_EQ(ChooseDrawing(exporting).drawer, DrawerKind::Pixels);
}

}  // namespace

namespace {

struct Recorded {
  std::string drawer;
  lm::FixedRect frame;
  int32_t steps;
  uint32_t flags;
  bool stored;
};
std::vector<Recorded>& Calls() {
  static std::vector<Recorded> calls;
  return calls;
}
template <const char* Name>
int32_t Record(const DrawerArguments& a) {
  Calls().push_back({Name, a.frame, a.stepCount, a.ink.header.flags, a.useStoredTable});
  return 0;
}
constexpr char kBands[] = "bands", kOffscreen[] = "offscreen", kPixels[] = "pixels";

class FillDrawing : public EngineTest {
 protected:
  FillDrawing() {
    saved_ = Drawers();
    Drawers() = {&Record<kBands>, &Record<kOffscreen>, &Record<kPixels>};
    Calls().clear();
    host_.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~FillDrawing() override { Drawers() = saved_; }

  int32_t Draw(const std::vector<uint8_t>& data, lm::InkRef* made = nullptr) {
    const lm::InkRef ink =
        host_.host().procs().AddInk(lm::kGradientToolCode, data.data(), uint32_t(data.size()), nullptr);
    if (made) *made = ink;
    lm::DrawFillRecord fill{};
    fill.ink = ink;
    fill.area = {10 << 16, 20 << 16, 110 << 16, 220 << 16};
    fill.stepPercent = 100;
    host_.host().procs().DefaultFillGeometry(&fill.area, &fill.geometry);
    return HandleDrawFill(fill);
  }
  GradientDrawers saved_;
};

TEST_F(FillDrawing, ScreenDrawingChoosesThePixelRenderer) {
  ASSERT_EQ(Draw(Bytes(Ink(2, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}))), 0);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].drawer, "pixels");
  EXPECT_EQ(Calls()[0].steps, 256);
  EXPECT_TRUE(Calls()[0].stored);
  EXPECT_EQ(Calls()[0].frame.bottom - Calls()[0].frame.top, 100 << 16);
}

TEST_F(FillDrawing, OlderLayoutIsConvertedForDrawing) {
  std::vector<uint8_t> old(56 + 2 * 28, 0);
  lm::StoreLE32(old.data(), 2);
  lm::StoreLE32(old.data() + 4, 2);
  lm::StoreLE32(old.data() + 56 + 28, 100);
  ASSERT_EQ(Draw(old), 0);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].drawer, "pixels");
}

// Drawing never changes the document's ink: a spiral draws the placeholder
// and keeps its kind; data that says more than it holds draws nothing.
TEST_F(FillDrawing, DrawingLeavesTheStoredInkAlone) {
  const auto spiral = Bytes(Ink(6, {{100, Rgb(1, 0, 0)}, {0, Rgb(2, 0, 0)}}));
  lm::InkRef ink = 0;
  ASSERT_EQ(Draw(spiral, &ink), 0);
  EXPECT_TRUE(Calls().empty());
  const auto* stored = static_cast<const uint8_t*>(host_.host().procs().GetInkData(ink));
  EXPECT_EQ(std::vector<uint8_t>(stored, stored + spiral.size()), spiral);

  auto overlong = Bytes(Ink(1, {{0, Rgb(1, 0, 0)}, {100, Rgb(2, 0, 0)}}));
  lm::StoreLE32(overlong.data() + 32, 5000);
  EXPECT_EQ(Draw(overlong), 0);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
