// Frames, lines, hit tests and linked stories: the
// record's line table and its kept spacing, the character under a point,
// the link data of two linked frames, the reflow message a linked frame's
// edit sends to the text-flow tool, and the slant its owner answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/text_frames.h"
#include "host/tools.h"
#include "host/undo.h"
#include "host_testing/linked_frames.h"
#include "host_testing/module_host.h"
#include "sdk/fixed.h"
#include "sdk/text_tool_messages.h"

namespace {

using lm::FixedToDouble;
using lm::TextRecord;

constexpr lm::Fixed TextFramesF(double v) { return lm::Fixed(v * 65536); }

const std::string kWords = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";

class TextFramesTest : public ::testing::Test {
 protected:
  TextFramesTest() {
    modules.Start({"shellprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  TextRecord** edited() { return &host().globals().hostContext->activeText; }

  lm::ObjectRef TextObject(const std::string& chars, lm::FixedRect frame) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    procs().SetObjectBounds(&frame, object);
    EXPECT_EQ(procs().SetEditObject(object), 0);
    procs().InsertText(chars.data(), int32_t(chars.size()), edited());
    procs().EndTextEdit();
    return object;
  }
  // Gives the object a link-only shape block naming its neighbours.
  void Link(lm::ObjectRef object, lm::ObjectRef previous, lm::ObjectRef next, int16_t capacity) {
    lm::testing::GiveLinkOnlyShape(host(), object, previous, next, capacity);
  }
  std::vector<lm::TextLineEntry> LineTable(const TextRecord& record) {
    const auto* entries = static_cast<const lm::TextLineEntry*>(record.lineHeights);
    return {entries, entries + record.lineCount + 1};
  }

  lm::testing::ModuleHost modules;
};

TEST_F(TextFramesTest, ARecordsLinesAndHitTestsComeFromItsLayout) {
  const lm::ObjectRef object =
      TextObject(kWords, {TextFramesF(10), TextFramesF(10), TextFramesF(200), TextFramesF(110)});
  ASSERT_EQ(procs().SetEditObject(object), 0);
  TextRecord* record = *edited();
  ASSERT_EQ(procs().RecalcText(edited()), 0);
  ASSERT_GT(record->lineCount, 2);
  const lm::host::TextLayout* layout = host().text().LayoutOf(record);
  ASSERT_NE(layout, nullptr);
  const std::vector<int32_t> starts = layout->LineStarts();
  ASSERT_EQ(starts.size(), size_t(record->lineCount) + 1);
  EXPECT_EQ(0, std::memcmp(record->lineStarts, starts.data(), starts.size() * sizeof(int32_t)));
  EXPECT_EQ(record->lineStarts[record->lineCount], record->length);
  const std::vector<lm::TextLineEntry> table = LineTable(*record);
  for (int32_t i = 0; i < record->lineCount; ++i) {
    EXPECT_GT(table[size_t(i)].height, 0);
    EXPECT_LE(FixedToDouble(table[size_t(i)].width), 100 + 1e-3);
  }
  EXPECT_EQ(table.back().height, 0) << "a zeroed entry ends the table";

  // The information record says the same.
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs().GetTextEditInfo(edited(), &info), 0);
  EXPECT_EQ(info.lineCount, record->lineCount);
  EXPECT_EQ(0, std::memcmp(info.lineStarts, starts.data(), starts.size() * sizeof(int32_t)));

  // The frame as the record holds it and as the object gives it.
  lm::FixedRect frame{}, fromRecord{};
  ASSERT_EQ(procs().GetTextFrameOffset(object, &frame), 0);
  procs().TextRectToDocRect(&record->rect, record->rectFraction, &fromRecord);
  EXPECT_EQ(frame, fromRecord);
  EXPECT_EQ(frame.top, TextFramesF(10));
  EXPECT_EQ(frame.right, TextFramesF(110));
  EXPECT_EQ(procs().GetTextFrameOffset(lm::ObjectRef(9999), &frame), -1);

  // Hit tests and line numbers.
  const lm::host::LaidLine& second = layout->lines[1];
  const double mid = second.top + second.height / 2;
  int32_t state = -1, line = -1;
  ASSERT_EQ(procs().BeginTextHitTest(edited(), &state), 0);
  EXPECT_EQ(state, 0) << "the record was laid out already";
  struct Case {
    double h, v;
    int32_t offset;
  };
  for (const Case c :
       {Case{0, mid, second.start}, Case{400, mid, second.visibleEnd},
        Case{(second.carets[1] + second.carets[2]) / 2 + 0.3, mid, second.start + 2}, Case{20, 1000, record->length}}) {
    const lm::FixedPoint point{lm::DoubleToFixed(c.v), lm::DoubleToFixed(c.h)};
    EXPECT_EQ(procs().TextOffsetAtPoint(edited(), &point, &line), c.offset) << c.h << "," << c.v;
  }
  procs().EndTextHitTest(edited(), state);
  EXPECT_EQ(procs().GetTextLineIndex(edited(), second.start, 0), 1);
  EXPECT_EQ(procs().GetTextLineIndex(edited(), record->length, 0), record->lineCount - 1);
  procs().EndTextEdit();
}

// A frame's insets move its lines in from each edge and its outline narrows
// them; the change is undoable, and a bad shape or inset is refused.
TEST_F(TextFramesTest, AFramesOutlineAndInsetsKeepItsLinesIn) {
  const lm::ObjectRef object =
      TextObject(kWords + " " + kWords, {TextFramesF(10), TextFramesF(10), TextFramesF(200), TextFramesF(110)});
  lm::TextFrameInfo info{};
  ASSERT_EQ(procs().GetTextFrameInfo(object, &info), 0);
  EXPECT_EQ(info.shape, lm::kFrameRectangle);
  EXPECT_EQ(procs().GetTextFrameInfo(lm::ObjectRef(9999), &info), -1);
  auto firstLine = [&] {
    EXPECT_EQ(procs().SetEditObject(object), 0);
    const lm::TextLineEntry line = LineTable(**edited())[0];
    procs().EndTextEdit();
    return line;
  };
  const lm::TextLineEntry plain = firstLine();

  info.insetTop = TextFramesF(8), info.insetLeft = TextFramesF(20), info.insetRight = TextFramesF(30);
  ASSERT_EQ(procs().SetTextFrameInfo(object, &info), 0);
  const lm::TextLineEntry inset = firstLine();
  EXPECT_EQ(inset.top, TextFramesF(8));
  EXPECT_EQ(inset.left, TextFramesF(20));
  EXPECT_LE(FixedToDouble(inset.width), 100 - 50 + 1e-3);
  EXPECT_LT(inset.width, plain.width);

  info = {};
  info.shape = lm::kFrameOval;
  ASSERT_EQ(procs().SetTextFrameInfo(object, &info), 0);
  const lm::TextLineEntry oval = firstLine();
  EXPECT_GT(oval.left, TextFramesF(10)) << "the oval's top row is narrower than the frame";
  lm::TextFrameInfo read{};
  ASSERT_EQ(procs().GetTextFrameInfo(object, &read), 0);
  EXPECT_EQ(read.shape, lm::kFrameOval);

  ASSERT_EQ(host().undo().UndoStep(), 0);
  ASSERT_EQ(procs().GetTextFrameInfo(object, &read), 0);
  EXPECT_EQ(read.insetLeft, TextFramesF(20)) << "undo puts the insets back";
  EXPECT_EQ(read.shape, lm::kFrameRectangle);

  lm::TextFrameInfo bad{};
  bad.shape = 5;
  EXPECT_EQ(procs().SetTextFrameInfo(object, &bad), -1);
  bad.shape = lm::kFrameDiamond, bad.insetBottom = TextFramesF(-1);
  EXPECT_EQ(procs().SetTextFrameInfo(object, &bad), -1);
}

TEST_F(TextFramesTest, ExtraLineSpacingIsKeptByTheNextLayoutAndTheObject) {
  const lm::ObjectRef object =
      TextObject(kWords, {TextFramesF(10), TextFramesF(10), TextFramesF(200), TextFramesF(110)});
  ASSERT_EQ(procs().SetEditObject(object), 0);
  TextRecord* record = *edited();
  const double secondTop = FixedToDouble(LineTable(*record)[1].top);
  auto* entries = static_cast<lm::TextLineEntry*>(record->lineHeights);
  entries[0].extraSpacing = TextFramesF(5);
  ASSERT_EQ(procs().RecalcText(edited()), 0);
  entries = static_cast<lm::TextLineEntry*>(record->lineHeights);
  EXPECT_EQ(entries[0].extraSpacing, TextFramesF(5));
  EXPECT_NEAR(FixedToDouble(entries[1].top), secondTop + 5, 1e-3);
  procs().EndTextEdit();
  ASSERT_EQ(host().documents().FindObject(object)->extras().text.lineSpacing, (std::vector<lm::Fixed>{TextFramesF(5)}));
  lm::FixedRect bounds{};
  ASSERT_EQ(procs().GetTextObjectBounds(object, &bounds), 0);
  ASSERT_EQ(procs().GetTextObjectBounds(object, nullptr), -1);
  EXPECT_EQ(bounds.left, TextFramesF(10));
  EXPECT_GE(bounds.bottom, TextFramesF(200));
  // The lines alone: inside the frame, well above its bottom.
  lm::FixedRect lines{};
  ASSERT_EQ(procs().GetTextBounds(object, &lines), 0);
  EXPECT_GE(lines.top, TextFramesF(10));
  EXPECT_GE(lines.left, TextFramesF(10));
  EXPECT_GT(lines.bottom, lines.top);
  EXPECT_LT(lines.bottom, TextFramesF(150));
  EXPECT_LE(lines.right, TextFramesF(110));
  EXPECT_EQ(procs().GetTextBounds(object, nullptr), -1);
  EXPECT_EQ(procs().GetTextBounds(-1, &lines), -1);
}

TEST_F(TextFramesTest, TwoLinkedFramesReportEachOtherAndReflowOnEdit) {
  const lm::ObjectRef first = TextObject(kWords, {TextFramesF(10), TextFramesF(10), TextFramesF(40), TextFramesF(110)});
  const lm::ObjectRef second = TextObject("", {TextFramesF(60), TextFramesF(10), TextFramesF(200), TextFramesF(110)});
  Link(first, 0, second, 30);
  Link(second, first, 0, 140);
  EXPECT_NE(procs().IsTextLinked(first), 0);
  EXPECT_NE(procs().IsTextLinked(second), 0);
  EXPECT_EQ(procs().GetLinkedTextOffset(second), int32_t(kWords.size()));
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs().GetTextObjectInfo(second, &info), 0);
  const lm::TextLinkData* link = procs().GetTextLinkData(const_cast<void*>(info.shapeBlock));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->previous, first);
  EXPECT_EQ(link->next, 0);
  int32_t previousAt4 = 0;
  std::memcpy(&previousAt4, reinterpret_cast<const std::byte*>(link) + 4, 4);
  EXPECT_EQ(previousAt4, first);

