// The object builders: grouping by AddChild, closing and joining paths,
// bounds of flat shapes, arcs in whole degrees, placement transforms and the
// empty inks every made object starts with.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "frames.h"
#include "host_objects.h"
#include "import_builder_support.h"
#include "import_errors.h"
#include "sdk/host_services.h"
#include "sdk/services/transform_service.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;

class HostObjectsTest : public BuilderTest {};

TEST_F(HostObjectsTest, AddChildAdoptsThenWrapsAndFillsItsOwnGroup) {
  const FixedRect frame{0, 0, 10 << 16, 10 << 16};
  obj::CObjBase a(&frame), b(&frame), c(&frame);
  obj::CObjBase holder;
  holder.AddChild(a, -1);
  EXPECT_EQ(holder.object, a.object);
  EXPECT_EQ(holder.childCount, 0);
  EXPECT_EQ(holder.GetChildCount(), -1);  // not a group

  holder.AddChild(b, 1);  // before the first member
  EXPECT_NE(holder.object, a.object);
  EXPECT_EQ(procs().GetObjectKind(holder.object), kObjectGroup);
  EXPECT_EQ(holder.childCount, 1);
  ASSERT_EQ(holder.GetChildCount(), 2);
  EXPECT_EQ(Suites().group->GetChild(holder.object, 1), b.object);
  EXPECT_EQ(Suites().group->GetChild(holder.object, 2), a.object);

  const ObjectRef group = holder.object;
  holder.AddChild(c, -1);
  EXPECT_EQ(holder.object, group);
  EXPECT_EQ(holder.GetChildCount(), 3);

  // A group that came in as the first member is wrapped, not filled.
  obj::CObjBase outer;
  outer.AddChild(holder, -1);
  obj::CObjBase d(&frame);
  outer.AddChild(d, -1);
  EXPECT_NE(outer.object, group);
  EXPECT_EQ(outer.GetChildCount(), 2);
  EXPECT_EQ(holder.GetChildCount(), 3);
}

TEST_F(HostObjectsTest, PolygonAndCurveClosePaths) {
  const struct {
    std::vector<std::pair<int, int>> points;
    int polygonAfter;
  } polygons[] = {
      {{{5, 5}}, 1},                              // one point: already closed
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5},  // gains its first point
      {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 4},   // closed
  };
  for (const auto& row : polygons) {
    PointList points = Points(row.points);
    obj::CPolygonObj polygon(points);
    polygon.ClosePath();
    const std::vector<FixedPoint> after = ObjectPoints(polygon.object);
    ASSERT_EQ(int(after.size()), row.polygonAfter);
    EXPECT_EQ(after.back(), after.front());
  }
  // A polygon made without points stays without any.
  PointList none;
  obj::CPolygonObj empty(none);
  empty.ClosePath();
  EXPECT_TRUE(ObjectPoints(empty.object).empty());

  PointList open = Points({{0, 0}, {3, 0}, {6, 3}, {6, 6}});
  obj::CBezierObj curve(open);
  curve.ClosePath();
  const std::vector<FixedPoint> closed = ObjectPoints(curve.object);
  ASSERT_EQ(closed.size(), 8u);
  EXPECT_EQ(closed[4], P(6, 6));
  EXPECT_EQ(closed[5], P(6, 6));
  EXPECT_EQ(closed[6], P(0, 0));
  EXPECT_EQ(closed[7], P(0, 0));
  curve.ClosePath();
  EXPECT_EQ(ObjectPoints(curve.object).size(), 8u);
}

