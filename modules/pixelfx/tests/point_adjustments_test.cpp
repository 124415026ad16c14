// Invert, Solarize, Desaturate, Posterize and Color Balance on images of the
// stand-in host: their results in each mode they take, the refusals of the
// modes they do not, and their settings' bad input.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>

#include "analyzer_view.h"
#include "color_balance.h"
#include "filter_protocol.h"
#include "pixelfx_fixture.h"
#include "platform/recorded.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kInvert = 16900, kSolarize = 16400, kDesaturate = 17200, kPosterize = 16920, kBalance = 17030;

uint8_t Patterned(int p, int r, int c) { return uint8_t((p * 83 + r * 31 + c * 19 + r * c * 3) % 256); }
uint8_t Ramp256(int, int, int c) { return uint8_t(c); }

class AdjustmentsTest : public PixelfxTest {
 protected:
  // Color Balance's nine values (Shadows, Midtones, Highlights by cyan-red,
  // magenta-green, yellow-blue) and its tone, as a played descriptor.
  host::FilterRunResult Balance(ImageDoc& image, const std::array<int32_t, 9>& values, int32_t tone = 1) {
    std::vector<std::pair<uint32_t, int32_t>> items;
    for (uint32_t i = 0; i < 9; ++i) items.push_back({35252 + i, values[i]});
    items.push_back({35261, tone});
    return RunWith(kBalance, image, items);
  }
};

TEST_F(AdjustmentsTest, InvertAndSolarizeMapEveryColourPlaneOfEachMode) {
  for (int16_t mode : {kModeGray, kModeRGB, kModeCMYK, kModeLab}) {
    ImageDoc& inverted = NewImage(mode, 70, 300, false, Patterned);
    ImageDoc& solarized = NewImage(mode, 70, 300, false, Patterned);
    ASSERT_EQ(Run(kInvert, inverted).result, 0) << mode;
    ASSERT_EQ(Run(kSolarize, solarized).result, 0) << mode;
    for (int p = 0; p < inverted.channelCount; ++p) {
      const std::vector<uint8_t> got = Plane(inverted, p), sol = Plane(solarized, p);
      for (int r = 0, i = 0; r < 70; ++r) {
        for (int c = 0; c < 300; ++c, ++i) {
          const int v = Patterned(p, r, c);
          ASSERT_EQ(got[size_t(i)], 255 - v) << mode << " plane " << p;
          ASSERT_EQ(sol[size_t(i)], v >= 128 ? 255 - v : v) << mode << " plane " << p;
        }
      }
    }
  }
  // Solarize's turning point, exactly.
  ImageDoc& ramp = NewImage(kModeGray, 1, 256, false, Ramp256);
  ASSERT_EQ(Run(kSolarize, ramp).result, 0);
  const std::vector<uint8_t> s = Plane(ramp, 0);
  EXPECT_EQ(s[127], 127);
  EXPECT_EQ(s[128], 127);
  EXPECT_EQ(s[255], 0);
}

TEST_F(AdjustmentsTest, InvertFlipsTheBitsOfABitmapFromTheBandsLeftBit) {
  ImageDoc& bits = NewImage(kModeBitmap, 20, 37, false, [](int, int r, int c) { return uint8_t((r + c) % 3 == 0); });
  host::FilterRunOptions options;
  options.area = {3, 5, 17, 30};  // starts inside a byte
  ASSERT_EQ(Run(kInvert, bits, options).result, 0);
  const std::vector<uint8_t> got = Plane(bits, 0);
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 37; ++c) {
      const bool inside = r >= 3 && r < 17 && c >= 5 && c < 30;
      const uint8_t was = (r + c) % 3 == 0;
      ASSERT_EQ(got[size_t(r * 37 + c)], inside ? 1 - was : was) << r << "," << c;
    }
  }
}

