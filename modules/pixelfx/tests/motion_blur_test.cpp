// Motion Blur: the line walk, the windows of rows, columns and lines, and
// the values it refuses.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "artistic_sampling.h"
#include "host/memory.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kMotionBlur = 18248;

uint8_t Speckle(int p, int r, int c) { return uint8_t((p * 53 + r * 29 + c * 17 + r * c * 11) % 256); }

TEST(CollectLineSamples, WalksTheWholeLineInOrderOfTravel) {
  constexpr int32_t kW = 6, kH = 5;
  uint8_t image[kH * kW];
  for (int i = 0; i < kH * kW; ++i) image[i] = uint8_t(i);
  LineSample room[2 * kW + 2];
  LineSamples line{0, 0, 0, 0, room};
  struct Case {
    int32_t x, y, dx, dy;
    int16_t downward;
    std::vector<std::pair<int32_t, int32_t>> path;  // (column, row) from first to last
  };
  const Case cases[] = {
      // Up and right at 45 degrees from the bottom-left corner.
      {0, 4, 1, 1, 0, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
      // Horizontal through the middle of a row: backward to column 0, forward to the border.
      {2, 1, 3, 0, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      // Straight down a column from the top.
      {3, 0, 0, -2, 1, {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},
      // Shallow and down: a row step after every second column.
      {0, 0, 2, -1, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
  };
  for (const Case& c : cases) {
    CollectLineSamples(image, kW, &line, c.x, c.y, c.dx, c.dy, kW, kH, c.downward);
    EXPECT_EQ(line.middle, kW);
    ASSERT_EQ(line.count, int32_t(c.path.size())) << c.dx << "," << c.dy;
    EXPECT_EQ(line.count, line.last - line.first + 1);
    for (int32_t k = 0; k < line.count; ++k) {
      const LineSample& s = room[line.first + k];
      EXPECT_EQ(std::pair(s.column, s.row), c.path[size_t(k)]) << c.dx << "," << c.dy << " sample " << k;
      EXPECT_EQ(s.value, image[s.row * kW + s.column]);
    }
    EXPECT_EQ(room[line.middle].column, c.x);
    EXPECT_EQ(room[line.middle].row, c.y);
  }
}

// The stretch of a line about an area is the whole line's samples at the
// same indices, and holds every window of the line's pixels in the area;
// the pixels come from a buffer that holds only the area grown by the reach.
TEST(CollectLineWindow, HoldsTheWholeLinesSamplesAroundTheArea) {
  constexpr int32_t kW = 97, kH = 61;
  std::vector<uint8_t> image(kW * kH);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 31 % 251);
  std::vector<LineSample> whole(2 * kW + 2), part(2 * kW + 2);
  struct Case {
    int32_t dx, dy, before, after;
    Rect16 area;
  };
  const Case cases[] = {
      {43, -25, 25, 25, {10, 20, 40, 50}},  // 30 degrees down: shallow
      {43, 25, 50, 0, {30, 0, 61, 32}},     // 30 degrees up, at the image's corner
      {7, -41, 3, 38, {0, 60, 20, 97}},     // steep, down
      {13, 50, 0, 51, {5, 5, 55, 90}},      // steep, up
      {5, 5, 2, 3, {17, 17, 18, 18}},       // 45 degrees, one pixel
      {0, -9, 4, 5, {20, 40, 30, 45}},      // straight down
      {17, -1, 9, 8, {1, 1, 60, 96}},       // almost flat
  };
  for (const Case& c : cases) {
    const int32_t reach = std::max(c.before, c.after);
    const Rect16 held{int16_t(std::max(0, c.area.top - reach)), int16_t(std::max(0, c.area.left - reach)),
                      int16_t(std::min(kH, c.area.bottom + reach)), int16_t(std::min(kW, c.area.right + reach))};
    std::vector<uint8_t> heldPixels;
    for (int32_t r = held.top; r < held.bottom; ++r)
      heldPixels.insert(heldPixels.end(), image.begin() + r * kW + held.left, image.begin() + r * kW + held.right);
    const int32_t rowBytes = held.right - held.left;
    // Every starting pixel on the area's top row and left column.
    std::vector<std::pair<int32_t, int32_t>> starts;
    for (int32_t x = c.area.left; x < c.area.right; ++x) starts.emplace_back(x, c.area.top);
    for (int32_t y = c.area.top; y < c.area.bottom; ++y) starts.emplace_back(c.area.left, y);
    for (const auto& [x, y] : starts) {
      LineSamples full{0, 0, 0, 0, whole.data()}, window{0, 0, 0, 0, part.data()};
      CollectLineSamples(image.data(), kW, &full, x, y, c.dx, c.dy, kW, kH, 1);
      CollectLineWindow(heldPixels.data(), rowBytes, held, &window, x, y, c.dx, c.dy, kW, kH, c.area, c.before,
                        c.after);
      const std::string where =
          std::to_string(c.dx) + "," + std::to_string(c.dy) + " from " + std::to_string(x) + "," + std::to_string(y);
      ASSERT_EQ(window.middle, full.middle) << where;
      ASSERT_GE(window.first, full.first) << where;
      ASSERT_LE(window.last, full.last) << where;
      for (int32_t k = window.first; k <= window.last; ++k) {
        ASSERT_EQ(part[size_t(k)].column, whole[size_t(k)].column) << where << " sample " << k;
        ASSERT_EQ(part[size_t(k)].row, whole[size_t(k)].row) << where << " sample " << k;
        ASSERT_EQ(part[size_t(k)].value, whole[size_t(k)].value) << where << " sample " << k;
      }
      for (int32_t k = full.first; k <= full.last; ++k) {
        const LineSample& s = whole[size_t(k)];
        if (s.column < c.area.left || s.column >= c.area.right || s.row < c.area.top || s.row >= c.area.bottom)
          continue;
        EXPECT_LE(window.first, std::max(full.first, k - c.before)) << where << " sample " << k;
        EXPECT_GE(window.last, std::min(full.last, k + c.after)) << where << " sample " << k;
      }
    }
  }
}

// The truncated mean of `before` pixels behind, the pixel and `after` ahead
// along rows (ahead = right) or columns (ahead = `up` ? up : down), samples
// outside the image left out.
std::vector<uint8_t> WindowedMean(const std::vector<uint8_t>& in, int rows, int columns, bool alongRows, bool up,
                                  int before, int after) {
  std::vector<uint8_t> out(in.size());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int sum = 0, n = 0;
      for (int k = -before; k <= after; ++k) {
        const int rr = alongRows ? r : r + (up ? -k : k), cc = alongRows ? c + k : c;
        if (rr < 0 || rr >= rows || cc < 0 || cc >= columns) continue;
        sum += in[size_t(rr * columns + cc)];
        ++n;
      }
      out[size_t(r * columns + c)] = uint8_t(sum / n);
    }
  }
  return out;
}

class MotionBlurTest : public PixelfxTest {
 protected:
  MotionBlurTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, Speckle);
    EXPECT_EQ(Run(kMotionBlur, first).result, 0);  // the settings block exists from now on
  }
  int16_t Set(int32_t direction, int32_t distance, int32_t phase) {
    const int32_t block[7] = {direction, distance, 0, 0, phase, 0, 0};
    return filters().SetParameterBlock({kModuleCode, kMotionBlur}, block, 28);
  }
  std::vector<uint8_t> Blur(int16_t mode, int rows, int columns, int32_t direction, int32_t distance,
                            int32_t phase = 0) {
    EXPECT_EQ(Set(direction, distance, phase), 0);
    ImageDoc& image = NewImage(mode, rows, columns, false, Speckle);
    EXPECT_EQ(Run(kMotionBlur, image).result, 0);
    return Plane(image, 0);
  }
  const int32_t* Settings() { return static_cast<const int32_t*>(filters().Parameters({kModuleCode, kMotionBlur})); }
};

