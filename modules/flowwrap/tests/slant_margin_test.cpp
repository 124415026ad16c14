// Slant Margin through the Wrap menu: the frame's corner handles dragged
// with the scripted mouse slant the text's lines, each drag is an undo step,
// a linked text keeps its link, a slanted text starts again from its plain
// frame, and the handle editing ends with the text selected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/ui.h"
#include "host/undo.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/selection_service.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

constexpr lm::Fixed SlantF(double v) { return lm::Fixed(v * 65536.0); }

std::string SlantWords(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "slant ";
  return s;
}

// A text of 200 x 200 points at (72, 72), not linked.
json PlainText() {
  json document = ChainDocument({{SlantWords(120), 72, 32000, {}, 200, 200}});
  json& content = document["pages"][0]["layers"][0]["objects"][0]["content"];
  content.erase("shape");
  content["flags"] = 0;
  return document;
}

class SlantMargin : public FlowHost {
 protected:
  ~SlantMargin() override { host_.host().undo().Clear(); }
  void SlantCommand(int frame) {
    lm::Services().selection->ClearSelection();
    ASSERT_EQ(lm::Services().selection->SelectObject(FrameAt(frame), nullptr, 1, 0), 0);
    lm::MenuCommandRecord record{nullptr, kCmdSlantMargin};
    host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &record, 0);
  }
  void Drag(lm::FixedPoint from, lm::FixedPoint to) {
    lm::FixedPoint half{(from.v + to.v) / 2, (from.h + to.h) / 2};
    host_.host().ui().mouse().Press(from).MoveTo(half).MoveTo(to).Release(to).Play();
  }
  void Click(lm::FixedPoint at) { host_.host().ui().mouse().Press(at).Release(at).Play(); }
  lm::TextShapeHeader Header(int frame = 0) {
    lm::TextShapeHeader header{};
    const auto& block = Content(frame).shapeBlock;
    if (block.size() >= sizeof header) std::memcpy(&header, block.data(), sizeof header);
    return header;
  }
  lm::FixedRect FrameOf(int frame) { return host_.host().documents().FindObject(FrameAt(frame))->header.frame; }
  // Where each laid-out line starts, from the frame's left, beside how far
  // down its bottom lies.
  std::vector<std::pair<double, double>> LineStarts(int frame = 0) {
    const lm::TextObjectInfo info = Info(frame);
    std::vector<std::pair<double, double>> lines;
    const auto* table = static_cast<const lm::TextLineEntry*>(info.lineHeights);
    for (int i = 0; table != nullptr && i < info.lineCount; ++i) {
      lines.emplace_back(table[i].left / 65536.0, (table[i].top + table[i].height) / 65536.0);
    }
    return lines;
  }
  std::vector<lm::ObjectRef> Selection() { return host_.host().documents().current()->selection; }
};

TEST_F(SlantMargin, DraggingTheBottomEdgeSlantsTheLinesAndEachDragIsAnUndoStep) {
  Open(PlainText());
  const lm::ObjectRef text = FrameAt(0);
  const size_t steps = host_.host().undo().UndoStepCount();
  SlantCommand(0);
  EXPECT_TRUE(host_.host().ui().IsHookActive()) << "the handles are being edited";
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps) << "nothing changed yet";
  EXPECT_EQ(host_.host().documents().highlightedHandles().size(), 4u) << "all four corners shown";
  EXPECT_TRUE(Content(0).shapeBlock.empty()) << "no slant before a drag";

  // The bottom right corner 50 points right: the bottom edge moves, the top
  // stays, a quarter point along per point down.
  Drag({SlantF(272), SlantF(272)}, {SlantF(272), SlantF(322)});
  lm::TextShapeHeader header = Header();
  EXPECT_EQ(header.kind, lm::kShapeSlant);
  EXPECT_EQ(header.owner, kTextUtilitiesCode);
  EXPECT_EQ(header.slantCorner, 2);
  EXPECT_EQ(header.firstRow, 201 << 16) << "the plain width and one point";
  EXPECT_NEAR(header.endRow / 65536.0, 0.25, 0.001);
  EXPECT_EQ(header.slantSign, 0);
  EXPECT_FALSE(host_.host().documents().draggedEdges().empty()) << "the dragged edge was shown";
  const lm::FixedRect frame = FrameOf(0);
  EXPECT_EQ((frame.right - frame.left) >> 16, 200) << "the frame keeps its width";
  const auto lines = LineStarts();
  ASSERT_GE(lines.size(), 5u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_NEAR(lines[i].first, lines[i].second * 0.25, 0.01) << "line " << i;

  // A second drag, from the top right handle, moves the same edge on: 40
  // points back left leaves it 10 points along.
  Drag({SlantF(72), SlantF(272)}, {SlantF(72), SlantF(232)});
  header = Header();
  EXPECT_NEAR(header.endRow / 65536.0, 10.0 / 200.0, 0.001);
  EXPECT_EQ(header.slantCorner, 2);
  EXPECT_EQ(header.firstRow, 201 << 16) << "the frame is not widened by a second drag";

  // Two clicks beside the handles end the editing; the text is selected.
  Click({SlantF(400), SlantF(400)});
  EXPECT_TRUE(host_.host().ui().IsHookActive()) << "a first click beside the handles is forgiven";
  Click({SlantF(400), SlantF(400)});
  EXPECT_FALSE(host_.host().ui().IsHookActive());
  EXPECT_EQ(Selection(), std::vector<lm::ObjectRef>{text});
  EXPECT_EQ(Context().editObject, lm::kNoObject);

  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_NEAR(Header().endRow / 65536.0, 0.25, 0.001) << "the second drag undone alone";
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_TRUE(Content(0).shapeBlock.empty()) << "the first drag undone";
  EXPECT_NEAR(LineStarts()[3].first, 0, 0.01);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_NEAR(Header().endRow / 65536.0, 0.25, 0.001);
  EXPECT_NEAR(LineStarts()[3].first, LineStarts()[3].second * 0.25, 0.01);
}

