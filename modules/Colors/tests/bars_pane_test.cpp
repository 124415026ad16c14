// The bars pane as the user meets it in the Color Manager: values typed
// into its fields and web-safe fields, thumbs dragged along its bars, and
// the ramps it paints, checked against ImageMagick's.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bar_values.h"
#include "color_manager_fixture.h"
#include "color_ramp.h"
#include "host/ui_script.h"
#include "host_testing/run_command.h"

namespace {

using colors_test::ColorManagerDialog;
using lm::FourCC;

constexpr int32_t kCmykButton = 1565, kRgbButton = 1566, kHslBarsCommand = 1577;

class BarsPane : public ColorManagerDialog {
 protected:
  void SetUp() override {
    ColorManagerDialog::SetUp();
    Select("/pages/0/layers/0/objects/0");  // the rectangle, filled with "Red"
    palette_ = Open();
    ASSERT_NE(palette_, nullptr);
  }
  // The pane of a toolbar button or model menu command.
  lm::DialogWindow* Pane(int32_t command) {
    lm::DialogWindow* pane = Do(palette_, [&](auto& s) { s.SetValue(1102, command); });
    EXPECT_NE(pane, nullptr);
    if (pane != nullptr) {
      EXPECT_EQ(pane->id, 1002);
    }
    return pane;
  }
  void Type(int16_t item, const std::string& text) {
    Do(palette_, [&](auto& s) { s.TypeText(item, text); });
  }
  lm::RGBColor16 Rgb() {
    lm::RGBColor16 rgb{};
    const lm::ColorRecord current = Current();
    procs().GetColorRGB(&current, &rgb);
    return rgb;
  }
  // The current colour, as Apply gives it to the selected rectangle.
  lm::ColorRecord Current() {
    Do(palette_, [](auto& s) { s.PressItem(3); });
    return FillOf("/pages/0/layers/0/objects/0");
  }
  // A drag along a bar through points of the item's pixels.
  void Drag(int16_t bar, std::vector<std::array<double, 2>> path) {
    lm::host::UserAction drag(lm::host::UserAction::Kind::kItemPointer, bar);
    drag.value = 3;
    drag.path = std::move(path);
    Do(palette_, [&](auto& s) { s.Queue(drag); });
  }
  lm::DialogWindow* palette_ = nullptr;
};

TEST_F(BarsPane, TypedValuesAreClampedAndBecomeTheColor) {
  struct Row {
    int32_t button;
    int16_t field;
    const char* typed;
    const char* shown;
  };
  // Past the range gives its maximum, letters read as 0; ten digits past
  // what 32 bits hold are still past the range, an eleventh is not read.
  const Row rows[] = {
      {kCmykButton, 1134, "150", "100"},       {kRgbButton, 1134, "300", "255"},
      {kRgbButton, 1134, "4294967295", "255"}, {kRgbButton, 1135, "2147483648", "255"},
      {kCmykButton, 1136, "-4294967295", "0"}, {kCmykButton, 1136, "00000000009", "0"},
      {kRgbButton, 1135, "abc", "0"},          {kRgbButton, 1134, "255", "255"},
      {kCmykButton, 1137, "-20", "0"},
  };
  for (const Row& row : rows) {
    lm::DialogWindow* pane = Pane(row.button);
    ASSERT_NE(pane, nullptr);
    Type(row.field, row.typed);
    EXPECT_EQ(Text(pane, row.field), row.shown) << row.typed;
  }
  // The last RGB rows: red 255, green 0 over the sample's blue.
  Pane(kRgbButton);
  lm::DialogWindow* pane = Shown(palette_);
  Type(1134, "255");
  Type(1135, "0");
  Type(1136, "0");
  EXPECT_EQ(Rgb().red, 65535);
  EXPECT_EQ(Rgb().green, 0);
  EXPECT_EQ(Text(pane, 1134), "255");
  // C typed 150 stores 100 %: a cyan component of 65535.
  pane = Pane(kCmykButton);
  Type(1134, "150");
  lm::CMYKColor16 cmyk{};
  const lm::ColorRecord cyan = Current();
  procs().GetColorCMYK(&cyan, &cmyk);
  EXPECT_EQ(cmyk.cyan, 65535);
  EXPECT_EQ(cyan.model, FourCC("cmyk"));
  // An emptied field changes nothing.
  const lm::ColorRecord before = Current();
  Type(1135, "");
  const lm::ColorRecord after = Current();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  // CMYK shows its fourth row, RGB its web-safe row instead.
  EXPECT_TRUE(procs().IsDialogItemVisible(pane, 1137));
  EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1155));
  EXPECT_EQ(Text(pane, 1140), "C ");
  EXPECT_EQ(Text(pane, 1151), "%");
  pane = Pane(kRgbButton);
  EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1137));
  EXPECT_TRUE(procs().IsDialogItemVisible(pane, 1155));
  EXPECT_EQ(Text(pane, 1142), "B ");
}

