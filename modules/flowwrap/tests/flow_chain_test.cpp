// The flow of a chain of three linked frames built in the document file:
// what a frame keeps (whole lines, the paragraph rules), the reflow after an
// edit (pulling, queued requests, the least lines of a continued paragraph),
// the walks along a chain and curve-text frames.
#include <gtest/gtest.h>

#include <cstdio>

#include "flow_state.h"
#include "flowwrap_fixture.h"
#include "frame_fit.h"
#include "text_geometry.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

// Twenty numbers (five lines of the frame's width, the return at 132) and a
// paragraph of two lines; a line is 13.97 points high.
const std::string kTwoParagraphs =
    "One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen "
    "eighteen nineteen twenty.\rSecond paragraph with some words in it.";
constexpr int32_t kSecondParagraph = 133;

class FrameFit : public FlowHost {
 protected:
  // The first frame in edit, laid out without a capacity of its own, its
  // paragraphs formatted as given.
  lm::TextRecord* Edited(const std::string& chars, const json& first, const json& second) {
    text().EndEdit();
    Open(ChainDocument({{chars, 72, lm::kUnlimitedCapacity, {{0, 0}, {kSecondParagraph, 1}}}, {"", 200, 45}},
                       json::array({first, second})));
    EXPECT_EQ(procs().SetEditObject(FrameAt(0)), 0);
    return Context().activeText;
  }
};

TEST_F(FrameFit, AFrameKeepsTheWholeLinesItHoldsAndThePartsOfParagraphsTheRulesAllow) {
  const json plain = {{"alignment", 0}};
  const json together = {{"alignment", 0}, {"flags", lm::kParagraphKeepTogether}};
  const json withNext = {{"alignment", 0}, {"flags", lm::kParagraphKeepWithNext}};
  auto orphans = [](int n) { return json{{"alignment", 0}, {"orphans", n}}; };
  struct Case {
    const char* name;
    std::string chars;
    json first, second;
    int16_t capacity;
    bool nextEmpty;
    int32_t kept;
    int16_t result;
  };
  const std::string ended = kTwoParagraphs + "\r";
  const Case cases[] = {
      {"the text fits", kTwoParagraphs, plain, plain, 200, false, 172, 0},
      {"whole lines only", kTwoParagraphs, plain, plain, 43, false, 97, 0},
      {"a capacity below the first line", kTwoParagraphs, plain, plain, 10, false, 0, 0},
      {"a paragraph kept together that would split", kTwoParagraphs, plain, together, 84, false, kSecondParagraph, 0},
      {"kept together from the frame's first character", kTwoParagraphs, together, plain, 42, false, 0, 0},
      {"kept with the next paragraph", kTwoParagraphs, withNext, plain, 70, false, 0, 0},
      {"too few lines before the break", kTwoParagraphs, plain, orphans(2), 84, false, kSecondParagraph, 0},
      {"the first paragraph too short before the break", kTwoParagraphs, orphans(3), plain, 28, false, 0, 0},
      {"enough lines before the break", kTwoParagraphs, orphans(2), plain, 28, false, 63, 0},
      {"a last paragraph that cannot end while the next frame is empty", kTwoParagraphs, plain, orphans(5), 200, true,
       172, 1},
      {"a paragraph that ends in the frame has no break", ended, plain, orphans(5), 200, false, 173, 0},
  };
  for (const Case& c : cases) {
    lm::TextRecord* record = Edited(c.chars, c.first, c.second);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_EQ(FitTextToFrame(record, c.capacity, false, c.nextEmpty), c.result) << c.name;
    EXPECT_EQ(record->length, c.kept) << c.name;
  }
}

TEST_F(FrameFit, TrimmingTheRunsAtTheCutCountsWhatItDropped) {
  Open(ChainDocument({{kTwoParagraphs, 72, lm::kUnlimitedCapacity}, {"", 200, 45}}));
  ASSERT_EQ(procs().SetEditObject(FrameAt(0)), 0);
  lm::TextRecord* record = Context().activeText;
  // Three runs of three styles: 0 at 0, 1 at 10, 2 at 20.
  lm::TextStyle bold = record->styles[0], italic = record->styles[0];
  bold.face = lm::kFaceBold;
  italic.face = lm::kFaceItalic;
  procs().SetTextSelection(10, 20, nullptr);
  procs().SetTextStyle(lm::kSelectFace, &bold, 0, &Context().activeText);
  procs().SetTextSelection(20, 30, nullptr);
  procs().SetTextStyle(lm::kSelectFace, &italic, 0, &Context().activeText);
  record = Context().activeText;
  ASSERT_EQ(record->runs->runCount, 4);
  struct Case {
    int32_t length;
    int16_t removed;
    int32_t oldStart;
    int32_t answerRun;  // the run whose style is answered
  };
  for (const Case& c : {Case{12, 2, 20, 2}, Case{25, 1, 30, 3}, Case{172, 0, 173, 3}}) {
    const std::vector<lm::TextRun> runs(lm::RunsOf(record->runs), lm::RunsOf(record->runs) + 5);
    const std::vector<lm::TextStyle> styles(record->styles, record->styles + record->runs->styleCount);
    const uint16_t count = record->runs->runCount;
    record->length = c.length;
    int16_t removed = -1;
    int32_t oldStart = -1;
    EXPECT_EQ(TrimStyleRuns(record->runs, record, &removed, &oldStart), runs[size_t(c.answerRun)].style) << c.length;
    EXPECT_EQ(removed, c.removed) << c.length;
    EXPECT_EQ(oldStart, c.oldStart) << c.length;
    EXPECT_EQ(record->runs->runCount, count - c.removed) << c.length;
    const lm::TextRun& end = lm::RunsOf(record->runs)[record->runs->runCount];
    EXPECT_EQ(end.first, c.length + 1) << c.length;
    EXPECT_EQ(end.style, -1) << c.length;
    for (int16_t r = int16_t(count - c.removed); r < count; ++r) {
      const int16_t style = runs[size_t(r)].style;
      EXPECT_EQ(record->styles[style].useCount, styles[size_t(style)].useCount - 1) << c.length << " run " << r;
    }
    // The record as it was for the next case.
    std::copy(runs.begin(), runs.end(), lm::RunsOf(record->runs));
    std::copy(styles.begin(), styles.end(), record->styles);
    record->runs->runCount = count;
    record->length = 172;
  }
}

}  // namespace
