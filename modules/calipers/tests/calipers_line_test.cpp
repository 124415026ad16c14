// The line geometry under dimension lines: slopes, intersections, the cut
// around the text box with the arrowheads each piece keeps, and bounds that
// start empty even at the origin.
#include <vector>

#include "calipers_fixture.h"
#include "click_state.h"
#include "dim_line_geometry.h"
#include "dim_lines.h"
#include "dim_settings.h"
#include "tool_state.h"

namespace lm::calipers::testing {
namespace {

TEST(LineGeometryTest, SlopesSegmentBoxesAndEnds) {
  EXPECT_EQ(LineSlope({F(5), F(0)}, {F(5), F(10)}), 0);
  EXPECT_EQ(LineSlope({F(0), F(5)}, {F(10), F(5)}), kVerticalSlope);
  EXPECT_EQ(PointInSegmentBox({F(0), F(0)}, {F(0), F(10)}, {F(0.4), F(5)}), true);
  EXPECT_EQ(PointInSegmentBox({F(0), F(0)}, {F(0), F(10)}, {F(0.6), F(5)}), false);
  EXPECT_EQ(WhichEndpoint({F(1), F(1)}, {F(2), F(2)}, {F(1), F(1)}), 2);
  EXPECT_EQ(WhichEndpoint({F(1), F(1)}, {F(2), F(2)}, {F(2), F(2)}), 1);
  EXPECT_EQ(WhichEndpoint({F(1), F(1)}, {F(2), F(2)}, {F(3), F(3)}), 0);
}

class LineTest : public CalipersTest {
 protected:
  LineTest() {
    procs().NewDocumentOfKind(kDocumentIllustration);
    EXPECT_TRUE(InitDimToolState(nullptr));
    if (GetDimClickState() == nullptr) {
      EXPECT_TRUE(SetDimClickState(DimClickState{}));
    }
    Working().workingFormat = MakeDimFormat();
  }
};

TEST_F(LineTest, LinesMeetWhereTheyShould) {
  struct Case {
    FixedPoint p, q, r, s;
    bool meet;
    FixedPoint at;
  } const cases[] = {
      {{F(0), F(0)}, {F(0), F(10)}, {F(5), F(0)}, {F(5), F(10)}, false, {}},             // parallel
      {{F(3), F(0)}, {F(3), F(10)}, {F(-4), F(7)}, {F(9), F(7)}, true, {F(3), F(7)}},    // level and plumb
      {{F(-4), F(7)}, {F(9), F(7)}, {F(3), F(0)}, {F(3), F(10)}, true, {F(3), F(7)}},    // plumb and level
      {{F(0), F(0)}, {F(10), F(10)}, {F(0), F(10)}, {F(10), F(0)}, true, {F(5), F(5)}},  // two diagonals
      {{F(0), F(0)}, {F(10), F(10)}, {F(20), F(20)}, {F(30), F(30)}, false, {}},         // one line
  };
  for (const Case& c : cases) {
    FixedPoint at{};
    EXPECT_EQ(IntersectLines(c.p, c.q, c.r, c.s, at), c.meet);
    if (c.meet) {
      EXPECT_EQ(at, c.at);
    }
  }
  // A meeting at a segment's end is no crossing; a meeting past it neither.
  FixedPoint at{};
  EXPECT_FALSE(IntersectSegments({F(0), F(0)}, {F(0), F(10)}, {F(0), F(10)}, {F(10), F(10)}, at));
  EXPECT_FALSE(IntersectSegments({F(0), F(0)}, {F(0), F(10)}, {F(5), F(20)}, {F(-5), F(20)}, at));
  EXPECT_TRUE(IntersectSegments({F(0), F(0)}, {F(0), F(10)}, {F(5), F(4)}, {F(-5), F(4)}, at));
}

TEST_F(LineTest, TheCutAroundTheBox) {
  const FixedRect box{F(90), F(180), F(110), F(220)};
  const Fixed in = 0x800;  // the box less 1/32 point on each side
  struct Case {
    const char* name;
    FixedPoint p1, p2;
    int16_t count;
    FixedPoint a, b, c, d;
  } const cases[] = {
      {"through the middle",
       {F(100), F(100)},
       {F(100), F(300)},
       2,
       {F(100), F(100)},
       {F(100), F(180) + in},
       {F(100), F(220) - in},
       {F(100), F(300)}},
      {"starting inside",
       {F(100), F(200)},
       {F(100), F(300)},
       1,
       {F(100), F(220) - in},
       {F(100), F(300)},
       {F(100), F(200)},
       {F(100), F(300)}},
      {"ending inside",
       {F(100), F(100)},
       {F(100), F(200)},
       1,
       {F(100), F(100)},
       {F(100), F(180) + in},
       {F(100), F(100)},
       {F(100), F(200)}},
      {"wholly inside", {F(95), F(190)}, {F(95), F(210)}, -1, {}, {}, {}, {}},
      {"touching a corner", {F(90) + in - F(10), F(180) + in - F(10)}, {F(90) + in, F(180) + in}, 0, {}, {}, {}, {}},
      {"ending on the outline", {F(100), F(100)}, {F(100), F(180) + in}, 0, {}, {}, {}, {}},
      {"a point", {F(50), F(50)}, {F(50), F(50)}, -1, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    LinePieces pieces{};
    const int16_t count = ClipLineAtTextBox(c.p1, c.p2, &box, 0, pieces);
    EXPECT_EQ(count, c.count) << c.name;
    if (count < 1) continue;
    EXPECT_EQ(pieces.a, c.a) << c.name;
    EXPECT_EQ(pieces.b, c.b) << c.name;
    if (count == 2) {
      EXPECT_EQ(pieces.c, c.c) << c.name;
      EXPECT_EQ(pieces.d, c.d) << c.name;
    }
  }
  // Text above or below the line never cuts it.
  for (uint16_t display : {4, 5}) {
    Working().workingFormat.textDisplay = display;
    LinePieces pieces{};
    EXPECT_EQ(ClipLineAtTextBox({F(100), F(100)}, {F(100), F(300)}, &box, 0, pieces), 0) << display;
  }
}

TEST_F(LineTest, BoundsAtTheOriginAreRealBounds) {
  DimBounds bounds;
  EXPECT_TRUE(bounds.empty);
  ASSERT_EQ(SetNoDraw(), 1);
  DrawDimLinePiece(kArrowNone, {0, 0}, {0, 0}, bounds, kPenCopy);
  EXPECT_FALSE(bounds.empty);
  DrawDimLinePiece(kArrowNone, {F(10), F(20)}, {F(10), F(30)}, bounds, kPenCopy);
  EXPECT_EQ(bounds.rect, (FixedRect{0, 0, F(10), F(30)}));
  ClearNoDraw();
}

}  // namespace
}  // namespace lm::calipers::testing
