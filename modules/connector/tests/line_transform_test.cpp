// Transformations of smart lines end up in their points: the host's
// rotation of a linked line, and a matrix handed to the line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "connector_fixture.h"
#include "sdk/services/transform_service.h"
#include "sdk/transform_object.h"

namespace lm::connector {
namespace {

bool Near(FixedPoint got, double v, double h) { return std::abs(got.v - F(v)) <= 2 && std::abs(got.h - F(h)) <= 2; }

TEST_F(ConnectorTest, ARotatedLinkedLineKeepsNoTransformationAndItsPointsTurn) {
  const ObjectRef box = Place(kObjectRect, {F(0), F(0), F(50), F(50)});
  const ObjectRef line = Line(kSmartLineFixedLength, {F(25), F(50)}, {F(100), F(100)});
  ASSERT_TRUE(LinkLineEnds(box, line, kSmartLineFixedLength, 0, 5, 0));
  const Fixed length = LineRecord(line)->parameter;
  const FixedPoint pivot{F(25), F(50)};
  ASSERT_EQ(procs().RotateObject(line, F(90), &pivot), 0);

  EXPECT_EQ(host_.host().services().transform->GetObjectTransform(line, nullptr), 0);
  const SmartLineRecord& turned = *LineRecord(line);
  EXPECT_TRUE(Near(turned.start, 25, 50));
  // (75 down, 50 right) of the start turned a quarter either way.
  EXPECT_TRUE(Near(turned.end, 25 - 50, 50 + 75) || Near(turned.end, 25 + 50, 50 - 75))
      << turned.end.v / 65536.0 << ", " << turned.end.h / 65536.0;
  EXPECT_NEAR(turned.parameter, length, 4);
  FixedRect bounds{};
  procs().GetObjectBounds(line, &bounds);
  EXPECT_EQ(bounds.top, std::min(turned.start.v, turned.end.v));
  EXPECT_EQ(bounds.right, std::max(turned.start.h, turned.end.h));
  EXPECT_EQ(Links().size(), 1u);

  // A line in no link is not heard of: the host keeps its transformation.
  const ObjectRef free = Line(kSmartLineBasic, {F(300), F(300)}, {F(300), F(400)});
  ASSERT_EQ(procs().RotateObject(free, F(90), nullptr), 0);
  EXPECT_NE(host_.host().services().transform->GetObjectTransform(free, nullptr), 0);
  EXPECT_TRUE(Near(LineRecord(free)->end, 300, 400));
}

TEST_F(ConnectorTest, AMatrixHandedToALineMovesItsPointsAndTheKindFollows) {
  const ObjectRef line = Line(kSmartLineFixedLength, {F(10), F(20)}, {F(10), F(50)});
  // Twice the size about the origin, then 5 down and 7 right (h is x).
  TransformObjectRecord record{line, 0, {{2, 0, 0, 0, 2, 0, 7, 5, 1}}};
  EXPECT_EQ(host_.Send(tool_, TM_TRANSFORM_OBJECT, &record), 1);
  const SmartLineRecord& moved = *LineRecord(line);
  EXPECT_TRUE(Near(moved.start, 25, 47));
  EXPECT_TRUE(Near(moved.end, 25, 107));
  EXPECT_NEAR(moved.parameter, F(60), 4);

  const ObjectRef box = Place(kObjectRect, {F(0), F(0), F(5), F(5)});
  TransformObjectRecord other{box, 0, {{2, 0, 0, 0, 2, 0, 0, 0, 1}}};
  EXPECT_EQ(host_.Send(tool_, TM_TRANSFORM_OBJECT, &other), 0);
}

}  // namespace
}  // namespace lm::connector
