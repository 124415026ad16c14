// The settings record and the outline to polygon conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_fixture.h"
#include "extrusion_settings.h"
#include "outline_polygons.h"
#include "record_builders.h"
#include "sdk/services/page_service.h"

namespace {

using namespace lm::extrude;
using lm::FixedPoint;

constexpr lm::Fixed SettingsOutlineF(double v) { return lm::Fixed(v * 65536.0); }

class SettingsTest : public EngineFixture {
 protected:
  lm::ObjectRef Extruded() {
    void* record = nullptr;
    FixedPoint square[] = {{0, 0},
                           {0, SettingsOutlineF(100)},
                           {SettingsOutlineF(50), SettingsOutlineF(100)},
                           {SettingsOutlineF(50), 0},
                           {0, 0}};
    EXPECT_EQ(NewExtrusionRecord(&record), 0);
    const int32_t counts[] = {5};
    EXPECT_TRUE(AddOutlinePart(&record, square, 1, counts));
    const lm::FixedRect frame{0, 0, SettingsOutlineF(50), SettingsOutlineF(100)};
    lm::ObjectRef object = lm::kNoObject;
    EXPECT_EQ(MakeObjectFromRecord(&object, &frame, record), 0);
    procs().FreeMemBlock(record);
    return object;
  }
};

TEST_F(SettingsTest, RotationAnglesComeBackFromTheirMatrix) {
  Matrix4 m;
  RotationMatrixFromDegrees(12, 13, 2, m);
  double angles[3];
  MatrixToRotationAngles(angles, m);
  EXPECT_NEAR(angles[0], 12 * kPi / 180, 1e-12);
  EXPECT_NEAR(angles[1], 13 * kPi / 180, 1e-12);
  EXPECT_NEAR(angles[2], 2 * kPi / 180, 1e-12);
  for (double y : {90.0, -90.0}) {
    RotationMatrixFromDegrees(30, y, 0, m);
    m.m[0][0] = m.m[1][0] = 0;
    MatrixToRotationAngles(angles, m);
    EXPECT_EQ(angles[2], 0);
    EXPECT_EQ(angles[0], std::atan2(-m.m[1][2], m.m[1][1]));
  }
}

TEST_F(SettingsTest, ParallelRecordsReadTheirDefaultsAndCmykTurnsTheLight) {
  const lm::ObjectRef object = Extruded();
  ExtrusionSettings s = ExtrusionSettings::BuiltIn();
  s.sweepAngle = 33;
  s.steps = 3;
  GetObjectExtrusionSettings(object, &s);
  EXPECT_EQ(s.sweepAngle, 180.0);
  EXPECT_EQ(s.steps, 25);

  const lm::CMYKColor16 ink{0, 65535, 65535, 0};
  procs().CmykToColorSpec(&ink, &s.materialColorRecord);
  const lm::RGBColor16 white{65535, 65535, 65535};
  procs().SetColorRGB(&white, &s.lightColorRecord);
  SetObjectExtrusionSettings(object, &s);
  LightSource light;
  GetExtrusionLight(object, &light);
  EXPECT_TRUE(light.colour.IsCmyk());

  const lm::InkRef fill = procs().GetObjectFillInk(object);
  ASSERT_NE(fill, lm::kNoInk);
  EXPECT_EQ(procs().GetInkType(fill), uint32_t(lm::kInkSolid));
  char name[32] = {};
  procs().GetInkLabel(fill, name, sizeof name);
  EXPECT_STREQ(name, "Unknown");
  const auto* colour = static_cast<const lm::ColorRecord*>(procs().GetInkData(fill));
  EXPECT_EQ(colour->model, lm::FourCC("cmyk"));
}

TEST_F(SettingsTest, TheStoredFormIsExactly376Bytes) {
  ExtrusionSettings s = ExtrusionSettings::Fresh();
  s.sweepAngle = 90;
  s.type = kExtrudeSweep;
  const auto bytes = EncodeSettings(s);
  EXPECT_EQ(lm::LoadLE16(bytes.data() + 136), uint16_t(kExtrudeSweep));
  EXPECT_EQ(lm::LoadLE32(bytes.data() + 152), 15u);
  const auto back = DecodeSettings(bytes.data(), kSettingsSize);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(EncodeSettings(*back), bytes);
  EXPECT_FALSE(DecodeSettings(bytes.data(), kSettingsSize - 1).has_value());
}

class OutlineTest : public EngineFixture {
 protected:
  lm::ObjectRef Path(int32_t kind, const std::vector<FixedPoint>& points, bool closed) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectPoints(object, points.data(), int32_t(points.size())), 0);
    procs().SetObjectFlags(object, lm::kObjectClosed, closed ? 1 : 0);
    procs().RecalcObjectBounds(object, 0);
    return object;
  }
  std::vector<FixedPoint> Points(lm::ObjectRef object, int32_t* result) {
    void* buffer = nullptr;
    *result = ObjToPolyPoints(object, &buffer, 0, false, 1.0);
    std::vector<FixedPoint> out;
    if (buffer == nullptr) return out;
    out.assign(BufferPoints(buffer), BufferPoints(buffer) + BufferCount(buffer));
    procs().FreeMemBlock(buffer);
    return out;
  }
};

