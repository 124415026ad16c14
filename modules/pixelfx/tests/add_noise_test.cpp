// Add Noise: the two distributions on real runs, the planes it touches, the
// recorded seed, and its selectors 28 and 29.
#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "pixelfx_fixture.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kAddNoise = 16100;
constexpr uint32_t kAmountKey = 0x8983, kGaussianKey = 0x8984, kMonoKey = 0x8985, kSeedKey = 0x8986;

struct NoiseCase {
  int32_t amount;
  int32_t gaussian;
  int32_t mono;
};

class AddNoiseTest : public PixelfxTest {
 protected:
  using Descriptor = std::unique_ptr<ActionDescriptor, void (*)(ActionDescriptor*)>;
  Descriptor Items(std::initializer_list<std::pair<uint32_t, int32_t>> items) {
    ActionService& actions = *host().services().action;
    ActionWriter* writer = actions.NewWriter();
    for (const auto& [key, value] : items) actions.PutInteger(writer, key, value);
    ActionDescriptor* made = nullptr;
    actions.CloseWriter(0, writer, &made);
    return Descriptor(made, actions.DisposeDescriptor);
  }
  // A run played back from a descriptor: the settings and the seed.
  host::FilterRunResult Noise(ImageDoc& image, const NoiseCase& c, int32_t seed = 12345) {
    const Descriptor d =
        Items({{kAmountKey, c.amount}, {kGaussianKey, c.gaussian}, {kMonoKey, c.mono}, {kSeedKey, seed}});
    host::FilterRunOptions options;
    options.descriptor = d.get();
    return Run(kAddNoise, image, options);
  }
  ImageDoc& Flat(int16_t mode, int32_t rows, int32_t columns, uint8_t value, bool transparent = false) {
    return NewImage(mode, rows, columns, transparent, [value](int, int, int) { return value; });
  }
  // Each pixel's change on plane p.
  std::vector<int> Deltas(const ImageDoc& image, int p, uint8_t from) {
    std::vector<int> out;
    for (uint8_t v : Plane(image, p)) out.push_back(int(v) - int(from));
    return out;
  }
};

TEST_F(AddNoiseTest, AmountsBoundTheUniformChange) {
  struct Case {
    int32_t amount;
    int lowest, highest;
    double atEnds;  // the least share of pixels driven to 0 or 255
  };
  for (const Case& c : {Case{1, -1, 0, 0}, Case{999, -128, 127, 0.7}}) {
    ImageDoc& image = Flat(kModeGray, 60, 50, 128);
    ASSERT_EQ(Noise(image, {c.amount, 0, 0}).result, 0);
    const std::vector<int> d = Deltas(image, 0, 128);
    EXPECT_EQ(*std::min_element(d.begin(), d.end()), c.lowest) << c.amount;
    EXPECT_EQ(*std::max_element(d.begin(), d.end()), c.highest) << c.amount;
    const auto ends = std::count_if(d.begin(), d.end(), [](int v) { return v == -128 || v == 127; });
    EXPECT_GE(double(ends) / double(d.size()), c.atEnds) << c.amount;
  }
}

TEST_F(AddNoiseTest, FlatGreyStatisticsFollowTheDistributions) {
  constexpr int32_t kAmount = 20;
  ImageDoc& uniform = Flat(kModeGray, 200, 200, 128);
  ASSERT_EQ(Noise(uniform, {kAmount, 0, 0}).result, 0);
  std::vector<int> bins(2 * kAmount, 0);
  for (int v : Deltas(uniform, 0, 128)) {
    ASSERT_GE(v, -kAmount);
    ASSERT_LT(v, kAmount);
    ++bins[size_t(v + kAmount)];
  }
  const double expected = 200.0 * 200 / (2 * kAmount);
  double chi2 = 0;
  for (int n : bins) chi2 += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi2, 80.0);  // 39 degrees of freedom: far beyond the 0.1 % point

  ImageDoc& gaussian = Flat(kModeGray, 200, 200, 128);
  ASSERT_EQ(Noise(gaussian, {kAmount, 1, 0}).result, 0);
  double sum = 0, squares = 0;
  const std::vector<int> d = Deltas(gaussian, 0, 128);
  for (int v : d) sum += v;
  const double mean = sum / double(d.size());
  for (int v : d) squares += (v - mean) * (v - mean);
  // Truncation of 128 + A x g floors the change: half a level below 0 on average.
  EXPECT_NEAR(mean, -0.5, 0.3);
  EXPECT_NEAR(std::sqrt(squares / double(d.size())), kAmount, 0.02 * kAmount);
}

