// Color Range: the falloff and grey tables, the hue and tone rules, the
// sampling tools, the preview geometry and tiles, and runs of the command
// on an edited image (the mask pass, the selection limit, the refused rule,
// the recorded action and its descriptor).
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "color_range_rules.h"
#include "color_range_settings.h"
#include "color_range_state.h"
#include "host/actions.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "paint_edit_fixture.h"
#include "sdk/services/action_service.h"
#include "sdk/services/image_mode_service.h"

namespace lm::pixelfx {
namespace {

TEST(ColorRangeTables, FalloffAndGreyLevelsFollowTheirWorkedValues) {
  const struct {
    int32_t fuzziness;
    int32_t distance;
    uint8_t expected;
  } falloffs[] = {{40, 0, 255},
                  {40, 1, 254},
                  {40, 10, 199},
                  {40, 20, 94},
                  {40, 27, 41},
                  {40, 40, 5},
                  {40, 41, 0},
                  {0, 0, 255},
                  {0, 1, 0},
                  {38, 1, 254},
                  {200, 200, 5},
                  {200, 201, 0},
                  // beyond the dialog's range: held to 200
                  {900, 200, 5},
                  {900, 201, 0},
                  {-5, 1, 0}};
  for (const auto& c : falloffs) {
    uint8_t table[256];
    BuildFalloffTable(table, c.fuzziness);
    EXPECT_EQ(table[c.distance], c.expected) << c.fuzziness << " at " << c.distance;
  }
  const struct {
    uint8_t low, high;
    int32_t fuzziness;
    int32_t grey;
    uint8_t expected;
  } greys[] = {{127, 126, 40, 126, 254}, {127, 126, 40, 127, 254}, {127, 126, 40, 100, 41}, {100, 150, 0, 99, 0},
               {100, 150, 0, 100, 255},  {100, 150, 0, 150, 255},  {100, 150, 0, 151, 0}};
  for (const auto& c : greys) {
    uint8_t falloff[256];
    uint8_t table[256];
    BuildFalloffTable(falloff, c.fuzziness);
    const uint8_t ranges[6] = {c.low, c.high, 0, 0, 0, 0};
    BuildGrayLevelTable(table, ranges, falloff);
    EXPECT_EQ(table[c.grey], c.expected) << int(c.low) << ".." << int(c.high) << " grey " << c.grey;
  }
}

TEST(ColorRangeRules, HuesOfRgbAndLabPixels) {
  const struct {
    uint8_t r, g, b;
    int16_t select;
    uint8_t expected;
  } rgb[] = {{255, 0, 0, kSelectReds, 255},      {255, 0, 0, kSelectYellows, 0},   {255, 0, 0, kSelectMagentas, 0},
             {255, 255, 0, kSelectYellows, 255}, {255, 255, 0, kSelectReds, 0},    {255, 255, 0, kSelectGreens, 0},
             {0, 200, 150, kSelectCyans, 150},   {30, 20, 200, kSelectBlues, 170}, {200, 10, 180, kSelectMagentas, 170},
             {10, 90, 40, kSelectGreens, 50},    {128, 128, 128, kSelectReds, 0},  {128, 128, 128, kSelectCyans, 0},
             {128, 128, 128, kSelectBlues, 0}};
  for (const auto& c : rgb) {
    const uint8_t pixel[3] = {c.r, c.g, c.b};
    uint8_t mask = 77;
    const uint8_t ranges[6] = {};
    uint8_t falloff[256] = {};
    SelectRGB(c.select, {1, 1, pixel, 3, &mask, 1}, ranges, falloff);
    EXPECT_EQ(mask, c.expected) << int(c.r) << "," << int(c.g) << "," << int(c.b) << " rule " << c.select;
    const uint8_t cmyk[4] = {c.r, c.g, c.b, 9};
    mask = 77;
    SelectCMYK(c.select, {1, 1, cmyk, 4, &mask, 1}, ranges, falloff);
    EXPECT_EQ(mask, c.expected) << "the CMYK bytes as stored, rule " << c.select;
  }
  const struct {
    uint8_t a, b;
    int16_t select;
    uint8_t expected;
  } lab[] = {{128, 255, kSelectYellows, 255}, {0, 128, kSelectGreens, 255},     {128, 128, kSelectYellows, 0},
             {128, 128, kSelectGreens, 0},    {128, 128, kSelectBlues, 0},      {128, 128, kSelectMagentas, 0},
             {128, 0, kSelectBlues, 255},     {192, 128, kSelectMagentas, 128}, {138, 178, kSelectYellows, 80}};
  for (const auto& c : lab) {
    const uint8_t pixel[3] = {50, c.a, c.b};
    uint8_t mask = 77;
    const uint8_t ranges[6] = {};
    uint8_t falloff[256] = {};
    SelectLab(c.select, {1, 1, pixel, 3, &mask, 1}, ranges, falloff);
    EXPECT_EQ(mask, c.expected) << "a " << int(c.a) << " b " << int(c.b) << " rule " << c.select;
  }
  // Lab has no Reds and no Cyans: the rule writes nothing.
  for (const int16_t select : {kSelectReds, kSelectCyans}) {
    const uint8_t pixel[3] = {50, 255, 128};
    uint8_t mask = 77;
    const uint8_t ranges[6] = {};
    uint8_t falloff[256] = {};
    SelectLab(select, {1, 1, pixel, 3, &mask, 1}, ranges, falloff);
    EXPECT_EQ(mask, 77) << select;
    EXPECT_FALSE(HasColorRangeRule(kRangeModeLab, select));
  }
}

TEST(ColorRangeRules, TonesAndSampledRangesWithTheirFalloffs) {
  const struct {
    int16_t imageMode;
    int16_t select;
    uint8_t pixel[3];
    uint8_t expected;
  } cases[] = {
      {kRangeModeRGB, kSelectHighlights, {200, 220, 190}, 255},
      {kRangeModeRGB, kSelectHighlights, {189, 255, 255}, 254},
      {kRangeModeRGB, kSelectHighlights, {100, 255, 255}, 0},
      {kRangeModeRGB, kSelectShadows, {0, 66, 30}, 255},
      {kRangeModeRGB, kSelectMidtones, {104, 152, 153}, 254},
      // Lab's tones limit L only
      {kRangeModeLab, kSelectHighlights, {200, 0, 255}, 255},
      {kRangeModeLab, kSelectShadows, {67, 128, 128}, 254},
  };
  for (const auto& c : cases) {
    uint8_t mask = 77;
    const uint8_t ranges[6] = {1, 1, 1, 1, 1, 1};
    uint8_t falloff[256] = {};
    const RangeArea area{1, 1, c.pixel, 3, &mask, 1};
    if (c.imageMode == kRangeModeRGB) SelectRGB(c.select, area, ranges, falloff);
    if (c.imageMode == kRangeModeLab) SelectLab(c.select, area, ranges, falloff);
    EXPECT_EQ(mask, c.expected) << c.imageMode << " rule " << c.select << " pixel " << int(c.pixel[0]);
  }
  // Sampled colours: the largest channel distance, through the falloff.
  uint8_t falloff[256];
  BuildFalloffTable(falloff, 40);
  const uint8_t ranges[6] = {10, 20, 100, 100, 0, 255};
  const uint8_t pixels[] = {15, 100, 7, /**/ 30, 101, 0, /**/ 10, 90, 255, /**/ 80, 200, 30};
  uint8_t mask[4] = {};
  SelectByRanges({1, 4, pixels, 12, mask, 4}, ranges, falloff);
  EXPECT_THAT(mask, ::testing::ElementsAre(255, 199, 199, 0));
  // The palette's colour is compared, not the index.
  uint8_t palette[768] = {};
  palette[5] = 15, palette[256 + 5] = 100, palette[512 + 5] = 40;
  const uint8_t indices[2] = {5, 6};
  SelectByRangesPalette({1, 2, indices, 2, mask, 2}, ranges, falloff, palette);
  EXPECT_EQ(mask[0], 255);
  EXPECT_EQ(mask[1], 0) << "index 6 is black: 100 from channel 1's pair";
}

TEST(ColorRangeRules, SamplingToolsSetWidenAndNarrowTheRanges) {
  const struct {
    uint8_t before[2];
    uint8_t sample;
    int16_t tool;
    uint8_t after[2];
  } cases[] = {{{127, 126}, 80, 1, {80, 80}},  {{50, 150}, 30, 2, {30, 150}},   {{50, 150}, 200, 2, {50, 200}},
               {{50, 150}, 120, 3, {50, 120}}, {{50, 150}, 100, 3, {100, 150}}, {{50, 150}, 20, 3, {50, 150}},
               {{50, 150}, 220, 3, {50, 150}}};
  for (const auto& c : cases) {
    uint8_t ranges[6] = {c.before[0], c.before[1], c.before[0], c.before[1], c.before[0], c.before[1]};
    const uint8_t sample[3] = {c.sample, c.sample, c.sample};
    UpdateSampledRanges(ranges, sample, c.tool);
    EXPECT_EQ(ranges[0], c.after[0]) << "tool " << c.tool << " sample " << int(c.sample);
    EXPECT_EQ(ranges[1], c.after[1]) << "tool " << c.tool << " sample " << int(c.sample);
    EXPECT_EQ(ranges[5], c.after[1]);
  }
}

TEST(ColorRangePass, PreviewGeometryAndTiles) {
  const struct {
    Rect16 bounds;
    int32_t scale, rows, cols;
  } geometries[] = {{{0, 0, 300, 500}, 3, 100, 166},
                    {{0, 0, 50, 100}, 1, 50, 100},
                    {{0, 0, 1, 1}, 1, 1, 1},
                    {{0, 0, 20000, 30000}, 129, 155, 232},
                    {{100, 300, 400, 800}, 3, 100, 166}};
  for (const auto& g : geometries) {
    const ColorRangeGeometry got = ComputePreviewGeometry(g.bounds, 200, 233);
    EXPECT_EQ(got.previewScale, g.scale) << g.bounds.bottom << "x" << g.bounds.right;
    EXPECT_EQ(got.previewRows, g.rows) << g.bounds.bottom << "x" << g.bounds.right;
    EXPECT_EQ(got.previewCols, g.cols) << g.bounds.bottom << "x" << g.bounds.right;
    EXPECT_LE(got.previewRows, 200);
    EXPECT_LE(got.previewCols, 233);
  }
  EXPECT_EQ(ComputePreviewGeometry({0, 0, 0, 10}, 200, 233).previewRows, 0) << "an empty area has no preview";
  EXPECT_EQ(CountTiles(300, 300), 9);
  EXPECT_EQ(CountTiles(1, 1), 1);
  EXPECT_EQ(CountTiles(20000, 30000), 157 * 235);
  const Rect16 five = GetTileRect(300, 300, 5);
  EXPECT_EQ((std::vector<int>{five.top, five.left, five.bottom, five.right}), (std::vector<int>{128, 128, 256, 256}));
  const Rect16 nine = GetTileRect(300, 300, 9);
  EXPECT_EQ((std::vector<int>{nine.top, nine.left, nine.bottom, nine.right}), (std::vector<int>{256, 256, 300, 300}));
}

class ColorRangeRunTest : public PaintEditTest {
 protected:
  static ColorRangeSettings Rule(int16_t select, int16_t fuzziness = 40) {
    ColorRangeSettings s;
    s.selectMode = select;
    s.fuzziness = fuzziness;
    return s;
  }
};

// Red on the left of column 150, grey elsewhere, a blue band from row 200.
uint8_t ColorRangeTestPixel(int p, int r, int c) {
  if (r >= 200) return p == 2 ? 220 : 20;
  if (c < 150) return p == 0 ? 230 : 10;
  return 128;
}

TEST_F(ColorRangeRunTest, HueRulesSelectWholeImagesAcrossTilesAndWithinASelection) {
  ImageDoc* image = Edit(kModeRGB, 300, 300, ColorRangeTestPixel);
  ColorRangeSettings reds = Rule(kSelectReds);
  ASSERT_EQ(RunColorRange(true, &reds), 0);
  const struct {
    int32_t row, column;
    uint8_t expected;
  } full[] = {{0, 0, 220}, {150, 149, 220}, {150, 150, 0}, {199, 10, 220}, {200, 10, 0}, {299, 299, 0}, {10, 299, 0}};
  for (const auto& c : full) EXPECT_EQ(Selected(image, c.row, c.column), c.expected) << c.row << "," << c.column;
  // The flags are back as they were.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Record(image).channels[i].target, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Record(image).channels[i].shown, 1);
  // Within a selection inside one tile: nothing outside it is selected.
  const Rect16 inside{10, 10, 40, 200};
  ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &inside), 0);
  ColorRangeSettings blues = Rule(kSelectReds);
  ASSERT_EQ(RunColorRange(true, &blues), 0);
  EXPECT_EQ(Selected(image, 20, 20), 220);
  EXPECT_EQ(Selected(image, 20, 160), 0) << "grey inside the selection";
  EXPECT_EQ(Selected(image, 50, 20), 0) << "red outside the selection";
  EXPECT_EQ(Selected(image, 5, 5), 0);
}

