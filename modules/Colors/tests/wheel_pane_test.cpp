// The HSL wheel pane as the user meets it: clicks and drags in the wheel,
// the fields, and the wheel painted at a lightness, checked against
// ImageMagick's.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "color_manager_fixture.h"
#include "host/ui_script.h"
#include "host_testing/run_command.h"

namespace {

using colors_test::ColorManagerDialog;

constexpr int32_t kHslButton = 1567;

class WheelPane : public ColorManagerDialog {
 protected:
  void SetUp() override {
    ColorManagerDialog::SetUp();
    Select("/pages/0/layers/0/objects/0");
    palette_ = Open();
    ASSERT_NE(palette_, nullptr);
    pane_ = Do(palette_, [](auto& s) { s.SetValue(1102, kHslButton); });
    ASSERT_NE(pane_, nullptr);
    ASSERT_EQ(pane_->id, 1003);
  }
  // A press and drag through points of the wheel item's pixels; the circle's
  // centre is at (40, 40) of the item, its radius 38.
  void Drag(int16_t item, std::vector<std::array<double, 2>> path) {
    lm::host::UserAction drag(lm::host::UserAction::Kind::kItemPointer, item);
    drag.value = 3;
    drag.path = std::move(path);
    Do(palette_, [&](auto& s) { s.Queue(drag); });
  }
  void Type(int16_t item, const std::string& text) {
    Do(palette_, [&](auto& s) { s.TypeText(item, text); });
  }
  double Matching(int lightness) {
    const std::string path = (folder_ / "wheel.png").string();
    if (!platform::SaveWindowPng(pane_->window, path.c_str())) return -1;
    const lm::Rect16 r = pane_->Item(1211)->rect;
    const uint32_t face = platform::GetSysColor(platform::COLOR_BTNFACE);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", face & 0xFF, face >> 8 & 0xFF, face >> 16 & 0xFF);
    int status = 0;
    const std::string said =
        lm::testing::RunCommand(std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/wheel_check.py ") + path + " " +
                                    std::to_string(r.left + 2) + " " + std::to_string(r.top + 2) + " " +
                                    std::to_string(lightness) + " '" + hex + "'",
                                &status);
    EXPECT_EQ(status, 0) << said;
    return status == 0 ? std::stod(said) : -1;
  }
  lm::DialogWindow* palette_ = nullptr;
  lm::DialogWindow* pane_ = nullptr;
};

TEST_F(WheelPane, ClicksAndDragsSetHueAndSaturation) {
  struct Row {
    std::vector<std::array<double, 2>> path;
    const char* hue;
    const char* saturation;
  };
  // The centre has no hue and no saturation; the right rim is red at full
  // saturation; a drag out of the wheel above it keeps full saturation.
  const Row rows[] = {{{{40, 40}}, "0", "0"},
                      {{{78, 40}}, "0", "100"},
                      {{{40, 20}, {40, -10}}, "90", "100"},
                      {{{40, 20}, {-30, 40}}, "180", "100"}};
  for (const Row& row : rows) {
    Drag(1211, row.path);
    EXPECT_EQ(Text(pane_, 1218), row.hue) << row.path.back()[0] << "," << row.path.back()[1];
    EXPECT_EQ(Text(pane_, 1219), row.saturation) << row.path.back()[0] << "," << row.path.back()[1];
  }
  // Typed values past their range are clamped.
  Type(1218, "400");
  EXPECT_EQ(Text(pane_, 1218), "360");
  Type(1220, "150");
  EXPECT_EQ(Text(pane_, 1220), "100");
}

TEST_F(WheelPane, TheWheelIsShadedByTheLightness) {
  Type(1220, "50");
  EXPECT_GE(Matching(50), 0.99);
  // At 100 the wheel is white, at 0 black; ImageMagick's HSL agrees.
  Type(1220, "100");
  EXPECT_GE(Matching(100), 0.99);
  Type(1220, "0");
  EXPECT_GE(Matching(0), 0.99);
  // The lightness bar's right end gives 100.
  Drag(1214, {{10, 7}, {200, 7}});
  EXPECT_EQ(Text(pane_, 1220), "100");
}

}  // namespace
