// Align and distribute through the engine, against each reference: where
// the objects land, what stays, the stroke rule, transformed objects and
// the grid, each run one undoable step.
#include <vector>

#include "../align_bounds.h"
#include "../align_objects.h"
#include "align_fixture.h"
#include "host/alerts.h"
#include "sdk/matrix.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/transform_service.h"

namespace {

using namespace lm::align;
using align_test::Pt;

AlignSettings Horizontal(int16_t mode, int16_t kind, int16_t reference) {
  AlignSettings settings;
  settings.horizontalMode = mode;
  settings.horizontalKind = kind;
  settings.reference = reference;
  return settings;
}

AlignSettings Vertical(int16_t mode, int16_t kind, int16_t reference) {
  AlignSettings settings;
  settings.verticalMode = mode;
  settings.verticalKind = kind;
  settings.reference = reference;
  return settings;
}

class AlignObjectsTest : public align_test::AlignTest {};

// Widths 10, 20 and 30, selected out of the order of their left edges.
TEST_F(AlignObjectsTest, SpaceBetweenLeavesEqualGapsAcrossTheReferenceInTheOrderOfLeftEdges) {
  const lm::ObjectRef wide = Rect(50, 0, 30, 10);
  const lm::ObjectRef narrow = Rect(5, 20, 10, 10);
  const lm::ObjectRef middle = Rect(30, 40, 20, 10);
  Select({wide, narrow, middle});
  ASSERT_EQ(AlignObjects(Horizontal(kModeDistribute, kKindHorizontalRow, kReferenceDocument)), 0);
  // (100 - 60) / 2 = 20 between them, from the page's left edge.
  EXPECT_DOUBLE_EQ(Left(narrow), 0);
  EXPECT_DOUBLE_EQ(Left(middle), 30);
  EXPECT_DOUBLE_EQ(Left(wide), 70);
}

TEST_F(AlignObjectsTest, DistributingNeedsThreeObjectsAndAReferenceWithAnExtent) {
  struct Case {
    const char* name;
    int objects;
    lm::FixedRect margins;  // a print area of no width when the margins meet
    int16_t reference;
  };
  const Case cases[] = {
      {"two objects", 2, {0, 0, 0, 0}, kReferenceDocument},
      {"two objects, each other", 2, {0, 0, 0, 0}, kReferenceEachOther},
      {"a print area of no width", 3, {0, Pt(50), 0, Pt(50)}, kReferencePrintableArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lm::Services().document->SetMargins(&c.margins);
    std::vector<lm::ObjectRef> objects;
    for (int i = 0; i < c.objects; ++i) objects.push_back(Rect(10 + 25 * i, 10, 5 + 5 * i, 10));
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef object : objects) lm::Services().selection->SelectObject(object, nullptr, 0, 0);
    for (int16_t kind : {kKindLeft, kKindCentre, kKindRight, kKindHorizontalRow}) {
      EXPECT_EQ(AlignObjects(Horizontal(kModeDistribute, kind, c.reference)), 0);
      for (int i = 0; i < c.objects; ++i) EXPECT_DOUBLE_EQ(Left(objects[size_t(i)]), 10 + 25 * i) << kind;
    }
  }
}

TEST_F(AlignObjectsTest, EachOtherAlignsToTheLockedObjectWhichStays) {
  const lm::ObjectRef a = Rect(40, 0, 10, 10);
  const lm::ObjectRef locked = Rect(25, 20, 10, 10);
  const lm::ObjectRef b = Rect(5, 40, 30, 10);
  Lock(locked);
  Select({a, locked, b});
  ASSERT_EQ(AlignObjects(Horizontal(kModeAlign, kKindLeft, kReferenceEachOther)), 0);
  EXPECT_DOUBLE_EQ(Left(a), 25);
  EXPECT_DOUBLE_EQ(Left(b), 25);
  EXPECT_DOUBLE_EQ(Left(locked), 25);
  EXPECT_DOUBLE_EQ(Top(locked), 20);
}

TEST_F(AlignObjectsTest, OneAfterAnotherLaysObjectsEdgeToEdgeInSelectionOrder) {
  const lm::ObjectRef a = Rect(70, 60, 10, 15);
  const lm::ObjectRef b = Rect(10, 5, 20, 5);
  const lm::ObjectRef c = Rect(40, 30, 5, 20);
  Select({a, b, c});
  ASSERT_EQ(AlignObjects(Horizontal(kModeAlign, kKindHorizontalRow, kReferenceDocument)), 0);
  EXPECT_DOUBLE_EQ(Left(a), 0);
  EXPECT_DOUBLE_EQ(Left(b), 10);
  EXPECT_DOUBLE_EQ(Left(c), 30);
  ASSERT_EQ(AlignObjects(Vertical(kModeAlign, kKindVerticalRow, kReferenceDocument)), 0);
  EXPECT_DOUBLE_EQ(Top(a), 0);
  EXPECT_DOUBLE_EQ(Top(b), 15);
  EXPECT_DOUBLE_EQ(Top(c), 20);
}

TEST_F(AlignObjectsTest, OutsidePenCountsAThickStrokeAndItsAbsenceThePath) {
  for (uint8_t outside : {1, 0}) {
    SCOPED_TRACE(int(outside));
    const lm::ObjectRef object = Rect(40, 40, 20, 20);
    lm::ColorRecord black{};
    black.model = lm::FourCC("rgb ");
    black.tint = 65535;
    lm::Host().SetObjectPenInkData(object, lm::kInkSolid, &black, sizeof black, "black");
    const lm::StrokeRecord thick{Pt(10), Pt(10), 0, 0, Pt(10), 0, 0, 0};
    ASSERT_EQ(lm::Host().SetObjectStrokeSize(object, &thick, 0, nullptr, 0, 0, 0), 0);
    Select({object});
    AlignSettings settings = Horizontal(kModeAlign, kKindLeft, kReferenceDocument);
    settings.outsideStroke = outside;
    ASSERT_EQ(AlignObjects(settings), 0);
    // Half the 10-point pen lies outside the path.
    EXPECT_DOUBLE_EQ(Left(object), outside != 0 ? 5 : 0);
  }
}

// A pen 2 wide and 10 high on a rectangle turned a quarter: measured
// untransformed, the pen's height ends up across.
TEST_F(AlignObjectsTest, ATransformedObjectIsMeasuredUntransformedAndItsBoundsMappedAfter) {
  const lm::ObjectRef object = Rect(40, 40, 20, 10);
  lm::ColorRecord black{};
  black.model = lm::FourCC("rgb ");
  black.tint = 65535;
  lm::Host().SetObjectPenInkData(object, lm::kInkSolid, &black, sizeof black, "black");
  const lm::StrokeRecord pen{Pt(2), Pt(10), 0, 0, Pt(10), 0, 0, 0};
  ASSERT_EQ(lm::Host().SetObjectStrokeSize(object, &pen, 0, nullptr, 0, 0, 0), 0);
  // x' = -y + 90, y' = x: a quarter turn that keeps the rectangle on the page.
  const lm::Matrix turn{{0, 1, 0, -1, 0, 0, 90, 0, 1}};
  ASSERT_EQ(lm::Services().transform->SetObjectTransform(object, &turn), 0);
  Select({object});
  ASSERT_EQ(AlignObjects(Horizontal(kModeAlign, kKindLeft, kReferenceDocument)), 0);
  EXPECT_DOUBLE_EQ(Left(object), 5);
  lm::Matrix kept{};
  ASSERT_NE(lm::Services().transform->GetObjectTransform(object, &kept), 0);
  EXPECT_EQ(kept.m[1], 1.0);
}

TEST_F(AlignObjectsTest, ATransformationThatCannotBeInvertedIsMeasuredByTheStoredBounds) {
  const lm::ObjectRef object = Rect(40, 40, 20, 10);
  const lm::Matrix flat{{1, 0, 0, 0, 0, 0, 0, 30, 1}};
  lm::Services().transform->SetObjectTransform(object, &flat);
  const double before = Left(object);
  Select({object});
  ASSERT_EQ(AlignObjects(Horizontal(kModeAlign, kKindRight, kReferenceDocument)), 0);
  EXPECT_DOUBLE_EQ(lm::FixedToDouble(Bounds(object).right), 100) << "from " << before;
}

TEST_F(AlignObjectsTest, EachRunIsOneUndoStep) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(50, 30, 10, 10);
  Select({a, b});
  const size_t steps = host_.host().undo().UndoStepCount();
  ASSERT_EQ(AlignObjects(Vertical(kModeAlign, kKindBottom, kReferenceEachOther)), 0);
  EXPECT_DOUBLE_EQ(Top(a), 30);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Align");
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_DOUBLE_EQ(Top(a), 10);
  EXPECT_DOUBLE_EQ(Top(b), 30);
}

