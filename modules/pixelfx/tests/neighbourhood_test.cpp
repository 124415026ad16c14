// Maximum, Minimum, Median, Average and Dust & Scratches beside a plain
// model of their windows, their table cases, and the output plane that
// holds the image's own pixels where Dust & Scratches and Despeckle write
// nothing.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

#include "filter_settings.h"
#include "pixelfx_fixture.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kMaximum = 16510, kMinimum = 16520, kMedian = 16110, kAverage = 16030, kDust = 16120;
constexpr int32_t kDespeckle = 16130;

uint8_t Rough(int p, int r, int c) { return uint8_t((r * 37 + c * 101 + (r * c) % 17 * 23 + p * 5) % 256); }

// The statistics of each pixel's window, edges replicated: what the kinds
// take from it. The median is found by selection, not a full sort, and one
// pass serves every kind: the wide windows are most of the test's time.
struct WindowStats {
  std::vector<uint8_t> minimum, maximum, median, mean;
};

WindowStats Windows(const std::vector<uint8_t>& in, int rows, int columns, int r) {
  WindowStats stats{std::vector<uint8_t>(in.size()), std::vector<uint8_t>(in.size()), std::vector<uint8_t>(in.size()),
                    std::vector<uint8_t>(in.size())};
  std::vector<int> window;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      window.clear();
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          window.push_back(in[size_t(std::clamp(y + dy, 0, rows - 1) * columns + std::clamp(x + dx, 0, columns - 1))]);
      const size_t at = size_t(y * columns + x);
      const auto [low, high] = std::minmax_element(window.begin(), window.end());
      stats.minimum[at] = uint8_t(*low);
      stats.maximum[at] = uint8_t(*high);
      stats.mean[at] = uint8_t(std::accumulate(window.begin(), window.end(), 0) / int(window.size()));
      const auto middle = window.begin() + std::ptrdiff_t(window.size() / 2);
      std::nth_element(window.begin(), middle, window.end());
      stats.median[at] = uint8_t(*middle);
    }
  }
  return stats;
}

// What kind `id` makes of each pixel from its window.
std::vector<uint8_t> Model(int32_t id, const std::vector<uint8_t>& in, const WindowStats& stats, int threshold) {
  switch (id) {
    case kMaximum: return stats.maximum;
    case kMinimum: return stats.minimum;
    case kMedian: return stats.median;
    case kAverage: return stats.mean;
    case kDust: {
      std::vector<uint8_t> out(in.size());
      for (size_t i = 0; i < in.size(); ++i)
        out[i] = std::abs(int(in[i]) - int(stats.median[i])) > threshold ? stats.median[i] : in[i];
      return out;
    }
    default: return in;
  }
}

class NeighbourhoodTest : public PixelfxTest {
 protected:
  NeighbourhoodTest() {
    ModuleHostProcs = &host().procs();
    ModuleHostGlobals = &host().globals();
    for (int32_t id : {kMaximum, kMinimum, kMedian, kAverage, kDust, kDespeckle})
      EXPECT_EQ(Run(id, NewImage(kModeGray, 2, 2, false, Rough)).result, 0) << id;
  }
  // Later tests must not reach this host through the module's globals.
  ~NeighbourhoodTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  int16_t Set(int32_t id, int32_t radius, int32_t threshold) {
    const uint32_t word = uint32_t(radius) << 16 | uint32_t(threshold & 0xFFFF);
    return filters().SetParameterBlock({kModuleCode, id}, &word, 4);
  }
  std::pair<int16_t, int16_t> Stored(int32_t id) {
    int16_t v[2] = {};
    std::memcpy(v, filters().Parameters({kModuleCode, id}), 4);
    return {v[0], v[1]};
  }
};

TEST_F(NeighbourhoodTest, EveryKindMatchesItsWindowModel) {
  constexpr int rows = 140, columns = 133;  // several work rectangles
  for (const auto& [radius, threshold] : {std::pair{1, 0}, std::pair{3, 20}, std::pair{16, 9}}) {
    std::optional<WindowStats> stats;  // the same image each time: its windows once a radius
    for (const int32_t id : {kMaximum, kMinimum, kMedian, kAverage, kDust}) {
      SCOPED_TRACE(::testing::Message() << id << " radius " << radius);
      ASSERT_EQ(Set(id, radius, threshold), 0);
      ImageDoc& image = NewImage(kModeGray, rows, columns, false, Rough);
      const std::vector<uint8_t> in = Plane(image, 0);
      if (!stats) stats = Windows(in, rows, columns, radius);
      ASSERT_EQ(Run(id, image).result, 0);
      EXPECT_EQ(Plane(image, 0), Model(id, in, *stats, threshold));
    }
  }
}