TEST_F(MotionBlurTest, RowsAndColumnsAreWindowedMeans) {
  struct Case {
    int32_t direction, distance, phase;
    bool alongRows, up;
    int before, after;
  };
  const Case cases[] = {
      {0, 15, 0, true, false, 7, 8},    {0, 1, 0, true, false, 0, 1},     {0, 15, -100, true, false, 0, 15},
      {0, 15, 100, true, false, 15, 0}, {1, 15, 0, true, false, 7, 8},  // deltaY 0: the lines are rows
      {90, 15, 0, false, true, 7, 8},   {-90, 15, 0, false, false, 7, 8}, {-90, 6, 50, false, false, 4, 2},
  };
  constexpr int kRows = 70, kColumns = 130;
  const std::vector<uint8_t> original = [&] {
    ImageDoc& image = NewImage(kModeGray, kRows, kColumns, false, Speckle);
    return Plane(image, 0);
  }();
  for (const Case& c : cases) {
    EXPECT_EQ(Blur(kModeGray, kRows, kColumns, c.direction, c.distance, c.phase),
              WindowedMean(original, kRows, kColumns, c.alongRows, c.up, c.before, c.after))
        << "direction " << c.direction << " distance " << c.distance << " phase " << c.phase;
    EXPECT_EQ(Settings()[3], c.before);
    EXPECT_EQ(Settings()[2], c.after);
  }
  // The first column at distance 15: itself and the 8 pixels to its right.
  Blur(kModeGray, kRows, kColumns, 0, 15);
  int sum = 0;
  for (int c = 0; c <= 8; ++c) sum += original[size_t(c)];
  EXPECT_EQ(Blur(kModeGray, kRows, kColumns, 0, 15)[0], sum / 9);
}

