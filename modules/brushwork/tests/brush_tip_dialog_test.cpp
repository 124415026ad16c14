// The brush tip dialogs on the stand-in host: the diameter slider's scale,
// the preview's reduction, what a brush opens the dialog with and what OK
// and Cancel leave in the list; the palette's New Brush and Brush Options
// through its menu and a double click on a cell.
#include "brush_tip_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "brush_list.h"
#include "brushes_palette.h"
#include "brushwork_fixture.h"
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::brushwork {
namespace {

TEST(BrushTipScaleTest, TheSliderIsFineForSmallBrushesAndCoarseAboveTwoHundred) {
  const struct {
    int16_t diameter;
    double position;
  } kToSlider[] = {{50, 0.5}, {1, 0.01}, {79, 0.79}, {80, 0.8}, {150, 0.841176}, {200, 0.9}, {999, 0.999875}};
  for (const auto& c : kToSlider) EXPECT_NEAR(DiameterToSliderPosition(c.diameter), c.position, 1e-6) << c.diameter;
  const struct {
    double position;
    int16_t diameter;
  } kToDiameter[] = {{0.5, 50}, {0.8412, 121}, {0.0, 1}, {0.005, 1}, {0.8505, 130}, {0.9501, 600}};
  for (const auto& c : kToDiameter) EXPECT_EQ(SliderPositionToDiameter(c.position), c.diameter) << c.position;
}

TEST(BrushTipScaleTest, ThePreviewIsReducedOnlyWhenTheTipPassesThreeQuartersOfTheArea) {
  const struct {
    int32_t width, height, diameter, ratio;
  } kCases[] = {{98, 98, 999, 14}, {98, 98, 50, 1}, {98, 98, 73, 1}, {98, 98, 74, 2}, {40, 98, 146, 2}, {1, 1, 5, 1}};
  for (const auto& c : kCases)
    EXPECT_EQ(PreviewRatio(c.width, c.height, c.diameter), c.ratio) << c.width << "x" << c.height << " " << c.diameter;
}

TEST(BrushTipScaleTest, TurningPast180ContinuesAtMinus179AndRoundnessIsFullPast70Percent) {
  const struct {
    int32_t start, from, to, angle;
  } kTurns[] = {{180, 0, 1, -179}, {170, 0, 20, -170}, {-170, 0, -20, 170}, {0, 10, 100, 90}, {-180, 5, 5, -180}};
  for (const auto& c : kTurns)
    EXPECT_EQ(TurnedAngle(c.start, c.from, c.to), c.angle) << c.start << " " << c.from << " " << c.to;
  const struct {
    double offset;
    int32_t roundness;
  } kDrags[] = {{0, 0}, {-22, 100}, {22, 100}, {21.5, 99}, {10.5, 48}, {-9.5, 43}, {-40, 100}};
  for (const auto& c : kDrags) EXPECT_EQ(DraggedRoundness(c.offset, 31), c.roundness) << c.offset;
}

class BrushTipDialogTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start();
    // The dialogs are read from the module's resources.
    ModuleInstance = &lumaro_module_resources;
    ASSERT_EQ(host().broker().Acquire(kBrushSuiteName, 1, reinterpret_cast<void**>(&brushes_)), 0);
  }
  void TearDown() override {
    ModuleInstance = nullptr;
    if (brush_ != nullptr) brushes_->DisposeBrush(brush_);
    host().broker().Release(kBrushSuiteName, 1);
  }
  void MakeComputed(int16_t diameter, int16_t spacing) {
    BrushInfo info{};
    info.kind = 1;
    info.diameter = diameter;
    info.hardness = 80;
    info.spacing = spacing;
    info.roundness = 60;
    info.angle = 30;
    ASSERT_EQ(brushes_->NewComputedBrush(&brush_, &info), 0);
  }
  BrushInfo Info(const Brush* brush) {
    BrushInfo info{};
    brushes_->GetBrushInfo(brush, &info);
    return info;
  }
  const host::ShownDialog& Shown() { return host().ui().shownDialogs().back(); }
  double Opened(int16_t item) {
    const host::ItemSnapshot* shown = Shown().OpenedItem(item);
    return shown != nullptr ? shown->value : -1;
  }
  double Closed(int16_t item) {
    for (const host::ItemSnapshot& shown : Shown().closed)
      if (shown.id == item) return shown.value;
    return -1;
  }
  std::string ClosedText(int16_t item) {
    for (const host::ItemSnapshot& shown : Shown().closed)
      if (shown.id == item) return shown.text;
    return "<none>";
  }
  BrushSuite* brushes_ = nullptr;
  Brush* brush_ = nullptr;
};

TEST_F(BrushTipDialogTest, SpacingOffOpensWithTheBoxClearAndTwentyFiveAndOkKeepsItOff) {
  MakeComputed(40, 0);
  host().ui().script().PressItem(1);
  Brush* before = brush_;
  ASSERT_EQ(EditBrushOptions(&brush_), 0)
      << (host().ui().missingTemplates().empty() ? "" : host().ui().missingTemplates()[0]);
  EXPECT_EQ(Shown().id, kComputedBrushDialog);
  EXPECT_EQ(Shown().title, "Brush Options");
  EXPECT_EQ(Opened(115), 0);
  EXPECT_EQ(Opened(117), 25);
  EXPECT_FALSE(Shown().OpenedItem(117)->enabled);
  EXPECT_FALSE(Shown().OpenedItem(116)->enabled);
  EXPECT_NE(brush_, before) << "a computed brush is replaced";
  const BrushInfo after = Info(brush_);
  EXPECT_EQ(after.spacing, 0);
  EXPECT_EQ(after.diameter, 40);
  EXPECT_EQ(after.hardness, 80);
  EXPECT_EQ(after.roundness, 60);
  EXPECT_EQ(after.angle, 30);
}

