// The panes colours open and the conversions between them.
#include <gtest/gtest.h>

#include "color_panes.h"
#include "color_startup.h"
#include "colors_fixture.h"
#include "host/alerts.h"
#include "host/memory.h"

namespace {

using namespace colors_test;
using namespace lm::colors;
using lm::FourCC;

class ColorPanes : public EngineTest {};

constexpr uint32_t kPanesSpot = 0x1000;

TEST_F(ColorPanes, AColorOpensThePaneOfItsModel) {
  struct Row {
    const char* what;
    lm::ColorRecord color;
    int32_t current;
    int32_t pane;
  };
  const Row rows[] = {
      {"cmyk", Color("cmyk", 1, 2, 3, 4), kPaneRgbBars, kPaneCmykBars},
      {"cmyk in its swatch", Color("cmyk", 1, 2, 3, 4), kPaneCmykSwatch, kPaneCmykSwatch},
      {"cmyk spot tint", Color("cmyk", 1, 2, 3, 4, kPanesSpot, 100), kPaneCmykSwatch, kPaneCmykTints},
      {"rgb spot at half", Color("rgb ", 9, 9, 9, 0, kPanesSpot, 32768), kPaneHslWheel, kPaneRgbTints},
      {"rgb spot at full", Color("rgb ", 9, 9, 9, 0, kPanesSpot, 65535), kPaneCmykBars, kPaneRgbBars},
      {"rgb spot at full, tints current", Color("rgb ", 9, 9, 9, 0, kPanesSpot), kPaneRgbTints, kPaneRgbTints},
      {"rgb spot at full, HSL bars current", Color("rgb ", 9, 9, 9, 0, kPanesSpot), kPaneHslBars, kPaneHslBars},
      {"rgb spot at full, wheel current", Color("rgb ", 9, 9, 9, 0, kPanesSpot), kPaneHslWheel, kPaneHslWheel},
      {"rgb, not spot, at half", Color("rgb ", 9, 9, 9, 0, 0, 32768), kPaneGrayscale, kPaneRgbBars},
      {"hsl", Color("hsl ", 9, 9, 9), kPaneCmykBars, kPaneHslBars},
      {"hsl, RGB bars current", Color("hsl ", 9, 9, 9), kPaneRgbBars, kPaneRgbBars},
      {"gray", Color("gray", 9, 0, 0), kPaneRgbBars, kPaneGrayscale},
      {"pantone 4096", Color("pton", 9, 9, 9, 4096), kPaneCmykBars, kPanePantoneCoated},
      {"pantone 4099", Color("pton", 9, 9, 9, 4099), kPaneCmykBars, kPanePantoneProcess},
      {"pantone 4102", Color("pton", 9, 9, 9, 4102), kPaneCmykBars, kPanePantoneTextile},
      {"pantone of no library", Color("pton", 9, 9, 9, 4100), kPaneRgbBars, kPaneRgbBars},
      {"trumatch", Color("trum", 9, 9, 9, 9), kPaneRgbBars, kPaneTrumatch},
      {"toyo", Color("toyo", 9, 9, 9, 9), kPaneRgbBars, kPaneToyo},
      {"lab", Color("Lab ", 9, 9, 9), kPaneHslWheel, kPaneHslWheel},
  };
  for (const Row& row : rows) EXPECT_EQ(ChoosePaneForColor(row.color, row.current), row.pane) << row.what;
}

TEST_F(ColorPanes, ShowColorMakesItCurrentInItsPane) {
  ColorManagerState state = DefaultColorState();
  state.pane = kPaneRgbBars;
  // TRUMATCH has no pane of its own: it is edited in the CMYK bars.
  ShowColor(state, Color("trum", 100, 200, 300, 400), "1-A");
  EXPECT_EQ(state.pane, kPaneCmykBars);
  EXPECT_EQ(state.current.model, FourCC("cmyk"));
  EXPECT_STREQ(state.name, "1-A");

  // A spot RGB colour at half strength keeps its spot flag and tint in the tints pane.
  const lm::ColorRecord spot = Color("rgb ", 65535, 0, 0, 0, kPanesSpot, 32768);
  ShowColor(state, spot, std::string(40, 'n'));
  EXPECT_EQ(state.pane, kPaneRgbTints);
  EXPECT_EQ(state.current.flags & kPanesSpot, kPanesSpot);
  EXPECT_EQ(state.current.tint, 32768);
  EXPECT_EQ(state.tintBase.tint, 32768);
  EXPECT_EQ(std::string(state.name), std::string(30, 'n'));  // cut at the field

  // A library colour stays as it is.
  const lm::ColorRecord pantone = Color("pton", 1, 2, 3, 4099, kPanesSpot);
  ShowColor(state, pantone, "1-1 CVS");
  EXPECT_EQ(state.pane, kPanePantoneProcess);
  EXPECT_EQ(std::memcmp(&state.current, &pantone, sizeof pantone), 0);
}

TEST_F(ColorPanes, PaneChangesConvertTheCurrentColor) {
  ColorManagerState state = DefaultColorState();
  state.pane = kPaneGrayscale;
  state.current = Color("rgb ", 1, 2, 3);
  procs().ConvertColorRecord(13107, &state.tintBase);  // 20% grey level
  // Leaving the grey pane starts from its grey made CMYK.
  ASSERT_TRUE(SelectPane(state, kPaneCmykBars));
  EXPECT_EQ(state.current.model, FourCC("cmyk"));
  EXPECT_EQ(state.current.components[3], 65535 - 13107);
  EXPECT_EQ(std::memcmp(&state.starting, &state.current, sizeof state.current), 0);

  // From the CMYK panes the grey pane takes the colour's grey level.
  ASSERT_TRUE(SelectPane(state, kPaneGrayscale));
  EXPECT_EQ(state.current.model, FourCC("gray"));
  // From the RGB bars it keeps the colour in RGB.
  state.pane = kPaneRgbBars;
  state.current = Color("cmyk", 0, 65535, 65535, 0);
  ASSERT_TRUE(SelectPane(state, kPaneGrayscale));
  EXPECT_EQ(state.current.model, FourCC("rgb "));
  EXPECT_EQ(state.current.components[0], 65535);

  // A separator has no pane: a beep, and nothing changes.
  const size_t beeps = host_.host().alerts().beepCount();
  EXPECT_FALSE(SelectPane(state, 3));
  EXPECT_FALSE(SelectPane(state, 29));
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 2);
  EXPECT_EQ(state.pane, kPaneGrayscale);
}