TEST_F(OutlineTest, ALineBecomesASliverAndAnOpenPathComesBack) {
  const FixedPoint p1{SettingsOutlineF(10), SettingsOutlineF(10)}, p2{SettingsOutlineF(10), SettingsOutlineF(50)},
      p3{SettingsOutlineF(40), SettingsOutlineF(50)};
  int32_t result = 0;
  const std::vector<FixedPoint> sliver = Points(Path(lm::kObjectLine, {p1, p2}, false), &result);
  EXPECT_EQ(result, 0);
  const FixedPoint q2{p2.v + 15, p2.h + 15}, q1{p1.v + 15, p1.h + 15};
  EXPECT_EQ(sliver, (std::vector<FixedPoint>{p1, p2, q2, q1, p1}));

  std::vector<FixedPoint> open = Points(Path(lm::kObjectPolygon, {p1, p2, p3}, false), &result);
  ASSERT_EQ(open.size(), 7u);
  const auto one = [](FixedPoint p) { return FixedPoint{p.v + 1, p.h + 1}; };
  std::vector<FixedPoint> expected{p1, p2, p3, one(p3), one(p2), one(p1), p1};
  if (open != expected) std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(open, expected);
  EXPECT_TRUE(OrientationTest(open.data(), 7));
}

TEST_F(OutlineTest, AnOutlineOf599PointsPassesAnd600Fail) {
  for (int32_t n : {599, 600}) {
    std::vector<FixedPoint> ring;
    for (int32_t i = 0; i < n - 1; ++i) {
      const double a = 2 * kPi * i / (n - 1);
      ring.push_back({SettingsOutlineF(200 + 100 * std::sin(a)), SettingsOutlineF(200 + 100 * std::cos(a))});
    }
    ring.push_back(ring.front());
    int32_t result = 0;
    const std::vector<FixedPoint> out = Points(Path(lm::kObjectPolygon, ring, false), &result);
    EXPECT_EQ(result, n == 599 ? 0 : kOutlineTooManyPoints) << n;
    EXPECT_EQ(out.size(), n == 599 ? 599u : 0u);
  }
}

TEST_F(OutlineTest, ACompositeWithAHoleGivesContoursOfOppositeOrientation) {
  auto square = [](double at, double size) {
    return std::vector<FixedPoint>{{SettingsOutlineF(at), SettingsOutlineF(at)},
                                   {SettingsOutlineF(at), SettingsOutlineF(at + size)},
                                   {SettingsOutlineF(at + size), SettingsOutlineF(at + size)},
                                   {SettingsOutlineF(at + size), SettingsOutlineF(at)},
                                   {SettingsOutlineF(at), SettingsOutlineF(at)}};
  };
  const lm::ObjectRef outer = Path(lm::kObjectPolygon, square(0, 100), true);
  const lm::ObjectRef hole = Path(lm::kObjectPolygon, square(25, 50), true);
  const lm::ObjectRef composite = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectComposite, composite), 0);
  ASSERT_EQ(procs().AppendChildObject(composite, outer), 0);
  ASSERT_EQ(procs().AppendChildObject(composite, hole), 0);
  ContourPoints contours;
  ASSERT_EQ(CompositeToContours(composite, &contours), 0);
  ASSERT_EQ(contours.contourCount, 2);
  const auto* counts = static_cast<const int32_t*>(contours.counts);
  const auto* points = static_cast<const FixedPoint*>(contours.points);
  EXPECT_EQ(counts[0] + counts[1], contours.totalPoints);
  EXPECT_NE(OrientationTest(points, counts[0]), OrientationTest(points + counts[0], counts[1]));
  FreeContourPoints(contours);

  // A group member is refused and nothing is left behind.
  const lm::ObjectRef group = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, group), 0);
  ASSERT_EQ(procs().AppendChildObject(composite, group), 0);
  EXPECT_EQ(CompositeToContours(composite, &contours), -108);
  EXPECT_EQ(contours.points, nullptr);
  EXPECT_EQ(contours.counts, nullptr);
}

}  // namespace
