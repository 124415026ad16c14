// The ramp bar's stop band: markers at their drawn places in the stops'
// own colours, the selected one edged in white on a white block, the ticks
// and the line between the stops, and a transparent stop's open marker.
#include <gtest/gtest.h>

#include "gradient_fixture.h"
#include "stop_markers.h"

namespace {

using namespace gradient_test;
using namespace lm::gradient;

constexpr int32_t kW = 178, kH = 12;

TEST(StopMarkers, MarkersTicksAndTheLineLieWhereTheBandPutsThem) {
  const lm::GradientInk ink =
      Ink(1, {{0, Rgb(65535, 0, 0)}, {50, Rgb(0, 0, 0, lm::kStopTransparent)}, {100, Rgb(0, 0, 65535)}});
  const std::vector<uint8_t> band = StopMarkerIndices(ink, 2, kW, kH);
  const auto at = [&band](int32_t x, int32_t y) { return band[size_t(y) * kW + size_t(x)]; };
  ASSERT_EQ(band.size(), size_t(kW * kH));
  const int32_t x0 = StopMarkerX(0, kW), x1 = StopMarkerX(50, kW), x2 = StopMarkerX(100, kW);
  EXPECT_EQ(x0, 5);
  EXPECT_EQ(x1, 89);
  EXPECT_EQ(x2, 173);
  const struct {
    int32_t x, y;
    uint8_t index;
  } cases[] = {
      {x0, 1, 0},                       // the start stop's own colour under its tip
      {x0 - 1, 1, kMarkerGrey},         // an unselected marker's grey rim
      {x0, kH - 2, 0},                  // its lower triangle
      {x1, 1, kMarkerBlack},            // the transparent stop in black
      {x1, 4, kMarkerGround},           // left open on its last row on top
      {x1, kH - 5, kMarkerGrey},        // and grey on the one below
      {x2, 1, 2},                       // the selected end stop
      {x2 - 1, 1, kMarkerWhite},        // edged in white
      {x2 - 4, kH - 1, kMarkerWhite},   // on its white block
      {x0 + 4, kH - 1, kMarkerGround},  // no block under the others
      {47, 0, kMarkerGrey},             // the quarter's tick
      {47, 5, kMarkerBlack},            // the line crosses it between the stops
      {47, 3, kMarkerGrey},             // the tick runs to two rows above the line
      {47, 4, kMarkerGround},           // and leaves the line room
      {30, 2, kMarkerGround},           // the ground elsewhere
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.index) << c.x << "," << c.y;
  EXPECT_TRUE(StopMarkerIndices(ink, 0, 0, kH).empty());
}

}  // namespace
