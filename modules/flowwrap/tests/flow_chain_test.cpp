// The flow of a chain of three linked frames built in the document file:
// what a frame keeps (whole lines, the paragraph rules), the reflow after an
// edit (pulling, queued requests, the least lines of a continued paragraph),
// the walks along a chain and curve-text frames.
#include <gtest/gtest.h>

#include <cstdio>

#include "curve_flow.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "frame_fit.h"
#include "sdk/text_tool_messages.h"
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

// Three linked frames whose reflows the test asks for as the host would.
class ChainReflow : public FlowHost {
 protected:
  std::string Story() { return Chars(0) + Chars(1) + Chars(2); }
};

const std::string kFiveLines = kTwoParagraphs.substr(0, kSecondParagraph - 1) + " ";

TEST_F(ChainReflow, PullingAllRepeatsUntilAPullMovesNothing) {
  Open(ChainDocument({{"One two three.", 72, 42}, {kFiveLines, 200, 200}, {"Tail words.", 300, 200}}));
  const std::string story = Story();
  Reflow(0, lm::kReflowPullAll, lm::kReflowFillFromNext);
  EXPECT_EQ(Story(), story);
  const lm::TextObjectInfo first = Info(0);
  EXPECT_EQ(first.lineCount, 3) << Chars(0);
  EXPECT_EQ(first.lineStarts[3], first.length) << "every character of the first frame is placed";
  const std::string pulled = Chars(0);
  EXPECT_GT(pulled.size(), 14u);
  Reflow(0, lm::kReflowPullAll, lm::kReflowFillFromNext);
  EXPECT_EQ(Chars(0), pulled) << "a further pull moves nothing";
  Settle();
  EXPECT_EQ(Story(), story);
  EXPECT_EQ(Chars(0), pulled);
}

TEST_F(ChainReflow, AnEqualRequestWhileOneWaitsRunsAtOnce) {
  Open(ChainDocument({{"One two three.", 72, 42}, {kFiveLines, 200, 200}, {"Tail words.", 300, 200}}));
  const std::string before = Chars(0);
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_SET_FLOW_DEFERRAL, reinterpret_cast<void*>(intptr_t(2)));
  Reflow(0, lm::kReflowPullAll, lm::kReflowFillFromNext);
  EXPECT_EQ(Chars(0), before) << "the first request waits";
  Reflow(0, lm::kReflowPullAll, lm::kReflowFillFromNext);
  const std::string pulled = Chars(0);
  EXPECT_GT(pulled.size(), before.size()) << "the second runs at once";
  Reflow(0, lm::kReflowPullAll, lm::kReflowGiveBack);
  EXPECT_EQ(Chars(0), pulled) << "a request of other flags waits beside it";
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_SET_FLOW_DEFERRAL, reinterpret_cast<void*>(intptr_t(1)));
  Settle();
  EXPECT_EQ(Chars(0), pulled);
  EXPECT_EQ(Chars(0) + Chars(1) + Chars(2), "One two three." + kFiveLines + "Tail words.");
}

TEST_F(ChainReflow, AReflowAlwaysDeferredRunsWhenTheHostIdles) {
  Open(ChainDocument({{"One two three.", 72, 42}, {kFiveLines, 200, 200}, {"Tail words.", 300, 200}}));
  const std::string before = Chars(0);
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_SET_FLOW_DEFERRAL, reinterpret_cast<void*>(intptr_t(2)));
  Reflow(0, lm::kReflowPullAll, lm::kReflowFillFromNext);
  EXPECT_EQ(Chars(0), before) << "the request waits";
  Settle();
  EXPECT_GT(Chars(0).size(), before.size()) << "and is done at idle time, not put off again";
  EXPECT_EQ(Chars(0) + Chars(1) + Chars(2), "One two three." + kFiveLines + "Tail words.");
}

