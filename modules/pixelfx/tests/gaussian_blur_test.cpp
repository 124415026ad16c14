// Gaussian Blur: its kernel table, the radius slider's segments, the blocks,
// descriptors and stored settings it takes or refuses, and its planes.
#include <gmock/gmock.h>

#include <cstring>
#include <numeric>

#include "filter_settings.h"
#include "pixelfx_fixture.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kGaussian = 16020;
constexpr uint32_t kRadiusKey = 0x8982;

uint8_t Bars(int p, int r, int c) { return uint8_t(((c / 3 + r / 4 + p) % 2) * 200 + 20); }

class GaussianBlurTest : public PixelfxTest {
 protected:
  GaussianBlurTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
    EXPECT_EQ(Run(kGaussian, NewImage(kModeGray, 2, 2, false, Bars)).result, 0);
  }
  // Later tests must not reach this host through the module's globals.
  ~GaussianBlurTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  const uint8_t* Block() { return static_cast<const uint8_t*>(filters().Parameters({kModuleCode, kGaussian})); }
  int16_t Radius() {
    int16_t r = 0;
    std::memcpy(&r, Block(), 2);
    return r;
  }
  std::vector<int32_t> Taps() {
    int32_t count = 0;
    std::memcpy(&count, Block() + 12300, 4);
    std::vector<int32_t> taps(static_cast<size_t>(count));
    std::memcpy(taps.data(), Block() + 8200, taps.size() * 4);
    return taps;
  }
  int16_t SetRadius(double pixels) { return filters().SetParameterBlock({kModuleCode, kGaussian}, &pixels, 8); }
  host::FilterRunResult RunDialog(ImageDoc& image) {
    host::FilterRunOptions options;
    options.showDialog = true;
    return Run(kGaussian, image, options);
  }
};

TEST_F(GaussianBlurTest, KernelsAreSymmetricAndSumByTheParityRule) {
  struct Case {
    double pixels;
    std::vector<int32_t> taps;  // empty: checked by the rule only
  };
  const Case cases[] = {{0.1, {682, 683, 682}}, {0.5, {}}, {1.0, {}}, {2.5, {}}, {10.0, {}}, {250.0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    ASSERT_EQ(SetRadius(c.pixels), 0);
    ASSERT_EQ(Run(kGaussian, NewImage(kModeGray, 3, 3, false, Bars)).result, 0);
    const std::vector<int32_t> taps = Taps();
    if (!c.taps.empty()) {
      EXPECT_EQ(taps, c.taps);
    }
    int32_t n = 0;
    std::memcpy(&n, Block() + 4, 4);
    ASSERT_EQ(taps.size(), size_t(n > 1 ? 2 * n - 1 : 3));
    EXPECT_LE(taps.size(), 1024u);
    for (size_t k = 0; k < taps.size(); ++k) EXPECT_EQ(taps[k], taps[taps.size() - 1 - k]);
    // The first deficit from the truncated taps decides the sum.
    std::vector<double> g(static_cast<size_t>(n));
    std::memcpy(g.data(), Block() + 8, g.size() * 8);
    int32_t truncated = 0;
    if (n > 1) {
      truncated = int32_t(2048 * g[0]);
      for (int32_t j = 1; j < n; ++j) truncated += 2 * int32_t(2048 * g[size_t(j)]);
    } else {
      truncated = 3 * int32_t(2048 * g[0] / 3.0);
    }
    const int32_t deficit = 2048 - truncated;
    const int32_t sum = std::accumulate(taps.begin(), taps.end(), 0);
    EXPECT_EQ(sum, deficit % 2 == 1 ? 2048 : 2047) << "deficit " << deficit;
  }
}

TEST_F(GaussianBlurTest, SliderSegmentsAndFieldGiveTheRadius) {
  for (const auto& [item, value, radius] :
       {std::tuple{100, 0.3, 100}, std::tuple{100, 1.0, 2500}, std::tuple{100, 0.15, 50}, std::tuple{100, 0.45, 350},
        std::tuple{100, 0.8, 1550}, std::tuple{101, 3.25, 32}}) {
    SCOPED_TRACE(value);
    host().ui().script().SetValue(item, value).PressItem(1);
    ASSERT_EQ(RunDialog(NewImage(kModeGray, 4, 4, false, Bars)).result, 0);
    EXPECT_EQ(Radius(), radius);
  }
}

TEST_F(GaussianBlurTest, BlocksAndDescriptorsOutOfRangeAreRefused) {
  ASSERT_EQ(SetRadius(2.5), 0);
  EXPECT_EQ(Radius(), 25);
  const int32_t four = 7;
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kGaussian}, &four, 4), 0);
  EXPECT_EQ(Radius(), 25);
  for (const double bad : {0.0, 250.1, -3.0, 1e9}) {
    EXPECT_EQ(SetRadius(bad), 0);
    EXPECT_EQ(Radius(), 25) << bad;
  }
  ImageDoc& image = NewImage(kModeGray, 4, 4, false, Bars);
  // Only the first item is looked at.
  EXPECT_EQ(RunWith(kGaussian, image, {{FourCC("othr"), 5}, {kRadiusKey, 40}}).result, 0);
  EXPECT_EQ(Radius(), 25);
  const host::FilterRunResult run = RunWith(kGaussian, image, {{FourCC("radi"), 40}});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(Radius(), 40);
  EXPECT_EQ(Integers(run.descriptor.get()), (std::vector<int32_t>{40}));
  for (const int32_t bad : {0, 2501, -1}) {
    EXPECT_EQ(RunWith(kGaussian, image, {{kRadiusKey, bad}}).result, kFilterDescriptorFailed) << bad;
    EXPECT_EQ(Radius(), 40);
  }
}