// What Python's colorsys computes for a command's numbers.
std::vector<double> Colorsys(const std::string& expression) {
  int status = 0;
  std::istringstream said(lm::testing::RunCommand(
      std::string(LUMARO_PYTHON " -c 'import colorsys; print(*(") + expression + "))'", &status));
  std::vector<double> values;
  for (double v = 0; said >> v;) values.push_back(v);
  EXPECT_EQ(status, 0);
  return values;
}

TEST_F(BarsPane, HslFieldsAgreeWithColorsys) {
  // RGB 200 100 50 shown in HSL Bars: hue in degrees, saturation and lightness in percent.
  Pane(kRgbButton);
  Type(1134, "200");
  Type(1135, "100");
  Type(1136, "50");
  lm::DialogWindow* pane = Pane(kHslBarsCommand);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(Text(pane, 1140), "H ");
  EXPECT_EQ(Text(pane, 1148), "\xB0  ");
  const std::vector<double> hls = Colorsys(
      "(lambda h, l, s: (h * 360, s * 100, l * 100))"
      "(*colorsys.rgb_to_hls(200 / 255, 100 / 255, 50 / 255))");
  ASSERT_EQ(hls.size(), 3u);
  EXPECT_NEAR(std::stod(Text(pane, 1134)), hls[0], 1.0);
  EXPECT_NEAR(std::stod(Text(pane, 1135)), hls[1], 1.0);
  EXPECT_NEAR(std::stod(Text(pane, 1136)), hls[2], 1.0);
  // Typed HSL 120 100 25 makes the colour colorsys makes, within one level
  // of 255 beyond the fields' own steps of 1/255.
  Type(1134, "120");
  Type(1135, "100");
  Type(1136, "25");
  const std::vector<double> rgb = Colorsys("v * 255 for v in colorsys.hls_to_rgb(120 / 360, 0.25, 1.0)");
  ASSERT_EQ(rgb.size(), 3u);
  const lm::RGBColor16 made = Rgb();
  EXPECT_NEAR(made.red / 257.0, rgb[0], 1.0);
  EXPECT_NEAR(made.green / 257.0, rgb[1], 1.0);
  EXPECT_NEAR(made.blue / 257.0, rgb[2], 1.0);
  Type(1134, "400");
  EXPECT_EQ(Text(pane, 1134), "360");
}

TEST_F(BarsPane, WebSafeFieldsShowAndTakeHexadecimalLevels) {
  lm::DialogWindow* pane = Pane(kRgbButton);
  ASSERT_NE(pane, nullptr);
  const std::pair<const char*, const char*> shown[] = {{"200", "cc"}, {"25", "0"}, {"26", "33"}, {"255", "ff"}};
  for (const auto& [red, hex] : shown) {
    Type(1134, red);
    EXPECT_EQ(Text(pane, 1155), hex) << red;
  }
  Type(1134, "0");
  Type(1157, "FF");
  EXPECT_EQ(Text(pane, 1136), "255");
  EXPECT_EQ(Rgb().blue, 65535);
  // Past FF is no level: refused with a beep, the colour and its field kept.
  const lm::ColorRecord before = Current();
  const size_t beeps = host_.host().alerts().beepCount();
  Type(1157, "1FF");
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 1);
  EXPECT_EQ(Text(pane, 1136), "255");
  EXPECT_EQ(Text(pane, 1157), "ff");
  const lm::ColorRecord after = Current();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  // Characters that are no hexadecimal digit count 0: "1z" is 0x10.
  Type(1155, "1z");
  EXPECT_EQ(Text(pane, 1134), "16");
}

TEST_F(BarsPane, DraggingAThumbTypesItsPlaceIntoTheField) {
  lm::DialogWindow* pane = Pane(kHslBarsCommand);
  ASSERT_NE(pane, nullptr);
  const int width = pane->Item(1130)->rect.right - pane->Item(1130)->rect.left;
  // Past the right end the hue stops at 360.
  Drag(1130, {{10, 7}, {double(width / 2), 7}, {double(width + 30), 7}});
  EXPECT_EQ(Text(pane, 1134), "360");
  pane = Pane(kRgbButton);
  Drag(1131, {{double(width), 7}, {-5, 7}});
  EXPECT_EQ(Text(pane, 1135), "0");
  EXPECT_EQ(Rgb().green, 0);
  Drag(1131, {{0, 7}, {double(width), 7}});
  EXPECT_EQ(Rgb().green, 65535);
}

