// What the export answers the host's drawing queries, and the combination
// of a path's subpaths through the host's tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "exportkit/errors.h"
#include "flash_combine.h"
#include "flash_draw_queries.h"
#include "flash_memory.h"
#include "host/memory.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"
#include "swfkit/memory.h"

namespace {

using namespace lm::flash;
using lm::DoublePoint;
using lm::DrawState;

DrawState PlainState() {
  DrawState s{};
  s.mode = 1;
  s.textScaleH = s.textScaleV = 0x10000;
  return s;
}

TEST(FlashQueries, TheHostDrawsWhatTheMovieHasNoFormFor) {
  struct Case {
    const char* what;
    void (*change)(DrawState&);
    bool host;
    bool fillElsewhere;
  };
  const Case cases[] = {
      {"plain", [](DrawState&) {}, false, false},
      {"mode 0", [](DrawState& s) { s.mode = 0; }, false, false},
      {"mode 2", [](DrawState& s) { s.mode = 2; }, true, false},
      {"the export's own port mode", [](DrawState& s) { s.mode = 3; }, false, false},
      {"mode 4", [](DrawState& s) { s.mode = 4; }, true, false},
      {"scaled across", [](DrawState& s) { s.textScaleH = 0x18000; }, true, false},
      {"scaled up", [](DrawState& s) { s.textScaleV = 0x8000; }, true, false},
      {"no scale given", [](DrawState& s) { s.textScaleH = s.textScaleV = 0; }, false, false},
      {"pattern fill", [](DrawState& s) { s.fillInkOn = 1, s.fillInkKind = 0x766B666C; }, true, false},
      {"fill ink off", [](DrawState& s) { s.fillInkKind = 0x766B666C; }, false, false},
      {"solid fill", [](DrawState& s) { s.fillInkOn = 1, s.fillInkKind = 1; }, false, false},
      {"outlined text", [](DrawState& s) { s.penInkOn = 1, s.penWidth = s.penHeight = 0x10000; }, true, false},
      {"pen without height", [](DrawState& s) { s.penInkOn = 1, s.penWidth = 0x10000; }, false, false},
      {"stroke effect", [](DrawState& s) { s.effectByte = 1; }, true, false},
      {"filled elsewhere", [](DrawState& s) { s.textStyle = 0x100; }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawState s = PlainState();
    c.change(s);
    bool elsewhere = false;
    EXPECT_EQ(NeedsHostDrawing(s, &elsewhere), c.host);
    EXPECT_EQ(elsewhere, c.fillElsewhere);
  }
}

TEST(FlashQueries, StrokesBecomeOutlinesForAccurateShapesAndWideEditorPens) {
  struct Case {
    int32_t kind;
    bool approximate, player;
    int32_t mode, penKind;
    lm::Fixed width;
    bool outline;
  };
  const Case cases[] = {
      {4, false, true, 1, 1, 0x10000, true},      // rectangle, accurate strokes
      {20, false, true, 1, 1, 0x10000, true},     // every simple kind
      {5, false, true, 1, 1, 0x10000, false},     // a round rectangle is not simple
      {4, true, true, 1, 1, 0x10000, false},      // players draw the pen
      {3, true, false, 1, 1, 0x10000, false},     // editors: a plain solid pen
      {3, true, false, 2, 1, 0x10000, true},      // a drawing mode, wide pen
      {3, true, false, 2, 1, 29, false},          // a hairline
      {3, true, false, 1, 0x766B666C, 30, true},  // a pattern pen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.mode * 10 + int(c.width));
    DrawState s = PlainState();
    s.mode = c.mode;
    s.penInkOn = 1;
    s.penInkKind = c.penKind;
    s.penWidth = c.width;
    EXPECT_EQ(WantsStrokeOutline(s, c.kind, c.approximate, c.player), c.outline);
  }
}

double SignedArea(const DoublePoint* p, int32_t n) {
  double a = 0;
  for (int32_t i = 0; i < n; ++i) {
    const DoublePoint& u = p[i];
    const DoublePoint& v = p[(i + 1) % n];
    a += u.h * v.v - v.h * u.v;
  }
  return a / 2;
}

class FlashCombineTest : public ::testing::Test {
 protected:
  FlashCombineTest() {
    modules.Start({});
    lm::ModuleHostProcs = &modules.host().procs();
    lm::ModuleHostGlobals = &modules.host().globals();
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~FlashCombineTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::testing::ModuleHost modules;
};

std::vector<DoublePoint> Square(double left, double top, double size) {
  return {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}, {left, top}};
}

TEST_F(FlashCombineTest, TheToolGivesTheContoursOfTheAreaWithItsHoles) {
  struct Case {
    const char* what;
    std::vector<std::vector<DoublePoint>> subpaths;
    std::vector<double> areas;  // signed: holes turn the other way
  };
  const Case cases[] = {
      {"a pen's ring", {Square(0, 0, 100), Square(25, 25, 50)}, {10000, -2500}},
      {"apart", {Square(0, 0, 10), Square(50, 0, 10)}, {100, 100}},
      {"one, repeated corners", {{{0, 0}, {0, 0}, {40, 0}, {40, 40}, {40, 40}, {0, 40}}}, {1600}},
      {"a single point", {{{5, 5}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DoublePoint> points;
    std::vector<int32_t> counts;
    for (const auto& s : c.subpaths) {
      points.insert(points.end(), s.begin(), s.end());
      counts.push_back(int32_t(s.size()));
    }
    std::vector<DoublePoint> out;
    std::vector<int32_t> outCounts;
    ASSERT_EQ(CombineSubpaths(0, points.data(), counts.data(), int16_t(counts.size()), out, outCounts), kCombined);
    ASSERT_EQ(outCounts.size(), c.areas.size());
    // The contours turn alike; which way is the tool's.
    size_t q = 0;
    double sign = 0;
    for (size_t i = 0; i < outCounts.size(); ++i) {
      const double area = SignedArea(&out[q], outCounts[i]);
      if (i == 0) sign = area < 0 ? -1 : 1;
      EXPECT_NEAR(area * sign, c.areas[i], 0.01) << i;
      for (int32_t k = 1; k < outCounts[i]; ++k) EXPECT_FALSE(out[q + k] == out[q + k - 1]);
      q += size_t(outCounts[i]);
    }
  }
}

TEST_F(FlashCombineTest, CurvePathsAreFlattenedIntoOneOutline) {
  // A circle of radius 50 in four cubic segments.
  const double k = 50 * 0.5522847498;
  const std::vector<DoublePoint> circle = {
      {100, 50}, {100, 50 + k}, {50 + k, 100}, {50, 100}, {50, 100}, {50 - k, 100}, {0, 50 + k},   {0, 50},
      {0, 50},   {0, 50 - k},   {50 - k, 0},   {50, 0},   {50, 0},   {50 + k, 0},   {100, 50 - k}, {100, 50}};
  const int32_t count = int32_t(circle.size());
  std::vector<DoublePoint> out;
  std::vector<int32_t> outCounts;
  ASSERT_EQ(CombineSubpaths(1, circle.data(), &count, 1, out, outCounts), kCombined);
  ASSERT_EQ(outCounts.size(), 1u);
  EXPECT_NEAR(std::fabs(SignedArea(out.data(), outCounts[0])), M_PI * 2500, 25);
}

using FlashMemoryTest = FlashCombineTest;

TEST_F(FlashMemoryTest, TheLibrarysMemoryIsTheHostsAndARefusalIsReported) {
  lm::host::Memory& memory = modules.host().memory();
  lm::exportkit::ClearErrors();
  {
    HostSwfMemory onHost;
    const uint64_t before = memory.liveBytes();
    auto* one = static_cast<uint8_t*>(lm::swf::SwfAlloc(0));
    ASSERT_NE(one, nullptr);
    *one = 7;  // a usable byte
    EXPECT_EQ(modules.host().procs().GetBlockSize(one), 1u);
    EXPECT_GT(memory.liveBytes(), before);
    lm::swf::SwfFree(one);
    lm::swf::SwfFree(nullptr);
    EXPECT_EQ(memory.liveBytes(), before);
    EXPECT_EQ(lm::exportkit::GetErrorCount(), 0);
    memory.SetLimit(memory.liveBytes() + 100);
    EXPECT_EQ(lm::swf::SwfAlloc(1000), nullptr);
    EXPECT_EQ(lm::exportkit::GetLatestError(), lm::exportkit::kErrorNoMemory);
    memory.SetLimit(lm::host::Memory::kDefaultLimit);
  }
  // Outside a run the library is on the C heap again: the host sees nothing.
  const uint64_t before = memory.liveBytes();
  void* heap = lm::swf::SwfAlloc(64);
  EXPECT_EQ(memory.liveBytes(), before);
  lm::swf::SwfFree(heap);
  lm::exportkit::ClearErrors();
}

TEST_F(FlashMemoryTest, HandlesGrowOrKeepTheirBlock) {
  lm::host::Memory& memory = modules.host().memory();
  lm::exportkit::ClearErrors();
  EXPECT_EQ(HandleLock(nullptr), nullptr);
  FlashHandle handle = nullptr;
  ASSERT_NE(HandleRealloc(&handle, 4), nullptr);  // an empty handle is made
  auto* bytes = static_cast<uint8_t*>(HandleLock(handle));
  std::memcpy(bytes, "abc", 4);
  ASSERT_NE(HandleRealloc(&handle, 4000), nullptr);
  EXPECT_STREQ(static_cast<const char*>(HandleLock(handle)), "abc");
  EXPECT_EQ(lm::exportkit::GetErrorCount(), 0);
  // Refused: the old block stays, whole, and the error is recorded.
  memory.SetLimit(memory.liveBytes() + 10);
  FlashHandle kept = handle;
  EXPECT_EQ(HandleRealloc(&handle, 1 << 20), nullptr);
  memory.SetLimit(lm::host::Memory::kDefaultLimit);
  EXPECT_EQ(handle, kept);
  EXPECT_STREQ(static_cast<const char*>(HandleLock(handle)), "abc");
  EXPECT_EQ(lm::exportkit::GetLatestError(), lm::exportkit::kErrorNoMemory);
  HandleFree(handle);
  HandleFree(nullptr);
  FlashHandle filled = HandleAllocFill(3, 0x5A);
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(filled)[2], 0x5A);
  HandleFree(filled);
  lm::exportkit::ClearErrors();
}

}  // namespace