TEST_F(ChainReflow, AContinuedParagraphKeepsItsLeastLinesAndThePreviousFrameItsSize) {
  // The paragraph of the first frame goes on in the second, where it keeps
  // fewer lines than the three it needs.
  const json formats = json::array({{{"alignment", 0}}, {{"alignment", 0}, {"widows", 3}}});
  Open(ChainDocument({{kFiveLines.substr(0, 97), 72, 42, {{0, 1}}},
                      {kFiveLines.substr(97) + "\rA paragraph of its own.", 200, 200, {{0, 1}, {37, 0}}},
                      {"", 300, 200}},
                     formats));
  const std::string story = Story();
  const lm::TextObjectInfo before = Info(1);
  ASSERT_LT(LineOfOffsetInTable(&before, procs().FindParagraphEndInInfo(&before, 0, before.length)), 3) << Chars(1);
  Reflow(1, 2, lm::kReflowFillFromNext);
  EXPECT_EQ(Story(), story);
  const lm::TextObjectInfo second = Info(1);
  EXPECT_GE(LineOfOffsetInTable(&second, procs().FindParagraphEndInInfo(&second, 0, second.length)), 3) << Chars(1);
  EXPECT_EQ(Info(0).lineCount, 1) << Chars(0);
  const lm::TextObjectInfo first = Info(0);
  const lm::TextLinkData* link = procs().GetTextLinkData(const_cast<void*>(first.shapeBlock));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->capacity, 42) << "the first frame's capacity is put back";
}

TEST_F(ChainReflow, WalksAlongADamagedChainEndWhereItComesBackRound) {
  Open(ChainDocument({{"", 72, 42}, {"", 200, 42}, {"", 300, 42}}));
  // The last frame's next link leads back to the first (a link-only block
  // keeps its link data behind the 24-byte header).
  auto linkOf = [&](int frame) {
    return reinterpret_cast<lm::TextLinkData*>(
        host_.host().documents().FindObject(FrameAt(frame))->editExtras().text.shapeBlock.data() +
        sizeof(lm::TextShapeHeader));
  };
  linkOf(2)->next = FrameAt(0);
  EXPECT_FALSE(FindFrameWithText(FrameAt(0), nullptr)) << "three empty frames, each met once";
  linkOf(0)->previous = FrameAt(2);
  const lm::ObjectRef head = ChainHead(FrameAt(1));
  EXPECT_TRUE(head == FrameAt(0) || head == FrameAt(2)) << head;
}

// A chained curve text as the Curve Flow suite reports it.
int32_t ChainedToTheFirstFrame(lm::ObjectRef object, lm::CurveChainLinks* links) {
  *links = lm::CurveChainLinks{0, 0, object + 100, 0, 0, object};
  return 0x10001;  // the low word is what counts
}
int32_t SaysCurveText(lm::ObjectRef*) { return 1; }
int32_t Relayouts = 0;
int32_t CountRelayout(lm::ObjectRef) { return ++Relayouts; }

TEST_F(ChainReflow, CurveTextTakesPartInChainsOnlyThroughTheSuiteEntriesItHas) {
  json document = ChainDocument({{"frame", 72, 42}});
  document["pages"][0]["layers"][0]["objects"].push_back({{"kind", 52},
                                                          {"owner", "LmTe"},
                                                          {"plugin", ""},
                                                          {"frame", {300, 72, 340, 172}},
                                                          {"bounds", {300, 72, 340, 172}}});
  Open(document);
  Relayouts = 0;
  const lm::ObjectRef curve = FrameAt(1);
  ASSERT_TRUE(IsCurveTextObject(curve));
  lm::TextLinkData link{};
  lm::ObjectRef resolved = curve;
  EXPECT_FALSE(GetLinkDataOf(curve, &link)) << "no suite";
  EXPECT_FALSE(RelayoutCurveChain(curve));
  lm::CurveFlowSuite suite{};
  ASSERT_EQ(procs().PublishSuite(lm::kCurveTextOwner, lm::kCurveFlowSuiteName, lm::kCurveFlowSuiteVersion, 1, &suite,
                                 44, nullptr),
            0);
  EXPECT_FALSE(GetLinkDataOf(curve, &link)) << "a withdrawn suite's null entries";
  EXPECT_FALSE(ResolveCurveText(&resolved));
  EXPECT_FALSE(RebuildCurveChildren(curve, FrameAt(0)));
  EXPECT_FALSE(RelayoutCurveChain(curve));
  suite.GetChainLinks = &ChainedToTheFirstFrame;
  suite.ResolveCurveText = &SaysCurveText;
  suite.Relayout = &CountRelayout;
  ASSERT_EQ(procs().ReplaceSuiteFunctions(lm::kCurveTextOwner, lm::kCurveFlowSuiteName, lm::kCurveFlowSuiteVersion, 1,
                                          &suite, 44),
            0);
  ASSERT_TRUE(GetLinkDataOf(curve, &link));
  EXPECT_EQ(link.next, curve + 100);
  EXPECT_EQ(link.self, curve);
  EXPECT_TRUE(ResolveCurveText(&resolved));
  EXPECT_TRUE(RelayoutCurveChain(curve));
  EXPECT_EQ(Relayouts, 1);
  EXPECT_FALSE(RebuildCurveChildren(curve, FrameAt(0))) << "its entry is still null";
}