TEST_F(GaussianBlurTest, ConvertedDescriptorGivesPixels) {
  std::unique_ptr<ActionDescriptor> out;
  ASSERT_EQ(filters().ConvertDescriptor({kModuleCode, kGaussian}, *Items({{kRadiusKey, 35}}), &out), 0);
  ActionService& actions = *host().services().action;
  ActionReader* reader = actions.OpenReader(out.get(), nullptr);
  uint32_t key = 0, type = 0;
  ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
  EXPECT_EQ(key, kRadiusKey);
  EXPECT_EQ(type, kTypeDouble);
  double pixels = 0;
  EXPECT_EQ(actions.ReadDouble(reader, &pixels), 0);
  EXPECT_EQ(pixels, 3.5);
  actions.CloseReader(0, reader);
  EXPECT_EQ(filters().ConvertDescriptor({kModuleCode, kGaussian}, *Items({{kRadiusKey, 35}, {4242, 1}}), &out), -1);
  EXPECT_EQ(out, nullptr);
}

TEST_F(GaussianBlurTest, StoredRadiusOutOfRangeGivesTheDefaults) {
  std::vector<uint8_t> stored(12320, 0);
  const int16_t bad = 9999;
  std::memcpy(stored.data(), &bad, 2);
  ASSERT_EQ(SaveFilterSettings(kGaussian, 0x100, stored.data(), 12320), 0);
  host().ui().script().PressItem(1);
  ASSERT_EQ(RunDialog(NewImage(kModeGray, 4, 4, false, Bars)).result, 0);
  EXPECT_EQ(Radius(), 10);
}

TEST_F(GaussianBlurTest, TransparencyIsBlurredTooAndFarRadiiServeTinyImages) {
  ASSERT_EQ(SetRadius(1.5), 0);
  ImageDoc& image = NewImage(kModeRGB, 40, 30, true, Bars);
  const std::vector<uint8_t> alpha = Plane(image, 3);
  const host::FilterRunResult run = Run(kGaussian, image);
  ASSERT_EQ(run.result, 0);
  EXPECT_NE(Plane(image, 3), alpha);
  int16_t highest = 0;
  for (const auto& d : run.deliveries) highest = std::max(highest, d.outHi);
  EXPECT_EQ(highest, 3);
  // The widest kernel on one pixel reaches the host's padding limit.
  ASSERT_EQ(SetRadius(250.0), 0);
  ImageDoc& dot = NewImage(kModeRGB, 1, 1, false, [](int p, int, int) { return uint8_t(50 * p + 7); });
  ASSERT_EQ(Run(kGaussian, dot).result, 0);
  // Taps summing to 2047 may take a level off in each pass.
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(Plane(dot, p)[0], 50 * p + 7, 2);
}

}  // namespace
}  // namespace lm::pixelfx