  // A text-flow tool that counts what it is told.
  struct Told {
    TextRecord** record;
    int32_t lineCount;
    uint16_t flags;
    int16_t caretLine;
    uintptr_t block;
  };
  std::vector<Told> told;
  host().tools().RegisterHostTool(lm::kTextFlowTool, [&](uint32_t code, void* data, uintptr_t data2) {
    if (code == lm::TM_TEXT_REFLOW) {
      const auto* request = static_cast<const lm::ReflowRequest*>(data);
      told.push_back({request->record, request->lineCount, request->flags, request->editState->caretLine, data2});
    }
    return 0;
  });
  ASSERT_EQ(procs().SetEditObject(first), 0);
  TextRecord* record = *edited();
  EXPECT_TRUE(procs().IsTextRecordLinked(edited()));
  EXPECT_EQ(record->lineCount, 2) << "the capacity holds two lines";
  const lm::TextLinkData* own = procs().GetTextLinkData(record->shapeBlock);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->next, second);

  told.clear();
  procs().SetTextSelection(0, 0, nullptr);
  procs().InsertText("x", 1, edited());
  ASSERT_EQ(told.size(), 1u) << "one reflow for one edit";
  EXPECT_EQ(*told[0].record, record);
  EXPECT_EQ(told[0].lineCount, 2);
  EXPECT_EQ(told[0].flags, lm::kReflowFillFromNext) << "the first frame has no previous frame to give back to";
  EXPECT_EQ(told[0].caretLine, 0);
  EXPECT_EQ(told[0].block, reinterpret_cast<uintptr_t>(record->shapeBlock));
  // The overflow shows in the used height: above the capacity.
  EXPECT_GT(own->usedHeight, own->capacity);
  EXPECT_EQ(procs().RelayoutLinkedText(0, 1), 0);
  EXPECT_EQ(procs().FindOpenTextRecord(first), procs().FindOpenTextRecord(first));
  EXPECT_EQ(*procs().FindOpenTextRecord(first), record);
  EXPECT_EQ(procs().FindOpenTextRecord(second), nullptr);
  procs().EndTextEdit();
  host().tools().RemoveHostTool(lm::kTextFlowTool);

  // Without the tool the frame keeps its text.
  ASSERT_EQ(procs().SetEditObject(first), 0);
  told.clear();
  procs().InsertText("y", 1, edited());
  EXPECT_TRUE(told.empty());
  procs().EndTextEdit();
  EXPECT_EQ(host().documents().FindObject(first)->extras().text.chars, "yx" + kWords);
}

