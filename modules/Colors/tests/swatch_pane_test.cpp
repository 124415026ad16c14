// The CMYK swatch pane as the user meets it: the axis pop-ups, typed
// values, clicks and drags in the field, and what the field repaints.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "color_manager_fixture.h"
#include "host/ui_script.h"
#include "swatch_pane.h"

namespace {

using colors_test::ColorManagerDialog;
using lm::FourCC;

constexpr int32_t kCmykSwatch = 1571;
// The grid's top left corner in the field item's pixels; one pixel a percent.
constexpr int kGridLeft = 19, kGridTop = 16;

class SwatchPane : public ColorManagerDialog {
 protected:
  void SetUp() override {
    ColorManagerDialog::SetUp();
    Select("/pages/0/layers/0/objects/0");
    palette_ = Open();
    ASSERT_NE(palette_, nullptr);
    pane_ = Do(palette_, [](auto& s) { s.SetValue(1102, kCmykSwatch); });
    ASSERT_NE(pane_, nullptr);
    ASSERT_EQ(pane_->id, 1004);
  }
  void Type(int16_t item, const std::string& text) {
    Do(palette_, [&](auto& s) { s.TypeText(item, text); });
  }
  void Drag(std::vector<std::array<double, 2>> path) {
    lm::host::UserAction drag(lm::host::UserAction::Kind::kItemPointer, 1270);
    drag.value = 3;
    drag.path = std::move(path);
    Do(palette_, [&](auto& s) { s.Queue(drag); });
  }
  lm::CMYKColor16 Applied() {
    Do(palette_, [](auto& s) { s.PressItem(3); });
    const lm::ColorRecord color = FillOf("/pages/0/layers/0/objects/0");
    EXPECT_EQ(color.model, FourCC("cmyk"));
    lm::CMYKColor16 cmyk{};
    procs().GetColorCMYK(&color, &cmyk);
    return cmyk;
  }
  // The field's pixels in the grid's lower right part, away from markers at low values.
  std::vector<uint32_t> LowerRight() {
    std::vector<uint32_t> pixels;
    const std::optional<lm::testing::RgbPicture> shown = Picture(pane_);
    if (!shown) return pixels;
    const lm::Rect16 r = pane_->Item(1270)->rect;
    for (int y = 60; y < 100; ++y)
      for (int x = 60; x < 100; ++x) pixels.push_back(shown->At(r.left + kGridLeft + x, r.top + kGridTop + y));
    return pixels;
  }
  lm::DialogWindow* palette_ = nullptr;
  lm::DialogWindow* pane_ = nullptr;
};

TEST(SwatchAxes, ChoosingTheOtherAxissComponentSwapsThem) {
  int32_t axes[2] = {0, 1};
  lm::colors::ChooseSwatchAxis(axes, 0, 1);  // M across while M is down
  EXPECT_EQ(axes[0], 1);
  EXPECT_EQ(axes[1], 0);
  lm::colors::ChooseSwatchAxis(axes, 1, 3);
  EXPECT_EQ(axes[0], 1);
  EXPECT_EQ(axes[1], 3);
}

TEST_F(SwatchPane, ThePopupsSwapAndTypedValuesAreClamped) {
  EXPECT_EQ(procs().GetDialogItemValue(pane_, 1271), 1);
  EXPECT_EQ(procs().GetDialogItemValue(pane_, 1272), 2);
  Type(1271, "M");
  EXPECT_EQ(procs().GetDialogItemValue(pane_, 1271), 2);
  EXPECT_EQ(procs().GetDialogItemValue(pane_, 1272), 1);
  Type(1279, "120");
  EXPECT_EQ(Text(pane_, 1279), "100");
  Type(1282, "0");
  EXPECT_EQ(Applied().cyan, 255 * 256);  // the field's full step
}

TEST_F(SwatchPane, ClicksAndDragsPickTheAxisComponents) {
  Type(1281, "0");
  Type(1282, "0");
  Drag({{kGridLeft + 30.0, kGridTop + 60.0}});
  EXPECT_EQ(Text(pane_, 1279), "30");
  EXPECT_EQ(Text(pane_, 1280), "60");
  const lm::CMYKColor16 picked = Applied();
  EXPECT_EQ(picked.cyan, 77 * 256);  // 30 x 2.55, rounded
  EXPECT_EQ(picked.magenta, 153 * 256);
  // Past the field's edges the marker stays on the grid.
  Drag({{kGridLeft + 50.0, kGridTop + 50.0}, {500, 500}});
  EXPECT_EQ(Text(pane_, 1279), "100");
  EXPECT_EQ(Text(pane_, 1280), "100");
  Drag({{kGridLeft + 50.0, kGridTop + 50.0}, {-40, -40}});
  EXPECT_EQ(Text(pane_, 1279), "0");
  EXPECT_EQ(Text(pane_, 1280), "0");
}

TEST_F(SwatchPane, AnAxisValueMovesTheMarkerAnotherRepaintsTheField) {
  Type(1279, "10");
  Type(1280, "10");
  Type(1281, "0");
  Type(1282, "0");
  const std::vector<uint32_t> before = LowerRight();
  ASSERT_FALSE(before.empty());
  Type(1279, "40");  // C is an axis: only the marker moves
  EXPECT_EQ(LowerRight(), before);
  Type(1282, "50");  // K is not: the whole field darkens
  const std::vector<uint32_t> darker = LowerRight();
  ASSERT_EQ(darker.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_NE(darker[i], before[i]) << i;
  }
}

}  // namespace
