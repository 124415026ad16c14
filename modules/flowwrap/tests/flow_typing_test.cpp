// Typing into the first of three linked frames: the overflow moves on frame
// by frame with its style runs and paragraph formats, the caret goes with
// it, and deleting pulls the text back.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "flowwrap_fixture.h"
#include "host/undo.h"

namespace {

using namespace flowwrap_test;

const json kFormats = json::array({{{"alignment", 0}}, {{"alignment", 0}, {"leftMargin", 12.0}}});
const std::string kFirst = "The story starts in the first frame.";
const std::string kSecond = "\rA second paragraph, indented, follows it.";
const std::string kTyped =
    " Then the user types on at the end of the first paragraph, and every word that does not fit moves on into the "
    "next frame, with the second paragraph after it.";

// A frame's text as a golden row: its characters, its runs (first character
// and face) and the left margin of each of its paragraphs.
struct Row {
  std::string chars;
  std::vector<std::pair<int32_t, int>> runs;
  std::vector<double> margins;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  out << "{\"" << row.chars << "\", {";
  for (const auto& [first, face] : row.runs) out << "{" << first << ", " << face << "}, ";
  out << "}, {";
  for (double margin : row.margins) out << margin << ", ";
  return out << "}}";
}

class FlowTyping : public FlowHost {
 protected:
  void SetUp() override {
    json document = ChainDocument(
        {{kFirst + kSecond, 72, 42, {{0, 0}, {int(kFirst.size()) + 1, 1}}}, {"", 150, 42}, {"", 230, 100}}, kFormats);
    json& content = document["pages"][0]["layers"][0]["objects"][0]["content"];
    content["styles"].push_back({{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 1}});
    const int bold = int((kFirst + kSecond).find("second"));
    content["runs"] = json::array(
        {{{"first", 0}, {"style", 0}}, {{"first", bold}, {"style", 1}}, {{"first", bold + 6}, {"style", 0}}});
    Open(document);
  }
  Row RowOf(int frame) {
    text().EndEdit();
    const lm::host::TextContent& content = Content(frame);
    Row row{content.chars, {}, {}};
    for (const lm::TextRun& run : content.runs)
      row.runs.emplace_back(run.first, content.styles[size_t(run.style)].face);
    for (size_t at = 0;;) {
      int16_t index = 0;
      for (const lm::TextRun& run : content.runs) {
        if (size_t(run.first) <= at) index = content.styles[size_t(run.style)].paragraph;
      }
      row.margins.push_back(index >= 1 && size_t(index) <= content.paragraphs.size()
                                ? lm::FixedToDouble(content.paragraphs[size_t(index - 1)].leftMargin)
                                : 0.0);
      const size_t end = content.chars.find('\r', at);
      if (end == std::string::npos || end + 1 >= content.chars.size()) break;
      at = end + 1;
    }
    return row;
  }
  // Every frame but the last holds only what it shows.
  void ExpectFramesPlaceTheirText() {
    for (int frame = 0; frame < 2; ++frame) {
      const lm::TextObjectInfo info = Info(frame);
      EXPECT_EQ(info.lineStarts[info.lineCount], info.length) << "frame " << frame;
    }
  }
};

TEST_F(FlowTyping, TheOverflowMovesOnFrameByFrameAndDeletingPullsItBack) {
  const std::string story = kFirst + kTyped + kSecond;
  ASSERT_EQ(text().UserEdit(FrameAt(0), int32_t(kFirst.size()), -1), "");
  ASSERT_EQ(text().UserType(kTyped), "");
  // The caret went with the typed words into the second frame, where typing goes on.
  ASSERT_EQ(text().editObject(), FrameAt(1));
  const int32_t caret = text().editRecord()->selStart;
  EXPECT_EQ(caret + int32_t(Chars(0).size()), int32_t(kFirst.size() + kTyped.size()));
  Settle();
  // Its place came into the last frame, the chain's end: typing ended there.
  EXPECT_EQ(text().editObject(), lm::kNoObject);
  const Row typed[] = {
      {"The story starts in the first frame. Then the user types on at the end of the first paragraph, ",
       {{0, 0}},
       {0}},
      {"and every word that does not fit moves on into the next frame, with the second paragraph after ",
       {{0, 0}},
       {0}},
      {"it.\rA second paragraph, indented, follows it.", {{0, 0}, {4, 0}, {6, lm::kFaceBold}, {12, 0}}, {0, 12}},
  };
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(RowOf(frame), typed[frame]) << "frame " << frame;
  EXPECT_EQ(Chars(0) + Chars(1) + Chars(2), story);
  ExpectFramesPlaceTheirText();

  ASSERT_EQ(text().UserEdit(FrameAt(0), 10, 60), "");
  ASSERT_EQ(text().UserKey(lm::host::TextKey::kDelete, 0, 0), "");
  Settle();
  const Row deleted[] = {
      {"The story at the end of the first paragraph, and every word that does not fit moves on into the ",
       {{0, 0}},
       {0}},
      {"next frame, with the second paragraph after it.\rA second paragraph, ",
       {{0, 0}, {48, 0}, {50, lm::kFaceBold}, {56, 0}},
       {0, 12}},
      {"indented, follows it.", {{0, 0}}, {12}},
  };
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(RowOf(frame), deleted[frame]) << "frame " << frame;
  EXPECT_EQ(Chars(0) + Chars(1) + Chars(2), story.substr(0, 10) + story.substr(60));
  ExpectFramesPlaceTheirText();
}

// Typing at the head past its height, then the flow on idle time: the
// typing and everything the flow moved along the chain are one step, so one
// undo gives every frame its characters and link bytes back and redo puts
// the flowed story back. Deleting at the head, which pulls text back from
// the later frames, is undone the same.
TEST_F(FlowTyping, OneUndoAfterTypingAndTheIdleFlowGivesEveryFrameBack) {
  struct Stored {
    std::string chars;
    std::vector<std::byte> shape;
    bool operator==(const Stored&) const = default;
  };
  // Each frame is opened and closed first, so that its link keeps the
  // figures of its present layout.
  auto stored = [this] {
    std::vector<Stored> frames;
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(text().UserEdit(FrameAt(frame), 0, -1), "");
      text().EndEdit();
      frames.push_back({Chars(frame), Content(frame).shapeBlock});
    }
    return frames;
  };
  const std::vector<Stored> before = stored();
  lm::host::Undo& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  ASSERT_EQ(text().UserEdit(FrameAt(0), int32_t(kFirst.size()), -1), "");
  ASSERT_EQ(text().UserType(kTyped), "");
  Settle();
  const std::vector<Stored> flowed = stored();
  ASSERT_NE(flowed[2].chars, before[2].chars) << "the flow reached the last frame";
  EXPECT_EQ(undo.UndoStepCount(), steps + 1);
  ASSERT_EQ(undo.UndoStep(), 0);
  text().EndEdit();
  const std::vector<Stored> undone = stored();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(undone[size_t(frame)].chars, before[size_t(frame)].chars) << "frame " << frame;
    EXPECT_TRUE(undone[size_t(frame)].shape == before[size_t(frame)].shape) << "frame " << frame;
  }
  ASSERT_EQ(undo.RedoStep(), 0);
  text().EndEdit();
  EXPECT_TRUE(stored() == flowed);
  Settle();
  EXPECT_EQ(Chars(0) + Chars(1) + Chars(2), kFirst + kTyped + kSecond);

  const std::vector<Stored> typed = stored();
  ASSERT_EQ(text().UserEdit(FrameAt(0), 10, 60), "");
  ASSERT_EQ(text().UserKey(lm::host::TextKey::kDelete, 0, 0), "");
  Settle();
  ASSERT_NE(stored()[1].chars, typed[1].chars) << "the flow pulled text back";
  ASSERT_EQ(undo.UndoStep(), 0);
  text().EndEdit();
  EXPECT_TRUE(stored() == typed);
}

}  // namespace