// The flow tool's own edits: pushing text into the next frame tells it of
// that frame while it still runs for the first, so the flow goes on down the
// story; its edits of the frame it runs for are not told again.
TEST_F(TextFramesTest, TheFlowToolsEditsOfOtherFramesAreToldWhileItRuns) {
  const lm::ObjectRef first = TextObject(kWords, {TextFramesF(10), TextFramesF(10), TextFramesF(40), TextFramesF(110)});
  const lm::ObjectRef second =
      TextObject("tail", {TextFramesF(60), TextFramesF(10), TextFramesF(200), TextFramesF(110)});
  Link(first, 0, second, 30);
  Link(second, first, 0, 140);
  std::vector<std::pair<lm::ObjectRef, uint16_t>> told;
  host().tools().RegisterHostTool(lm::kTextFlowTool, [&](uint32_t code, void* data, uintptr_t) -> int32_t {
    if (code != lm::TM_TEXT_REFLOW) return 0;
    const auto* request = static_cast<const lm::ReflowRequest*>(data);
    const lm::ObjectRef frame = procs().GetTextLinkData((*request->record)->shapeBlock)->self;
    told.emplace_back(frame, request->flags);
    if (frame != first) return 0;
    procs().InsertText("!", 1, request->record);  // its own frame: not told again
    procs().SaveEditContext();
    EXPECT_EQ(procs().SetEditObject(second), 0);
    procs().InsertText("pushed ", 7, edited());
    procs().EndTextEdit();
    procs().RestoreEditContext();
    return 0;
  });
  ASSERT_EQ(procs().SetEditObject(first), 0);
  told.clear();
  procs().InsertText("x", 1, edited());
  procs().EndTextEdit();
  host().tools().RemoveHostTool(lm::kTextFlowTool);
  const std::vector<std::pair<lm::ObjectRef, uint16_t>> expected = {
      {first, lm::kReflowFillFromNext}, {second, lm::kReflowFillFromNext | lm::kReflowGiveBack}};
  EXPECT_EQ(told, expected);
  EXPECT_EQ(host().documents().FindObject(second)->extras().text.chars, "pushed tail");
}