TEST_F(AdjustmentsTest, InvertAndSolarizeWorkOnTheTrueColoursBehindTransparency) {
  // Colours composed over white by their transparency a, as the host keeps them.
  auto alpha = [](int r, int c) { return (r * 37 + c * 11) % 256; };
  auto value = [&](int p, int r, int c) {
    const int a = alpha(r, c);
    return uint8_t(p == 3 ? a : 255 - a + a * Patterned(p, r, c) / 255);
  };
  for (int32_t id : {kInvert, kSolarize}) {
    ImageDoc& image = NewImage(kModeRGB, 30, 40, true, value);
    const host::FilterRunResult run = Run(id, image);
    ASSERT_EQ(run.result, 0);
    for (const auto& d : run.deliveries) EXPECT_LT(d.outLo, 3) << "only the colour planes";
    EXPECT_EQ(Plane(image, 3), Plane(NewImage(kModeRGB, 30, 40, true, value), 3));
    for (int p = 0; p < 3; ++p) {
      const std::vector<uint8_t> got = Plane(image, p);
      for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 40; ++c) {
          const int a = alpha(r, c), v = value(p, r, c);
          const int unmatted = a == 0 ? 0 : uint8_t((v + a - 255) * 255 / a);
          const int mapped = id == kInvert ? 255 - unmatted : unmatted >= 128 ? 255 - unmatted : unmatted;
          ASSERT_EQ(got[size_t(r * 40 + c)], 255 - a + a * mapped / 255) << id << " " << p << " " << r << "," << c;
        }
      }
    }
  }
}

TEST_F(AdjustmentsTest, DesaturateKeepsTheModeAndRefusesHslWithABeep) {
  ImageDoc& rgb = NewImage(kModeRGB, 1, 2, false, [](int p, int, int c) {
    const uint8_t px[2][3] = {{200, 100, 0}, {10, 250, 90}};
    return px[c][p];
  });
  ASSERT_EQ(Run(kDesaturate, rgb).result, 0);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(rgb, p), (std::vector<uint8_t>{100, 130})) << p;
  ImageDoc& cmyk = NewImage(kModeCMYK, 9, 11, false, Patterned);
  ASSERT_EQ(Run(kDesaturate, cmyk).result, 0);
  for (int i = 0; i < 99; ++i) {
    const int r = i / 11, c = i % 11;
    const int v[3] = {Patterned(0, r, c), Patterned(1, r, c), Patterned(2, r, c)};
    const int gray = (std::max({v[0], v[1], v[2]}) + std::min({v[0], v[1], v[2]})) / 2;
    for (int p = 0; p < 3; ++p) ASSERT_EQ(Plane(cmyk, p)[size_t(i)], gray);
    ASSERT_EQ(Plane(cmyk, 3)[size_t(i)], Patterned(3, r, c)) << "black is kept";
  }
  ImageDoc& lab = NewImage(kModeLab, 9, 11, false, Patterned);
  const std::vector<uint8_t> l = Plane(lab, 0);
  ASSERT_EQ(Run(kDesaturate, lab).result, 0);
  EXPECT_EQ(Plane(lab, 0), l);
  EXPECT_EQ(Plane(lab, 1), std::vector<uint8_t>(99, 128));
  EXPECT_EQ(Plane(lab, 2), std::vector<uint8_t>(99, 128));

  platform::ClearRecordedCalls();
  ImageDoc& hsl = NewImage(kModeHSL, 4, 4, false, Patterned);
  const std::vector<uint8_t> h = Plane(hsl, 1);
  EXPECT_EQ(Run(kDesaturate, hsl).result, kFilterBadMode);
  EXPECT_EQ(Plane(hsl, 1), h);
  const auto calls = platform::RecordedCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, platform::CallKind::kMessageBeep);
}