class AlignGridTest : public align_test::AlignTest {
 protected:
  lm::PageRef Page() { return lm::Services().page->GetCurrentPage(); }
  int32_t HasGrid() {
    int32_t present = 0;
    lm::Services().guide->HasPageGrid(Page(), &present, 1);
    return present;
  }
};

TEST_F(AlignGridTest, APageWithoutAGridAsksAndOnYesSnapsEachReferencePoint) {
  const lm::ObjectRef a = Rect(20, 10, 10, 10);
  const lm::ObjectRef b = Rect(50, 30, 10, 10);
  Select({a, b});
  host_.host().alerts().Answer({2});
  ASSERT_EQ(AlignObjects(Horizontal(kModeAlign, kKindLeft, kReferenceGrid)), 0);
  ASSERT_EQ(HasGrid(), 1);
  EXPECT_EQ(host_.host().alerts().shown().back().message,
            "This page doesn't have a grid. Would you like to create one and continue?");
  // The default grid has a line every 36 points.
  EXPECT_DOUBLE_EQ(Left(a), 36);
  EXPECT_DOUBLE_EQ(Left(b), 36);
  ASSERT_EQ(AlignObjects(Vertical(kModeAlign, kKindBottom, kReferenceGrid)), 0);
  EXPECT_DOUBLE_EQ(Top(a), 26);
  EXPECT_DOUBLE_EQ(Top(b), 26);
  // The switches the run turned on are back off.
  lm::GuideService& guides = *lm::Services().guide;
  int32_t active = -1, x = -1, y = -1;
  guides.GetGridActive(Page(), &active);
  guides.GetGridSnapToX(Page(), &x);
  guides.GetGridSnapToY(Page(), &y);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(AlignGridTest, DecliningTheGridChangesNothing) {
  const lm::ObjectRef a = Rect(20, 10, 10, 10);
  Select({a});
  host_.host().alerts().Answer({1});
  EXPECT_EQ(AlignObjects(Horizontal(kModeAlign, kKindLeft, kReferenceGrid)), 0);
  EXPECT_EQ(HasGrid(), 0);
  EXPECT_DOUBLE_EQ(Left(a), 20);
}

TEST_F(AlignGridTest, TheSwitchesOfAnActiveGridStayAsTheyWere) {
  ASSERT_EQ(lm::Services().guide->CreatePageGrid(Page(), 0, 0, nullptr), 0);
  lm::GuideService& guides = *lm::Services().guide;
  guides.SetGridActive(Page(), 1);
  guides.SwitchGridSnapToY(Page(), 1);
  const lm::ObjectRef a = Rect(20, 10, 10, 10);
  Select({a});
  ASSERT_EQ(AlignObjects(Horizontal(kModeAlign, kKindCentre, kReferenceGrid)), 0);
  EXPECT_DOUBLE_EQ(Left(a), 31);  // its centre 25 to 36
  int32_t active = -1, x = -1, y = -1;
  guides.GetGridActive(Page(), &active);
  guides.GetGridSnapToX(Page(), &x);
  guides.GetGridSnapToY(Page(), &y);
  EXPECT_EQ(active, 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
}

TEST(InverseTransformedRectBoundsTest, MapsTheCornersThroughTheInverse) {
  const lm::Matrix doubled{{2, 0, 0, 0, 2, 0, 10, 20, 1}};
  const lm::FixedRect r = InverseTransformedRectBounds({Pt(20), Pt(10), Pt(40), Pt(30)}, doubled);
  EXPECT_EQ(r, (lm::FixedRect{0, 0, Pt(10), Pt(10)}));
  const lm::Matrix flat{{1, 0, 0, 0, 0, 0, 0, 0, 1}};
  EXPECT_EQ(InverseTransformedRectBounds({1, 2, 3, 4}, flat), (lm::FixedRect{1, 2, 3, 4}));
}

}  // namespace
