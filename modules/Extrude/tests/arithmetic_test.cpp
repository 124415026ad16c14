// The 3D arithmetic, the packed colours and the lighting, against an
// independent NumPy model for the rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "engine_fixture.h"
#include "host_testing/run_command.h"
#include "lighting.h"
#include "math3d.h"

namespace {

using namespace lm::extrude;

Vector3 ArithmeticApply(const Matrix4& m, Vector3 p) {
  TransformPoint3D(p, m, p);
  return p;
}

TEST(Arithmetic, RotationsMatchTheNumPyModel) {
  int status = 0;
  const std::string printed = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/data/rotation_model.py", &status, false);
  ASSERT_EQ(status, 0) << printed;
  std::map<std::string, Vector3> model;
  std::istringstream lines(printed);
  std::string name;
  Vector3 v;
  while (lines >> name >> v.x >> v.y >> v.z) model[name] = v;
  Matrix4 m;
  struct Case {
    const char* name;
    Vector3 in;
    Vector3 out;
  } cases[7];
  MakeRotation(90, 0, 0, m);
  cases[0] = {"rot_x90", {0, 1, 0}, ArithmeticApply(m, {0, 1, 0})};
  MakeRotation(0, 0, 90, m);
  cases[1] = {"rot_z90", {1, 0, 0}, ArithmeticApply(m, {1, 0, 0})};
  MakeRotation(0, 90, 0, m);
  cases[2] = {"rot_y90", {1, 0, 0}, ArithmeticApply(m, {1, 0, 0})};
  MakeRotation(12, 13, 2, m);
  cases[3] = {"rot_mixed", {}, ArithmeticApply(m, {0.3, -0.7, 0.2})};
  MakeAxisRotation(m, 0, 1, 0);
  cases[4] = {"axis_010", {}, ArithmeticApply(m, {0, 0, 1})};
  MakeAxisRotation(m, 1, 1, 0);
  cases[5] = {"axis_110", {}, ArithmeticApply(m, {0, 0, 1})};
  MakeAxisRotation(m, 0.5, -0.4, 0.8);
  cases[6] = {"axis_mixed", {}, ArithmeticApply(m, {0, 0, 1})};
  ASSERT_EQ(model.size(), 7u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 expected = model.at(c.name);
    EXPECT_NEAR(c.out.x, expected.x, 1e-9);
    EXPECT_NEAR(c.out.y, expected.y, 1e-9);
    EXPECT_NEAR(c.out.z, expected.z, 1e-9);
  }
  // The named cases, as the model prints them.
  EXPECT_NEAR(model["rot_y90"].z, -1, 1e-12);
  EXPECT_NEAR(model["axis_110"].x, 1 / std::sqrt(2.0), 1e-12);
}

TEST(Arithmetic, BoundsOfNothingKeepTheirStartValues) {
  lm::FixedRect r;
  PointsBounds(nullptr, 0, r);
  EXPECT_EQ(r.top, 2147483647);
  EXPECT_EQ(r.left, 2147483647);
  EXPECT_EQ(r.bottom, -2147483647);
  EXPECT_EQ(r.right, -2147483647);
  const lm::FixedPoint points[] = {{5 << 16, -3 << 16}, {-2 << 16, 7 << 16}};
  PointsBounds(points, 2, r);
  EXPECT_EQ(r.top, -2 << 16);
  EXPECT_EQ(r.left, -3 << 16);
  EXPECT_EQ(r.bottom, 5 << 16);
  EXPECT_EQ(r.right, 7 << 16);
}

TEST(PackedColors, ComponentsAreClampedAndTruncatedDigits) {
  PackedColor c;
  c.SetComponent(0, 1, 0.4);
  const double digit1 = c.GetComponent(0, 1);
  c.SetComponent(0, 0, 1.0);
  EXPECT_EQ(c.GetComponent(0, 1), digit1);
  EXPECT_EQ(c.SetComponent(1, 1, 1.5), 1.0);
  EXPECT_DOUBLE_EQ(c.GetComponent(1, 1), 254.0 / 255);  // a full lower digit would carry
  c.SetComponent(1, 0, 0.0);
  c.SetCmykFlag(true);
  EXPECT_TRUE(c.IsCmyk());
  EXPECT_EQ(c.SetComponent(1, 2, -0.2), 0.0);
  EXPECT_EQ(c.GetComponent(1, 2), 0.0);
  EXPECT_EQ(c.SetComponent(2, 0, std::nan("")), 0.0);
  c.SetComponent(2, 0, 0.5);
  EXPECT_DOUBLE_EQ(c.GetComponent(2, 0), 127.0 / 255);

  PackedColor white = PackedColor::White(), half;
  half.SetRgb(0.5, 0.5, 0.5);
  white.MultiplyColor(half);
  EXPECT_DOUBLE_EQ(white.Red(), 127.0 / 255);
  EXPECT_DOUBLE_EQ(white.Blue(), 127.0 / 255);
}

TEST(PackedColors, CmykOperationsWorkOnLightness) {
  PackedColor c;
  c.SetCmykFlag(true);
  c.SetCmyk(0.2, 0.0, 0.0, 0.0);
  c.ScaleColor(0.5);  // 1 - (1 - 0.2) * 0.5
  EXPECT_NEAR(c.Cyan(), 0.6, 1.0 / 255);
  EXPECT_TRUE(c.IsCmyk());
}

class Lighting : public EngineFixture {};

TEST_F(Lighting, LightAcrossOrBehindTheFacetGivesTheAmbientTermOnly) {
  PackedColor surface;
  surface.SetRgb(0.8, 0.4, 0.2);
  PackedColor light = PackedColor::White();
  for (Vector3 direction : {Vector3{1, 0, 0}, Vector3{0, 0, -1}}) {
    LightingInput input;
    input.light = direction;
    input.normal = {0, 0, 1};
    input.ambient = 0.5;
    input.diffuse = 0.6;
    PackedColor out = PackedColor::White();
    ApplyLighting(out, surface, light, input);
    PackedColor expected = surface;
    expected.ScaleColor(0.5);
    EXPECT_EQ(out.Red(), expected.Red());
    EXPECT_EQ(out.Green(), expected.Green());
    EXPECT_EQ(out.Blue(), expected.Blue());
  }
}

TEST_F(Lighting, NegativeAmbientLeavesTheSurfaceUnscaled) {
  PackedColor surface;
  surface.SetRgb(0.8, 0.4, 0.2);
  LightingInput input;
  input.light = {0, 0, -1};
  input.normal = {0, 0, 1};
  input.ambient = -0.3;
  PackedColor out = PackedColor::White();
  ApplyLighting(out, surface, PackedColor::White(), input);
  EXPECT_EQ(out.Red(), surface.Red());
  EXPECT_EQ(out.Green(), surface.Green());
}

TEST_F(Lighting, FacetFacingTheLightAddsTheDiffuseTerm) {
  SurfaceMaterial material;
  material.colour.SetRgb(0.4, 0.4, 0.4);
  LightSource light;
  light.direction = {0, 0, 5};
  PackedColor out;
  material.ComputeFacetColor({}, {0, 0, 1}, &out, &light, {});
  // Each step truncated to a digit: mix(S, white, 0.6) = 193/255;
  // S * 0.45 = 45/255, plus 0.6 = 198/255; the product 149/255.
  EXPECT_DOUBLE_EQ(out.Red(), 149.0 / 255);
  EXPECT_DOUBLE_EQ(out.Blue(), 149.0 / 255);
}

}  // namespace