TEST_F(AdjustmentsTest, PosterizeTablesGoThroughEveryPlane) {
  struct Case {
    int32_t levels;
    std::vector<std::pair<int, int>> inOut;
  };
  const Case cases[] = {
      {2, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
      {3, {{84, 0}, {85, 127}, {169, 127}, {170, 255}}},
      {4, {{63, 0}, {64, 85}, {128, 170}, {192, 255}}},
      {26, {{245, 244}, {246, 254}, {254, 254}, {255, 255}}},
      {51, {{155, 153}}},
  };
  for (const Case& c : cases) {
    ImageDoc& image = NewImage(kModeRGB, 2, 256, false, Ramp256);
    const host::FilterRunResult run = RunWith(kPosterize, image, {{35516, c.levels}});
    ASSERT_EQ(run.result, 0) << c.levels;
    for (int p = 0; p < 3; ++p)
      for (const auto& [in, out] : c.inOut) ASSERT_EQ(Plane(image, p)[size_t(in)], out) << c.levels << " at " << in;
    ASSERT_NE(run.descriptor, nullptr);
    EXPECT_EQ(Integers(run.descriptor.get()), std::vector<int32_t>{c.levels});
  }
  ImageDoc& identity = NewImage(kModeGray, 1, 256, false, Ramp256);
  ASSERT_EQ(RunWith(kPosterize, identity, {{35516, 255}}).result, 0);
  for (int v = 0; v < 256; ++v) ASSERT_EQ(Plane(identity, 0)[size_t(v)], v == 254 ? 255 : v) << v;
}

TEST_F(AdjustmentsTest, PosterizeRefusesLevelCountsOutsideItsRange) {
  // A descriptor of 1 would divide by zero: refused, nothing changed.
  for (int32_t levels : {1, 0, 256, -4}) {
    ImageDoc& image = NewImage(kModeGray, 1, 256, false, Ramp256);
    EXPECT_EQ(RunWith(kPosterize, image, {{35516, levels}}).result, kFilterDescriptorFailed) << levels;
    EXPECT_EQ(Plane(image, 0), Plane(NewImage(kModeGray, 1, 256, false, Ramp256), 0));
  }
  // Selector 28: a two-byte block in range sets the count; others are ignored.
  const host::FilterKey key{kModuleCode, kPosterize};
  ImageDoc& first = NewImage(kModeGray, 1, 256, false, Ramp256);
  ASSERT_EQ(Run(kPosterize, first).result, 0);  // makes the block
  for (int16_t bad : {int16_t(1), int16_t(300)}) EXPECT_EQ(filters().SetParameterBlock(key, &bad, 2), 0) << bad;
  const int16_t eight = 8;
  const int16_t eightAndMore[2] = {8, 0};
  EXPECT_EQ(filters().SetParameterBlock(key, eightAndMore, 4), 0);  // wrong size
  ImageDoc& unchanged = NewImage(kModeGray, 1, 256, false, Ramp256);
  ASSERT_EQ(Run(kPosterize, unchanged).result, 0);
  EXPECT_EQ(Plane(unchanged, 0)[64], 85) << "still the 4 levels";
  EXPECT_EQ(filters().SetParameterBlock(key, &eight, 2), 0);
  ImageDoc& eightLevels = NewImage(kModeGray, 1, 256, false, Ramp256);
  const host::FilterRunResult run = Run(kPosterize, eightLevels);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(Plane(eightLevels, 0)[40], 36);  // trunc(trunc(40 / 255 x 8) x 255 / 7)
  EXPECT_EQ(Integers(run.descriptor.get()), std::vector<int32_t>{8});
}

TEST_F(AdjustmentsTest, ColorBalanceRedTablesFollowTheirCurves) {
  const int points[9] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
  struct Row {
    int range, value;
    std::array<int, 9> red;
  };
  const Row rows[] = {
      {0, -100, {0, 0, 0, 0, 23, 55, 92, 141, 255}},         {0, 100, {0, 38, 79, 115, 149, 180, 207, 231, 255}},
      {1, 100, {0, 90, 127, 156, 180, 201, 221, 238, 255}},  {1, -100, {0, 5, 17, 37, 65, 101, 145, 197, 255}},
      {2, 100, {0, 116, 164, 201, 233, 255, 255, 255, 255}}, {2, -100, {0, 26, 49, 77, 107, 140, 177, 217, 255}},
  };
  for (const Row& row : rows) {
    ImageDoc& image = NewImage(kModeRGB, 1, 256, false, Ramp256);
    std::array<int32_t, 9> values{};
    values[size_t(row.range * 3)] = row.value;
    ASSERT_EQ(Balance(image, values).result, 0);
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(Plane(image, 0)[size_t(points[i])], row.red[size_t(i)])
          << row.range << " " << row.value << " at " << points[i];
    EXPECT_EQ(Plane(image, 1), Plane(NewImage(kModeRGB, 1, 256, false, Ramp256), 1)) << "green has no shift";
  }
  EXPECT_TRUE(host().ui().shownDialogs().empty()) << "a run that plays a descriptor shows no dialog";
}

TEST_F(AdjustmentsTest, ColorBalanceAtZeroChangesNothingAndNeverTouchesBlack) {
  for (int16_t mode : {kModeRGB, kModeCMYK}) {
    ImageDoc& image = NewImage(mode, 20, 30, false, Patterned);
    ASSERT_EQ(Balance(image, {}).result, 0);
    for (int p = 0; p < image.channelCount; ++p)
      EXPECT_EQ(Plane(image, p), Plane(NewImage(mode, 20, 30, false, Patterned), p)) << mode << " " << p;
  }
  ImageDoc& cmyk = NewImage(kModeCMYK, 20, 30, false, Patterned);
  ASSERT_EQ(Balance(cmyk, {100, 100, 100, 100, 100, 100, 100, 100, 100}).result, 0);
  EXPECT_EQ(Plane(cmyk, 3), Plane(NewImage(kModeCMYK, 20, 30, false, Patterned), 3));
  EXPECT_NE(Plane(cmyk, 0), Plane(NewImage(kModeCMYK, 20, 30, false, Patterned), 0));
  // HSL and HSB have no axes to balance: the run is refused.
  ImageDoc& hsb = NewImage(kModeHSB, 4, 4, false, Patterned);
  EXPECT_EQ(Balance(hsb, {}).result, kFilterBadMode);
  // The PiPL, kept as it is, offers no Lab: the host refuses such an image.
  ImageDoc& lab = NewImage(kModeLab, 4, 4, false, Patterned);
  EXPECT_EQ(Balance(lab, {}).result, kFilterBadMode);
}

TEST(ColorBalanceLab, MapsAAndBByTheRangeOfL) {
  auto s = std::make_unique<ColorBalanceSettings>();
  std::memset(s.get(), 0, sizeof *s);
  BuildColorBalanceTablesFor(*s, kModeLab);
  // 256 pixels of L 0..255, a and b neutral or not.
  std::vector<uint8_t> in(256 * 3), out(256 * 3);
  for (int l = 0; l < 256; ++l)
    in[size_t(3 * l)] = uint8_t(l), in[size_t(3 * l + 1)] = 128, in[size_t(3 * l + 2)] = uint8_t(l);
  ApplyColorBalanceLab(1, 256, in.data(), 768, out.data(), 768, s.get());
  EXPECT_EQ(out, in) << "all zero: unchanged";
  s->values[1][0] = 100;  // Midtones a +100 squares the curve
  BuildColorBalanceTablesFor(*s, kModeLab);
  ApplyColorBalanceLab(1, 256, in.data(), 768, out.data(), 768, s.get());
  for (int l = 0; l < 256; ++l) {
    ASSERT_EQ(out[size_t(3 * l)], l);
    ASSERT_EQ(out[size_t(3 * l + 1)], l >= 96 && l < 160 ? 64 : 128) << l;
    ASSERT_EQ(out[size_t(3 * l + 2)], l) << "b has no shift";
  }
  s->values[2][1] = -100;  // Highlights b -100: the root curve
  BuildColorBalanceTablesFor(*s, kModeLab);
  ApplyColorBalanceLab(1, 256, in.data(), 768, out.data(), 768, s.get());
  EXPECT_EQ(out[size_t(3 * 200 + 2)], 226);  // trunc(255 x sqrt(200 / 255) + 0.5)
  EXPECT_EQ(out[size_t(3 * 100 + 2)], 100);
}

TEST_F(AdjustmentsTest, ColorBalanceIgnoresBadDescriptorsAndBlocks) {
  // Out of range, a missing tone, or the items in another order: the settings stay at zero.
  const std::vector<std::vector<std::pair<uint32_t, int32_t>>> bad = {
      {{35252, 101},
       {35253, 0},
       {35254, 0},
       {35255, 0},
       {35256, 0},
       {35257, 0},
       {35258, 0},
       {35259, 0},
       {35260, 0},
       {35261, 1}},
      {{35252, 0}, {35253, 0}, {35254, 0}, {35255, 50}, {35256, 0}, {35257, 0}, {35258, 0}, {35259, 0}, {35260, 0}},
      {{35255, 50},
       {35252, 0},
       {35253, 0},
       {35254, 0},
       {35256, 0},
       {35257, 0},
       {35258, 0},
       {35259, 0},
       {35260, 0},
       {35261, 1}},
      {{35252, 0},
       {35253, 0},
       {35254, 0},
       {35255, 50},
       {35256, 0},
       {35257, 0},
       {35258, 0},
       {35259, 0},
       {35260, 0},
       {35261, 3}},
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    ImageDoc& image = NewImage(kModeRGB, 1, 256, false, Ramp256);
    ASSERT_EQ(RunWith(kBalance, image, bad[i]).result, 0) << i;
    EXPECT_EQ(Plane(image, 0), Plane(NewImage(kModeRGB, 1, 256, false, Ramp256), 0)) << i;
  }
  const host::FilterKey key{kModuleCode, kBalance};
  int16_t block[9] = {0, 0, 0, 100, 0, 0, 0, 0, 0};
  EXPECT_EQ(filters().SetParameterBlock(key, block, 16), 0);  // wrong size: ignored
  block[0] = -101;
  EXPECT_EQ(filters().SetParameterBlock(key, block, 18), 0);  // out of range: ignored
}

}  // namespace
}  // namespace lm::pixelfx

