// The host's polygon renderer: coverage of a triangle and a self-crossing
// star against cairo's fill sampled 16 x 16 a pixel, the hard-edged form at
// pixel centres, and the arguments it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/services/image_map_suites.h"

namespace {

constexpr int32_t kBits = 4;

class PolygonRenderTest : public ::testing::Test {
 protected:
  PolygonRenderTest() {
    void* table = nullptr;
    EXPECT_EQ(host.broker().Acquire(lm::kPolygonRenderSuiteName, 1, &table), 0);
    suite = static_cast<lm::ImageMapPolygonRenderSuite*>(table);
  }
  ~PolygonRenderTest() override { host.broker().Release(lm::kPolygonRenderSuiteName, 1); }

  // Our anti-aliased coverage of `points` (pixels) in a width x height image.
  std::vector<uint8_t> Coverage(const std::vector<std::pair<double, double>>& points, int32_t width, int32_t height) {
    std::vector<lm::PolygonPoint> fixed;
    for (auto [h, v] : points) fixed.push_back({int32_t(std::lround(h * 16)), int32_t(std::lround(v * 16))});
    std::vector<uint8_t> pixels(size_t(width) * size_t(height));
    const lm::Rect32 clip{0, 0, height, width};
    const int32_t count = int32_t(fixed.size());
    const uint8_t value = 255;
    const lm::PolygonDestination destination{pixels.data(), width, 1};
    uint8_t scratch[512];
    EXPECT_EQ(suite->RenderPolygonsAntialiased(&clip, 1, &count, count, fixed.data(), 1, &value, &destination, 0,
                                               fixed.data() + count, kBits, scratch),
              0);
    return pixels;
  }

  // The largest difference from cairo, in levels.
  double AgainstCairo(const std::vector<std::pair<double, double>>& points, int32_t width, int32_t height) {
    const std::vector<uint8_t> ours = Coverage(points, width, height);
    lm::testing::TempFolder folder;
    {
      std::ofstream out(folder.path() / "points.txt");
      out << width << " " << height << "\n";
      // The reference gets the points as we rendered them: on the 1/16 grid.
      for (auto [h, v] : points) out << std::lround(h * 16) / 16.0 << " " << std::lround(v * 16) / 16.0 << "\n";
      std::ofstream pgm(folder.path() / "ours.pgm", std::ios::binary);
      pgm << "P5\n" << width << " " << height << "\n255\n";
      pgm.write(reinterpret_cast<const char*>(ours.data()), std::streamsize(ours.size()));
    }
    const std::string script = std::string(LUMARO_SOURCE_DIR) + "/host/tests/data/painting/polygon_reference.py";
    int status = 0;
    const std::string answer =
        lm::testing::RunCommand("/usr/bin/python3 " + script + " " + (folder.path() / "points.txt").string() + " " +
                                    (folder.path() / "ours.pgm").string(),
                                &status);
    EXPECT_EQ(status, 0) << answer;
    std::printf("largest difference from cairo: %s", answer.c_str());
    return std::stod(answer);
  }

  lm::host::Host host;
  lm::ImageMapPolygonRenderSuite* suite = nullptr;
};

TEST_F(PolygonRenderTest, TriangleAndStarMatchCairoWithinASixteenth) {
  EXPECT_LE(AgainstCairo({{3.3, 2.1}, {37.8, 9.45}, {12.2, 30.7}}, 40, 32), 255.0 / 16);
  // A five-pointed star drawn in one stroke: its centre has winding 2.
  std::vector<std::pair<double, double>> star;
  for (int i = 0; i < 5; ++i) {
    const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back({24.3 + 20.6 * std::cos(angle), 23.7 + 20.6 * std::sin(angle)});
  }
  EXPECT_LE(AgainstCairo(star, 48, 48), 255.0 / 16);
}

TEST_F(PolygonRenderTest, HardEdgesTakePixelCentresAndClip) {
  // A square from (1, 1) to (3, 4): columns 1 and 2, rows 1 to 3; the clip starts at row 2.
  const lm::PolygonPoint square[4] = {{1, 1}, {3, 1}, {3, 4}, {1, 4}};
  std::vector<uint8_t> pixels(6 * 5, 9);
  const lm::Rect32 clip{2, 0, 7, 6};  // five rows from row 2
  const int32_t count = 4;
  const uint8_t value = 200;
  const lm::PolygonDestination destination{pixels.data(), 6, 1};
  ASSERT_EQ(suite->RenderPolygons(&clip, 1, &count, 4, square, 1, &value, &destination, 0, square + 4), 0);
  const std::vector<uint8_t> expected = {9, 200, 200, 9, 9, 9,  // row 2
                                         9, 200, 200, 9, 9, 9,  // row 3
                                         9, 9,   9,   9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(pixels, expected);
}

TEST_F(PolygonRenderTest, RefusesCountsThatDoNotAddUp) {
  const lm::PolygonPoint triangle[3] = {{0, 0}, {4, 0}, {0, 4}};
  uint8_t pixels[16] = {};
  const lm::Rect32 clip{0, 0, 4, 4}, empty{0, 0, 0, 4};
  const uint8_t value = 255;
  const lm::PolygonDestination destination{pixels, 4, 1};
  const int32_t three = 3, minus = -3;
  EXPECT_EQ(suite->RenderPolygons(&clip, 1, &three, 4, triangle, 1, &value, &destination, 0, triangle + 4),
            lm::kPolygonBadArguments);
  EXPECT_EQ(suite->RenderPolygons(&clip, 1, &minus, -3, triangle, 1, &value, &destination, 0, triangle - 3),
            lm::kPolygonBadArguments);
  EXPECT_EQ(suite->RenderPolygons(&empty, 1, &three, 3, triangle, 1, &value, &destination, 0, triangle + 3),
            lm::kPolygonBadArguments);
  EXPECT_EQ(suite->RenderPolygonsAntialiased(&clip, 1, &three, 3, triangle, 1, &value, &destination, 0, triangle + 3, 9,
                                             nullptr),
            lm::kPolygonBadArguments);
  EXPECT_EQ(suite->RenderPolygons(&clip, 1, &three, 3, triangle, 1, &value, nullptr, 0, triangle + 3),
            lm::kPolygonBadArguments);
}

}  // namespace
