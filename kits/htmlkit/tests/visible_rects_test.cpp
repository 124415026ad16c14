// The visible remainder of a rectangle under the rectangles above it: the
// two ways of cutting, the choice between them, and the joining of pieces.
#include "htmlkit/visible_rects.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lm::htmlkit {
namespace {

constexpr Fixed F(int v) { return Fixed(v) << 16; }
FixedRect R(int top, int left, int bottom, int right) { return {F(top), F(left), F(bottom), F(right)}; }

std::vector<FixedRect> Sorted(std::vector<FixedRect> rects) {
  std::sort(rects.begin(), rects.end(), [](const FixedRect& a, const FixedRect& b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
  });
  return rects;
}

TEST(VisibleRectsTest, CutsTheCoveredPartOutTheChosenWay) {
  const FixedRect base = R(0, 0, 100, 100);
  const FixedRect hole = R(40, 40, 60, 60);
  struct Case {
    const char* what;
    std::vector<FixedRect> covers;
    int32_t preference;
    std::vector<FixedRect> expected;
  } const cases[] = {
      {"nothing covers it", {R(200, 200, 300, 300)}, 1, {base}},
      {"a cover sharing only an edge cuts nothing", {R(100, 0, 150, 100)}, 1, {base}},
      {"covered whole", {R(-10, -10, 110, 110)}, 1, {}},
      {"vertical first: full-height sides",
       {hole},
       kSplitVertical,
       {R(0, 0, 100, 40), R(0, 60, 100, 100), R(0, 40, 40, 60), R(60, 40, 100, 60)}},
      {"horizontal first: full-width strips",
       {hole},
       kSplitHorizontal,
       {R(0, 0, 40, 100), R(60, 0, 100, 100), R(40, 0, 60, 40), R(40, 60, 60, 100)}},
      // A tall cover: cutting it vertically makes the shorter lines.
      {"the shorter cut wins", {R(0, 40, 100, 60)}, kSplitShorterCut, {R(0, 0, 100, 40), R(0, 60, 100, 100)}},
      {"a top band leaves the rest whole", {R(0, 0, 30, 100)}, kSplitShorterCut, {R(30, 0, 100, 100)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sorted(VisibleRects(base, c.covers, c.preference)), Sorted(c.expected)) << c.what;
}

TEST(VisibleRectsTest, NeighbouringPiecesAreJoined) {
  // Two covers on the left edge leave a middle strip between them that joins
  // the full-height remainder only when it matches its top and bottom.
  const std::vector<FixedRect> pieces =
      VisibleRects(R(0, 0, 100, 100), {R(0, 0, 50, 50), R(50, 0, 100, 50)}, kSplitVertical);
  EXPECT_EQ(Sorted(pieces), Sorted({R(0, 50, 100, 100)}));
}

}  // namespace
}  // namespace lm::htmlkit