namespace lm::pixelfx {
namespace {

// A record whose advanceState hands over plane 0 of the asked rectangle of
// a 520 x 530 patterned image, as the host does.
struct AnalyzedImage {
  static inline FilterRecord record{};
  static inline std::vector<uint8_t> band;
  static inline int calls = 0;
  explicit AnalyzedImage(const Rect16& area) {
    record = {};
    record.filterRect = area;
    calls = 0;
    record.advanceState = [] {
      ++calls;
      const Rect16& r = record.inRect;
      record.inRowBytes = r.right - r.left;
      band.assign(size_t(r.bottom - r.top) * size_t(record.inRowBytes), 0);
      for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h)
          band[size_t(v - r.top) * size_t(record.inRowBytes) + size_t(h - r.left)] = Patterned(0, v, h);
      record.inData = band.data();
      return int16_t(0);
    };
  }
};

// The picture takes the part of the rectangle inside rows and columns
// 0..255, from plane 0, into its own top-left corner, and nothing else.
TEST(AnalyzerPicture, CopiesOnlyTheRectangleWithinTheFirst256RowsAndColumns) {
  struct Case {
    Rect16 area, asked;  // asked: empty when nothing is asked for
  };
  const Case cases[] = {
      {{10, 10, 500, 500}, {10, 10, 256, 256}},  // 246 x 246 pixels
      {{0, 0, 80, 100}, {0, 0, 80, 100}},
      {{256, 0, 300, 40}, {}},
      {{0, 280, 20, 520}, {}},
  };
  for (const Case& c : cases) {
    AnalyzedImage image(c.area);
    std::vector<uint8_t> picture(kAnalyzerSide * kAnalyzerSide + 1, 255);
    ASSERT_EQ(CopyAnalyzerPicture(AnalyzedImage::record, picture.data()), 0);
    EXPECT_EQ(AnalyzedImage::calls, IsEmpty(c.asked) ? 0 : 1) << c.area.top << "," << c.area.left;
    if (!IsEmpty(c.asked)) {
      EXPECT_EQ(AnalyzedImage::record.inRect, c.asked);
      EXPECT_EQ(AnalyzedImage::record.inLoPlane, 0);
      EXPECT_EQ(AnalyzedImage::record.inHiPlane, 0);
    }
    int copied = 0;
    for (int r = 0; r < kAnalyzerSide; ++r) {
      for (int col = 0; col < kAnalyzerSide; ++col) {
        const int v = picture[size_t(r * kAnalyzerSide + col)];
        const int h = col + c.asked.left, row = r + c.asked.top;
        const bool inside = row < c.asked.bottom && h < c.asked.right;
        ASSERT_EQ(v, inside ? Patterned(0, row, h) : 255) << r << "," << col;
        copied += inside;
      }
    }
    EXPECT_EQ(copied, (c.asked.bottom - c.asked.top) * (c.asked.right - c.asked.left));
    EXPECT_EQ(picture.back(), 255) << "the byte after the picture is left alone";
  }
}

// In the 258 x 258 picture item (its frame a pixel wide) a row is a pixel
// high; above the picture is row 0, below it row 255.
TEST(AnalyzerPicture, PointerRowsHoldTo0And255OutsideThePicture) {
  const Rect16 picture{4, 4, 262, 262};
  struct Case {
    int16_t v;
    int32_t row;
  };
  for (const Case& c : {Case{-20, 0}, Case{4, 0}, Case{5, 0}, Case{6, 1}, Case{133, 128}, Case{260, 255},
                        Case{261, 255}, Case{262, 255}, Case{900, 255}})
    EXPECT_EQ(AnalyzerRowAt(picture, c.v), c.row) << c.v;
}

// The Analyzer shows and changes nothing, whatever rectangle it is given:
// inside the first 256 rows and columns, across them, or beyond them.
TEST_F(AdjustmentsTest, AnalyzerEndsCancelledAndLeavesTheImage) {
  struct Case {
    Rect16 area;
    int32_t button;
  };
  for (const Case& c :
       {Case{{}, 1}, Case{{10, 10, 500, 500}, 2}, Case{{256, 0, 300, 40}, 1}, Case{{0, 280, 20, 520}, 150}}) {
    ImageDoc& image = NewImage(kModeGray, 520, 530, false, Patterned);
    host::UserScript& user = host().ui().script();
    host::UserAction press(host::UserAction::Kind::kItemPointer, 100);
    press.value = 0;
    press.point[0] = 30;
    press.point[1] = -20;  // above the picture: row 0
    user.Queue(press);
    if (c.button == 150) user.PressItem(150);
    user.PressItem(c.button == 150 ? 1 : c.button);
    host::FilterRunOptions options;
    options.area = c.area;
    const host::FilterRunResult run = Run(18000, image, options);
    EXPECT_EQ(run.result, kResultCancelled);
    EXPECT_EQ(Count(run, kFilterSelectorPassContinue), 0);
    EXPECT_EQ(Plane(image, 0), Plane(NewImage(kModeGray, 520, 530, false, Patterned), 0));
    ASSERT_FALSE(host().ui().shownDialogs().empty());
    EXPECT_EQ(host().ui().shownDialogs().back().id, 5286);
  }
}

}  // namespace
}  // namespace lm::pixelfx