TEST_F(AddNoiseTest, PlanesTakeTheirOwnOrTheSameNoise) {
  for (const int32_t gaussian : {0, 1}) {
    ImageDoc& mono = Flat(kModeRGB, 9, 31, 100);  // odd bands: a deviate would be left over
    ASSERT_EQ(Noise(mono, {30, gaussian, 1}).result, 0);
    EXPECT_EQ(Plane(mono, 0), Plane(mono, 1)) << gaussian;
    EXPECT_EQ(Plane(mono, 0), Plane(mono, 2)) << gaussian;
    EXPECT_NE(Plane(mono, 0), std::vector<uint8_t>(9 * 31, 100)) << gaussian;

    ImageDoc& own = Flat(kModeRGB, 9, 31, 100);
    ASSERT_EQ(Noise(own, {30, gaussian, 0}).result, 0);
    EXPECT_NE(Plane(own, 0), Plane(own, 1)) << gaussian;

    ImageDoc& lab = Flat(kModeLab, 9, 31, 100);
    ASSERT_EQ(Noise(lab, {30, gaussian, 1}).result, 0);
    EXPECT_NE(Plane(lab, 0), std::vector<uint8_t>(9 * 31, 100));
    EXPECT_EQ(Plane(lab, 1), std::vector<uint8_t>(9 * 31, 100)) << gaussian;
    EXPECT_EQ(Plane(lab, 2), std::vector<uint8_t>(9 * 31, 100)) << gaussian;

    ImageDoc& layer = Flat(kModeRGB, 9, 31, 100, true);
    ASSERT_EQ(Noise(layer, {30, gaussian, 0}).result, 0);
    EXPECT_EQ(Plane(layer, 3), std::vector<uint8_t>(9 * 31, 100)) << gaussian;
  }
}

TEST_F(AddNoiseTest, ARecordedSeedGivesTheRecordedNoiseWhateverRanBefore) {
  for (const int32_t gaussian : {0, 1}) {
    ImageDoc& first = Flat(kModeGray, 7, 13, 90);
    ASSERT_EQ(Noise(first, {25, gaussian, 0}, 777).result, 0);
    ImageDoc& between = Flat(kModeGray, 3, 5, 10);  // an odd count of deviates
    ASSERT_EQ(Noise(between, {25, gaussian, 0}, 31).result, 0);
    ImageDoc& again = Flat(kModeGray, 7, 13, 90);
    const host::FilterRunResult run = Noise(again, {25, gaussian, 0}, 777);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(Plane(again, 0), Plane(first, 0)) << gaussian;
    // The run records its seed with its settings.
    ASSERT_NE(run.descriptor, nullptr);
    ActionService& actions = *host().services().action;
    ActionReader* reader = actions.OpenReader(run.descriptor.get(), nullptr);
    std::vector<int32_t> values;
    uint32_t key = 0, type = 0;
    while (actions.GetNextKey(reader, &key, &type)) {
      int32_t value = 0;
      actions.ReadInteger(reader, &value);
      values.push_back(value);
    }
    actions.CloseReader(0, reader);
    EXPECT_EQ(values, (std::vector<int32_t>{25, gaussian, 0, 777}));
  }
}