TEST_F(NeighbourhoodTest, TableCases) {
  auto dot = [](int, int r, int c) { return uint8_t(r == 10 && c == 10 ? 255 : 0); };
  auto constant = [](int, int, int) { return uint8_t(77); };
  // Nine values summing to 17 around the centre of a 3 x 3 image whose edges repeat them.
  const uint8_t nine[9] = {0, 1, 2, 3, 4, 5, 1, 1, 0};
  auto seventeen = [&nine](int, int r, int c) { return nine[r * 3 + c]; };
  struct Case {
    int32_t id;
    int radius, threshold;
    std::function<uint8_t(int, int, int)> pixels;
    int rows;
    int at;      // the pixel looked at
    int expect;  // its value
  };
  const Case cases[] = {
      {kMaximum, 2, 0, dot, 21, 8 * 21 + 12, 255},  // a white square of side 5
      {kMaximum, 2, 0, dot, 21, 7 * 21 + 10, 0},   {kMinimum, 2, 0, dot, 21, 10 * 21 + 10, 0},
      {kMedian, 2, 0, dot, 21, 10 * 21 + 10, 0},   {kDust, 2, 254, dot, 21, 10 * 21 + 10, 0},
      {kDust, 2, 255, dot, 21, 10 * 21 + 10, 255}, {kAverage, 1, 0, dot, 21, 9 * 21 + 11, 255 / 9},
      {kAverage, 8, 0, dot, 21, 10 * 21 + 10, 0},  // 255 / 289 truncates
      {kAverage, 1, 0, seventeen, 3, 4, 1},        // 17 / 9
      {kMedian, 16, 0, constant, 21, 0, 77},       {kMaximum, 16, 0, constant, 21, 440, 77},
      {kAverage, 16, 0, constant, 21, 220, 77},    {kDust, 16, 0, constant, 21, 1, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << " radius " << c.radius << " at " << c.at);
    ASSERT_EQ(Set(c.id, c.radius, c.threshold), 0);
    ImageDoc& image = NewImage(kModeGray, c.rows, c.rows, false, c.pixels);
    ASSERT_EQ(Run(c.id, image).result, 0);
    EXPECT_EQ(Plane(image, 0)[size_t(c.at)], c.expect);
  }
  // Selector 28: radius in the high half, threshold in the low; 8 bytes or values out of range change nothing.
  ASSERT_EQ(Set(kDust, 5, 20), 0);
  EXPECT_EQ(Stored(kDust), (std::pair<int16_t, int16_t>{5, 20}));
  const uint64_t eight = 0x0003000400000000;
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kDust}, &eight, 8), 0);
  for (const auto& [radius, threshold] : {std::pair{0, 1}, std::pair{17, 1}, std::pair{3, 256}}) {
    EXPECT_EQ(Set(kDust, radius, threshold), 0);
    EXPECT_EQ(Stored(kDust), (std::pair<int16_t, int16_t>{5, 20}));
  }
}

TEST_F(NeighbourhoodTest, DustAndScratchesEndsMatchMedianAndThePlane) {
  ASSERT_EQ(Set(kMedian, 3, 0), 0);
  ASSERT_EQ(Set(kDust, 3, 0), 0);
  ImageDoc& median = NewImage(kModeGray, 60, 70, false, Rough);
  ImageDoc& dust = NewImage(kModeGray, 60, 70, false, Rough);
  ASSERT_EQ(Run(kMedian, median).result, 0);
  ASSERT_EQ(Run(kDust, dust).result, 0);
  EXPECT_EQ(Plane(dust, 0), Plane(median, 0));
  ASSERT_EQ(Set(kDust, 3, 255), 0);
  ImageDoc& kept = NewImage(kModeGray, 60, 70, false, Rough);
  const std::vector<uint8_t> before = Plane(kept, 0);
  ASSERT_EQ(Run(kDust, kept).result, 0);
  EXPECT_EQ(Plane(kept, 0), before);
}

TEST_F(NeighbourhoodTest, DialogsDriveRadiusAndThreshold) {
  host::FilterRunOptions options;
  options.showDialog = true;
  host().ui().script().SetValue(100, 1.0).PressItem(1);
  ASSERT_EQ(Run(kMaximum, NewImage(kModeGray, 4, 4, false, Rough), options).result, 0);
  EXPECT_EQ(Stored(kMaximum).first, 16);
  host().ui().script().SetValue(101, 7).SetValue(104, 0.5).PressItem(1);
  ASSERT_EQ(Run(kDust, NewImage(kModeGray, 4, 4, false, Rough), options).result, 0);
  EXPECT_EQ(Stored(kDust), (std::pair<int16_t, int16_t>{7, 127}));
  // The settings are the host's block only: nothing is stored.
  EXPECT_EQ(host().procs().FindPrefBlock(kModuleCode, kDust, 24), 0);
}