TEST_F(ColorRangeRunTest, GreyImagesUseTheToneTableAndOneByOneImagesWork) {
  ImageDoc* grey = Edit(kModeGray, 130, 260, [](int, int, int c) { return uint8_t(c); });
  ColorRangeSettings highlights = Rule(kSelectHighlights);
  ASSERT_EQ(RunColorRange(true, &highlights), 0);
  EXPECT_EQ(Selected(grey, 129, 189), 254);
  EXPECT_EQ(Selected(grey, 0, 190), 255);
  EXPECT_EQ(Selected(grey, 0, 255), 255);
  EXPECT_EQ(Selected(grey, 5, 100), 0);
  host().painting().Leave();
  ImageDoc* dot = Edit(kModeRGB, 1, 1, [](int p, int, int) { return uint8_t(p == 1 ? 250 : 0); });
  ColorRangeSettings greens = Rule(kSelectGreens);
  ASSERT_EQ(RunColorRange(true, &greens), 0);
  EXPECT_EQ(Selected(dot, 0, 0), 250);
}

TEST_F(ColorRangeRunTest, ARuleTheModeHasNotIsRefusedAndTheSelectionStays) {
  ImageDoc* image = Edit(kModeLab, 140, 140, [](int p, int, int c) {
    return uint8_t(p == 0 ? 128 : c < 70 ? 250 : 128);
  });
  const Rect16 kept{0, 0, 20, 20};
  ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &kept), 0);
  for (const int16_t select : {kSelectReds, kSelectCyans}) {
    const size_t alerts = host().alerts().shown().size();
    ColorRangeSettings rule = Rule(select);
    EXPECT_NE(RunColorRange(true, &rule), 0) << select;
    ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
    EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("not available for Lab images"));
    EXPECT_EQ(Selected(image, 5, 5), 255) << "the selection is as it was";
    EXPECT_EQ(Selected(image, 30, 30), 0);
  }
  // One colour channel edited alone: the rules read all three, so the run
  // is refused and the channels' flags come back.
  Record(image).channels[0].target = 0;
  Record(image).channels[2].target = 0;
  ColorRangeSettings yellows = Rule(kSelectYellows);
  EXPECT_EQ(RunColorRange(true, &yellows), kFilterNotAvailable);
  EXPECT_EQ(Selected(image, 5, 5), 255);
  EXPECT_EQ(Record(image).channels[1].target, 1);
  EXPECT_EQ(Record(image).channels[0].shown, 1);
  Record(image).channels[0].target = 1;
  Record(image).channels[2].target = 1;
  ColorRangeSettings magentas = Rule(kSelectMagentas);
  ASSERT_EQ(RunColorRange(true, &magentas), 0);
  EXPECT_EQ(Selected(image, 100, 10), 0) << "limited by the selection";
}

