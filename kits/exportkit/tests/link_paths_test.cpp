// Link-area outlines as path blocks: rectangles, closing, contours bridged
// into one outline, pieces joined, crossing outlines united through the
// host's path-combining tool, and the screen-resolution scaling.
#include "exportkit/link_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host_testing/module_host.h"
#include "sdk/path_records.h"
#include "shell/module_globals.h"
#include "test_shapes.h"

namespace lm::exportkit {
namespace {

constexpr Fixed F(double v) { return Fixed(v * 65536.0); }
using Points = std::vector<FixedPoint>;

class LinkPathsTest : public ::testing::Test {
 protected:
  LinkPathsTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
    procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~LinkPathsTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  host::Host& host() { return modules.host(); }
  HostProcs& procs() { return host().procs(); }

  lm::MemBlock Block(const Points& points, bool header = true) {
    lm::MemBlock block = nullptr;
    const size_t bytes = (header ? 8 : 0) + points.size() * sizeof(FixedPoint);
    EXPECT_EQ(procs().NewMemBlock(&block, uint32_t(bytes)), 0);
    if (header) {
      *static_cast<PointBlockHeader*>(block) = {0, int32_t(points.size())};
      std::copy(points.begin(), points.end(), PointBlockPoints(block));
    } else {
      std::copy(points.begin(), points.end(), static_cast<FixedPoint*>(block));
    }
    return block;
  }
  Points Read(lm::MemBlock block) {
    const FixedPoint* p = PointBlockPoints(block);
    return Points(p, p + PointBlockCount(block));
  }
  // A closed square outline of straight segments.
  Points Square(double left, double top, double size) {
    const FixedPoint a{F(top), F(left)}, b{F(top), F(left + size)}, c{F(top + size), F(left + size)},
        d{F(top + size), F(left)};
    return {a, a, b, b, b, b, c, c, c, c, d, d, d, d, a, a};
  }
  ObjectRef Shape(int8_t kind, FixedRect frame, ObjectRef group = kNoObject) {
    return MakeTestShape(host(), kind, frame, group);
  }

