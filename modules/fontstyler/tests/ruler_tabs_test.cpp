// The ruler's values: tab stops read from stored bytes, their edits, the
// merged list of several paragraphs, default marks, hits, drag limits and
// the snapshot that decides a repaint.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "ruler_tabs.h"

namespace {

using namespace lm::fontstyler;
using lm::Fixed;
using lm::TabStop;

constexpr Fixed Pt(double points) { return Fixed(points * 65536); }

TabStop Tab(double at, int16_t kind = 0, uint16_t leader = 0) { return TabStop{Pt(at), kind, leader, 0}; }

Ruler RulerOf(std::initializer_list<double> positions, double interval = 36) {
  Ruler ruler;
  ruler.header.tabInterval = Pt(interval);
  for (double at : positions) ruler.tabs.push_back(Tab(at));
  ruler.header.tabCount = int16_t(ruler.tabs.size());
  return ruler;
}

std::vector<double> Positions(const std::vector<TabStop>& tabs) {
  std::vector<double> out;
  for (const TabStop& tab : tabs) out.push_back(tab.position / 65536.0);
  return out;
}

TEST(RulerTabsTest, StoredBytesGiveWhatIsValidInOrder) {
  // A count past the bytes keeps the tab stops that are there; one before
  // its predecessor is left out; the header's other bytes come back as they were.
  Ruler stored = RulerOf({36, 72, 50, 108});
  stored.header.reserved[0] = 7;
  std::vector<std::byte> bytes = RulerBytes(stored);
  Ruler read;
  ASSERT_TRUE(ReadRuler(bytes.data(), bytes.size(), read));
  EXPECT_EQ(Positions(read.tabs), (std::vector<double>{36, 72, 108}));
  EXPECT_EQ(read.header.reserved[0], 7);

  lm::RulerRecord header{Pt(36), 64, {}};
  std::vector<std::byte> cut(sizeof header + 2 * sizeof(TabStop) + 5);
  std::memcpy(cut.data(), &header, sizeof header);
  const TabStop two[] = {Tab(10), Tab(20)};
  std::memcpy(cut.data() + sizeof header, two, sizeof two);
  ASSERT_TRUE(ReadRuler(cut.data(), cut.size(), read));
  EXPECT_EQ(Positions(read.tabs), (std::vector<double>{10, 20}));
  EXPECT_FALSE(ReadRuler(cut.data(), sizeof header - 1, read));
}

TEST(RulerTabsTest, EditsKeepTheTabStopsInOrder) {
  struct Case {
    const char* name;
    std::vector<double> before;
    int op;  // 0 insert at `value`, 1 move tab `index` to `value`, 2 remove `index`
    int32_t index;
    double value;
    std::vector<double> after;
    int32_t result;
  };
  const Case cases[] = {
      {"insert between", {36, 72}, 0, 0, 50, {36, 50, 72}, 2},
      {"insert after the last", {36}, 0, 0, 90, {36, 90}, 2},
      {"insert at a tab stop replaces it", {36, 72}, 0, 0, 72, {36, 72}, 2},
      {"first of three moved beyond the third", {36, 72, 108}, 1, 1, 150, {72, 108, 150}, 3},
      {"last moved before the first", {36, 72, 108}, 1, 3, 10, {10, 36, 72}, 1},
      {"move of no tab stop", {36}, 1, 2, 10, {36}, 0},
      {"remove the only one", {36}, 2, 1, 0, {}, 1},
      {"remove of no tab stop", {36}, 2, 0, 0, {36}, 0},
  };
  for (const Case& c : cases) {
    Ruler ruler;
    for (double at : c.before) ruler.tabs.push_back(Tab(at));
    ruler.header.tabCount = int16_t(ruler.tabs.size());
    int32_t result = 0;
    if (c.op == 0) result = InsertTab(ruler, Tab(c.value));
    if (c.op == 1) result = MoveTab(ruler, c.index, Pt(c.value));
    if (c.op == 2) result = RemoveTab(ruler, c.index) ? 1 : 0;
    EXPECT_EQ(Positions(ruler.tabs), c.after) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(size_t(ruler.header.tabCount), ruler.tabs.size()) << c.name;
  }
}

TEST(RulerTabsTest, MovedTabStopKeepsItsKindAndLeader) {
  Ruler ruler;
  ruler.tabs = {Tab(36, 3, '.'), Tab(72)};
  ASSERT_EQ(MoveTab(ruler, 1, Pt(100)), 2);
  EXPECT_EQ(ruler.tabs[1].kind, 3);
  EXPECT_EQ(ruler.tabs[1].leader, '.');
}

TEST(RulerTabsTest, MergedTabsOfSeveralParagraphs) {
  struct Case {
    const char* name;
    std::vector<Ruler> paragraphs;
    std::vector<double> positions;
    std::vector<uint32_t> marks;
    bool mixed;
  };
  const Case cases[] = {
      {"one paragraph", {RulerOf({36, 72})}, {36, 72}, {0, 0}, false},
      {"36 and 72 against 36", {RulerOf({36, 72}), RulerOf({36})}, {36, 72}, {0, 1}, true},
      {"the same list", {RulerOf({36, 72}), RulerOf({36, 72})}, {36, 72}, {0, 0}, false},
      {"different positions", {RulerOf({36}), RulerOf({50})}, {36, 50}, {1, 1}, true},
      {"a paragraph without tab stops", {RulerOf({36}), RulerOf({})}, {36}, {1}, true},
      {"after one ran out, the rest paragraph by paragraph",
       {RulerOf({10}), RulerOf({10, 80, 90}), RulerOf({10, 20})},
       {10, 80, 90, 20},
       {0, 1, 1, 1},
       true},
  };
  for (const Case& c : cases) {
    const MergedTabs merged = MergeTabs(c.paragraphs);
    EXPECT_EQ(Positions(merged.tabs), c.positions) << c.name;
    std::vector<uint32_t> marks;
    for (const TabStop& tab : merged.tabs) marks.push_back(tab.mark);
    EXPECT_EQ(marks, c.marks) << c.name;
    EXPECT_EQ(merged.mixed, c.mixed) << c.name;
  }
  // A shared position of different kinds shows the first paragraph's kind.
  Ruler right = RulerOf({36});
  right.tabs[0].kind = 2;
  const MergedTabs shared = MergeTabs({right, RulerOf({36})});
  ASSERT_EQ(shared.tabs.size(), 1u);
  EXPECT_EQ(shared.tabs[0].kind, 2);
  EXPECT_FALSE(shared.mixed);
}

TEST(RulerTabsTest, DefaultMarksFollowTheLastTabStop) {
  auto marks = [](double interval, double last, double end) {
    std::vector<double> out;
    for (Fixed at : DefaultMarks(Pt(interval), Pt(last), Pt(end))) out.push_back(at / 65536.0);
    return out;
  };
  EXPECT_EQ(marks(36, 0, 150), (std::vector<double>{36, 72, 108, 144}));
  EXPECT_EQ(marks(36, 50, 150), (std::vector<double>{72, 108, 144}));
  EXPECT_EQ(marks(36, 72, 144), (std::vector<double>{108}));
  EXPECT_EQ(marks(0, 0, 150), (std::vector<double>{}));
}

TEST(RulerTabsTest, WhatAPointHits) {
  const Indents indents{Pt(20), Pt(10), Pt(30)};
  const Fixed tolerance = Pt(7);
  struct Case {
    double position;
    int32_t edge;
    IndentHit hit;
  };
  const Case cases[] = {
      {10, 1, kHitLeftMargin}, {10, 5, kHitNone},         {16, 5, kHitFirstLine},
      {20, 1, kHitFirstLine},  {265, 8, kHitRightMargin}, {100, 1, kHitNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitIndent(indents, RulerPoint{Pt(c.position), c.edge, Pt(300)}, tolerance), c.hit) << c.position;
  }
  const std::vector<TabStop> tabs{Tab(50), Tab(55)};
  EXPECT_EQ(HitTab(tabs, Pt(52), tolerance), 1);
  EXPECT_EQ(HitTab(tabs, Pt(61), tolerance), 2);
  EXPECT_EQ(HitTab(tabs, Pt(62), tolerance), 0);
  // Default marks count from the start edge, from the last tab stop on.
  EXPECT_EQ(HitDefaultMark(Pt(36), Pt(0), RulerPoint{Pt(73), 2, Pt(300)}, Pt(2)), 2);
  EXPECT_EQ(HitDefaultMark(Pt(36), Pt(100), RulerPoint{Pt(73), 2, Pt(300)}, Pt(2)), 0);
  EXPECT_EQ(HitDefaultMark(Pt(36), Pt(0), RulerPoint{Pt(73), 6, Pt(300)}, Pt(2)), 0);
  EXPECT_EQ(HitDefaultMark(Pt(36), Pt(0), RulerPoint{Pt(76), 2, Pt(300)}, Pt(2)), 0);
  // Free space to add a tab stop keeps clear of the indents and the right margin.
  EXPECT_TRUE(MayAddTabAt(indents, RulerPoint{Pt(100), 2, Pt(300)}, tolerance));
  EXPECT_FALSE(MayAddTabAt(indents, RulerPoint{Pt(25), 2, Pt(300)}, tolerance));
  EXPECT_FALSE(MayAddTabAt(indents, RulerPoint{Pt(265), 2, Pt(300)}, tolerance));
}

TEST(RulerTabsTest, MarkersKeepEighteenPointsFromTheRightMargin) {
  struct Case {
    const char* name;
    IndentHit marker;
    Indents indents;
    double low, high;
  };
  const Case cases[] = {
      {"first line", kHitFirstLine, {Pt(20), Pt(10), Pt(30)}, 0, 300 - 30 - 18},
      {"left margin below the first line", kHitLeftMargin, {Pt(20), Pt(10), Pt(30)}, 0, 300 - 30 - 10 - 18},
      {"left margin above the first line", kHitLeftMargin, {Pt(10), Pt(20), Pt(30)}, 10, 300 - 30 - 18},
      {"right margin", kHitRightMargin, {Pt(20), Pt(10), Pt(30)}, 20 + 18, 300},
      {"a text too narrow", kHitFirstLine, {Pt(0), Pt(0), Pt(30)}, 20 - 30 - 18, 20 - 30 - 18},
  };
  for (const Case& c : cases) {
    const Fixed length = std::string(c.name) == "a text too narrow" ? Pt(20) : Pt(300);
    const DragLimits limits = MarkerDragLimits(c.marker, c.indents, length);
    EXPECT_EQ(limits.low, Pt(c.low)) << c.name;
    EXPECT_EQ(limits.high, Pt(c.high)) << c.name;
  }
  EXPECT_EQ(IntervalForMark(Pt(50), 2), Pt(25));
  EXPECT_EQ(IntervalForMark(Pt(20), 2), Pt(18));
}

TEST(RulerTabsTest, SnapshotSeesEveryChangeAndRepaintsLongRulers) {
  const Indents indents{Pt(0), Pt(0), Pt(0)};
  const lm::FixedRect rect{0, 0, Pt(40), Pt(300)};
  Ruler ten = RulerOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  const RulerSnapshot shown = TakeSnapshot(5, &ten, rect, indents);
  EXPECT_FALSE(SnapshotDiffers(shown, TakeSnapshot(5, &ten, rect, indents)));
  Ruler kind = ten;
  kind.tabs[9].kind = 1;
  EXPECT_TRUE(SnapshotDiffers(shown, TakeSnapshot(5, &kind, rect, indents)));
  EXPECT_TRUE(SnapshotDiffers(shown, TakeSnapshot(6, &ten, rect, indents)));
  EXPECT_TRUE(SnapshotDiffers(shown, TakeSnapshot(5, nullptr, rect, indents)));
  EXPECT_TRUE(SnapshotDiffers(shown, TakeSnapshot(5, &ten, rect, Indents{Pt(1), 0, 0})));
  // Eleven tab stops whose first ten match still repaint, every time.
  Ruler eleven = ten;
  eleven.tabs.push_back(Tab(11));
  const RulerSnapshot long1 = TakeSnapshot(5, &eleven, rect, indents);
  EXPECT_TRUE(SnapshotDiffers(shown, long1));
  EXPECT_TRUE(SnapshotDiffers(long1, TakeSnapshot(5, &eleven, rect, indents)));
  RulerSnapshot forced = shown;
  forced.view = -1;
  EXPECT_TRUE(SnapshotDiffers(forced, TakeSnapshot(-1, &ten, rect, indents)));
}

}  // namespace