// A descriptor as the action writes it, less the keys in `skip`, with
// tables of `elements` bytes, and the sampled ranges when some are given.
std::unique_ptr<ActionDescriptor> ColorRangeDescriptor(ActionService& a, std::vector<uint32_t> skip,
                                                       uint32_t elements = 256, uint32_t select = 36014,
                                                       int32_t version = 8000010, std::vector<uint8_t> ranges = {}) {
  const auto wanted = [&](uint32_t key) { return std::find(skip.begin(), skip.end(), key) == skip.end(); };
  ActionWriter* writer = a.NewWriter();
  const uint8_t table[300] = {};
  int32_t status = a.PutInteger(writer, 25116, version);
  if (wanted(36024)) status = status != 0 ? status : a.PutEnumerated(writer, 36024, 36025);
  if (wanted(36030)) status = status != 0 ? status : a.PutShort(writer, 36030, 40);
  if (wanted(36023)) status = status != 0 ? status : a.PutBoolean(writer, 36023, 0);
  if (wanted(36011)) status = status != 0 ? status : a.PutEnumerated(writer, 36011, select);
  if (wanted(36031)) status = status != 0 ? status : a.PutArray(writer, 36031, kTypeByte, 36032, elements, table);
  if (wanted(36033)) status = status != 0 ? status : a.PutArray(writer, 36033, kTypeByte, 36034, elements, table);
  if (wanted(36035)) status = status != 0 ? status : a.PutBoolean(writer, 36035, 0);
  if (!ranges.empty())
    status = status != 0 ? status : a.PutArray(writer, 36037, kTypeByte, 36038, uint32_t(ranges.size()), ranges.data());
  ActionDescriptor* descriptor = nullptr;
  EXPECT_EQ(a.CloseWriter(status, writer, &descriptor), 0);
  return std::unique_ptr<ActionDescriptor>(descriptor);
}

