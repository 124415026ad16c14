// The area of one line piece of a link from its two carets: upright carets
// of horizontal text span the line's height from the start to the end caret;
// the flat carets of vertical text span the column's width from the start's
// top down to the end's bottom. Either way a closed rectangle.
#include <gtest/gtest.h>

#include "sdk/fixed.h"
#include "text_link_areas.h"

namespace lm::linkmarks {
namespace {

FixedRect Rect(double top, double left, double bottom, double right) {
  return {DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(bottom), DoubleToFixed(right)};
}
FixedPoint Point(double v, double h) { return {DoubleToFixed(v), DoubleToFixed(h)}; }

TEST(LineAreaTest, TheCaretsOfAPieceGiveItsRectangle) {
  struct Case {
    const char* name;
    FixedRect start, end;
    bool vertical;
    FixedPoint want[5];
  };
  const Case cases[] = {
      {"a line piece between two upright carets",
       Rect(10, 20, 24, 20),
       Rect(10, 60, 24, 60),
       false,
       {Point(10, 20), Point(10, 60), Point(24, 60), Point(24, 20), Point(10, 20)}},
      {"a column piece between two flat carets",
       Rect(30, 100, 30, 116),
       Rect(72, 100, 72, 116),
       true,
       {Point(30, 100), Point(30, 116), Point(72, 116), Point(72, 100), Point(30, 100)}},
  };
  for (const Case& c : cases) {
    FixedPoint points[5] = {};
    BuildLineArea(c.start, c.end, c.vertical, points);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(points[i].v, c.want[i].v) << c.name << " point " << i;
      EXPECT_EQ(points[i].h, c.want[i].h) << c.name << " point " << i;
    }
  }
}

}  // namespace
}  // namespace lm::linkmarks