  testing::ModuleHost modules;
};

TEST_F(LinkPathsTest, ARectangleIsFourStraightSegmentsClockwiseFromTheTopLeft) {
  lm::MemBlock block = RectToPathBlock({F(10), F(20), F(30), F(50)});
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(procs().GetBlockSize(block), 8u + 128u);
  const FixedPoint tl{F(10), F(20)}, tr{F(10), F(50)}, br{F(30), F(50)}, bl{F(30), F(20)};
  EXPECT_EQ(Read(block), (Points{tl, tl, tr, tr, tr, tr, br, br, br, br, bl, bl, bl, bl, tl, tl}));
  procs().FreeMemBlock(block);

  // A rectangle object's outline closes on its first point around its frame.
  const ObjectRef rect = Shape(kObjectRect, {F(10), F(20), F(30), F(50)});
  int32_t error = -5;
  lm::MemBlock path = GetObjectPath(rect, &error);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(error, 0);
  const Points p = Read(path);
  ASSERT_GE(p.size(), 16u);
  EXPECT_EQ(p.size() % 4, 0u);
  EXPECT_EQ(p.front(), p.back());
  FixedRect bounds{};
  ASSERT_EQ(procs().CalcBezierBounds(path, &bounds), 0);
  EXPECT_EQ(bounds.top, F(10));
  EXPECT_EQ(bounds.left, F(20));
  EXPECT_EQ(bounds.bottom, F(30));
  EXPECT_EQ(bounds.right, F(50));
  procs().FreeMemBlock(path);
}

// An outline of `gOutlinePoints` points (straight segments along the
// frame 10,20 - 30,50) in place of the host's own.
int32_t gOutlinePoints = 0;
int16_t OutlineOfPoints(ObjectRef, const Matrix*, int32_t, KnifePath* path) {
  *path = KnifePath{};
  const int32_t n = gOutlinePoints, segments = n / 4;
  HostProcs& procs = *ModuleHostProcs;
  procs.NewMemBlock(reinterpret_cast<lm::MemBlock*>(&path->counts), sizeof(int32_t));
  procs.NewMemBlock(reinterpret_cast<lm::MemBlock*>(&path->points), uint32_t(std::max(n, 1) * 2 * sizeof(double)));
  path->counts[0] = n;
  // Corner k of a walk round the frame's 100-point perimeter.
  auto at = [&](int32_t k, double* x, double* y) {
    const double t = 100.0 * (k % segments) / segments;
    *x = t < 30 ? 20 + t : t < 50 ? 50 : t < 80 ? 50 - (t - 50) : 20;
    *y = t < 30 ? 10 : t < 50 ? 10 + (t - 30) : t < 80 ? 30 : 30 - (t - 80);
  };
  for (int32_t k = 0; k < segments; ++k) {
    double* p = path->points + size_t(k) * 8;
    at(k, &p[0], &p[1]);
    at(k, &p[2], &p[3]);
    at(k + 1, &p[4], &p[5]);
    at(k + 1, &p[6], &p[7]);
  }
  path->subpathCount = 1;
  path->totalPoints = n;
  return 0;
}

TEST_F(LinkPathsTest, OutlinesBeyondThePointCapFallBackToTheObjectsBounds) {
  const ObjectRef rect = Shape(kObjectRect, {F(10), F(20), F(30), F(50)});
  lm::MemBlock frame = RectToPathBlock({F(10), F(20), F(30), F(50)});
  const Points bounds = Read(frame);
  procs().FreeMemBlock(frame);
  procs().GetObjectBezierPath = &OutlineOfPoints;
  struct Case {
    int32_t points;
    bool own;  // the outline itself, not the bounds
  } cases[] = {{0, false}, {16, true}, {kMaxOutlinePoints, true}, {kMaxOutlinePoints + 4, false}, {1 << 20, false}};
  for (const Case& c : cases) {
    gOutlinePoints = c.points;
    int32_t error = -5;
    lm::MemBlock path = GetObjectPath(rect, &error);
    ASSERT_NE(path, nullptr) << c.points;
    EXPECT_EQ(error, 0);
    const Points p = Read(path);
    if (c.own) {
      EXPECT_EQ(p.size(), size_t(c.points)) << c.points;
    } else {
      EXPECT_EQ(p, bounds) << c.points;
    }
    procs().FreeMemBlock(path);
  }
}

TEST_F(LinkPathsTest, AnOpenOutlineGainsAClosingSegmentOnlyBeyondTheTolerance) {
  const FixedPoint a{0, 0}, b{0, F(10)}, c{F(10), F(10)};
  struct Case {
    Fixed endOffset;
    size_t points;
  } cases[] = {{256, 12}, {255, 8}, {0, 8}, {-256, 12}};
  for (const Case& c0 : cases) {
    const FixedPoint end{0, c0.endOffset};
    lm::MemBlock block = Block({a, a, b, b, b, b, c, end});
    ASSERT_EQ(ClosePathBlock(&block), 1);
    const Points p = Read(block);
    ASSERT_EQ(p.size(), c0.points) << c0.endOffset;
    EXPECT_EQ(p.back(), a) << c0.endOffset;
    if (c0.points == 12) {
      EXPECT_EQ(p[7], end);  // the old end stays, a segment follows
    }
    procs().FreeMemBlock(block);
  }
  lm::MemBlock three = Block({a, b, c});
  EXPECT_EQ(ClosePathBlock(&three), 0);
  procs().FreeMemBlock(three);
}

TEST_F(LinkPathsTest, ContoursAreBridgedIntoOneOutlineThatReturnsToTheFirstStart) {
  // Two closed squares apart.
  const Points s0 = Square(0, 0, 10), s1 = Square(50, 0, 10);
  Points both = s0;
  both.insert(both.end(), s1.begin(), s1.end());
  lm::MemBlock block = Block(both, false);
  const int32_t counts[] = {16, 16};
  ASSERT_EQ(MergeContours(&block, 2, counts, 32), 1);
  const FixedPoint start0 = s0.front(), start1 = s1.front();
  Points expected = s0;
  expected.insert(expected.end(), {start0, start0, start1, start1});
  expected.insert(expected.end(), s1.begin(), s1.end());
  expected.insert(expected.end(), {start1, start1, start0, start0});
  EXPECT_EQ(Read(block), expected);
  procs().FreeMemBlock(block);

  // Three open contours: closing segments are inserted after each one's
  // points, never written over the next contour's.
  Points open[3];
  Points all;
  for (int i = 0; i < 3; ++i) {
    const Points sq = Square(100.0 * i, 0, 10);
    open[i] = Points(sq.begin(), sq.end() - 4);  // the last side left off
    all.insert(all.end(), open[i].begin(), open[i].end());
  }
  block = Block(all, false);
  const int32_t openCounts[] = {12, 12, 12};
  ASSERT_EQ(MergeContours(&block, 3, openCounts, 36), 1);
  const Points merged = Read(block);
  // contour, closing, [bridge, contour, closing] x 2, two segments back
  ASSERT_EQ(merged.size(), 12u + 4 + 2 * (4 + 12 + 4) + 8);
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) at += 4;  // the bridge
    for (size_t k = 0; k < 12; ++k) ASSERT_EQ(merged[at + k], open[i][k]) << i << ":" << k;
    at += 12;
    const FixedPoint end = open[i].back(), start = open[i].front();
    EXPECT_EQ((Points(merged.begin() + long(at), merged.begin() + long(at) + 4)), (Points{end, end, start, start}));
    at += 4;
  }
  EXPECT_EQ(merged.back(), open[0].front());
  procs().FreeMemBlock(block);
}