TEST_F(SlantMargin, ALinkedTextKeepsItsLinkAndASlantedOneStartsFromItsPlainFrame) {
  Open(ChainDocument({{SlantWords(60), 72, 32000, {}, 100, 200}, {"", 300, 32000, {}, 100, 200}}));
  const lm::ObjectRef second = FrameAt(1);
  SlantCommand(0);
  // The top left corner 30 points right: the top moves, the bottom stays.
  Drag({SlantF(72), SlantF(72)}, {SlantF(72), SlantF(102)});
  const lm::TextShapeHeader header = Header();
  EXPECT_EQ(header.kind, lm::kShapeSlant | lm::kShapeLinked);
  EXPECT_EQ(header.slantCorner, 0);
  EXPECT_NEAR(header.endRow / 65536.0, -0.3, 0.001);
  EXPECT_EQ(header.slantSign, -1);
  const lm::TextObjectInfo info = Info(0);
  const lm::TextLinkData* link = procs().GetTextLinkData(const_cast<void*>(info.shapeBlock));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->next, second) << "still the story's first frame";

  // Escape ends the editing; the command again on the slanted text shows
  // the handles on its plain frame and keeps the slant's width.
  lm::ToolKeyRecord escape{0, 27, 0, 0};
  EXPECT_EQ(host_.host().ui().SendHookEvent(lm::TM_HOOK_KEY_DOWN, &escape), 1);
  EXPECT_FALSE(host_.host().ui().IsHookActive());
  SlantCommand(0);
  EXPECT_TRUE(host_.host().ui().IsHookActive());
  EXPECT_EQ((FrameOf(0).right - FrameOf(0).left) >> 16, 200);
  Drag({SlantF(172), SlantF(272)}, {SlantF(172), SlantF(292)});
  EXPECT_NEAR(Header().endRow / 65536.0, 0.2, 0.001);
  EXPECT_EQ(Header().firstRow, 201 << 16);
  EXPECT_EQ(Header().kind, lm::kShapeSlant | lm::kShapeLinked);
}

// Slanted text has no drop caps: the command takes the drop cap off before
// the handles are shown, and undo gives it back.
TEST_F(SlantMargin, TheCommandTakesADropCapOffAndUndoGivesItBack) {
  json document = PlainText();
  document["pages"][0]["layers"][0]["objects"][0]["content"]["formats"] =
      json::array({{{"alignment", 0}, {"dropCap", 1}, {"dropCapSize", {1, 2}}}});
  Open(document);
  auto dropCap = [this] {
    const lm::TextObjectInfo info = Info(0);
    const lm::ParagraphFormat* formats = lm::FormatsOf(const_cast<lm::TextStyleBlock*>(info.paragraphs));
    int caps = 0;
    for (int32_t i = 0; i < info.paragraphs->formatCount; ++i) caps += formats[i].dropCap != 0 ? 1 : 0;
    return caps;
  };
  ASSERT_EQ(dropCap(), 1);
  lm::host::Undo& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  SlantCommand(0);
  EXPECT_EQ(dropCap(), 0);
  EXPECT_EQ(undo.UndoStepCount(), steps + 1) << "taking the drop cap off is a step";
  Drag({SlantF(272), SlantF(272)}, {SlantF(272), SlantF(322)});
  EXPECT_NEAR(Header().endRow / 65536.0, 0.25, 0.001);
  lm::ToolKeyRecord escape{0, 27, 0, 0};
  host_.host().ui().SendHookEvent(lm::TM_HOOK_KEY_DOWN, &escape);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_TRUE(Content(0).shapeBlock.empty()) << "the drag undone";
  EXPECT_EQ(dropCap(), 0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(dropCap(), 1) << "the command undone";
}

}  // namespace