TEST_F(ColorRangeRunTest, ReplayedDescriptorsRunTheRuleOrAreRefused) {
  ImageDoc* image =
      Edit(kModeRGB, 140, 140, [](int p, int, int c) { return uint8_t(c < 70 ? (p == 2 ? 0 : 240) : 60); });
  ActionService& a = *host().services().action;
  const struct {
    const char* name;
    std::vector<uint32_t> skip;
    uint32_t elements;
    uint32_t select;
    int32_t result;
    uint8_t left;  // the selection at (10, 10) after the replay
    int32_t version = 8000010;
    std::vector<uint8_t> ranges = {};
  } cases[] = {
      {"whole: Yellows", {}, 256, 36014, 0, 240},
      {"no 36030", {36030}, 256, 36014, -1, 0},
      {"arrays of 255", {}, 255, 36014, -1, 0},
      {"no 36011, the older form: Sampled Colors from the empty ranges", {36011}, 256, 36014, 0, 0},
      {"Out of Gamut: RGB is inside the gamut", {}, 256, 36022, 0, 0},
      {"Sampled Colors with the yellow's Lab ranges", {}, 256, 36012, 0, 255, 8000011, {200, 255, 0, 255, 180, 255}},
      {"the newer form's Sampled Colors without ranges", {}, 256, 36012, -1, 0, 8000011},
      {"ranges of 5 bytes", {}, 256, 36012, -1, 0, 8000011, {200, 255, 0, 255, 180}},
  };
  for (const auto& c : cases) {
    host().painting().sessionSuite().SelectNone(image, nullptr);
    ActionDescriptor* descriptor = ColorRangeDescriptor(a, c.skip, c.elements, c.select, c.version, c.ranges).release();
    ActionPlayRecord play{kReplayNoDialogs, 24348, &descriptor, 7};
    EXPECT_EQ(Send(TM_ACTION_PLAY, &play), 1) << c.name;
    EXPECT_EQ(play.result, c.result) << c.name;
    EXPECT_EQ(Selected(image, 10, 10), c.left) << c.name;
    EXPECT_EQ(Selected(image, 10, 100), 0) << c.name;
    a.DisposeDescriptor(descriptor);
  }
}