// Both filters write only the pixels they replace: the rest of the output
// plane must be the image's own, in partial tiles and in tiles the output
// covers whole, and after the dialog's preview passes too.
TEST_F(NeighbourhoodTest, UnwrittenPixelsKeepTheImagesOwn) {
  constexpr int rows = 300, columns = 270;
  host::FilterRunOptions options;
  options.showDialog = true;
  host().ui().script().SetValue(101, 2).SetValue(105, 30).PressItem(1);
  ImageDoc& dust = NewImage(kModeGray, rows, columns, false, Rough);
  const std::vector<uint8_t> in = Plane(dust, 0);
  ASSERT_EQ(Run(kDust, dust, options).result, 0);
  const std::vector<uint8_t> expected = Model(kDust, in, Windows(in, rows, columns, 2), 30);
  EXPECT_NE(expected, in);
  EXPECT_EQ(Plane(dust, 0), expected);

  host().ui().script().SetValue(8001, 120).PressItem(1);
  ImageDoc& speckled = NewImage(kModeGray, rows, columns, false, Rough);
  ASSERT_EQ(Run(kDespeckle, speckled, options).result, 0);
  auto at = [&](int y, int x) {
    return int(in[size_t(std::clamp(y, 0, rows - 1) * columns + std::clamp(x, 0, columns - 1))]);
  };
  std::vector<uint8_t> smoothed(in.size());
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const int mean = (at(y - 1, x - 1) + at(y - 1, x + 1) + at(y + 1, x - 1) + at(y + 1, x + 1) +
                        2 * (at(y - 1, x) + at(y + 1, x) + at(y, x - 1) + at(y, x + 1) + at(y, x))) /
                       14;
      smoothed[size_t(y * columns + x)] = uint8_t(std::abs(mean - at(y, x)) < 120 ? mean : at(y, x));
    }
  EXPECT_NE(smoothed, in);
  EXPECT_EQ(Plane(speckled, 0), smoothed);
}

TEST_F(NeighbourhoodTest, DespeckleWorkedCasesSliderEndsAndStoredSettings) {
  // The lone 255 on 0: mean 36, difference 219.
  for (const auto& [threshold, want] : {std::pair{219, 255}, std::pair{16, 255}, std::pair{220, 36}}) {
    const int16_t t = int16_t(threshold);
    ASSERT_EQ(filters().SetParameterBlock({kModuleCode, kDespeckle}, &t, 2), 0);
    ImageDoc& image =
        NewImage(kModeGray, 5, 5, false, [](int, int r, int c) { return uint8_t(r == 2 && c == 2 ? 255 : 0); });
    ASSERT_EQ(Run(kDespeckle, image).result, 0);
    EXPECT_EQ(Plane(image, 0)[12], want) << threshold;
  }
  ImageDoc& flat = NewImage(kModeRGB, 9, 9, true, [](int p, int, int) { return uint8_t(40 + p); });
  const host::FilterRunResult run = Run(kDespeckle, flat);
  ASSERT_EQ(run.result, 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(Plane(flat, p), std::vector<uint8_t>(81, uint8_t(40 + p)));
  int16_t highest = 0;
  for (const auto& d : run.deliveries) highest = std::max(highest, d.outHi);
  EXPECT_EQ(highest, 3);  // the transparency plane too
  const int16_t outside = 300;
  ASSERT_EQ(filters().SetParameterBlock({kModuleCode, kDespeckle}, &outside, 2), 0);
  EXPECT_EQ(Stored(kDespeckle).first, 220);
  const int32_t four = 100;
  ASSERT_EQ(filters().SetParameterBlock({kModuleCode, kDespeckle}, &four, 4), 0);
  EXPECT_EQ(Stored(kDespeckle).first, 220);
  host::FilterRunOptions options;
  options.showDialog = true;
  for (const auto& [position, threshold] : {std::pair{0.0, 16}, std::pair{1.0, 256}}) {
    host().ui().script().SetValue(8002, position).PressItem(1);
    ASSERT_EQ(Run(kDespeckle, NewImage(kModeGray, 3, 3, false, Rough), options).result, 0);
    EXPECT_EQ(Stored(kDespeckle).first, threshold);
  }
  // OK stored the settings under 18251; a damaged stored block gives the defaults.
  EXPECT_NE(host().procs().FindPrefBlock(kModuleCode, 18251, 20), 0);
  const int16_t damaged[8] = {5, 0, 0, 0, 0, 0, 1, 0};
  ASSERT_EQ(SaveFilterSettings(18251, 0x101, damaged, 16), 0);
  host().ui().script().PressItem(1);
  ASSERT_EQ(Run(kDespeckle, NewImage(kModeGray, 3, 3, false, Rough), options).result, 0);
  EXPECT_EQ(Stored(kDespeckle).first, 64);
}

}  // namespace
}  // namespace lm::pixelfx
