// The PANTONE and TOYO panes as the user meets them: pages, Find, the
// chosen entry's colour with its tint and spot flag, and what Apply gives.
#include <gtest/gtest.h>

#include <string>

#include "color_manager_fixture.h"

namespace {

using colors_test::ColorManagerDialog;
using colors_test::kSpot;
using lm::FourCC;

constexpr int32_t kCoated = 1582, kProSim = 1584, kToyo = 1593, kRgbBars = 1574;

class LibraryPane : public ColorManagerDialog {
 protected:
  void SetUp() override {
    ColorManagerDialog::SetUp();
    Select("/pages/0/layers/0/objects/0");
    palette_ = Open();
    ASSERT_NE(palette_, nullptr);
  }
  lm::DialogWindow* Pane(int32_t command) {
    return Do(palette_, [&](auto& s) { s.SetValue(1102, command); });
  }
  void Type(int16_t item, const std::string& text) {
    Do(palette_, [&](auto& s) { s.TypeText(item, text); });
  }
  void Find(int16_t button, const std::string& typed) {
    host_.host().alerts().AnswerText({typed});
    Do(palette_, [&](auto& s) { s.PressItem(button); });
  }
  lm::ColorRecord Applied() {
    Do(palette_, [](auto& s) { s.PressItem(3); });
    return FillOf("/pages/0/layers/0/objects/0");
  }
  int32_t Selected(lm::DialogWindow* pane, int16_t list) { return int32_t(procs().GetDialogItemValue(pane, list)); }
  lm::DialogWindow* palette_ = nullptr;
};

TEST_F(LibraryPane, PagesScrollTheListAndStayWithinTheLibrary) {
  lm::DialogWindow* pane = Pane(kCoated);
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->id, 1006);
  EXPECT_EQ(procs().GetListRowCount(pane, 1255), 952);
  Type(1256, "1");
  EXPECT_EQ(procs().GetListTopRow(pane, 1255), 1);
  Do(palette_, [](auto& s) { s.ClickRow(1255, 1); });
  EXPECT_EQ(Text(palette_, 1100), "PANTONE Process Yellow CVC");
  // Seven entries a page; past the last page is the last, below 1 the first.
  Type(1256, "3");
  EXPECT_EQ(procs().GetListTopRow(pane, 1255), 15);
  Type(1256, "10000");
  EXPECT_EQ(Text(pane, 1256), "136");
  EXPECT_EQ(procs().GetListTopRow(pane, 1255), 946);
  Type(1256, "0");
  EXPECT_EQ(Text(pane, 1256), "1");
  EXPECT_EQ(procs().GetListTopRow(pane, 1255), 1);
  // The pane's picture draws the rows it shows, no entry past the library's.
  EXPECT_TRUE(Picture(pane).has_value());
}

TEST_F(LibraryPane, FindChoosesTheFirstMatchAndTheTintGoesWithIt) {
  lm::DialogWindow* pane = Pane(kCoated);
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(procs().IsDialogItemVisible(pane, 1258));
  EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1152));
  Find(1257, "Orange 021");
  EXPECT_EQ(Selected(pane, 1255), 3);  // entry 400 has the same name
  EXPECT_EQ(Text(palette_, 1100), "PANTONE Orange 021 CVC");
  EXPECT_EQ(host_.host().alerts().shown().back().caption, "Find Pantone color");
  Type(1258, "40");
  const lm::ColorRecord applied = Applied();
  EXPECT_EQ(applied.model, FourCC("pton"));
  EXPECT_EQ(applied.tint, 26214);
  EXPECT_NE(applied.flags & kSpot, 0u);
  EXPECT_EQ(FillName("/pages/0/layers/0/objects/0"), "PANTONE Orange 021 CVC");
  // A name in no entry: the host's alert, the selection kept.
  const size_t alerts = host_.host().alerts().shown().size();
  Find(1257, "Nowhere 999");
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 2);
  EXPECT_EQ(host_.host().alerts().shown().back().message, "No matching colour was found.");
  EXPECT_EQ(Selected(pane, 1255), 3);
}

TEST_F(LibraryPane, TheSpotBoxDecidesTheSpotFlagInProSim) {
  lm::DialogWindow* pane = Pane(kProSim);
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1258));
  EXPECT_TRUE(procs().IsDialogItemVisible(pane, 1152));
  Do(palette_, [](auto& s) { s.ClickRow(1255, 5); });
  EXPECT_EQ(procs().GetDialogItemValue(pane, 1152), 0);
  EXPECT_EQ(Applied().flags & kSpot, 0u);
  Do(palette_, [](auto& s) { s.PressItem(1152); });
  EXPECT_NE(Applied().flags & kSpot, 0u);
}

TEST_F(LibraryPane, AConvertedColorLeavesTheListAsItWas) {
  lm::DialogWindow* pane = Pane(kCoated);
  ASSERT_NE(pane, nullptr);
  Find(1257, "Orange 021");
  // The colour goes to RGB Bars, is changed there and comes back: no entry holds it.
  Pane(kRgbBars);
  Type(1134, "17");
  pane = Pane(kCoated);
  EXPECT_EQ(Selected(pane, 1255), 3);
  EXPECT_EQ(procs().GetListTopRow(pane, 1255), 1);
}

TEST_F(LibraryPane, ToyoEntriesAreFoundWithOrWithoutTheirPrefix) {
  lm::DialogWindow* pane = Pane(kToyo);
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->id, 1009);
  for (const char* typed : {"toyo 0105", "0105"}) {
    Do(palette_, [](auto& s) { s.ClickRow(1300, 1); });
    Find(1303, typed);
    EXPECT_EQ(Selected(pane, 1300), 105) << typed;
    EXPECT_EQ(Text(palette_, 1100), "TOYO 0105pc ") << typed;  // the library's name of entry 105
  }
  EXPECT_EQ(host_.host().alerts().shown().back().caption, "Find TOYO color");
  Type(1302, "175");
  EXPECT_EQ(procs().GetListTopRow(pane, 1300), 1045);
  const lm::ColorRecord applied = Applied();
  EXPECT_EQ(applied.model, FourCC("toyo"));
  EXPECT_NE(applied.flags & kSpot, 0u);
  EXPECT_EQ(applied.tint, 65535);
  // The rectangle's TOYO colour, met again when the window opens, opens the
  // TOYO pane on its entry.
  Pane(kRgbBars);
  procs().ClosePalette(palette_);
  palette_ = Open();
  ASSERT_NE(palette_, nullptr);
  pane = Shown(palette_);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->id, 1009);
  EXPECT_EQ(Selected(pane, 1300), 105);
}

}  // namespace
