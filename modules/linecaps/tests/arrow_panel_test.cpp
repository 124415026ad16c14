// The panel as the host's stroke window shows it, driven through the host:
// what is enabled, what Apply changes, the panel modes, the magnification
// control and drops of drawn objects.
#include <cstring>
#include <string>
#include <vector>

#include "../arrow_panel.h"
#include "../arrowheads.h"
#include "../linecaps_ids.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "linecaps_fixture.h"

namespace linecaps_test {
namespace {

using namespace lm::linecaps;

class ArrowPanelTest : public LinecapsTest {
 protected:
  lm::host::Ui& Ui() { return host_.host().ui(); }
  lm::DialogWindow* OpenPanel() {
    std::string why;
    lm::DialogWindow* panel = Ui().OpenStrokeWindow(&why);
    EXPECT_NE(panel, nullptr) << why;
    return panel;
  }
  // The user does `script` in the panel.
  void Do(lm::DialogWindow* panel) { Ui().AnswerInPalette(panel); }
  bool Enabled(lm::DialogWindow* panel, int32_t item) { return panel->Item(item)->enabled; }
  bool Visible(lm::DialogWindow* panel, int32_t item) { return panel->Item(item)->visible; }
  void Drop(lm::ObjectRef object, int32_t item) {
    Select({object});
    bool taken = false;
    ASSERT_TRUE(Ui().DropOnPaletteItem(item, &taken));
    ASSERT_TRUE(taken);
  }
  // The end arrowhead's size: of a stroke, or of the current settings (no stroke).
  static uint32_t EndSize(lm::StrokeRef stroke) {
    lm::MemBlock end = lm::Host().GetEndArrowhead(stroke);
    const uint32_t size = end != nullptr ? lm::Host().GetBlockSize(end) : 0;
    if (end != nullptr) lm::Host().FreeMemBlock(end);
    return size;
  }
  static uint32_t LineEnd(lm::ObjectRef line) {
    const lm::StrokeRef stroke = lm::Host().GetObjectStroke(line);
    return stroke != lm::kNoStroke ? EndSize(stroke) : 0;
  }
  static std::vector<uint8_t> LineEndBytes(lm::ObjectRef line, bool atStart = false) {
    const lm::StrokeRef stroke = lm::Host().GetObjectStroke(line);
    lm::MemBlock end = stroke == lm::kNoStroke ? nullptr
                       : atStart               ? lm::Host().GetStartArrowhead(stroke)
                                               : lm::Host().GetEndArrowhead(stroke);
    if (end == nullptr) return {};
    std::vector<uint8_t> bytes = BlockBytes(end);
    lm::Host().FreeMemBlock(end);
    return bytes;
  }
  static std::vector<uint8_t> LineStartBytes(lm::ObjectRef line) { return LineEndBytes(line, true); }
};

TEST_F(ArrowPanelTest, NothingEditedDisablesTheItemsThatNeedAnArrowhead) {
  lm::DialogWindow* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  for (int32_t item : {kApplyItem, kMirrorItem, kColorItem, kSizeItem, kSegmentsItem}) {
    EXPECT_FALSE(Enabled(panel, item)) << item;
  }
  EXPECT_EQ(panel->Item(kMagnificationItem)->text, "200%");
  Drop(Rect(100, 100, 40, 30), kEndWell);
  for (int32_t item : {kApplyItem, kMirrorItem, kColorItem, kSizeItem, kSegmentsItem}) {
    EXPECT_TRUE(Enabled(panel, item)) << item;
  }
}

TEST_F(ArrowPanelTest, ApplyChangesTheSelectionOrElseTheCurrentSettings) {
  lm::DialogWindow* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  const lm::ObjectRef line = Line(10, 200, 200, 200);
  const lm::ObjectRef other = Line(10, 250, 200, 250);
  Drop(Rect(100, 100, 40, 30), kEndWell);
  // With nothing selected only the current settings take the arrowhead.
  lm::Services().selection->DeselectAll();
  Ui().script().PressItem(kApplyItem);
  Do(panel);
  const uint32_t made = EndSize(lm::kNoStroke);
  EXPECT_GT(made, kArrowheadHeaderSize);
  EXPECT_EQ(LineEnd(line), 0u);
  // With a line selected, that line does.
  Select({line});
  Ui().script().PressItem(kApplyItem);
  Do(panel);
  EXPECT_EQ(LineEnd(line), made);
  EXPECT_EQ(LineEnd(other), 0u);
}

TEST_F(ArrowPanelTest, ModeAndMagnification) {
  lm::DialogWindow* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  Ui().script().SetValue(kPanelModeCommand, kModeStartOnly);
  Do(panel);
  EXPECT_TRUE(Visible(panel, kStartWell));
  EXPECT_FALSE(Visible(panel, kEndWell));
  EXPECT_FALSE(Visible(panel, kMirrorItem));
  Ui().script().SetValue(kPanelModeCommand, kModeBoth);
  Do(panel);
  EXPECT_TRUE(Visible(panel, kEndWell));
  EXPECT_TRUE(Visible(panel, kMirrorItem));
  Ui().script().SetValue(kMagnificationItem, 150);
  Do(panel);
  EXPECT_EQ(panel->Item(kMagnificationItem)->text, "150%");
}

TEST_F(ArrowPanelTest, ADropIsNotUndoneByTheSelectionThatFollowsIt) {
  lm::DialogWindow* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // A line whose end carries a triangle.
  const lm::ObjectRef marked = Line(10, 300, 200, 300);
  Drop(Polygon({{100, 100}, {140, 100}, {100, 130}}), kEndWell);
  Select({marked});
  Ui().script().PressItem(kApplyItem);
  Do(panel);
  const std::vector<uint8_t> triangle = LineEndBytes(marked);
  ASSERT_FALSE(triangle.empty());
  // A box dropped; selecting the marked line next does not bring its
  // triangle back into the well, so Apply gives it the box.
  Drop(Rect(100, 100, 50, 20), kEndWell);
  lm::Host().SelectOnly(marked);  // one change of the selection
  Ui().script().PressItem(kApplyItem);
  Do(panel);
  const std::vector<uint8_t> box = LineEndBytes(marked);
  EXPECT_FALSE(box.empty());
  EXPECT_NE(box, triangle);
  // The selection after that is heard: a line carrying the triangle brings
  // it into the well, and Apply hands it on.
  const lm::ObjectRef second = Line(10, 320, 200, 320);
  lm::MemBlock head = lm::Host().AllocMemBlock(uint32_t(triangle.size()), 2);
  std::memcpy(head, triangle.data(), triangle.size());
  ASSERT_EQ(lm::Host().SetEndArrowhead(second, head, uint32_t(triangle.size())), 1);
  lm::Host().FreeMemBlock(head);
  const lm::ObjectRef plain = Line(10, 340, 200, 340);
  Select({second});
  Select({plain});  // a line without arrowheads leaves the wells
  Ui().script().PressItem(kApplyItem);
  Do(panel);
  EXPECT_EQ(LineEndBytes(plain), triangle);
}

// The end well pressed and let go over a line, the start well empty: the
// line takes the end and its mirror as the start. The pair joins the stroke
// window's list, whose entry let go over the edit box (not over a well)
// brings the pair back after the end well took a box.
TEST_F(ArrowPanelTest, TheWellsDragOutAsAPairAndComeBackFromTheList) {
  using Kind = lm::host::UserAction::Kind;
  lm::DialogWindow* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  const lm::ObjectRef line = Line(10, 300, 200, 300);
  Drop(Polygon({{100, 100}, {140, 100}, {100, 130}}), kEndWell);
  lm::host::UserAction press(Kind::kItemPointer, kEndWell);
  press.value = 0;
  press.point[0] = press.point[1] = 10;
  lm::host::UserAction release(Kind::kPointerUp);
  release.point[0] = 100;
  release.point[1] = 300;
  Ui().script().Queue(press).Queue(release);
  Do(panel);
  const std::vector<uint8_t> end = LineEndBytes(line);
  ASSERT_FALSE(end.empty());
  const std::vector<uint8_t> start = LineStartBytes(line);
  ASSERT_FALSE(start.empty());
  const ArrowheadPicture endHeader = LoadArrowheadPicture(end.data());
  const std::vector<uint8_t> endPicture(end.begin() + 24, end.end());
  const lm::FixedRect frame = FrameOf(endPicture);
  const lm::Fixed h = (frame.bottom - frame.top) / 2;
  EXPECT_EQ(LoadArrowheadPicture(start.data()).acrossOffset, -h - h - endHeader.acrossOffset);
  EXPECT_EQ(std::vector<uint8_t>(start.begin() + 24, start.end()),
            Edited(endPicture, [](lm::MemBlock p) { lm::Host().FlipPictureVertical(p); }));
  ASSERT_EQ(Ui().arrowheadList().size(), 1u);

  Drop(Rect(100, 100, 50, 20), kEndWell);
  bool taken = true;
  ASSERT_TRUE(Ui().DropArrowheadPair(kEndWell, 1, &taken));
  EXPECT_FALSE(taken) << "a pair is let go over the edit box";
  ASSERT_TRUE(Ui().DropArrowheadPair(kEditBoxItem, 1, &taken));
  EXPECT_TRUE(taken);
  const lm::ObjectRef second = Line(10, 340, 200, 340);
  Select({second});
  Ui().script().PressItem(kApplyItem);
  Do(panel);
  EXPECT_EQ(LineEndBytes(second), end);
  EXPECT_EQ(LineStartBytes(second), start);
}

// Shown a stroke by the host, the wells take its arrowheads, none included;
// the selection of a path without any leaves them.
TEST_F(ArrowPanelTest, AStrokeShownReplacesTheWellsEvenWithNone) {
  ASSERT_TRUE(MakeArrowheadFromObject(Polygon({{100, 100}, {140, 100}, {100, 130}}), state_->endArrowhead));
  const lm::StrokeRef plain = lm::Host().GetObjectStroke(Line(10, 340, 200, 340));
  ShowStrokeArrowheads(plain, true);
  EXPECT_NE(state_->endArrowhead, nullptr);
  ShowStrokeArrowheads(plain, false);
  EXPECT_EQ(state_->endArrowhead, nullptr);
  EXPECT_EQ(state_->currentPicture, nullptr);
}

}  // namespace
}  // namespace linecaps_test
