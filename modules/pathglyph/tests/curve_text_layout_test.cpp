// Layout along paths made through the host: alignment, the start on open
// and closed paths, justification, vertical alignment and the lines after
// a carriage return.
#include <cmath>
#include <string>
#include <vector>

#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "pathglyph_fixture.h"

namespace lm::pathglyph::testing {
namespace {

class LayoutTest : public PathglyphTest {
 protected:
  LayoutTest() {
    FreeWorkingRecord();
    WorkingRecord() = NewCurveTextRecord();
    CurveTextStyleElement element{};
    element.style.font = 1;
    element.style.size = 12;
    InternCurveTextStyle(&WorkingRecord(), element);
  }
  CurveTextRecord*& R() { return WorkingRecord(); }
  CurveTextToolState& State() { return *ToolState(); }

  // Characters of the given advances (no measuring).
  void Chars(const std::vector<double>& advances, const std::string& text = "") {
    for (size_t i = 0; i < advances.size(); ++i) {
      CurveTextChar entry{};
      entry.txt[0] = uint8_t(i < text.size() ? text[i] : 'a');
      entry.count = 1;
      entry.charLen = F(advances[i]);
      entry.height = F(10);
      entry.realDescent = F(2);
      entry.descent = F(2);
      ASSERT_TRUE(AppendCurveTextChar(&R(), entry));
    }
  }
  // Lays the working record out along `path` from `anchor`.
  LayoutStatus Lay(ObjectRef path, Fixed anchor) {
    State().path = path;
    SetPathCopy(PathPointsOf(path));
    State().anchorDistance = anchor;
    LayoutRequest request;
    request.penMode = 10;
    return CurveTextLayout(&R(), request);
  }
  // The distance along the open line of 100 points (v 200, h 100 .. 200).
  double AlongOpen(int index) {
    const CurveTextChar& c = CharTable(R())[index];
    return FixedToDouble(c.center.h + R()->refOrigin.h) - 100;
  }
  // Three points: a polygon of two is extended as a degenerate path.
  ObjectRef OpenLine() { return Polygon({{F(200), F(100)}, {F(200), F(150)}, {F(200), F(200)}}); }
  // A closed square of 100 points around, clockwise from its top left.
  ObjectRef ClosedSquare() {
    return Polygon({{F(100), F(100)}, {F(100), F(125)}, {F(125), F(125)}, {F(125), F(100)}, {F(100), F(100)}});
  }
};

TEST_F(LayoutTest, StartOfEachAlignment) {
  // Left on an open path of 100 from 0: the first centre is half an advance in.
  Chars({10, 10, 10, 10});
  ASSERT_EQ(Lay(OpenLine(), 0), kLayoutDone);
  EXPECT_NEAR(AlongOpen(0), 5, 1e-3);
  EXPECT_NEAR(AlongOpen(3), 35, 1e-3);
  EXPECT_EQ(R()->textLength, F(40));
  // Centred on an anchor at 50 with a text of 40: it starts at 30.
  R()->textAlign = kAlignCentre;
  bool remeasure = false;
  State().anchorDistance = F(50);
  EXPECT_EQ(AlignmentStart(R(), &remeasure), F(30));
  ASSERT_EQ(Lay(OpenLine(), F(50)), kLayoutDone);
  EXPECT_NEAR(AlongOpen(0), 35, 1e-3);
  // Right: it ends on the anchor.
  R()->textAlign = kAlignRight;
  EXPECT_EQ(AlignmentStart(R(), &remeasure), F(10));
}

TEST_F(LayoutTest, AStartBeforeThePathWrapsOnAClosedPathAndClampsOnAnOpenOne) {
  Chars({4});
  ASSERT_EQ(Lay(ClosedSquare(), F(-10)), kLayoutDone);
  // 90 + 2 along the square: on its left side, 17 points above the bottom left corner.
  const CurveTextChar& c = CharTable(R())[0];
  EXPECT_NEAR(FixedToDouble(c.center.h + R()->refOrigin.h), 100, 1e-3);
  EXPECT_NEAR(FixedToDouble(c.center.v + R()->refOrigin.v), 108, 1e-3);
  ASSERT_EQ(Lay(OpenLine(), F(-10)), kLayoutDone);
  EXPECT_NEAR(AlongOpen(0), 2, 1e-3);
}

TEST_F(LayoutTest, JustifiedTextSpreadsOverThePath) {
  Chars({3, 20, 7, 11});
  R()->textAlign = kAlignJustified;
  ASSERT_EQ(Lay(OpenLine(), F(33)), kLayoutDone);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(AlongOpen(i), 12.5 + 25 * i, 1e-3) << i;
}

TEST_F(LayoutTest, DegeneratePathsAndTextsDivideByNothing) {
  // Justified with no characters places nothing.
  R()->textAlign = kAlignJustified;
  EXPECT_EQ(Lay(OpenLine(), 0), kLayoutDone);
  EXPECT_EQ(R()->numOfCharacters, 0);
  // A closed path shorter than a point starts at 0.
  R()->textAlign = kAlignLeft;
  Chars({0.1});
  const ObjectRef tiny = Polygon({{F(10), F(10)}, {F(10), F(10.2)}, {F(10.2), F(10.2)}, {F(10), F(10)}});
  EXPECT_EQ(Lay(tiny, F(-5)), kLayoutDone);
  EXPECT_NE(CharTable(R())[0].angle, kNotPlaced);
}

TEST_F(LayoutTest, VerticalAlignmentPlacesTheOrigin) {
  struct Case {
    int32_t align;
    double expected;  // theLoc v - center v
  };
  // descent 3, realDescent 2: 0 puts the top on the path, 2 about centres, 3
  // lifts the descenders onto it, 1 and 4 keep the baseline there.
  for (const Case& c : {Case{0, 3}, Case{1, 0}, Case{2, 1}, Case{3, -2}, Case{4, 0}}) {
    CurveTextChar entry{};
    entry.count = 1;
    entry.center = {F(50), F(20)};
    entry.descent = F(3);
    entry.realDescent = F(2);
    PlaceCharOrigin(entry, F(4), c.align);
    EXPECT_NEAR(FixedToDouble(entry.theLoc.v - entry.center.v), c.expected, 1e-6) << c.align;
    EXPECT_EQ(entry.theLoc.h, F(16));
  }
}

TEST_F(LayoutTest, ACarriageReturnStartsALineMovedOutByTheLineHeight) {
  Chars({10, 10, 5, 10, 10}, "ab\rcd");
  CharTable(R())[1].height = F(14);
  ASSERT_EQ(Lay(OpenLine(), 0), kLayoutDone);
  const CurveTextChar* c = CharTable(R());
  EXPECT_EQ(c[0].center.v, c[1].center.v);
  // Below a left-to-right path, by the first line's largest height.
  EXPECT_NEAR(FixedToDouble(c[3].center.v - c[0].center.v), 14, 1e-3);
  EXPECT_NEAR(FixedToDouble(c[3].center.h + R()->refOrigin.h) - 100, 5, 1e-3);
  EXPECT_EQ(R()->pathOffset, 0);  // put back after the layout
}

TEST_F(LayoutTest, TextPastTheEndOfAnOpenPathWithoutFlowIsCut) {
  Chars({40, 40, 40, 1});  // the last is the working copy's closing blank
  EXPECT_EQ(Lay(OpenLine(), 0), kLayoutDidNotFit);
  EXPECT_EQ(R()->numOfCharacters, 3);
  EXPECT_EQ(CharTable(R())[2].txt[0], ' ');
  EXPECT_EQ(CharTable(R())[2].charLen, kFixedOne);
}

TEST_F(LayoutTest, VerticalTextKeepsUprightBoxesAndThePathsAngle) {
  Chars({10});
  R()->flags = kFlagVertical;
  const ObjectRef slope = Polygon({{F(200), F(100)}, {F(150), F(150)}, {F(100), F(200)}});
  ASSERT_EQ(Lay(slope, 0), kLayoutDone);
  const CurveTextChar& c = CharTable(R())[0];
  EXPECT_NEAR(FixedToDouble(c.angle), 45, 1e-2);
  EXPECT_EQ(c.encBox.right - c.encBox.left, c.charLen);
  EXPECT_NEAR(FixedToDouble(R()->objRect.right - R()->objRect.left), 10, 1e-3);
}

}  // namespace
}  // namespace lm::pathglyph::testing