TEST_F(ColorRangeRunTest, ARecordedRunRecordsItsSettingsAndPlaysBackAlike) {
  ImageDoc* first = Edit(kModeRGB, 200, 300, ColorRangeTestPixel);
  host().actions().StartRecording();
  ColorRangeSettings reds = Rule(kSelectReds, 12);
  ASSERT_EQ(RunColorRange(true, &reds), 0);
  host().actions().StopRecording();
  ASSERT_EQ(host().actions().steps().size(), 1u);
  const host::RecordedStep& step = host().actions().steps()[0];
  EXPECT_EQ(step.ownerCode, kModuleCode);
  EXPECT_EQ(step.actionId, 24348u);
  const uint8_t recorded = Selected(first, 5, 5);
  EXPECT_EQ(recorded, 220);
  host().painting().Leave();
  ImageDoc* second = Edit(kModeRGB, 200, 300, ColorRangeTestPixel);
  ASSERT_EQ(host().actions().Play(false), 0);
  EXPECT_EQ(Selected(second, 5, 5), recorded);
  EXPECT_EQ(Selected(second, 5, 250), 0);
  // The fuzziness travelled with the step.
  ActionReader* reader = host().services().action->OpenReader(step.descriptor.get(), nullptr);
  ASSERT_NE(reader, nullptr);
  uint32_t key = 0, type = 0;
  int16_t fuzziness = -1;
  while (host().services().action->GetNextKey(reader, &key, &type) != 0) {
    if (key == 36030) host().services().action->ReadShort(reader, &fuzziness);
    EXPECT_NE(key, 36037u) << "ranges recorded for a rule that does not use them";
  }
  host().services().action->CloseReader(0, reader);
  EXPECT_EQ(fuzziness, 12);
}