TEST_F(ChainReflow, ChainItemsAreFoundBySelfReference) {
  lm::ItemList* list = procs().NewList(sizeof(ChainItem), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(RememberChainObject(list, {10, 110, 0, 1}), 0);
  EXPECT_EQ(RememberChainObject(list, {20, 120, 0, 8}), 0);
  EXPECT_EQ(RememberChainObject(list, {30, 110, 0, 8}), 1) << "the same self reference";
  EXPECT_EQ(procs().CountListItems(list), 2);
  const ChainItem key{20, 0, 0, 0};
  EXPECT_EQ(procs().FindListItem(list, &SameFirstWord, &key), 2);
  procs().DisposeList(list);
}

TEST_F(ChainReflow, LinkingARecordGivesItLinkDataAndKeepsItsWrapBands) {
  json document = ChainDocument({{"a text", 72, 42}, {"a wrapped text", 200, 42}});
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects[0]["content"].erase("shape");
  objects[0]["content"]["flags"] = 0;
  objects[1]["content"]["shape"] = {
      {"kind", lm::kShapeWrap},
      {"owner", "TexU"},
      {"bandHeight", 5},
      {"bands", json::array({{{"left", 0}, {"width", 150}}, {{"left", 20}, {"width", 120}}})}};
  objects[1]["content"]["flags"] = 0;
  Open(document);
  for (int frame : {0, 1}) {
    ASSERT_EQ(procs().SetEditObject(FrameAt(frame)), 0);
    lm::TextRecord* record = Context().activeText;
    const lm::TextLinkData initial{30, 0, 0, FrameAt(1 - frame), 1, 0, 0, 0, 0};
    ASSERT_EQ(LinkTextRecord(record, FrameAt(frame), &initial), 0) << frame;
    EXPECT_NE(record->flags & lm::kTextLinked, 0u);
    const auto* header = static_cast<const lm::TextShapeHeader*>(record->shapeBlock);
    EXPECT_EQ(header->owner, kTextUtilitiesCode);
    const lm::TextLinkData* link = procs().GetTextLinkData(record->shapeBlock);
    ASSERT_NE(link, nullptr) << frame;
    EXPECT_EQ(link->capacity, 30);
    EXPECT_EQ(link->next, FrameAt(1 - frame));
    EXPECT_EQ(link->self, FrameAt(frame));
    if (frame == 0) {
      EXPECT_EQ(header->kind, lm::kShapeLinked);
      EXPECT_EQ(procs().GetBlockSize(record->shapeBlock), lm::kLinkOnlyShapeBlockSize);
      EXPECT_EQ(header->endRow, lm::kLinkOnlyEndRow);
    } else {
      EXPECT_EQ(header->kind, lm::kShapeWrap | lm::kShapeLinked);
      EXPECT_EQ(header->bandCount, 2) << "the wrap keeps its bands";
      const auto* bands = reinterpret_cast<const lm::WrapBand*>(header + 1);
      EXPECT_EQ(bands[1].leftIndent, 20 << 16);
    }
    procs().UpdateTextObject();
    lm::TextLinkData stored{};
    ASSERT_EQ(procs().GetTextObjectLinkData(FrameAt(frame), &stored), 0);
    EXPECT_EQ(stored.next, FrameAt(1 - frame)) << "the object keeps the link";
  }
}

}  // namespace
