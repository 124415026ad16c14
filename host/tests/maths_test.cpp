// Fixed-point, rectangle, matrix and colour operations of the host, called
// through the operation table as modules call them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "host/host.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/matrix.h"

namespace {

using lm::Fixed;
using lm::FixedPoint;
using lm::FixedRect;
using lm::Matrix;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr Fixed MathsF(double v) { return Fixed(v * 65536.0); }
constexpr int32_t kHalf = 0x8000;

class MathsTest : public ::testing::Test {
 protected:
  lm::host::Host host_;
  lm::HostProcs& p_ = host_.procs();
};

struct BinaryCase {
  int32_t a, b, expected;
};

TEST_F(MathsTest, FixedMulRoundsToNearestAndSaturates) {
  const BinaryCase cases[] = {
      {MathsF(1.5), MathsF(2), MathsF(3)},
      {MathsF(-1), MathsF(-1), MathsF(1)},
      {MathsF(-1.5), MathsF(2), MathsF(-3)},
      {kHalf, 1, 1},
      {-kHalf, 1, 0},
      {kHalf - 1, 1, 0},
      {MathsF(32767), MathsF(2), kMax},
      {MathsF(-32768), MathsF(2), kMin},
      {MathsF(-32768), MathsF(-32768), kMax},
  };
  for (const auto& c : cases) EXPECT_EQ(p_.FixedMul(c.a, c.b), c.expected) << c.a << " x " << c.b;
}

TEST_F(MathsTest, FixedDivAndRatioRoundAndSaturate) {
  const BinaryCase divs[] = {
      {MathsF(1), MathsF(2), kHalf},
      {1, MathsF(3), 0},
      {2, MathsF(3), 1},
      {-2, MathsF(3), -1},
      {MathsF(3), MathsF(-4), MathsF(-0.75)},
      {MathsF(1), 0, kMax},
      {MathsF(-1), 0, kMin},
      {0, 0, kMax},
      {MathsF(16384), MathsF(0.25), kMax},
      {MathsF(16384), MathsF(-0.25), kMin},
  };
  for (const auto& c : divs) EXPECT_EQ(p_.FixedDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
  const BinaryCase ratios[] = {
      {1, 3, 21845}, {2, 3, 43691}, {50, 100, kHalf}, {-1, 4, MathsF(-0.25)}, {40000, 1, kMax}};
  for (const auto& c : ratios) EXPECT_EQ(p_.FixedRatio(c.a, c.b), c.expected) << c.a << " : " << c.b;
}

TEST_F(MathsTest, FractProductsAndQuotientsOfFrameFractions) {
  const lm::Fract one = lm::kFractOne;
  EXPECT_EQ(p_.FractMul(one, one), one);
  EXPECT_EQ(p_.FractMul(one / 2, one / 2), one / 4);
  EXPECT_EQ(p_.FractMul(-one, one), -one);
  EXPECT_EQ(p_.FractMul(kMax, kMax), kMax);
  // A coordinate stored as a fraction of its frame and turned back again.
  const lm::Fract fraction = p_.FractDiv(MathsF(3), MathsF(4));
  EXPECT_EQ(fraction, 0x30000000);
  EXPECT_EQ(p_.FractMul(MathsF(8), fraction), MathsF(6));
  EXPECT_EQ(p_.FractDiv(one, 0), kMax);
  EXPECT_EQ(p_.FractDiv(-one, 0), kMin);
  EXPECT_EQ(p_.FractDiv(MathsF(4), MathsF(1)), kMax);
}

TEST_F(MathsTest, FractSinCosAndAtan2AtTheQuarterTurns) {
  EXPECT_EQ(p_.FractSin(0), 0);
  EXPECT_EQ(p_.FractCos(0), lm::kFractOne);
  EXPECT_EQ(p_.FractSin(lm::kFixedHalfPi), lm::kFractOne);
  EXPECT_LT(std::abs(p_.FractCos(lm::kFixedHalfPi)), 1 << 16);
  EXPECT_LT(std::abs(p_.FractSin(lm::kFixedPi)), 1 << 16);
  EXPECT_EQ(p_.FractCos(lm::kFixedPi), -lm::kFractOne);

  // (x, y) -> the direction of the vector in radians, -pi..pi.
  EXPECT_EQ(p_.FixedAtan2(MathsF(1), 0), 0);
  EXPECT_EQ(p_.FixedAtan2(0, MathsF(1)), 102944);
  EXPECT_EQ(p_.FixedAtan2(MathsF(-1), 0), 205887);
  EXPECT_EQ(p_.FixedAtan2(0, MathsF(-1)), -102944);
  EXPECT_EQ(p_.FixedAtan2(MathsF(5), MathsF(5)), 51472);
  EXPECT_EQ(p_.FixedAtan2(0, 0), 0);
}

TEST_F(MathsTest, ConversionsSqrtAndDistance) {
  EXPECT_EQ(p_.DoubleToFixed(1e12), kMax);
  EXPECT_EQ(p_.DoubleToFixed(-2.5), MathsF(-2.5));
  EXPECT_DOUBLE_EQ(p_.FixedToDouble(MathsF(-2.25)), -2.25);
  EXPECT_EQ(p_.IntToFixed(-3), MathsF(-3));
  EXPECT_EQ(p_.IntToFixed(40000), kMax);
  EXPECT_EQ(p_.FixedToInt(MathsF(-1.5)), -1);
  const struct {
    Fixed in;
    int16_t out;
  } rounds[] = {{MathsF(2.5), 3}, {MathsF(-2.5), -2}, {MathsF(2.49), 2}, {kMax, 32767}, {MathsF(-32768.75), -32768}};
  for (const auto& r : rounds) EXPECT_EQ(p_.RoundFixedToShort(r.in), r.out) << r.in;

  EXPECT_EQ(p_.FixedSqrt(MathsF(4)), MathsF(2));
  EXPECT_EQ(p_.FixedSqrt(MathsF(2)), 92682);
  EXPECT_EQ(p_.FixedSqrt(MathsF(-1)), 0);

  const FixedPoint origin{0, 0}, p34{MathsF(3), MathsF(4)}, across{0, kMax}, back{0, kMin};
  EXPECT_EQ(p_.PointDistance(&origin, &p34), MathsF(5));
  EXPECT_EQ(p_.PointDistance(&p34, &origin), MathsF(5));
  EXPECT_EQ(p_.PointDistance(&across, &back), kMax);
}

TEST_F(MathsTest, FixedRectangles) {
  const FixedRect a{0, 0, MathsF(10), MathsF(10)}, b{MathsF(5), MathsF(5), MathsF(20), MathsF(20)},
      touching{MathsF(10), 0, MathsF(20), MathsF(10)};
  FixedRect out{1, 1, 1, 1};
  EXPECT_NE(p_.IntersectRects(&a, &b, &out), 0);
  EXPECT_EQ(out, (FixedRect{MathsF(5), MathsF(5), MathsF(10), MathsF(10)}));
  EXPECT_EQ(p_.IntersectRects(&a, &touching, &out), 0);
  EXPECT_EQ(out, FixedRect{});
  FixedRect alias = b;  // the result may go into one of the inputs
  EXPECT_NE(p_.IntersectRects(&a, &alias, &alias), 0);
  EXPECT_EQ(alias, (FixedRect{MathsF(5), MathsF(5), MathsF(10), MathsF(10)}));

  p_.UnionFixedRect(&a, &b, &out);
  EXPECT_EQ(out, (FixedRect{0, 0, MathsF(20), MathsF(20)}));

  FixedRect r = a;
  p_.InsetFixedRect(&r, MathsF(-2), MathsF(1));
  EXPECT_EQ(r, (FixedRect{MathsF(1), MathsF(-2), MathsF(9), MathsF(12)}));
  p_.OffsetFixedRect(&r, MathsF(3), MathsF(-1));
  EXPECT_EQ(r, (FixedRect{0, MathsF(1), MathsF(8), MathsF(15)}));
  r = FixedRect{0, 0, kMax, kMax};
  p_.OffsetFixedRect(&r, 1, 1);
  EXPECT_EQ(r, (FixedRect{1, 1, kMax, kMax}));

  FixedPoint center;
  const FixedRect big{kMax - 2, kMax - 4, kMax, kMax};
  p_.GetFixedRectCenter(&big, &center);
  EXPECT_EQ(center, (FixedPoint{kMax - 1, kMax - 2}));

  const FixedPoint corner{MathsF(10), MathsF(10)}, outside{MathsF(10), MathsF(10) + 1};
  EXPECT_NE(p_.PointInFixedRect(&corner, &a), 0);
  EXPECT_EQ(p_.PointInFixedRect(&outside, &a), 0);
}

TEST_F(MathsTest, ShortAndWindowRectangles) {
  const FixedRect f{MathsF(0.5), MathsF(-0.5), MathsF(2.25), MathsF(3)};
  lm::Rect16 s;
  p_.FixedRectToShortRect(&f, &s);
  EXPECT_EQ(s, (lm::Rect16{1, 0, 2, 3}));
  p_.ShortRectOfFixedRect(&f, &s);
  EXPECT_EQ(s, (lm::Rect16{0, -1, 3, 3}));

  FixedRect back;
  p_.ShortRectToFixedRect(&s, &back);
  EXPECT_EQ(back, (FixedRect{0, MathsF(-1), MathsF(3), MathsF(3)}));

  lm::WinRect w;
  p_.ShortRectToWinRect(&s, &w);
  EXPECT_EQ(w, (lm::WinRect{-1, 0, 3, 3}));
  const lm::WinRect wide{-40000, 2, 40000, 5};
  p_.WinRectToShortRect(&wide, &s);
  EXPECT_EQ(s, (lm::Rect16{2, -32768, 5, 32767}));

  const lm::Rect16 a{0, 0, 4, 4}, b{2, 3, 8, 9}, apart{5, 5, 6, 6};
  lm::Rect16 out;
  p_.UnionShortRect(&a, &b, &out);
  EXPECT_EQ(out, (lm::Rect16{0, 0, 8, 9}));
  EXPECT_NE(p_.SectShortRect(&a, &b, &out), 0);
  EXPECT_EQ(out, (lm::Rect16{2, 3, 4, 4}));
  EXPECT_EQ(p_.SectShortRect(&a, &apart, &out), 0);
  lm::Rect16 moved{0, 0, 1, 32767};
  p_.OffsetShortRect(&moved, 5, -2);
  EXPECT_EQ(moved, (lm::Rect16{-2, 5, -1, 32767}));
}

void ExpectNear(const FixedPoint& actual, const FixedPoint& expected, int32_t tolerance = 1) {
  EXPECT_LE(std::abs(actual.v - expected.v), tolerance) << actual.v << " vs " << expected.v;
  EXPECT_LE(std::abs(actual.h - expected.h), tolerance) << actual.h << " vs " << expected.h;
}

TEST_F(MathsTest, MatrixStepsActBeforeTheMatrixTheyAreAddedTo) {
  Matrix m;
  p_.SetIdentityMatrix(&m);
  FixedPoint pt{MathsF(1), MathsF(2)};
  p_.TransformFixedPoint(&pt, &m);
  EXPECT_EQ(pt, (FixedPoint{MathsF(1), MathsF(2)}));

  p_.TranslateMatrix(&m, MathsF(10), MathsF(20));  // dh, dv
  p_.TransformFixedPoint(&pt, &m);
  EXPECT_EQ(pt, (FixedPoint{MathsF(21), MathsF(12)}));

  // Scale added after the translation acts first: h' = 2h + 10.
  p_.ScaleMatrix(&m, MathsF(2), MathsF(3));
  pt = {MathsF(1), MathsF(1)};
  p_.TransformFixedPoint(&pt, &m);
  EXPECT_EQ(pt, (FixedPoint{MathsF(23), MathsF(12)}));

  // ConcatMatrix(m, first): `first` acts first.
  Matrix scale, shift;
  p_.SetIdentityMatrix(&scale);
  p_.ScaleMatrix(&scale, MathsF(2), MathsF(2));
  p_.SetIdentityMatrix(&shift);
  p_.TranslateMatrix(&shift, MathsF(10), 0);
  p_.ConcatMatrix(&scale, &shift);
  pt = {0, MathsF(1)};
  p_.TransformFixedPoint(&pt, &scale);
  EXPECT_EQ(pt, (FixedPoint{0, MathsF(22)}));
}

TEST_F(MathsTest, RotateAboutAPointAndRectangleBounds) {
  Matrix m;
  p_.SetIdentityMatrix(&m);
  const FixedPoint center{MathsF(10), MathsF(10)};
  p_.RotateMatrixAbout(&center, lm::kFixedHalfPi, &m);
  FixedPoint pt{MathsF(10), MathsF(20)};
  p_.TransformFixedPoint(&pt, &m);
  ExpectNear(pt, {MathsF(20), MathsF(10)}, 4);
  FixedPoint same = center;
  p_.TransformFixedPoint(&same, &m);
  ExpectNear(same, center);

  // A square turned by 45 degrees about its top-left corner.
  p_.SetIdentityMatrix(&m);
  const FixedPoint origin{0, 0};
  p_.RotateMatrixAbout(&origin, p_.FixedDiv(lm::kFixedPi, MathsF(4)), &m);
  FixedRect r{0, 0, MathsF(10), MathsF(10)};
  p_.TransformRect(&r, &m);
  const Fixed half = MathsF(10 * std::sqrt(0.5)), diagonal = MathsF(10 * std::sqrt(2.0));
  EXPECT_LE(std::abs(r.top), 8);
  EXPECT_LE(std::abs(r.left + half), 8);
  EXPECT_LE(std::abs(r.bottom - diagonal), 8);
  EXPECT_LE(std::abs(r.right - half), 8);

  double points[2][2] = {{1, 0}, {0, 1}};  // (h, v)
  p_.TransformPoints(&m, 2, points);
  EXPECT_NEAR(points[0][0], std::sqrt(0.5), 1e-4);
  EXPECT_NEAR(points[0][1], std::sqrt(0.5), 1e-4);
  EXPECT_NEAR(points[1][0], -std::sqrt(0.5), 1e-4);
}

TEST_F(MathsTest, InvertRoundTripAndSingularMatrices) {
  Matrix m;
  p_.SetIdentityMatrix(&m);
  const FixedPoint pivot{MathsF(7), MathsF(3)};
  p_.RotateMatrixAbout(&pivot, MathsF(0.5), &m);
  p_.ScaleMatrix(&m, MathsF(2), MathsF(-3));
  p_.TranslateMatrix(&m, MathsF(-40), MathsF(12.5));

  Matrix inverse = m;
  ASSERT_EQ(p_.InvertMatrix(&inverse), 1);
  Matrix product = inverse;
  p_.ConcatMatrix(&product, &m);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(product.m[i], lm::kIdentityMatrix.m[i], 1e-12) << i;

  FixedPoint pt{MathsF(-123.25), MathsF(456.5)};
  const FixedPoint start = pt;
  p_.TransformFixedPoint(&pt, &m);
  EXPECT_NE(pt, start);
  EXPECT_EQ(p_.UntransformFixedPoint(&pt, &m), 1);
  ExpectNear(pt, start, 2);

  lm::TransformRecord record;
  EXPECT_EQ(p_.BuildMatrixWithInverse(&m, &record), 1);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(record.inverse.m[i], inverse.m[i], 1e-12);

  Matrix flat;
  p_.SetIdentityMatrix(&flat);
  p_.ScaleMatrix(&flat, 0, MathsF(1));
  const Matrix before = flat;
  EXPECT_EQ(p_.InvertMatrix(&flat), 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(flat.m[i], before.m[i]);
  pt = start;
  EXPECT_EQ(p_.UntransformFixedPoint(&pt, &flat), 0);
  EXPECT_EQ(pt, start);
  EXPECT_EQ(p_.BuildMatrixWithInverse(&flat, &record), 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(record.inverse.m[i], lm::kIdentityMatrix.m[i]);
}

TEST(MatrixWordsTest, SixteenSixteenWordsWithInverse) {
  Matrix m = lm::kIdentityMatrix;
  m.m[0] = 2;
  m.m[4] = 4;
  m.m[6] = 1e9;  // does not fit in 16.16
  Fixed words[18];
  EXPECT_TRUE(lm::MatrixToFixedWordsWithInverse(m, words));
  EXPECT_EQ(words[0], MathsF(2));
  EXPECT_EQ(words[4], MathsF(4));
  EXPECT_EQ(words[6], kMax);
  EXPECT_EQ(words[8], MathsF(1));
  EXPECT_EQ(words[9], MathsF(0.5));
  EXPECT_EQ(words[13], MathsF(0.25));
  EXPECT_EQ(words[15], kMin);
  const Matrix back = lm::FixedWordsToMatrix(words + 9);
  EXPECT_EQ(back.m[0], 0.5);

  m.m[4] = 0;
  EXPECT_FALSE(lm::MatrixToFixedWordsWithInverse(m, words));
  EXPECT_EQ(words[9], MathsF(1));
  EXPECT_EQ(words[13], MathsF(1));
}

TEST_F(MathsTest, ColourConversionsAtPrimaries) {
  const struct {
    lm::RGBColor16 rgb;
    lm::HSVColor16 hsv;
    lm::HLSColor16 hls;
    lm::CMYKColor16 cmyk;
  } cases[] = {
      {{65535, 0, 0}, {0, 65535, 65535}, {0, 65535, 32768}, {0, 65535, 65535, 0}},
      {{0, 65535, 0}, {21845, 65535, 65535}, {21845, 65535, 32768}, {65535, 0, 65535, 0}},
      {{0, 0, 65535}, {43691, 65535, 65535}, {43691, 65535, 32768}, {65535, 65535, 0, 0}},
      {{65535, 65535, 0}, {10923, 65535, 65535}, {10923, 65535, 32768}, {0, 0, 65535, 0}},
      {{0, 65535, 65535}, {32768, 65535, 65535}, {32768, 65535, 32768}, {65535, 0, 0, 0}},
      {{65535, 0, 65535}, {54613, 65535, 65535}, {54613, 65535, 32768}, {0, 65535, 0, 0}},
      {{65535, 65535, 65535}, {0, 0, 65535}, {0, 0, 65535}, {0, 0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 65535}},
      {{32768, 32768, 32768}, {0, 0, 32768}, {0, 0, 32768}, {0, 0, 0, 32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue);
    lm::HSVColor16 hsv;
    p_.RGBToHSV(&c.rgb, &hsv);
    EXPECT_EQ(hsv.hue, c.hsv.hue);
    EXPECT_EQ(hsv.saturation, c.hsv.saturation);
    EXPECT_EQ(hsv.value, c.hsv.value);
    lm::RGBColor16 rgb;
    p_.HSVToRGB(&hsv, &rgb);
    EXPECT_EQ(rgb.red, c.rgb.red);
    EXPECT_EQ(rgb.green, c.rgb.green);
    EXPECT_EQ(rgb.blue, c.rgb.blue);

    lm::HLSColor16 hls;
    p_.RGBToHLS(&c.rgb, &hls);
    EXPECT_EQ(hls.hue, c.hls.hue);
    EXPECT_EQ(hls.saturation, c.hls.saturation);
    EXPECT_EQ(hls.lightness, c.hls.lightness);
    // Lightness 0.5 lies between two words, so the way back may be one off.
    p_.HLSToRGB(&hls, &rgb);
    EXPECT_NEAR(rgb.red, c.rgb.red, 1);
    EXPECT_NEAR(rgb.green, c.rgb.green, 1);
    EXPECT_NEAR(rgb.blue, c.rgb.blue, 1);

    lm::CMYKColor16 cmyk;
    p_.RGBToCMYK(&c.rgb, &cmyk);
    EXPECT_EQ(cmyk.cyan, c.cmyk.cyan);
    EXPECT_EQ(cmyk.magenta, c.cmyk.magenta);
    EXPECT_EQ(cmyk.yellow, c.cmyk.yellow);
    EXPECT_EQ(cmyk.black, c.cmyk.black);
  }
}

TEST_F(MathsTest, ThePrintGamutHoldsTheInksMixesButNotTheScreensPrimaries) {
  auto rgb = [](int r, int g, int b) {
    return lm::ColorRecord{
        0, {}, 65535, {uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), 0}, lm::FourCC("rgb ")};
  };
  const struct {
    lm::ColorRecord color;
    bool prints;
  } cases[] = {
      {rgb(255, 255, 255), true}, {rgb(0, 0, 0), true},      {rgb(128, 128, 128), true}, {rgb(237, 28, 36), true},
      {rgb(0, 174, 239), true},   {rgb(120, 60, 90), true},  {rgb(255, 0, 0), false},    {rgb(0, 0, 255), false},
      {rgb(0, 255, 0), false},    {rgb(0, 255, 255), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.color.components[0] << "," << c.color.components[1] << ","
                                      << c.color.components[2]);
    EXPECT_EQ(p_.IsColorInGamut(&c.color) != 0, c.prints);
    lm::ColorRecord clamped = c.color;
    p_.ClampColorToGamut(&clamped);
    if (c.prints) {
      EXPECT_EQ(std::memcmp(&clamped, &c.color, sizeof clamped), 0);
      continue;
    }
    // The neighbour prints and keeps the colour's hue.
    EXPECT_NE(p_.IsColorInGamut(&clamped), 0);
    EXPECT_EQ(clamped.model, lm::FourCC("rgb "));
    lm::HLSColor16 was{}, now{};
    lm::RGBColor16 a{c.color.components[0], c.color.components[1], c.color.components[2]};
    lm::RGBColor16 b{clamped.components[0], clamped.components[1], clamped.components[2]};
    p_.RGBToHLS(&a, &was);
    p_.RGBToHLS(&b, &now);
    const int turn = std::abs(int(was.hue) - int(now.hue));
    EXPECT_LT(std::min(turn, 65536 - turn), 65536 / 12);
  }
}

TEST_F(MathsTest, HueCoversTheWholeTurn) {
  // Just below red from the magenta side, and an orange between primaries.
  const lm::RGBColor16 reddish{65535, 0, 655}, orange{65535, 32768, 0};
  lm::HSVColor16 hsv;
  p_.RGBToHSV(&reddish, &hsv);
  EXPECT_NEAR(hsv.hue, 65536 - 109, 1);
  p_.RGBToHSV(&orange, &hsv);
  EXPECT_NEAR(hsv.hue, 5461, 1);
  lm::RGBColor16 back;
  p_.HSVToRGB(&hsv, &back);
  EXPECT_NEAR(back.green, 32768, 2);
}

}  // namespace