// The full-resolution masks of 1024 x 768 images of scattered colours
// against numpy's model of the rules, pixel for pixel.
TEST_F(ColorRangeRunTest, FullMasksEqualTheModelOfTheRules) {
  const struct {
    int16_t mode;
    int32_t step;
    std::vector<int16_t> rules;
  } images[] = {
      {kModeRGB, 3, {kSelectSampled, kSelectReds, kSelectCyans, kSelectHighlights}},
      {kModeCMYK, 4, {kSelectSampled, kSelectYellows, kSelectShadows}},
      {kModeLab, 3, {kSelectSampled, kSelectGreens, kSelectBlues, kSelectMidtones}},
  };
  const int32_t rows = 768, columns = 1024;
  const lm::testing::TempFolder folder;  // this run's own: other runs may share the temporary folder
  std::vector<std::string> cases;
  for (const auto& image : images) {
    uint32_t seed = 12345u + uint32_t(image.mode);
    std::vector<uint8_t> pixels(size_t(rows) * columns * size_t(image.step));
    for (uint8_t& byte : pixels) {
      seed = seed * 1664525u + 1013904223u;
      byte = uint8_t(seed >> 24);
    }
    ImageDoc* doc = Edit(image.mode, rows, columns, [&](int p, int r, int c) {
      return pixels[(size_t(r) * columns + size_t(c)) * size_t(image.step) + size_t(p)];
    });
    std::vector<uint8_t> lab(size_t(rows) * columns * 3);
    ImageModeService& modes = *host().services().imageMode;
    if (image.mode == kModeRGB)
      modes.RGBToLab(rows, columns, pixels.data(), columns * 3, 3, 1, lab.data(), columns * 3, 3, 1);
    if (image.mode == kModeCMYK)
      modes.ConvertPixelsEx(rows, columns, pixels.data(), columns * 4, 4, 1, lab.data(), columns * 3, 3, 1);
    for (const int16_t rule : image.rules) {
      host().painting().sessionSuite().SelectNone(doc, nullptr);
      ColorRangeSettings settings = Rule(rule);
      ASSERT_EQ(RunColorRange(true, &settings), 0) << image.mode << " rule " << rule;
      const std::string path =
          (folder / ("color_range_" + std::to_string(image.mode) + "_" + std::to_string(rule) + ".bin")).string();
      std::ofstream out(path, std::ios::binary);
      const int32_t head[6] = {image.mode, rule, settings.fuzziness, rows, columns, image.step};
      out.write(reinterpret_cast<const char*>(head), sizeof head);
      out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
      if (image.mode != kModeLab) out.write(reinterpret_cast<const char*>(lab.data()), std::streamsize(lab.size()));
      // A mask with nothing selected leaves no selection: zeros.
      const std::vector<uint8_t> mask = Mask(doc);
      out.write(reinterpret_cast<const char*>(mask.data()), std::streamsize(mask.size()));
      cases.push_back(path);
    }
    host().painting().Leave();
  }
  std::string command = std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/color_range_model.py";
  for (const std::string& path : cases) command += " " + path;
  int status = -1;
  const std::string output = lm::testing::RunCommand(command, &status);
  EXPECT_EQ(status, 0) << output;
}

// The host's Lab, which the rules compare, against lcms2's transicc over a
// grid of sRGB colours: the host's white is sRGB's D65, transicc's D50, so
// the check adapts the host's values by Bradford before comparing.
TEST_F(ColorRangeRunTest, TheHostsLabAgreesWithTransicc) {
  std::vector<uint8_t> rgb;
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17) rgb.insert(rgb.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
  const int32_t count = int32_t(rgb.size() / 3);
  std::vector<uint8_t> rows(rgb.size() * 2);
  ASSERT_EQ(host().services().imageMode->RGBToLab(1, count, rgb.data(), 0, 3, 1, rows.data() + 3, 0, 6, 1), 0);
  for (int32_t i = 0; i < count; ++i) std::copy(&rgb[size_t(3 * i)], &rgb[size_t(3 * i + 3)], &rows[size_t(6 * i)]);
  const lm::testing::TempFolder folder;
  const std::string path = (folder / "color_range_labs.bin").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rows.data()), std::streamsize(rows.size()));
  int status = -1;
  const std::string output = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/lab_transicc_check.py " + path, &status);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
}  // namespace lm::pixelfx
