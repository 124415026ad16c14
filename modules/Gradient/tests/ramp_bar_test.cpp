// The ramp bar's stop editing: hits, drags, insertion and removal, on a bar
// 200 pixels wide (a usable width of 189).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "gradient_fixture.h"
#include "gradient_steps.h"
#include "ramp_bar_stops.h"

namespace {

using namespace gradient_test;
using namespace lm::gradient;

constexpr int32_t kBar = 200;

lm::GradientInk FourStops() {
  return Ink(lm::kGradientDirectional,
             {{0, Rgb(65535, 0, 0)}, {30, Rgb(0, 65535, 0)}, {60, Rgb(0, 0, 65535)}, {100, Rgb(65535, 65535, 65535)}});
}

std::vector<int32_t> Positions(const lm::GradientInk& ink) {
  std::vector<int32_t> out;
  for (const lm::GradientStop& s : ink.stops) out.push_back(s.position);
  return out;
}

std::vector<uint8_t> RampTable(const lm::GradientInk& ink) {
  GradientSteps steps;
  EXPECT_EQ(BuildGradientSteps(ink, 256, steps, false), 0);
  std::vector<uint8_t> table(lm::kGradientColorTableSize);
  FillRgbTable(steps, table.data());
  return table;
}

class RampBar : public EngineTest {};

TEST_F(RampBar, PressesHitTheStopsNearThem) {
  lm::GradientInk ink =
      Ink(lm::kGradientDirectional, {{0, Rgb(0, 0, 0)}, {50, Rgb(1, 1, 1)}, {52, Rgb(2, 2, 2)}, {100, Rgb(3, 3, 3)}});
  // The stop at 50 lies at 94.5 pixels into the ramp, the one at 52 at 98.3.
  const struct {
    int32_t x, stop;
  } cases[] = {{-20, 0}, {5, 0},   {9, 0},    {10, -1}, {95, -1}, {96, 1},
               {101, 1}, {104, 2}, {108, -1}, {194, 3}, {400, 3}};
  for (const auto& c : cases) EXPECT_EQ(HitTestStop(ink, kBar, c.x), c.stop) << c.x;
}

TEST_F(RampBar, EndStopsAreSelectedButNeitherDraggedNorRemoved) {
  lm::GradientInk ink = FourStops();
  int32_t selected = 2;
  EXPECT_FALSE(PressOnStop(ink, kBar, 5, selected));
  EXPECT_EQ(selected, 0);
  EXPECT_FALSE(PressOnStop(ink, kBar, 194, selected));
  EXPECT_EQ(selected, 3);
  EXPECT_TRUE(PressOnStop(ink, kBar, 5 + 57, selected));  // the stop at 30
  EXPECT_EQ(selected, 1);
  for (int32_t x : {5, 194, 150}) EXPECT_FALSE(RemoveStopAt(ink, kBar, x, selected)) << x;
  EXPECT_EQ(Positions(ink), (std::vector<int32_t>{0, 30, 60, 100}));
  ASSERT_TRUE(RemoveStopAt(ink, kBar, 5 + 113, selected));  // the stop at 60
  EXPECT_EQ(Positions(ink), (std::vector<int32_t>{0, 30, 100}));
  EXPECT_EQ(ink.stops[1].color.components[1], 65535);
  EXPECT_EQ(selected, 0);
}

TEST_F(RampBar, ADraggedStopReordersAndTheSelectionFollows) {
  lm::GradientInk ink = FourStops();
  int32_t selected = 1;
  // Past the stop at 60, to 80 percent: trunc(152 x 100 / 189).
  const DragStep step = DragStopTo(ink, 1, kBar, 157, selected);
  EXPECT_EQ(step.position, 80);
  EXPECT_EQ(step.index, 2);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(Positions(ink), (std::vector<int32_t>{0, 60, 80, 100}));
  EXPECT_EQ(ink.stops[2].color.components[1], 65535);  // the green stop moved
  FinishStopDrag(ink, step, kBar, 157, selected);
  EXPECT_EQ(selected, 2);
  // Dragged onto the start, the stop gives way and the start keeps red.
  const DragStep toStart = DragStopTo(ink, 2, kBar, -30, selected);
  EXPECT_EQ(toStart.position, 0);
  FinishStopDrag(ink, toStart, kBar, -30, selected);
  EXPECT_EQ(Positions(ink), (std::vector<int32_t>{0, 60, 100}));
  EXPECT_EQ(ink.stops[0].color.components[0], 65535);
  EXPECT_EQ(ink.stops[0].color.components[1], 0);
  EXPECT_EQ(selected, 0);
}

// Red to blue over the whole ramp: a level a step.
TEST_F(RampBar, AnInsertedStopLeavesTheRampAsItWas) {
  for (int32_t x : {5 + 70, 5 + 130, 5 + 180}) {
    lm::GradientInk ink = Ink(lm::kGradientDirectional, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}});
    const std::vector<uint8_t> before = RampTable(ink);
    int32_t selected = 0;
    ASSERT_EQ(InsertStopAt(ink, kBar, x, selected), 0) << x;
    EXPECT_EQ(ink.stops.size(), 3u) << x;
    EXPECT_EQ(ink.header.stopCount, 3) << x;
    EXPECT_TRUE(std::is_sorted(ink.stops.begin(), ink.stops.end(),
                               [](const auto& a, const auto& b) { return a.position < b.position; }));
    const std::vector<uint8_t> after = RampTable(ink);
    int most = 0;
    for (size_t i = 0; i < before.size(); ++i) most = std::max(most, std::abs(int(before[i]) - int(after[i])));
    EXPECT_LE(most, 1) << x;
    EXPECT_EQ(ink.stops[size_t(selected)].position, int32_t(float(x - 5) / 189.0f * 100.0)) << x;
  }
}

TEST_F(RampBar, InsertionStopsAtWhatTheWorkingRecordHolds) {
  lm::GradientInk ink = FourStops();
  ink.stops.clear();
  for (int32_t i = 0; i < lm::kGradientRecordMaxColors - 1; ++i) {
    lm::GradientStop stop{};
    stop.position = i == lm::kGradientRecordMaxColors - 2 ? 100 : i * 3;
    stop.color = Rgb(uint16_t(i * 2000), 0, 0);
    ink.stops.push_back(stop);
  }
  ink.header.stopCount = int32_t(ink.stops.size());
  int32_t selected = 0;
  ASSERT_EQ(InsertStopAt(ink, kBar, 5 + 180, selected), 0);  // at 95 percent
  ASSERT_EQ(ink.stops.size(), size_t(lm::kGradientRecordMaxColors));
  const std::vector<int32_t> full = Positions(ink);
  EXPECT_EQ(InsertStopAt(ink, kBar, 5 + 185, selected), lm::kResultRefused);
  EXPECT_EQ(Positions(ink), full);
}

}  // namespace
