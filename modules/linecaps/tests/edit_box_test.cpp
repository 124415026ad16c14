// The edit box: handle drags, magnification, flips and the magnification
// text, each written back into the selected record.
#include <cmath>

#include "../arrowheads.h"
#include "../edit_box.h"
#include "linecaps_fixture.h"

namespace linecaps_test {
namespace {

using namespace lm::linecaps;

class EditBoxTest : public LinecapsTest {
 protected:
  // A 40 by 30 box dropped into the well.
  void DropBox(int32_t well) {
    SelectWell(*state_, well);
    ASSERT_TRUE(MakeArrowheadFromObject(Rect(100, 100, 40, 30), SelectedRecord(*state_)));
  }
  lm::FixedRect& Frame() { return state_->editFrame; }
};

TEST_F(EditBoxTest, HandleDrags) {
  struct Case {
    const char* what;
    int32_t hit;
    double dv, dh;  // the pointer's move from the handle
    bool alt;
    double top, bottom;  // the frame's change
  } cases[] = {
      {"top-left dragged below the bottom edge is ignored", 1, 40, 0, false, 0, 0},
      {"bottom-middle dragged above the top edge is ignored", 5, -40, 0, false, 0, 0},
      {"top-middle up 10", 2, -10, 0, false, -10, 0},
      {"Alt + top-middle up 10 moves the bottom down 10", 2, -10, 0, true, -10, 10},
      {"Alt + bottom-middle down 4 moves the top up 4", 5, 4, 0, true, -4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DropBox(kEndWell);
    const lm::FixedRect before = Frame();
    const lm::Fixed midH = before.left + (before.right - before.left) / 2;
    const lm::Fixed h = c.hit == 1 || c.hit == 4 ? before.left : c.hit == 3 || c.hit == 6 ? before.right : midH;
    const lm::FixedPoint handle{c.hit <= 3 ? before.top : before.bottom, h};
    ASSERT_EQ(ArrowHandleHit(handle), c.hit);
    const ArrowheadPicture was = LoadArrowheadPicture(state_->endArrowhead);
    DragArrowHandle(c.hit, {handle.v + Pt(c.dv), handle.h + Pt(c.dh)}, c.alt);
    EXPECT_NEAR(Points(Frame().top - before.top), c.top, 0.01);
    EXPECT_NEAR(Points(Frame().bottom - before.bottom), c.bottom, 0.01);
    const ArrowheadPicture now = LoadArrowheadPicture(state_->endArrowhead);
    if (c.top == 0 && c.bottom == 0) {
      EXPECT_EQ(now.acrossOffset, was.acrossOffset);
      EXPECT_EQ(state_->stretchY, lm::kFixedOne);
    } else {
      // The record follows: its top edge in picture points, its picture stretched.
      const double m = Points(state_->magnification);
      EXPECT_NEAR(Points(now.acrossOffset), Points(was.acrossOffset) + c.top / m, 0.01);
      EXPECT_NEAR(Points(state_->stretchY), (30 * m + c.bottom - c.top) / m / 30, 0.001);
      const lm::FixedRect stored = FrameOf(PictureOf(state_->endArrowhead));
      EXPECT_NEAR(Points(stored.bottom - stored.top), 30 * Points(state_->stretchY), 0.01);
    }
  }
}

TEST_F(EditBoxTest, MagnificationScalesAboutTheCentreAndKeepsTheRecord) {
  DropBox(kEndWell);
  SetMagnification(2 * lm::kFixedOne);
  const lm::FixedRect atTwo = Frame();
  const ArrowheadPicture before = LoadArrowheadPicture(state_->endArrowhead);
  SetMagnification(lm::kFixedOne);
  const double cx = kEditBoxWidth / 2.0, cy = kEditBoxHeight / 2.0;
  EXPECT_NEAR(Points(Frame().left) - cx, (Points(atTwo.left) - cx) / 2, 0.01);
  EXPECT_NEAR(Points(Frame().right) - cx, (Points(atTwo.right) - cx) / 2, 0.01);
  EXPECT_NEAR(Points(Frame().top) - cy, (Points(atTwo.top) - cy) / 2, 0.01);
  StoreArrowheadGeometry();
  const ArrowheadPicture after = LoadArrowheadPicture(state_->endArrowhead);
  EXPECT_NEAR(Points(after.alongOffset), Points(before.alongOffset), 0.001);
  EXPECT_NEAR(Points(after.acrossOffset), Points(before.acrossOffset), 0.001);
  // Zero changes nothing; the smallest is the zoom control's 6.25 %.
  SetMagnification(0);
  EXPECT_EQ(state_->magnification, lm::kFixedOne);
  SetMagnification(1);
  EXPECT_EQ(state_->magnification, kLeastMagnification);
}

TEST_F(EditBoxTest, FlippingAStartArrowheadStoresTheEditedPictureTurned) {
  SelectWell(*state_, kStartWell);
  ASSERT_TRUE(MakeArrowheadFromObject(Polygon({{100, 100}, {140, 100}, {100, 130}}), state_->startArrowhead));
  const std::vector<uint8_t> original = BlockBytes(state_->currentPicture);
  ASSERT_TRUE(RunArrowOption(kFlipLeftRightItem));
  const std::vector<uint8_t> edited = BlockBytes(state_->currentPicture);
  EXPECT_EQ(edited, Edited(original, [](lm::MemBlock p) { lm::Host().FlipPictureHorizontal(p); }));
  const std::vector<uint8_t> turned = Edited(edited, [](lm::MemBlock p) {
    lm::Host().FlipPictureHorizontal(p);
    lm::Host().FlipPictureVertical(p);
  });
  EXPECT_EQ(PictureOf(state_->startArrowhead), turned);
  // Shown again, the well's record gives back the edited picture.
  ASSERT_TRUE(ShowArrowhead(state_->startArrowhead));
  EXPECT_EQ(BlockBytes(state_->currentPicture), edited);
}

TEST_F(EditBoxTest, OptionsSetTheRecordsFlags) {
  EXPECT_FALSE(RunArrowOption(kColorItem));  // nothing is edited yet
  DropBox(kEndWell);
  ASSERT_TRUE(RunArrowOption(kColorItem));
  ASSERT_TRUE(RunArrowOption(kSegmentsItem));
  ArrowheadPicture header = LoadArrowheadPicture(state_->endArrowhead);
  EXPECT_EQ(header.usePenInk, 1);
  EXPECT_EQ(header.usePenSize, 0);
  EXPECT_EQ(header.placeOnSegments, 1u);
  // Mirror on: the start well follows every change.
  ASSERT_TRUE(RunArrowOption(kMirrorItem));
  EXPECT_TRUE(state_->selectedWell & kMirrorBit);
  ASSERT_NE(state_->startArrowhead, nullptr);
  ASSERT_TRUE(RunArrowOption(kSizeItem));
  EXPECT_EQ(LoadArrowheadPicture(state_->startArrowhead).usePenSize, 1);
}

TEST_F(EditBoxTest, MagnificationText) {
  struct Case {
    double magnification;
    const char* text;
  } cases[] = {{2.0, "200%"}, {1.5, "150%"}, {0.2, "20.0%"}, {0.1, "10.00%"}, {0.0625, "6.25%"}, {0.06, "6.000%"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MagnificationText(lm::DoubleToFixed(c.magnification)), c.text) << c.magnification;
  }
  EXPECT_EQ(MagnificationText(state_->magnification), "200%");  // after start-up
}

}  // namespace
}  // namespace linecaps_test
