// The panel as the host's stroke window shows it, driven through the host:
// what is enabled, what Apply changes, the panel modes, the magnification
// control and drops of drawn objects.
#include <cstring>
#include <string>
#include <vector>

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
  static std::vector<uint8_t> LineEndBytes(lm::ObjectRef line) {
    const lm::StrokeRef stroke = lm::Host().GetObjectStroke(line);
    lm::MemBlock end = stroke != lm::kNoStroke ? lm::Host().GetEndArrowhead(stroke) : nullptr;
    if (end == nullptr) return {};
    std::vector<uint8_t> bytes = BlockBytes(end);
    lm::Host().FreeMemBlock(end);
    return bytes;
  }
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

}  // namespace
}  // namespace linecaps_test
