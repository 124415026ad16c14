// The bucketed boundary must offer every curve a ray can meet: a curve left
// out would flip an edge between inside and outside.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "faces.h"
#include "ray_candidates.h"

namespace lm::knife::testing {
namespace {

TEST(RayCandidates, OffersEveryCurveARayMeets) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-50, 50), length(0, 3);
  std::vector<Bezier> curves(1);  // ids start at 1, as edges do
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < 400; ++i) {
    Bezier b;
    const double x = coordinate(random), y = coordinate(random);
    for (Vec2& p : b.p) p = {x + length(random), y + length(random)};
    if (i % 50 == 0) b.p[3] = {x + 90, y - 80};  // a few long ones across many buckets
    if (i % 97 == 0) b.p[1].y = b.p[0].y, b.p[2].y = b.p[0].y, b.p[3].y = b.p[0].y;  // flat along a ray's line
    curves.push_back(b);
    if (i % 3 != 0) ids.push_back(int32_t(curves.size() - 1));  // a boundary that is not every curve
  }
  for (int32_t axis : {0, 1}) {
    const RayCandidates near(curves, ids, axis);
    for (int32_t k = 0; k < 2000; ++k) {
      // Rays at random places and exactly through control points.
      const Bezier& on = curves[size_t(ids[size_t(k) % ids.size()])];
      Vec2 from{coordinate(random), coordinate(random)};
      if (k % 2 == 0) (axis == 0 ? from.y : from.x) = axis == 0 ? on.p[k % 4].y : on.p[k % 4].x;
      std::multiset<int32_t> offered;
      near.ForEachNear(axis == 0 ? from.y : from.x, [&](int32_t id) { offered.insert(id); });
      for (int32_t id : ids) {
        double t = 0;
        if (RayHit(axis, from, curves[size_t(id)], &t) != -1) {
          ASSERT_EQ(offered.count(id), 1u) << "axis " << axis << " ray " << k << " curve " << id;
        }
      }
      for (int32_t id : offered) ASSERT_LE(offered.count(id), 1u);
    }
  }
}

TEST(RayCandidates, AnEmptyBoundaryOffersNothingAndPointCurvesAreOfferedOnTheirLine) {
  std::vector<Bezier> curves(3);
  for (Vec2& p : curves[1].p) p = {1, 1};
  for (Vec2& p : curves[2].p) p = {1, 1};
  const std::vector<int32_t> none, both{1, 2};
  int32_t seen = 0;
  RayCandidates(curves, none, 0).ForEachNear(1, [&](int32_t) { ++seen; });
  EXPECT_EQ(seen, 0);
  RayCandidates(curves, both, 0).ForEachNear(1, [&](int32_t) { ++seen; });
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace lm::knife::testing