TEST_F(BarsPane, TheSpectrumStripPicksTheHueColorsysMakes) {
  lm::DialogWindow* pane = Pane(kRgbButton);
  ASSERT_NE(pane, nullptr);
  const lm::Rect16 r = pane->Item(1159)->rect;
  const int width = r.right - r.left - 2;  // inside the strip's edge
  // The strip's upper half runs the hues at full saturation and value from
  // its top sixth on; x = 58 of 174 is hue 58 / 173 of a turn.
  Drag(1159, {{1 + 58.0, 1 + 5.0}});
  const std::vector<double> rgb =
      Colorsys("v * 255 for v in colorsys.hsv_to_rgb((58 * 65535 // " + std::to_string(width - 1) + ") / 65535, 1, 1)");
  ASSERT_EQ(rgb.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::stod(Text(pane, int16_t(1134 + i))), rgb[size_t(i)], 1.0) << i;
  // In CMYK Bars the pick is made CMYK.
  pane = Pane(kCmykButton);
  Drag(1159, {{1, 1 + 5.0}});
  EXPECT_EQ(Text(pane, 1134), "0");
  EXPECT_EQ(Text(pane, 1135), "100");
  EXPECT_EQ(Text(pane, 1136), "100");
}

TEST(BarValues, RampsThumbsAndDrags) {
  using namespace lm::colors;
  const RampEnds ends{RampForm::kRgb, {0, 0, 0, 0}, {65535, 0, 0, 0}};
  const std::vector<RampStrip> strips = RampStrips(0, 101, ends);
  ASSERT_EQ(strips.size(), 26u);
  EXPECT_EQ(strips.back().right - strips.back().left, 1);
  EXPECT_EQ(strips.front().channels[0], 0);
  EXPECT_LT(strips.back().channels[0], 65535);  // one step short of the end
  EXPECT_EQ(BarDragValue(BarModel::kHsl, 0, 107, 107, false), 360);
  EXPECT_EQ(BarDragValue(BarModel::kGrey, 0, 0, 107, true), 255);
  EXPECT_EQ(BarThumbPercent(BarModel::kGrey, 0, 255, true), 0);
  EXPECT_EQ(RescaleValue(65535.0, 65535, 255), 255);
  EXPECT_EQ(BarFieldToComponent(BarModel::kCmyk, 0, 100), 65535);
  EXPECT_EQ(BarFieldToComponent(BarModel::kCmyk, 0, 50), 32767);  // 50 x 655.35, truncated
  EXPECT_EQ(ReadWebSafeField("FF"), 255);
  EXPECT_EQ(ReadWebSafeField("1FF"), 511);
  EXPECT_LT(ReadWebSafeField("FFFFFFFF"), 0);
  EXPECT_EQ(ReadWebSafeField("123456789"), 0x12345678);
}

TEST_F(BarsPane, TheBarsPaintTheRampsImageMagickMakes) {
  lm::DialogWindow* pane = Pane(kRgbButton);
  ASSERT_NE(pane, nullptr);
  Type(1134, "0");
  Type(1135, "128");
  Type(1136, "64");
  const std::string path = (folder_ / "pane.png").string();
  ASSERT_TRUE(platform::SaveWindowPng(pane->window, path.c_str()));
  struct Row {
    int16_t bar;
    const char* from;
    const char* to;
    int value;
  };
  // Each bar runs its own component from 0 to full, the others held.
  const Row rows[] = {
      {1130, "#008040", "#ff8040", 0}, {1131, "#000040", "#00ff40", 128}, {1132, "#008000", "#0080ff", 64}};
  for (const Row& row : rows) {
    const lm::Rect16 r = pane->Item(row.bar)->rect;
    // The thumb, seven pixels wide, covers the ramp where the value puts it.
    const int thumb = r.left + int(row.value / 2.55 * (r.right - r.left - 7) / 100);
    int status = 0;
    const std::string said =
        lm::testing::RunCommand(std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/ramp_check.py ") + path + " " +
                                    std::to_string(r.left + 3) + " " + std::to_string(r.top + 4) + " " +
                                    std::to_string(r.right - r.left - 6) + " " + std::to_string(r.bottom - r.top - 8) +
                                    " '" + row.from + "' '" + row.to + "' " + std::to_string(thumb) + " 7",
                                &status);
    ASSERT_EQ(status, 0) << said;
    EXPECT_GE(std::stod(said), 0.99) << row.bar;
  }
}

}  // namespace
