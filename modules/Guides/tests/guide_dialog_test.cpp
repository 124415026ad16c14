// The Guide dialog: positions measured from the ruler zero of the guide's
// direction, the field's limits and the undo step.
#include "../guide_dialog.h"
#include "../guides_ids.h"
#include "guides_fixture.h"

#include <string>

namespace guides_test {
namespace {

using namespace lm::guides;

class GuideDialogTest : public GuidesTest {
 protected:
  GuideDialogTest() {
    const lm::FixedPoint zero{Pt(100), Pt(50)};
    lm::Services().document->SetZeroPoint(&zero);
    Guides().CreatePageGuides(Page(), 0, nullptr);
    Guides().AddGuide(Page(), lm::kGuideHorizontal, Pt(150), nullptr);
    host_.host().undo().Clear();
  }
  void Guide(int32_t& orientation, double& position) {
    lm::Fixed stored = 0;
    Guides().GetGuide(Page(), 1, &orientation, &stored);
    position = lm::FixedToDouble(stored);
  }
};

TEST_F(GuideDialogTest, PositionsAreShownAndStoredFromTheRulerZeroOfTheirDirection) {
  struct Case {
    const char* name;
    double typed;         // < -1e9: leave the field
    int32_t orientation;  // the type chosen
    double stored;
  };
  // The guide starts horizontal at 150 (50 from the zero down, 100).
  const Case cases[] = {
      {"the shown number kept, measured across", -2e9, lm::kGuideVertical, 50.0 + 50.0},
      {"a typed number, down", 20.0, lm::kGuideHorizontal, 100.0 + 20.0},
      {"beyond the largest", 40000.0, lm::kGuideHorizontal, 100.0 + 30000.0},
      {"beyond the smallest", -40000.0, lm::kGuideVertical, 50.0 - 30000.0},
  };
  for (const Case& c : cases) {
    int32_t orientation = 0;
    double position = 0;
    Guide(orientation, position);
    const double shown = position - (orientation == lm::kGuideHorizontal ? 100.0 : 50.0);
    script().SetValue(kItemGuideType, c.orientation);
    if (c.typed > -1e9) script().TypeText(kItemGuidePosition, std::to_string(c.typed));
    script().PressItem(kItemOk);
    Request(lm::kGuideRequestGuide, 1);
    ASSERT_NE(Opened(kItemGuidePosition), nullptr);
    EXPECT_NEAR(Opened(kItemGuidePosition)->value, shown, 1e-4) << c.name;
    Guide(orientation, position);
    EXPECT_EQ(orientation, c.orientation) << c.name;
    EXPECT_NEAR(position, c.stored, 1e-4) << c.name;
  }
}

TEST_F(GuideDialogTest, OkIsOneUndoStepAndCancelChangesNothing) {
  script().SetValue(kItemGuidePosition, 5).PressItem(kItemCancel);
  Request(lm::kGuideRequestGuide, 1);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 0u);
  script().SetValue(kItemGuideType, lm::kGuideVertical).SetValue(kItemGuidePosition, 5).PressItem(kItemOk);
  Request(lm::kGuideRequestGuide, 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Guide Changes");
  lm::Services().undo->UndoLast();
  int32_t orientation = 0;
  double position = 0;
  Guide(orientation, position);
  EXPECT_EQ(orientation, lm::kGuideHorizontal);
  EXPECT_DOUBLE_EQ(position, 150.0);
}

}  // namespace
}  // namespace guides_test