TEST_F(TextFramesTest, ASlantBlocksOwnerIsAskedForEachLine) {
  const lm::ObjectRef object =
      TextObject(kWords, {TextFramesF(10), TextFramesF(10), TextFramesF(200), TextFramesF(110)});
  lm::host::DrawingObject* o = host().documents().FindObject(object);
  std::vector<std::byte> block(sizeof(lm::TextShapeHeader));
  lm::TextShapeHeader header{};
  header.kind = lm::kShapeSlant;
  header.owner = lm::kTextFlowTool;
  std::memcpy(block.data(), &header, sizeof header);
  o->editExtras().text.shapeBlock = block;
  int asked = 0;
  host().tools().RegisterHostTool(lm::kTextFlowTool, [&](uint32_t code, void* data, uintptr_t) -> int32_t {
    if (code != lm::TM_TEXT_SLANT_OFFSET) return 0;
    auto* line = static_cast<lm::SlantLineRecord*>(data);
    ++asked;
    if (line->answered != nullptr) *line->answered = 1;
    return TextFramesF(3);
  });
  ASSERT_EQ(procs().SetEditObject(object), 0);
  TextRecord* record = *edited();
  const std::vector<lm::TextLineEntry> table = LineTable(*record);
  EXPECT_GE(asked, record->lineCount);
  for (int32_t i = 0; i < record->lineCount; ++i) EXPECT_EQ(table[size_t(i)].left, TextFramesF(3)) << i;
  procs().EndTextEdit();
  host().tools().RemoveHostTool(lm::kTextFlowTool);
}

}  // namespace