TEST_F(HostObjectsTest, AppendPathJoinsWithAConnectorOnlyWhereNeeded) {
  PointList first = Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  PointList meets = Points({{3, 0}, {3, 1}, {3, 2}, {3, 3}});
  PointList apart = Points({{9, 9}, {9, 8}, {9, 7}, {9, 6}});
  obj::CBezierObj a(first), b(meets), c(apart);

  obj::CObjBase merged;
  merged.MakeEmptyCurve();
  EXPECT_TRUE(ObjectPoints(merged.object).empty());
  merged.AppendPath(a);  // onto an empty curve: the points alone
  EXPECT_EQ(ObjectPoints(merged.object).size(), 4u);
  merged.AppendPath(b);  // starts where the curve ends
  EXPECT_EQ(ObjectPoints(merged.object).size(), 8u);
  merged.AppendPath(c);  // a straight connector first
  const std::vector<FixedPoint> all = ObjectPoints(merged.object);
  ASSERT_EQ(all.size(), 16u);
  EXPECT_EQ(all[8], P(3, 3));
  EXPECT_EQ(all[9], P(3, 3));
  EXPECT_EQ(all[10], P(9, 9));
  EXPECT_EQ(all[11], P(9, 9));
  EXPECT_EQ(all[12], P(9, 9));
  EXPECT_EQ(all[15], P(9, 6));

  // Any shape's outline joins as cubic segments.
  const FixedRect frame{0, 20 << 16, 10 << 16, 30 << 16};
  obj::CObjBase rectangle(&frame);
  merged.AppendPath(rectangle);
  EXPECT_EQ(ObjectPoints(merged.object).size() % 4, 0u);
  EXPECT_GT(ObjectPoints(merged.object).size(), 20u);
}

TEST_F(HostObjectsTest, FlatPolygonsAndCurvesGetBoundsOneUnitWide) {
  static std::vector<FixedRect> asked;
  asked.clear();
  static auto original = procs().SetObjectBounds;
  original = procs().SetObjectBounds;
  procs().SetObjectBounds = [](const FixedRect* r, ObjectRef object) -> int32_t {
    asked.push_back(*r);
    return original(r, object);
  };
  PointList vertical = Points({{4, 0}, {4, 10}});
  obj::CPolygonObj polygon(vertical);
  PointList horizontal = Points({{0, 2}, {3, 2}, {6, 2}, {9, 2}});
  obj::CBezierObj curve(horizontal);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (FixedRect{0, 4 << 16, 10 << 16, (4 << 16) + 1}));
  EXPECT_EQ(asked[1], (FixedRect{2 << 16, 0, (2 << 16) + 1, 9 << 16}));
}

TEST_F(HostObjectsTest, ArcsTakeWholeDegreesAndReverseForANegativeSweep) {
  const AxisRecord axes;
  const gdp::COval oval(DPoint(50, 50), DPoint(70, 50), DPoint(50, 70), axes);
  obj::CArcObj forward(oval, DAngle(30.9 * kPi / 180.0), DAngle(90.0 * kPi / 180.0));
  EXPECT_EQ(procs().GetObjectField(forward.object, kFieldArcStart), 30 << 16);
  obj::CArcObj backward(oval, DAngle(30.9 * kPi / 180.0), DAngle(-45.7 * kPi / 180.0));
  EXPECT_EQ(procs().GetObjectField(backward.object, kFieldArcStart), 30 << 16);
  EXPECT_EQ(procs().GetObjectField(backward.object, kFieldArcSweep), -(45 << 16));

  PointList outline(procs().ConvertObjectToPath(backward.object, 1));
  PointList reversed = backward.GetPoints();
  ASSERT_GT(outline.count(), 0);
  ASSERT_EQ(reversed.count(), outline.count());
  for (int32_t i = 0; i < outline.count(); ++i) {
    EXPECT_EQ(reversed.points()[i], outline.points()[outline.count() - 1 - i]) << i;
  }
  PointList same = forward.GetPoints();
  PointList forwardOutline(procs().ConvertObjectToPath(forward.object, 1));
  EXPECT_EQ(same.points()[0], forwardOutline.points()[0]);
}

TEST_F(HostObjectsTest, SetTransformMovesAndRotatesOnlyWhenAsked) {
  TransformService& transforms = *host.globals().hostServices->transform;
  const FixedRect frame{0, 0, 10 << 16, 10 << 16};
  obj::CObjBase moved(&frame), turned(&frame);
  moved.SetTransform(FixedPoint{5 << 16, 7 << 16}, FixedPoint{0, 0}, 0.0, 1.0, 0.0, 0.0, false);
  EXPECT_EQ(transforms.HasObjectTransform(moved.object), 0);
  FixedRect r{};
  moved.GetBounds(&r);
  EXPECT_EQ(r, (FixedRect{5 << 16, 7 << 16, 15 << 16, 17 << 16}));

  turned.SetTransform(FixedPoint{0, 0}, FixedPoint{0, 0}, 0.0, 0.9999999, 0.0, 0.0, false);
  EXPECT_NE(transforms.HasObjectTransform(turned.object), 0);
}

