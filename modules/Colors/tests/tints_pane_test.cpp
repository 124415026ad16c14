// The tints pane as the user meets it: tints of the current colour mixed
// with the tint colour or as spot tints, grey levels, the tint bar's drag
// and its ramp, checked against ImageMagick's.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "color_manager_fixture.h"
#include "host/ui_script.h"
#include "host_testing/run_command.h"

namespace {

using colors_test::Color;
using colors_test::ColorManagerDialog;
using colors_test::kSpot;
using lm::FourCC;

constexpr int32_t kRgbTints = 1575, kGrayscale = 1580;
constexpr const char* kRectangle = "/pages/0/layers/0/objects/0";

class TintsPane : public ColorManagerDialog {
 protected:
  void SetUp() override {
    ColorManagerDialog::SetUp();
    Select(kRectangle);  // filled with "Red", RGB 56540 10280 10280
    palette_ = Open();
    ASSERT_NE(palette_, nullptr);
  }
  lm::DialogWindow* Pane(int32_t command) {
    lm::DialogWindow* pane = Do(palette_, [&](auto& s) { s.SetValue(1102, command); });
    EXPECT_NE(pane, nullptr);
    if (pane != nullptr) {
      EXPECT_EQ(pane->id, 1001);
    }
    return pane;
  }
  void Type(int16_t item, const std::string& text) {
    Do(palette_, [&](auto& s) { s.TypeText(item, text); });
  }
  lm::RGBColor16 AppliedRgb(lm::ColorRecord* applied = nullptr) {
    Do(palette_, [](auto& s) { s.PressItem(3); });
    const lm::ColorRecord color = FillOf(kRectangle);
    if (applied != nullptr) *applied = color;
    lm::RGBColor16 rgb{};
    procs().GetColorRGB(&color, &rgb);
    return rgb;
  }
  lm::DialogWindow* palette_ = nullptr;
};

TEST_F(TintsPane, ATintIsTheMixOfTheColorAndTheTintColor) {
  lm::DialogWindow* pane = Pane(kRgbTints);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(Text(pane, 1206), "100");
  EXPECT_TRUE(procs().IsDialogItemVisible(pane, 1203));
  Type(1206, "50");
  const lm::RGBColor16 half = AppliedRgb();
  // Halfway between the colour and white, within one step of 1/65535.
  EXPECT_NEAR(half.red, (56540 + 65535) / 2.0, 1.0);
  EXPECT_NEAR(half.green, (10280 + 65535) / 2.0, 1.0);
  EXPECT_NEAR(half.blue, (10280 + 65535) / 2.0, 1.0);
  // Past 100 counts as 100: the colour itself.
  Type(1206, "120");
  EXPECT_EQ(Text(pane, 1206), "100");
  EXPECT_EQ(AppliedRgb().red, 56540);
  // A black tint colour and tint 0 give black.
  Do(palette_, [](auto& s) { s.SetValue(1203, 0); });
  Type(1206, "0");
  const lm::RGBColor16 black = AppliedRgb();
  EXPECT_EQ(black.red + black.green + black.blue, 0);
  // The Spot Color box hides the tint colour.
  Do(palette_, [](auto& s) { s.PressItem(1152); });
  EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1203));
  EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1204));
}

TEST_F(TintsPane, GreyLevelsAndTheirDarkness) {
  lm::DialogWindow* pane = Pane(kGrayscale);
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1203));
  EXPECT_TRUE(procs().IsDialogItemVisible(pane, 1209));
  struct Row {
    const char* level;
    uint16_t grey;
    const char* darkness;
  };
  const Row rows[] = {{"255", 65535, "0"}, {"0", 0, "100"}};
  for (const Row& row : rows) {
    Type(1206, row.level);
    EXPECT_EQ(Text(pane, 1209), row.darkness) << row.level;
    lm::ColorRecord applied{};
    const lm::RGBColor16 rgb = AppliedRgb(&applied);
    EXPECT_EQ(applied.model, FourCC("gray")) << row.level;
    EXPECT_EQ(rgb.red, row.grey) << row.level;
    EXPECT_EQ(rgb.blue, row.grey) << row.level;
  }
  // The tint bar's left end is white, 255.
  lm::host::UserAction drag(lm::host::UserAction::Kind::kItemPointer, 1205);
  drag.value = 3;
  drag.path = {{50, 7}, {-10, 7}};
  Do(palette_, [&](auto& s) { s.Queue(drag); });
  EXPECT_EQ(Text(pane, 1206), "255");
}

TEST_F(TintsPane, TheTintBarPaintsTheRampImageMagickMakes) {
  lm::DialogWindow* pane = Pane(kRgbTints);
  ASSERT_NE(pane, nullptr);
  const std::string path = (folder_ / "pane.png").string();
  ASSERT_TRUE(platform::SaveWindowPng(pane->window, path.c_str()));
  const lm::Rect16 r = pane->Item(1205)->rect;
  // From the white tint colour to the colour; the thumb sits at 100 %, the right end.
  char to[8];
  std::snprintf(to, sizeof to, "#%02x%02x%02x", 56540 >> 8, 10280 >> 8, 10280 >> 8);
  int status = 0;
  const std::string said = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/ramp_check.py ") + path + " " + std::to_string(r.left + 3) +
          " " + std::to_string(r.top + 4) + " " + std::to_string(r.right - r.left - 6) + " " +
          std::to_string(r.bottom - r.top - 8) + " '#ffffff' '" + to + "' " + std::to_string(r.right - 7) + " 7",
      &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_GE(std::stod(said), 0.99);
}

class TintsPicker : public ColorManagerDialog {};

TEST_F(TintsPicker, ASpotColorShowsItsTintAndKeepsIt) {
  // A CMYK spot colour at 40 % opens CMYK Tints with 40 in the field: OK
  // hands it back at that tint, its Spot Color box on.
  lm::ColorPickerRequest request{};
  request.color = Color("cmyk", 0, 65535, 65535, 0, kSpot, 26214);
  ui().script().PressItem(1);
  EXPECT_EQ(Send(lm::TM_RUN_COLOR_PICKER, &request), 0);
  EXPECT_EQ(request.result, 0);
  EXPECT_NE(request.color.flags & kSpot, 0u);
  EXPECT_EQ(request.color.tint, 26214);
  EXPECT_EQ(request.color.model, FourCC("cmyk"));
}

}  // namespace
