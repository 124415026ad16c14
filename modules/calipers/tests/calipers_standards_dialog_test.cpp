// The standards manager, scripted: saving edited values as a user standard,
// overwriting one, converting units, deleting, and what Cancel keeps.
#include <cstring>
#include <string>
#include <vector>

#include "calipers_fixture.h"
#include "dim_settings.h"
#include "dim_standards.h"
#include "dim_standards_dialog.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "sdk/fixed.h"

namespace lm::calipers::testing {
namespace {

class StandardsDialogTest : public CalipersTest {
 protected:
  StandardsDialogTest() {
    data_ = *GetDimToolData();
    BuiltInStandard(data_.standard, kStrStandardAnsi);
  }
  host::UserScript& script() { return host_.host().ui().script(); }
  int CountShown(int16_t id) {
    int n = 0;
    for (const host::ShownDialog& shown : host_.host().ui().shownDialogs()) n += shown.id == id;
    return n;
  }
  // A user standard "Mine", made through the manager.
  void SaveMine() {
    script().SetValue(kStdWitnessExtension, 0.2).PressItem(1).TypeText(kStdNameField, "Mine").PressItem(1);
    ASSERT_TRUE(EditDimStandards(data_));
    ASSERT_EQ(UserStandardCount(), 1);
  }
  static constexpr int32_t kStrStandardAnsi = 2100;
  DimToolData data_{};
};

TEST_F(StandardsDialogTest, EditingAnsiAndOkSavesANewUserStandard) {
  SaveMine();
  EXPECT_STREQ(data_.standard.name, "Mine");
  EXPECT_EQ(data_.standard.witnessExtension, DoubleToFixed(0.2));
  EXPECT_EQ(data_.userStandardCount, 1u);
  const DimStandard stored = ReadUserStandards().at(0);
  EXPECT_STREQ(stored.name, "Mine");
  EXPECT_EQ(stored.witnessExtension, DoubleToFixed(0.2));
  // ANSI itself keeps its values: choosing it again shows them.
  script().SetValue(kStdPopup, 1).PressItem(1);
  ASSERT_TRUE(EditDimStandards(data_));
  EXPECT_STREQ(data_.standard.name, "ANSI");
  EXPECT_EQ(data_.standard.witnessExtension, DoubleToFixed(0.125));
  EXPECT_EQ(UserStandardCount(), 1);
}

TEST_F(StandardsDialogTest, SavingUnderItsOwnNameOverwritesInPlace) {
  SaveMine();
  // The name dialog starts with the user standard's own name.
  script().SetValue(kStdWitnessExtension + 2, 0.5).PressItem(1).PressItem(1);
  ASSERT_TRUE(EditDimStandards(data_));
  ASSERT_EQ(UserStandardCount(), 1);
  EXPECT_EQ(ReadUserStandards().at(0).witnessGap, DoubleToFixed(0.5));
  // Under a new name another one is added.
  script().SetValue(kStdWitnessExtension + 2, 0.6).PressItem(1).TypeText(kStdNameField, "Other").PressItem(1);
  ASSERT_TRUE(EditDimStandards(data_));
  ASSERT_EQ(UserStandardCount(), 2);
  EXPECT_STREQ(ReadUserStandards().at(1).name, "Other");
  EXPECT_EQ(ReadUserStandards().at(0).witnessGap, DoubleToFixed(0.5));
}

TEST_F(StandardsDialogTest, InchToCentimetreConvertsTheLengthsOnly) {
  // The name dialog is cancelled: the manager still ends with OK and the
  // converted values, without a stored standard.
  script().SetValue(kStdUnits, 3).PressItem(1).PressItem(2);
  ASSERT_TRUE(EditDimStandards(data_));
  EXPECT_EQ(UserStandardCount(), 0);
  const Fixed factor = procs().FixedDiv(IntToFixed(72), DoubleToFixed(28.34645669));
  EXPECT_EQ(data_.standard.units, 3);
  EXPECT_EQ(data_.standard.witnessExtension, procs().FixedMul(DoubleToFixed(0.125), factor));
  EXPECT_EQ(data_.standard.centerLength, procs().FixedMul(DoubleToFixed(0.25), factor));
  EXPECT_EQ(data_.standard.toleranceSizeScale, IntToFixed(100));
  EXPECT_EQ(data_.standard.toleranceSpaceScale, IntToFixed(100));
}

TEST_F(StandardsDialogTest, OkWithoutChangesAsksNoName) {
  script().PressItem(1);
  ASSERT_TRUE(EditDimStandards(data_));
  EXPECT_EQ(CountShown(kStdNameDialog), 0);
  EXPECT_STREQ(data_.standard.name, "ANSI");
}

TEST_F(StandardsDialogTest, AnEmptyNameKeepsTheNameDialogOpen) {
  script().SetValue(kStdWitnessExtension, 0.3).PressItem(1).PressItem(1).PressItem(2);
  ASSERT_TRUE(EditDimStandards(data_));
  EXPECT_EQ(UserStandardCount(), 0);
  EXPECT_EQ(data_.standard.witnessExtension, DoubleToFixed(0.3));
}

TEST_F(StandardsDialogTest, DeletingTheCurrentUserStandardSelectsAnsi) {
  SaveMine();
  // The delete dialog opens on the current user standard.
  script().SetValue(kStdMenuButton, 2).PressItem(1).PressItem(1);
  ASSERT_TRUE(EditDimStandards(data_));
  EXPECT_EQ(UserStandardCount(), 0);
  EXPECT_EQ(data_.userStandardCount, 0u);
  EXPECT_STREQ(data_.standard.name, "ANSI");
  EXPECT_EQ(data_.standard.witnessExtension, DoubleToFixed(0.125));
}

TEST_F(StandardsDialogTest, CancelKeepsTheRecordAndTheBlock) {
  SaveMine();
  const DimToolData before = data_;
  // Save another and delete "Mine", then cancel the manager.
  script().SetValue(kStdMenuButton, 1).TypeText(kStdNameField, "Second").PressItem(1);
  script().SetValue(kStdMenuButton, 2).PressItem(1).PressItem(2);
  EXPECT_FALSE(EditDimStandards(data_));
  EXPECT_EQ(std::memcmp(&before, &data_, sizeof data_), 0);
  ASSERT_EQ(UserStandardCount(), 1);
  EXPECT_STREQ(ReadUserStandards().at(0).name, "Mine");
}

TEST_F(StandardsDialogTest, AStoredNameWithoutItsEndIsCutAtItsField) {
  DimStandard odd{};
  BuiltInStandard(odd, kStrStandardAnsi);
  std::memset(odd.name, 'X', sizeof odd.name);
  ASSERT_TRUE(WriteUserStandards({odd}));
  const std::vector<DimStandard> read = ReadUserStandards();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(std::string(read[0].name), std::string(19, 'X'));
  // The manager lists it and keeps it through OK.
  script().SetValue(kStdPopup, 7).PressItem(1);
  ASSERT_TRUE(EditDimStandards(data_));
  EXPECT_EQ(std::string(data_.standard.name), std::string(19, 'X'));
}

}  // namespace
}  // namespace lm::calipers::testing