TEST_F(BrushTipDialogTest, FieldsAndSlidersFollowEachOtherAndOkStoresThem) {
  MakeComputed(40, 25);
  host().ui().script().SetValue(112, 150).SetValue(113, 0.255).SetValue(118, 45).SetValue(119, -90).SetValue(115, 0);
  host().ui().script().PressItem(1);
  ASSERT_EQ(EditBrushOptions(&brush_), 0);
  EXPECT_NEAR(Opened(110), 0.40, 1e-9);
  EXPECT_NEAR(Closed(110), 0.8412, 1e-4);
  EXPECT_EQ(Closed(114), 25);
  // The preview's inside is 62 pixels square: a tip of 150 is shown at a quarter.
  EXPECT_EQ(ClosedText(122), "1 : 4  ");
  EXPECT_FALSE(Shown().closed.empty());
  const BrushInfo after = Info(brush_);
  EXPECT_EQ(after.kind, 1);
  EXPECT_EQ(after.diameter, 150);
  EXPECT_EQ(after.hardness, 25);
  EXPECT_EQ(after.roundness, 45);
  EXPECT_EQ(after.angle, -90);
  EXPECT_EQ(after.spacing, 0) << "the box was cleared";
}

TEST_F(BrushTipDialogTest, CancelLeavesTheBrush) {
  MakeComputed(40, 25);
  host().ui().script().SetValue(112, 300).PressItem(2);
  Brush* before = brush_;
  EXPECT_EQ(EditBrushOptions(&brush_), kResultCancelled);
  EXPECT_EQ(brush_, before);
  EXPECT_EQ(Info(brush_).diameter, 40);
}

TEST_F(BrushTipDialogTest, ASampledBrushKeepsItsHandleAndTakesSpacingAndAntiAliasing) {
  Channel* mask = host().images().NewChannel(9, 12, 8);
  for (int32_t t = 1; t <= mask->TileCount(); ++t) mask->FillTile(t, 255);
  ASSERT_EQ(brushes_->NewSampledBrush(&brush_, mask), 0);
  BrushInfo info = Info(brush_);
  info.spacing = 0;
  info.antiAlias = 0;
  brushes_->SetBrushInfo(brush_, info);
  host().ui().script().SetValue(115, 1).SetValue(117, 60).SetValue(123, 1).PressItem(1);
  Brush* before = brush_;
  ASSERT_EQ(EditBrushOptions(&brush_), 0);
  EXPECT_EQ(Shown().id, kSampledBrushDialog);
  EXPECT_EQ(Opened(117), 25);
  EXPECT_EQ(brush_, before);
  EXPECT_EQ(Info(brush_).spacing, 60);
  EXPECT_EQ(Info(brush_).antiAlias, 1);
  EXPECT_EQ(Info(brush_).kind, 0);
}

TEST_F(BrushTipDialogTest, NewBrushStartsFromItsDefaultsAndGoesLast) {
  MenuCommandRecord toggle{nullptr, kBrushesPaletteCommand};
  Send(TM_MENU_COMMAND, &toggle);
  ASSERT_EQ(Record().brushCount, kDefaultBrushCount);
  // Cancelled: nothing changes.
  host().ui().script().PressItem(2);
  DoBrushesPaletteCommand(toolId_, 1);
  EXPECT_EQ(Record().brushCount, kDefaultBrushCount);
  host().ui().script().SetValue(112, 64).PressItem(1);
  DoBrushesPaletteCommand(toolId_, 1);
  EXPECT_EQ(Shown().title, "New Brush");
  EXPECT_EQ(Opened(112), 30);
  EXPECT_EQ(Opened(114), 50);
  EXPECT_EQ(Opened(115), 1);
  EXPECT_EQ(Opened(117), 25);
  EXPECT_EQ(Opened(118), 100);
  EXPECT_EQ(Opened(119), 0);
  ASSERT_EQ(Record().brushCount, kDefaultBrushCount + 1);
  const BrushInfo made = Info(BrushSlots(&Record())[kDefaultBrushCount]);
  EXPECT_EQ(made.kind, 1);
  EXPECT_EQ(made.diameter, 64);
  EXPECT_EQ(made.spacing, 25);
  EXPECT_EQ(BrushesPaletteSelection(), 0) << "without a selected cell the new brush is not selected";
}

TEST_F(BrushTipDialogTest, ADoubleClickOnACellEditsThatBrush) {
  ShowBrushesPalette(toolId_);
  ASSERT_NE(Record().brushPalette, nullptr);
  host().ui().script().SetValue(112, 77).PressItem(1);
  ListRowRecord click{};
  click.row = 3;
  BrushesPaletteProc(Record().brushPalette, kBrushGridItem, TM_DIALOG_LIST_DOUBLE_CLICK, &click);
  EXPECT_EQ(Info(BrushSlots(&Record())[2]).diameter, 77);
  EXPECT_EQ(Info(BrushSlots(&Record())[2]).kind, 1);
}

}  // namespace
}  // namespace lm::brushwork