TEST_F(HostObjectsTest, EveryMadeObjectStartsWithEmptyInks) {
  static std::map<ObjectRef, int> emptyFills, emptyPens;
  emptyFills.clear();
  emptyPens.clear();
  static auto fill = procs().SetObjectFillInkData;
  static auto pen = procs().SetObjectPenInkData;
  fill = procs().SetObjectFillInkData;
  pen = procs().SetObjectPenInkData;
  procs().SetObjectFillInkData = [](ObjectRef o, uint32_t type, const void* data, uint32_t size, const char* name) {
    if (type == 0 && size == 0 && name[0] == '\0') ++emptyFills[o];
    return fill(o, type, data, size, name);
  };
  procs().SetObjectPenInkData = [](ObjectRef o, uint32_t type, const void* data, uint32_t size, const char* name) {
    if (type == 0 && size == 0 && name[0] == '\0') ++emptyPens[o];
    return pen(o, type, data, size, name);
  };
  const FixedRect frame{0, 0, 10 << 16, 10 << 16};
  const FixedPoint ends[2] = {P(0, 0), P(5, 5)};
  PointList points = Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  obj::CObjBase rect(&frame);
  obj::CLineObj line(ends);
  obj::CRoundRect round(&frame, 2.5, 3.5);
  obj::COvalObj oval(&frame);
  obj::CPolygonObj polygon(points);
  obj::CBezierObj curve(points);
  obj::CObjBase group;
  group.AddChild(rect, -1);
  group.AddChild(oval, -1);
  for (ObjectRef made :
       {rect.object, line.object, round.object, oval.object, polygon.object, curve.object, group.object}) {
    EXPECT_EQ(emptyFills[made], 1) << made;
    EXPECT_EQ(emptyPens[made], 1) << made;
  }
  EXPECT_EQ(procs().GetObjectKind(group.object), kObjectGroup);
  FixedPoint radii{};
  procs().GetObjectCornerRadii(round.object, &radii);
  EXPECT_EQ(radii.h, 0x28000);
}

TEST_F(HostObjectsTest, OnlyGroupsOfCurvesResolveIntoOneCurve) {
  const FixedRect frame{0, 0, 10 << 16, 10 << 16};
  PointList points = Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  obj::CBezierObj curve(points);
  obj::CObjBase rect(&frame);
  obj::CObjBase mixed;
  mixed.AddChild(curve, -1);
  mixed.ResolveGroup();  // one member: nothing to resolve
  EXPECT_EQ(mixed.object, curve.object);
  mixed.AddChild(rect, -1);
  const ObjectRef group = mixed.object;
  mixed.ResolveGroup();  // the host refuses a member that is no curve
  EXPECT_EQ(mixed.object, group);
  EXPECT_EQ(mixed.GetChildCount(), 2);
}

TEST_F(HostObjectsTest, ReleaseDisposesAndDestructionDoesNot) {
  const FixedRect frame{0, 0, 10 << 16, 10 << 16};
  ObjectRef kept = -1;
  {
    obj::CObjBase scoped(&frame);
    kept = scoped.object;
  }
  EXPECT_EQ(procs().GetObjectKind(kept), kObjectRect);
  obj::CObjBase released(&frame);
  const ObjectRef gone = released.object;
  released.Release(true);
  EXPECT_EQ(released.object, -1);
  EXPECT_EQ(procs().GetObjectKind(gone), -1);
  released.Release(true);  // nothing held: nothing happens
}

TEST_F(HostObjectsTest, NoObjectFromTheHostThrowsOutOfMemory) {
  procs().NewObject = []() -> ObjectRef { return -1; };
  const FixedRect frame{0, 0, 1, 1};
  EXPECT_THROW(obj::CObjBase{&frame}, LmBadAllocException);
}

}  // namespace
