// The dimension settings dialog, scripted: each family's controls, the
// tolerance rules, object information's locked controls, and Cancel and OK.
#include <cstring>

#include "calipers_fixture.h"
#include "dim_settings.h"
#include "dim_settings_dialog.h"
#include "dim_standards.h"
#include "dim_standards_dialog.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "working_settings.h"

namespace lm::calipers::testing {
namespace {

class SettingsDialogTest : public CalipersTest {
 protected:
  SettingsDialogTest() { data_ = *GetDimToolData(); }
  host::UserScript& script() { return host_.host().ui().script(); }
  // Item `item` of the last settings dialog as it closed.
  const host::ItemSnapshot& Closed(int16_t item) {
    static const host::ItemSnapshot none{};
    const auto& shown = host_.host().ui().shownDialogs();
    for (auto dialog = shown.rbegin(); dialog != shown.rend(); ++dialog) {
      if (dialog->id != kSetDialog) continue;
      for (const host::ItemSnapshot& snapshot : dialog->closed)
        if (snapshot.id == item) return snapshot;
    }
    ADD_FAILURE() << "no item " << item;
    return none;
  }
  DimToolData data_{};
};

TEST_F(SettingsDialogTest, TheAngularFamilyShowsAngleUnits) {
  data_.toolNumber = 1;
  script().SetValue(kSetType, 3);
  script().PressItem(1);
  ASSERT_EQ(EditDimSettings(&data_), 1);
  EXPECT_EQ(data_.toolNumber, 12);
  EXPECT_EQ(Closed(kSetUnit).value, 5);  // customUnit 1 as "Degrees"
  EXPECT_EQ(Closed(kSetUnitLabel).text, "deg.=");
  // The unit pop-up is chosen with "Custom units" on.
  script().PressItem(kSetCustomUnits).SetValue(kSetUnit, 8).PressItem(1);
  ASSERT_EQ(EditDimSettings(&data_), 1);
  EXPECT_EQ(data_.formats[kFamilyAngular].customUnit, 4);  // "Radians"
  EXPECT_EQ(data_.formats[kFamilyLinear].customUnit, 1);
}

TEST_F(SettingsDialogTest, FractionsForceNoToleranceAndLockIt) {
  data_.toolNumber = 1;
  script().SetValue(kSetTolerance, 3).SetValue(kSetPrecision, 6).PressItem(1);
  ASSERT_EQ(EditDimSettings(&data_), 1);
  EXPECT_EQ(data_.formats[kFamilyLinear].precision, 6);
  EXPECT_EQ(data_.formats[kFamilyLinear].toleranceKind, 1);
  EXPECT_EQ(Closed(kSetTolerance).value, 1);
  EXPECT_FALSE(Closed(kSetTolerance).enabled);
  EXPECT_FALSE(Closed(kSetTolerancePlus).enabled);
  // Another precision frees the tolerance again and keeps its kind.
  script().SetValue(kSetPrecision, 3).PressItem(1);
  ASSERT_EQ(EditDimSettings(&data_), 1);
  EXPECT_TRUE(Closed(kSetTolerance).enabled);
  EXPECT_EQ(data_.formats[kFamilyLinear].toleranceKind, 1);
}

TEST_F(SettingsDialogTest, ObjectInfoLeavesOnlyPrecision) {
  data_.toolNumber = 16;
  script().SetValue(kSetPrecision, 4).PressItem(1);
  ASSERT_EQ(EditDimSettings(&data_), 1);
  EXPECT_EQ(data_.formats[kFamilyObjectInfo].precision, 4);
  EXPECT_TRUE(Closed(kSetPrecision).enabled);
  EXPECT_TRUE(Closed(kSetType).enabled);
  for (int16_t item : {kSetStandards, kSetArrowsInside, kSetTextDisplay, kSetTolerance, kSetCustomUnits, kSetUnit})
    EXPECT_FALSE(Closed(item).enabled) << item;
}

TEST_F(SettingsDialogTest, CancelLeavesEveryFamilyAsItWas) {
  data_.toolNumber = 1;
  const DimToolData before = data_;
  script().PressItem(kSetArrowsInside).SetValue(kSetType, 2).PressItem(kSetCenterText).SetValue(kSetType, 3);
  script().SetValue(kSetPrecision, 5).PressItem(2);
  EXPECT_EQ(EditDimSettings(&data_), 0);
  EXPECT_EQ(std::memcmp(&before, &data_, sizeof data_), 0);
}

TEST_F(SettingsDialogTest, OkTogglesKeepsRangesAndSetsTheCurrentStandard) {
  data_.toolNumber = 4;
  BuiltInStandard(data_.standard, 2103);  // ISO, in centimetres
  script().PressItem(kSetArrowsInside).SetValue(kSetTolerance, 3);
  // Beyond the field's range the host keeps the value inside it.
  script().TypeText(kSetTolerancePlus, "20000").TypeText(kSetToleranceMinus, "-0.25").PressItem(1);
  ASSERT_EQ(EditDimSettings(&data_), 1);
  const DimFormat& linear = data_.formats[kFamilyLinear];
  EXPECT_EQ(linear.arrowsInside, 0);
  EXPECT_EQ(linear.toleranceKind, 3);
  EXPECT_EQ(linear.tolerancePlus, IntToFixed(9999));
  EXPECT_EQ(linear.toleranceMinus, -F(0.25));
  DimStandard points = data_.standard;
  ScaleStandardLengths(points);
  EXPECT_EQ(Working().workingStandard.witnessGap, points.witnessGap);
  EXPECT_STREQ(Working().workingStandard.name, "ISO");
}

TEST_F(SettingsDialogTest, TheStandardsButtonEditsTheWorkingCopy) {
  data_.toolNumber = 1;
  script().PressItem(kSetStandards).SetValue(kStdPopup, 2).PressItem(1).PressItem(2);
  EXPECT_EQ(EditDimSettings(&data_), 0);
  EXPECT_STREQ(data_.standard.name, "ANSI");
  script().PressItem(kSetStandards).SetValue(kStdPopup, 2).PressItem(1).PressItem(1);
  ASSERT_EQ(EditDimSettings(&data_), 1);
  EXPECT_STREQ(data_.standard.name, "BS-380");
}

}  // namespace
}  // namespace lm::calipers::testing