TEST_F(AddNoiseTest, AStoredZeroAmountServesAsOne) {
  ImageDoc& image = Flat(kModeGray, 4, 4, 50);
  ASSERT_EQ(Run(kAddNoise, image).result, 0);  // the block exists from now on
  auto* amount = static_cast<uint32_t*>(filters().Parameters({kModuleCode, kAddNoise}));
  ASSERT_NE(amount, nullptr);
  amount[0] = 0;
  amount[1] = 0;  // uniform
  ImageDoc& next = Flat(kModeGray, 4, 4, 50);
  ASSERT_EQ(Run(kAddNoise, next).result, 0);
  EXPECT_EQ(amount[0], 1u);
  for (int v : Deltas(next, 0, 50)) EXPECT_TRUE(v == -1 || v == 0) << v;
}

TEST_F(AddNoiseTest, OutOfRangeValuesAreRefused) {
  ImageDoc& image = Flat(kModeGray, 4, 4, 50);
  ASSERT_EQ(Noise(image, {10, 0, 0}).result, 0);
  const auto* s = static_cast<const uint32_t*>(filters().Parameters({kModuleCode, kAddNoise}));
  for (const NoiseCase& bad : {NoiseCase{0, 0, 0}, NoiseCase{1000, 0, 0}, NoiseCase{5, 2, 0}, NoiseCase{5, 0, 7}}) {
    const int32_t block[3] = {bad.amount, bad.gaussian, bad.mono};
    EXPECT_NE(filters().SetParameterBlock({kModuleCode, kAddNoise}, block, 12), 0) << bad.amount;
    EXPECT_EQ(s[0], 10u);
    ImageDoc& played = Flat(kModeGray, 4, 4, 50);
    EXPECT_EQ(Noise(played, bad).result, kFilterDescriptorFailed) << bad.amount;
    EXPECT_EQ(s[0], 10u);
    EXPECT_EQ(Plane(played, 0), std::vector<uint8_t>(16, 50));
  }
  const int32_t good[3] = {7, 1, 1};
  ASSERT_EQ(filters().SetParameterBlock({kModuleCode, kAddNoise}, good, 12), 0);
  EXPECT_EQ(s[0], 7u);
  EXPECT_EQ(s[2], 1u);
}

TEST_F(AddNoiseTest, ItsActionDescriptorNamesTheDistributionAndDropsTheSeed) {
  ActionService& actions = *host().services().action;
  for (const auto& [gaussian, named] : {std::pair{1, 0x8984u}, std::pair{0, 0x8AF6u}}) {
    std::unique_ptr<ActionDescriptor> out;
    ASSERT_EQ(filters().ConvertDescriptor(
                  {kModuleCode, kAddNoise},
                  *Items({{kAmountKey, 40}, {kGaussianKey, gaussian}, {kMonoKey, 1}, {kSeedKey, 99}}), &out),
              0);
    ASSERT_NE(out, nullptr);
    ActionReader* reader = actions.OpenReader(out.get(), nullptr);
    uint32_t key = 0, type = 0, enumerated = 0;
    int32_t amount = 0;
    uint8_t mono = 0;
    ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
    EXPECT_EQ(key, kAmountKey);
    actions.ReadInteger(reader, &amount);
    EXPECT_EQ(amount, 40);
    ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
    EXPECT_EQ(key, 0x8AF5u);
    actions.ReadEnumerated(reader, &enumerated);
    EXPECT_EQ(enumerated, named);
    ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
    EXPECT_EQ(key, kMonoKey);
    EXPECT_EQ(type, kTypeBoolean);
    actions.ReadBoolean(reader, &mono);
    EXPECT_EQ(mono, 1);
    EXPECT_FALSE(actions.GetNextKey(reader, &key, &type));  // no seed
    actions.CloseReader(0, reader);
  }
  std::unique_ptr<ActionDescriptor> out;
  EXPECT_EQ(filters().ConvertDescriptor({kModuleCode, kAddNoise}, *Items({}), &out), 0);
}

}  // namespace
}  // namespace lm::pixelfx
