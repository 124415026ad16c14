// Figures: pieces merged into one curve, kept or disposed of, curves
// flushed into a result that End resolves.
#include <gtest/gtest.h>

#include "figure.h"
#include "import_builder_support.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;

class FigureTest : public BuilderTest {
 protected:
  obj::CBezierObj Piece(std::vector<std::pair<int, int>> hv) {
    PointList points = Points(hv);
    return obj::CBezierObj(points);
  }
  InkRef Solid(uint16_t red) {
    ColorRecord colour{0, {}, 65535, {red, 0, 0, 0}, FourCC("rgb ")};
    return procs().AddInk(kInkSolid, &colour, sizeof colour, "");
  }
};

TEST_F(FigureTest, PiecesJoinIntoOneCurveAndAreDisposedOf) {
  CFigure figure(false, true);
  obj::CBezierObj a = Piece({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  obj::CBezierObj b = Piece({{3, 0}, {3, 1}, {3, 2}, {3, 3}});
  obj::CBezierObj c = Piece({{9, 9}, {9, 8}, {9, 7}, {9, 6}});
  const ObjectRef pieces[3] = {a.object, b.object, c.object};
  procs().SetObjectPenInk(a.object, Solid(100));
  EXPECT_FALSE(figure.Add(a));  // closed: nothing happens
  EXPECT_NE(procs().GetObjectKind(a.object), -1);
  EXPECT_TRUE(figure.Begin());
  EXPECT_TRUE(figure.Add(a));
  EXPECT_TRUE(figure.Add(b));
  EXPECT_TRUE(figure.Add(c));
  for (ObjectRef piece : pieces) EXPECT_EQ(procs().GetObjectKind(piece), -1) << piece;
  EXPECT_EQ(figure.pieces.object, -1);
  const ObjectRef curve = figure.curve.object;
  // 4 + 4 + a connector of 4 + 4, then closed by another 4.
  EXPECT_EQ(figure.End(), 0);
  EXPECT_EQ(figure.result.object, curve);
  const std::vector<FixedPoint> points = ObjectPoints(curve);
  ASSERT_EQ(points.size(), 20u);
  EXPECT_EQ(points.back(), P(0, 0));
  EXPECT_EQ(figure.open, 0);

  CFigure empty(false, true);
  empty.Begin();
  EXPECT_EQ(empty.End(), 1);
  EXPECT_EQ(empty.result.object, -1);
}

TEST_F(FigureTest, KeptPiecesHandTheirPenToTheCurveOnlyWhenTheyAgree) {
  const InkRef shared = Solid(500);
  for (const bool agree : {true, false}) {
    CFigure figure(true, false);
    figure.Begin();
    obj::CBezierObj a = Piece({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    obj::CBezierObj b = Piece({{3, 0}, {3, 1}, {3, 2}, {3, 3}});
    obj::CBezierObj unstroked = Piece({{3, 3}, {2, 3}, {1, 3}, {0, 3}});
    procs().SetObjectPenInk(a.object, shared);
    procs().SetObjectPenInk(b.object, agree ? shared : Solid(900));
    figure.Add(a);
    figure.Add(b);
    figure.Add(unstroked);  // no pen: disposed of
    EXPECT_EQ(procs().GetObjectKind(unstroked.object), -1);
    ASSERT_NE(figure.pieces.object, -1);
    const ObjectRef group = figure.pieces.object;
    const ObjectRef curve = figure.curve.object;
    figure.Flush();
    EXPECT_EQ(figure.curve.object, -1);
    EXPECT_EQ(figure.result.object, curve);
    if (agree) {
      EXPECT_EQ(procs().GetObjectPenInk(curve), shared);
      EXPECT_EQ(figure.pieces.object, -1);
      EXPECT_EQ(procs().GetObjectKind(group), -1);
    } else {
      EXPECT_EQ(procs().GetObjectPenInk(curve), 0u);
      EXPECT_EQ(figure.pieces.object, group);
      EXPECT_EQ(procs().GetObjectKind(group), kObjectGroup);
    }
    figure.Reset(true);
  }
}

TEST_F(FigureTest, TwoCurvesEndAsOneResolvedObject) {
  CFigure figure(false, false);
  figure.Begin();
  obj::CBezierObj a = Piece({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  obj::CBezierObj b = Piece({{5, 5}, {6, 5}, {7, 5}, {8, 5}});
  figure.Add(a);
  figure.Flush();
  figure.Add(b);
  figure.Flush();
  ASSERT_EQ(figure.result.GetChildCount(), 2);
  const ObjectRef group = figure.result.object;
  EXPECT_EQ(figure.End(), 0);
  // The group of two curves became one curve of both.
  EXPECT_NE(figure.result.object, group);
  EXPECT_EQ(procs().GetObjectKind(group), -1);
  EXPECT_EQ(procs().GetObjectKind(figure.result.object), kObjectBezier);
  EXPECT_EQ(ObjectPoints(figure.result.object).size(), 8u);
}

}  // namespace