TEST_F(ColorPanes, ColorsFromOutsideTakeTheCurrentPanesModel) {
  ColorManagerState state = DefaultColorState();
  struct Row {
    int32_t pane;
    uint32_t model;
  };
  const Row rows[] = {{kPaneRgbBars, FourCC("rgb ")},       {kPaneCmykBars, FourCC("cmyk")},
                      {kPaneHslWheel, FourCC("hsl ")},      {kPaneGrayscale, FourCC("gray")},
                      {kPanePantoneCoated, FourCC("pton")}, {kPaneToyo, FourCC("toyo")}};
  for (const Row& row : rows) {
    state.pane = row.pane;
    lm::ColorRecord color = Color("cmyk", 0, 65535, 65535, 0);  // red
    ConvertToPaneModel(state, color);
    EXPECT_EQ(color.model, row.model) << row.pane;
    lm::RGBColor16 rgb{};
    procs().GetColorRGB(&color, &rgb);
    if (row.model != FourCC("gray") && row.model != FourCC("pton")) {
      EXPECT_NEAR(rgb.red, 65535, 1) << row.pane;
      EXPECT_NEAR(rgb.green, 0, 1) << row.pane;
    }
  }
}

TEST_F(ColorPanes, TheHostDescribesColors) {
  const std::pair<lm::ColorRecord, const char*> rows[] = {
      {Color("cmyk", 0, 6554, 58982, 0), "C 0% M 10% Y 90% K 0%"},
      {Color("rgb ", 65535, 0, 32896), "R 255 G 0 B 128"},
      {Color("gray", 39321, 0, 0), "Gray 40%"},
      {Color("hsl ", 21845, 32768, 32768), "H 120 S 50% L 50%"},
      {Color("rgb ", 65535, 0, 0, 0, kPanesSpot, 32768), "R 255 G 0 B 0 50%"},
  };
  for (const auto& [color, name] : rows) EXPECT_EQ(DescribeColor(color), name);
  char small[6];
  procs().GetColorName(&rows[0].first, small, sizeof small);
  EXPECT_STREQ(small, "C 0% ");
}

}  // namespace

namespace {

class ColorStartup : public colors_test::EngineTest {};

// A start whose tool data block could not be had leaves nothing to free.
TEST_F(ColorStartup, QuitWithoutAStartFreesNothing) {
  lm::colors::ModuleColorState() = lm::colors::DefaultColorState();
  const uint64_t before = host_.host().memory().liveBytes();
  lm::colors::QuitColorManager();
  EXPECT_EQ(host_.host().memory().liveBytes(), before);
  EXPECT_TRUE(host_.host().memory().assertFailures().empty());
}

}  // namespace