TEST_F(MotionBlurTest, FortyFiveDegreesAveragesTheDiagonalNeighbours) {
  // Distance 2 at 45 degrees: steps (1, 1), the pixel with the one below
  // left (behind) and the one above right (ahead), cut at the borders.
  constexpr int kRows = 23, kColumns = 31;
  ImageDoc& source = NewImage(kModeGray, kRows, kColumns, false, Speckle);
  const std::vector<uint8_t> in = Plane(source, 0);
  std::vector<uint8_t> expected(in.size());
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      int sum = 0, n = 0;
      for (int k = -1; k <= 1; ++k) {
        const int rr = r - k, cc = c + k;
        if (rr < 0 || rr >= kRows || cc < 0 || cc >= kColumns) continue;
        sum += in[size_t(rr * kColumns + cc)];
        ++n;
      }
      expected[size_t(r * kColumns + c)] = uint8_t(sum / n);
    }
  }
  EXPECT_EQ(Blur(kModeGray, kRows, kColumns, 45, 2), expected);
  EXPECT_EQ(Settings()[5], 1);
  EXPECT_EQ(Settings()[6], 1);
}

TEST_F(MotionBlurTest, SlantedLinesStayInsideTheImageAndReachEveryPixel) {
  // A flat image stays flat along any line; a tiny or a thin one reads
  // nothing outside the delivered rectangle (the sanitizer's part).
  for (const int32_t direction : {30, 45, 60, -30, -75}) {
    EXPECT_EQ(Set(direction, 999, 0), 0);
    for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{1, 4000}, std::pair{4000, 1}, std::pair{37, 23}}) {
      ImageDoc& flat = NewImage(kModeRGB, rows, columns, false, [](int p, int, int) { return uint8_t(40 + p); });
      ASSERT_EQ(Run(kMotionBlur, flat).result, 0) << direction;
      for (int p = 0; p < 3; ++p)
        EXPECT_EQ(Plane(flat, p), std::vector<uint8_t>(size_t(rows * columns), uint8_t(40 + p))) << direction;
    }
  }
}