TEST_F(LinkPathsTest, CollapsedPiecesLeaveNoPathAndTheJoinStillSucceeds) {
  const FixedPoint a{F(1), F(1)}, b{F(5), F(9)};
  lm::MemBlock pieces[] = {Block({a, a, b, b, b, b, a, a})};
  lm::MemBlock out = reinterpret_cast<lm::MemBlock>(1);
  EXPECT_EQ(IsCollapsedPath(pieces[0]), 1);
  EXPECT_EQ(JoinPathBlocks(1, pieces, &out), 1);
  EXPECT_EQ(out, nullptr);

  // Among others a collapsed piece leaves the set; two squares are bridged.
  lm::MemBlock three[] = {Block(Square(0, 0, 10)), Block({a, a, b, b, b, b, a, a}), Block(Square(40, 0, 10))};
  ASSERT_EQ(JoinPathBlocks(3, three, &out), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Read(out).size(), 16u + 4 + 16 + 4);
  procs().FreeMemBlock(out);
  EXPECT_EQ(IsCollapsedPath(nullptr), 0);
}

TEST_F(LinkPathsTest, CrossingMembersAreUnitedAndNestedOnesKeptApart) {
  const ObjectRef group = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(kObjectGroup, group), 0);
  // Two crossing squares, and a small one inside a third without touching it.
  Shape(kObjectRect, {F(0), F(0), F(20), F(20)}, group);
  Shape(kObjectRect, {F(10), F(10), F(30), F(30)}, group);
  Shape(kObjectRect, {F(100), F(100), F(200), F(200)}, group);
  Shape(kObjectRect, {F(120), F(120), F(140), F(140)}, group);
  ASSERT_EQ(host().services().page->PlaceObjectAt(nullptr, group), 0);
  BlockArray list(10, 10);
  ASSERT_EQ(CollectGroupPaths(group, list), 0);
  ASSERT_EQ(list.count(), 3u);
  // The nested pair stays in walk order; the union comes where its pass ended.
  std::vector<FixedRect> boxes;
  for (uint32_t i = 0; i < list.count(); ++i) {
    FixedRect r{};
    ASSERT_EQ(procs().CalcBezierBounds(list.GetValueAt(i), &r), 0);
    boxes.push_back(r);
  }
  EXPECT_EQ(boxes[0].left, F(0));
  EXPECT_EQ(boxes[0].right, F(30));
  EXPECT_EQ(boxes[0].bottom, F(30));
  EXPECT_EQ(boxes[1].left, F(100));
  EXPECT_EQ(boxes[2].left, F(120));
  // The union of the crossing pair: one outline of 8 corners.
  EXPECT_EQ(Read(list.GetValueAt(0)).size(), 8u * 4);
  EXPECT_EQ(PathsTouch(list.GetValueAt(1), list.GetValueAt(2)), 0);
}

TEST_F(LinkPathsTest, SharedEdgesAndNearbyBoxesDoNotTouch) {
  const Points a = Square(0, 0, 10), b = Square(10, 0, 10), c = Square(5, 5, 10);
  EXPECT_EQ(SegmentBoxesIntersect(&a[4], &b[12]), 0);  // the shared side
  lm::MemBlock ba = Block(a), bb = Block(b), bc = Block(c);
  EXPECT_EQ(PathsTouch(ba, bb), 0);
  EXPECT_EQ(PathsTouch(ba, bc), 1);
  EXPECT_EQ(PathsTouch(bc, bb), 1);
  for (lm::MemBlock m : {ba, bb, bc}) procs().FreeMemBlock(m);
}

TEST_F(LinkPathsTest, ScalingFollowsTheScreenResolutionBothWays) {
  const Points square = Square(3, 6, 9);
  BlockArray list(10, 10);
  list.AddBlock(Block(square));
  list.AddBlock(nullptr);
  host().globals().screenResolution = 72;
  ScaleAnchorPaths(list, 0);
  EXPECT_EQ(Read(list.GetValueAt(0)), square);
  host().globals().screenResolution = 96;
  const Fixed up = procs().DoubleToFixed(96.0 / 72.0), down = procs().DoubleToFixed(72.0 / 96.0);
  ScaleAnchorPaths(list, 0);
  Points p = Read(list.GetValueAt(0));
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].h, procs().FixedMul(square[i].h, up));
    EXPECT_EQ(p[i].v, procs().FixedMul(square[i].v, up));
  }
  const Points scaled = p;
  ScaleAnchorPaths(list, 1);
  p = Read(list.GetValueAt(0));
  for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].h, procs().FixedMul(scaled[i].h, down));
}

}  // namespace
}  // namespace lm::exportkit
