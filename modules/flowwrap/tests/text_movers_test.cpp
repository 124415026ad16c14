// The movers between linked frames: push with the paragraph format and the
// style runs of the cut-off text, pull of whole lines, give back of a first
// line, and the merging of equal styles at the seam.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "flowwrap_fixture.h"
#include "style_transfer.h"
#include "text_geometry.h"
#include "text_snapshot.h"

namespace {

using namespace flowwrap_test;

// The look of a frame's text: each run's first character with its face,
// and each paragraph's first character with its left margin.
struct Look {
  std::vector<std::pair<int32_t, int>> runs;
  std::vector<std::pair<int32_t, double>> margins;
  bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Look& look) {
  out << "runs";
  for (const auto& [first, face] : look.runs) out << " " << first << ":" << face;
  out << " margins";
  for (const auto& [first, margin] : look.margins) out << " " << first << ":" << margin;
  return out;
}

class Movers : public FlowHost {
 protected:
  Look LookOf(int frame) {
    text().EndEdit();
    const lm::host::TextContent& content = Content(frame);
    Look look;
    for (const lm::TextRun& run : content.runs)
      look.runs.emplace_back(run.first, content.styles[size_t(run.style)].face);
    for (size_t at = 0; at < content.chars.size() || at == 0;) {
      const size_t end = content.chars.find('\r', at);
      int16_t index = 0;
      for (const lm::TextRun& run : content.runs) {
        if (size_t(run.first) <= at) index = content.styles[size_t(run.style)].paragraph;
      }
      const double margin = index >= 1 && size_t(index) <= content.paragraphs.size()
                                ? lm::FixedToDouble(content.paragraphs[size_t(index - 1)].leftMargin)
                                : 0.0;
      look.margins.emplace_back(int32_t(at), margin);
      if (end == std::string::npos) break;
      at = end + 1;
      if (at >= content.chars.size()) break;
    }
    return look;
  }
};

const json kTextMoversFormats = json::array({{{"alignment", 0}}, {{"alignment", 0}, {"leftMargin", 10.0}}});
const std::string kStory =
    "A first paragraph.\rThe second paragraph has a bold word in the middle of its lines, and it goes on for a while.";
constexpr int32_t kKept = 77;  // three lines of the first frame

// The story in the first frame, "bold" (or the word given) in bold.
json StoryDocument(const std::string& boldWord) {
  json document = ChainDocument({{kStory, 72, 42, {{0, 0}, {19, 1}}}, {"Next frame.", 200, 200}, {"", 300, 200}},
                                kTextMoversFormats);
  json& content = document["pages"][0]["layers"][0]["objects"][0]["content"];
  content["styles"].push_back({{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 1}});
  const int bold = int(kStory.find(boldWord));
  content["runs"] = json::array({{{"first", 0}, {"style", 0}},
                                 {{"first", bold}, {"style", 1}},
                                 {{"first", bold + int(boldWord.size())}, {"style", 0}}});
  return document;
}

TEST_F(Movers, APushCarriesTheRunsAndTheParagraphFormatOfTheCutOffText) {
  for (const std::string word : {"bold", "goes"}) {
    Open(StoryDocument(word));
    Reflow(0, 3, lm::kReflowFillFromNext);
    EXPECT_EQ(Chars(0), kStory.substr(0, kKept)) << word;
    EXPECT_EQ(Chars(1), kStory.substr(kKept) + "Next frame.") << word;
    const int32_t bold = int32_t(kStory.find(word));
    Look first{{{0, 0}, {19, 0}}, {{0, 0}, {19, 10}}};
    Look second{{{0, 0}}, {{0, 10}}};
    if (bold < kKept) {
      first.runs = {{0, 0}, {19, 0}, {bold, lm::kFaceBold}, {bold + 4, 0}};
    } else {
      second.runs = {{0, 0}, {bold - kKept, lm::kFaceBold}, {bold - kKept + 4, 0}};
    }
    EXPECT_EQ(LookOf(0), first) << word;
    EXPECT_EQ(LookOf(1), second) << word << ": the paragraph goes on in the next frame with its format";
  }
}

TEST_F(Movers, APullTakesWholeLinesAsFarAsTheCapacityAllows) {
  const std::string five =
      "One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
      "sixteen seventeen eighteen nineteen twenty. ";
  Open(ChainDocument({{"Start.", 72, 42}, {five, 200, 200}, {"", 300, 200}}));
  const lm::TextObjectInfo before = Info(1);
  ASSERT_GE(before.lineCount, 4);
  Reflow(0, 1, lm::kReflowFillFromNext);
  const lm::TextObjectInfo first = Info(0);
  EXPECT_EQ(first.lineCount, 3) << Chars(0);
  EXPECT_EQ(first.lineStarts[3], first.length) << "no part of a fourth line came";
  EXPECT_EQ(Chars(0) + Chars(1), "Start." + five);
  EXPECT_EQ(Chars(1).front(), five[size_t(first.length) - 6]) << "the next frame starts a line";
  EXPECT_EQ(LookOf(0).runs.size(), 1u) << "the pulled text extends the frame's last run";
}

TEST_F(Movers, AFirstLineGoesBackOnlyWhenTheContinuedParagraphKeepsItsLeastLines) {
  const std::string five =
      "One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
      "sixteen seventeen eighteen nineteen twenty.";
  for (int widows : {0, 4}) {
    const json formats = json::array({{{"alignment", 0}}, {{"alignment", 0}, {"widows", widows}}});
    Open(ChainDocument({{"Start", 72, 42, {{0, 1}}}, {" " + five, 200, 200, {{0, 1}}}, {"", 300, 200}}, formats));
    const lm::TextObjectInfo second = Info(1);
    const std::string firstLine = Chars(1).substr(0, size_t(second.lineStarts[1]));
    Reflow(1, lm::kReflowPullAll, lm::kReflowGiveBack);
    if (widows == 0) {
      EXPECT_EQ(Chars(0), "Start" + firstLine) << "the first line went back";
    } else {
      // Five lines of a paragraph that needs four would keep too few after
      // one went: nothing goes back, and the previous frame is asked to
      // reflow later.
      EXPECT_EQ(Chars(0), "Start");
      Settle();
      EXPECT_GT(Chars(0).size(), 5u);
    }
    EXPECT_EQ(Chars(0) + Chars(1), "Start " + five) << widows;
  }
}

TEST_F(Movers, TextThatStartsInTheFramesLastStyleExtendsItsLastRun) {
  json document = ChainDocument({{"Start.", 72, 42}, {"Two words here.", 200, 200}, {"", 300, 200}});
  json& content = document["pages"][0]["layers"][0]["objects"][1]["content"];
  content["styles"].push_back({{"font", "DejaVu Sans"}, {"size", 12.0}, {"style", 1}});
  content["runs"] = json::array({{{"first", 0}, {"style", 0}}, {{"first", 4}, {"style", 1}}});
  Open(document);
  lm::TextObjectInfo next{};
  ASSERT_EQ(procs().GetTextObjectInfo(FrameAt(1), &next), 0);
  const lm::flowwrap::TextSnapshot copy(next);
  const lm::flowwrap::StyledSource source = lm::flowwrap::SourceOf(copy.info());
  ASSERT_EQ(procs().SetEditObject(FrameAt(0)), 0);
  lm::TextRecord* record = lm::flowwrap::Context().activeText;
  EXPECT_EQ(lm::flowwrap::CountRunsToCopy(source, record, 3), 0) << "one run, which extends the last";
  EXPECT_EQ(lm::flowwrap::CountRunsToCopy(source, record, 10), -1) << "the second run is appended";
  ASSERT_TRUE(lm::flowwrap::AppendStyleRuns(source, &lm::flowwrap::Context().activeText, -1));
  record = lm::flowwrap::Context().activeText;
  ASSERT_EQ(record->runs->runCount, 2);
  const lm::TextRun& added = lm::RunsOf(record->runs)[1];
  EXPECT_EQ(added.first, 6 + 4);
  EXPECT_EQ(record->styles[added.style].face, lm::kFaceBold);
  EXPECT_EQ(record->styles[added.style].useCount, 1);
  EXPECT_EQ(lm::RunsOf(record->runs)[2].style, -1) << "the table still ends";
  // The characters go in as the movers append them.
  const std::string more = "Two words.";
  void* chars = record->chars;
  ASSERT_EQ(procs().ResizeMemBlock(&chars, uint32_t(6 + more.size() + 1)), 0);
  record->chars = static_cast<char*>(chars);
  std::memcpy(record->chars + 6, more.data(), more.size());
  record->length = 6 + int32_t(more.size());
  procs().UpdateTextObject();
  EXPECT_EQ(LookOf(0).runs, (std::vector<std::pair<int32_t, int>>{{0, 0}, {10, lm::kFaceBold}}));
}

}  // namespace