TEST_F(MotionBlurTest, OutOfRangeValuesAreRefusedAndTheDerivedOnesIgnored) {
  ASSERT_EQ(Set(10, 20, 0), 0);
  for (const auto& [direction, distance, phase] : {std::tuple{91, 5, 0}, std::tuple{-91, 5, 0}, std::tuple{0, 0, 0},
                                                   std::tuple{0, 1000, 0}, std::tuple{0, 5, 101}}) {
    EXPECT_NE(Set(direction, distance, phase), 0) << direction << " " << distance << " " << phase;
    EXPECT_EQ(Settings()[0], 10);
    EXPECT_EQ(Settings()[1], 20);
  }
  const int32_t nonsense[7] = {30, 7, -5000, 12345, 50, 777, -777};
  ASSERT_EQ(filters().SetParameterBlock({kModuleCode, kMotionBlur}, nonsense, 28), 0);
  EXPECT_EQ(Settings()[0], 30);
  EXPECT_EQ(Settings()[1], 7);
  EXPECT_EQ(Settings()[4], 50);
  const int32_t wrongSize[6] = {5, 5, 5, 5, 5, 5};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kMotionBlur}, wrongSize, 24), 0);
  EXPECT_EQ(Settings()[0], 30);
}

// The dial of 96 x 96 units: inset by 3, its radius is 45 about (48, 48).
host::UserAction DialPointer(int kind, double x, double y) { return ItemPointer(7766, kind, x, y); }

TEST_F(MotionBlurTest, TheDialTurnsOrMovesTheHandle) {
  struct Case {
    double pressX, pressY, dragX, dragY;
    int32_t direction, distance;  // after the drag, from 0 and 444 (20 units out)
  };
  const Case cases[] = {
      // Away from the handle's radius: the direction turns, the distance stays.
      {48 - 30, 48 + 30, 48 - 30, 48 + 30, 45, 444},   // lower left: positive
      {48 + 30, 48 + 30, 48 + 30, 48 + 30, -45, 444},  // lower right: negative
      {48, 48 - 40, 48, 48 - 40, 90, 444},             // straight up
      {48 - 21, 48, 48 - 30, 48 + 30, 45, 444},        // 466: 22 units off the radius
      // On the handle's radius: both follow.
      {48 + 20, 48, 48 + 30, 48, 0, 666},
      {48 + 20, 48, 48 - 30, 48 - 30, -45, 941},
  };
  // The distance slider put 20 units out: 444 of 999 (or the next, by rounding).
  constexpr double kSlider = 444.0 / 998;
  const auto kSet = int32_t(std::trunc(kSlider * 998 + 1));
  for (const Case& c : cases) {
    ImageDoc& image = NewImage(kModeGray, 8, 8, false, Speckle);
    host::FilterRunOptions options;
    options.showDialog = true;
    host()
        .ui()
        .script()
        .SetValue(7761, kSlider)
        .Queue(DialPointer(0, c.pressX, c.pressY))
        .Queue(DialPointer(1, c.dragX, c.dragY))
        .Queue(DialPointer(2, c.dragX, c.dragY))
        .PressItem(1);
    const host::FilterRunResult run = Run(kMotionBlur, image, options);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(Settings()[0], c.direction) << c.pressX << "," << c.pressY;
    EXPECT_EQ(Settings()[1], c.distance == 444 ? kSet : c.distance) << c.pressX << "," << c.pressY;
  }
}

// A line's samples that cannot be made end the pass with the host's alert
// and the out-of-memory status; the blocks made before are freed and the
// image keeps its pixels.
TEST_F(MotionBlurTest, AWorkBlockThatCannotBeMadeEndsThePassWithTheAlert) {
  ASSERT_EQ(Set(30, 50, 0), 0);
  ImageDoc& image = NewImage(kModeGray, 1, 30000, false, Speckle);
  const std::vector<uint8_t> before = Plane(image, 0);
  const uint64_t live = host().memory().liveBytes();
  const size_t alerts = host().alerts().shown().size();
  host().memory().SetLimit(live + 300 * 1024);  // the samples want 720 KB
  const host::FilterRunResult run = Run(kMotionBlur, image);
  host().memory().SetLimit(host::Memory::kDefaultLimit);
  EXPECT_EQ(run.result, -108);
  ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(host().alerts().shown().back().error, -108);
  EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("make room for the filter"));
  EXPECT_EQ(host().memory().liveBytes(), live);
  EXPECT_EQ(Plane(image, 0), before);
}

}  // namespace
}  // namespace lm::pixelfx
