// The matte library against a channel of the stand-in host.
#include "mattekit/matte.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/host.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::mattekit {
namespace {

class MatteTest : public ::testing::Test {
 protected:
  MatteTest() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    Services().channel->NewChannel(256, 256, 8, &channel);
  }
  ~MatteTest() override {
    Services().channel->DisposeChannel(channel);
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  // Every pixel of the rectangle's first row gets transparency `a`.
  void SetAlpha(const Rect16& rect, uint8_t a) {
    const Rect32 area{rect.top, rect.left, rect.bottom, rect.right};
    Services().channel->FillChannelRect(channel, &area, a);
  }

  host::Host host;
  Channel* channel = nullptr;
};

TEST_F(MatteTest, UnmatteAndMatteFollowTheirFormulasForEveryChannelCount) {
  struct Case {
    uint8_t a, in, unmatted, matted;
    bool fromMatting;  // v >= 255 - a: a value matting can give, so unmatting it is defined
  };
  // Unmatte (v + a - 255) x 255 / a; matte 255 - a + a x c / 255.
  const Case cases[] = {{128, 255, 255, 255, true}, {128, 200, 145, 227, true}, {128, 177, 99, 215, true},
                        {128, 100, 0, 177, false},  {0, 100, 0, 255, true},     {255, 100, 100, 100, true}};
  for (int32_t n = 1; n <= 4; ++n) {
    for (const Case& c : cases) {
      const Rect16 rect{130, 140, 132, 143};  // inside one tile, not the first
      SetAlpha(rect, c.a);
      std::vector<uint8_t> in(2 * 3 * n, c.in), out(in.size(), 7);
      ASSERT_EQ(UnmatteFromWhite(channel, rect, n, in.data(), 3 * n, out.data(), 3 * n), 0);
      if (c.fromMatting) {
        EXPECT_EQ(out, std::vector<uint8_t>(out.size(), c.unmatted)) << "unmatte n=" << n << " a=" << int(c.a);
      }
      ASSERT_EQ(MatteOverWhite(channel, rect, n, in.data(), 3 * n, out.data(), 3 * n), 0);
      EXPECT_EQ(out, std::vector<uint8_t>(out.size(), c.matted)) << "matte n=" << n << " a=" << int(c.a);
    }
  }
}

TEST_F(MatteTest, MergeFollowsItsFormulaPlaneByPlane) {
  // m = 0: k = 255 and p is stored; p = t = 0, m = 255, o = 0: v = -255, stored as 0.
  const uint8_t alpha[2] = {0, 0}, mask[2] = {0, 255};
  const uint8_t pixels[4] = {40, 90, 0, 0};
  uint8_t out[4] = {1, 1, 1, 1};
  MergeTransparencyPlane(1, 2, pixels, 2, 4, alpha, 2, mask, 2, out, 4, 2, 0);
  MergeTransparencyPlane(1, 2, pixels + 1, 2, 4, alpha, 2, mask, 2, out + 1, 4, 2, 0);
  EXPECT_EQ(out[0], 40);
  EXPECT_EQ(out[1], 90);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 0);
  // Through a channel: t = 200, m = 128, o = 100 gives k = 177, v = 177 + 50 + 200 - 255 - 138 = 34.
  const Rect16 rect{5, 5, 6, 7};
  SetAlpha(rect, 200);
  const uint8_t coverage[2] = {128, 128}, opacity[2] = {100, 100}, two[4] = {50, 50, 50, 50};
  uint8_t merged[4] = {};
  ASSERT_EQ(MergeTransparency(channel, rect, 2, two, 4, coverage, 2, merged, 4, opacity), 0);
  EXPECT_EQ(merged[0], 34);
  EXPECT_EQ(merged[3], 34);
}

int gPlaneCalls = 0;
void CountingPlane(int32_t, int32_t, const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t) {
  ++gPlaneCalls;
}

TEST_F(MatteTest, OnePlaneGoesToTheHostsPlaneRoutinesAndALockRefusalTouchesNothing) {
  PixelOpsService& ops = *Services().pixelOps;
  const PixelMatte matte = ops.MattePlane, unmatte = ops.UnmattePlane;
  ops.MattePlane = ops.UnmattePlane = &CountingPlane;
  uint8_t pixel = 10, out = 3;
  const Rect16 rect{0, 0, 1, 1};
  UnmatteFromWhite(channel, rect, 1, &pixel, 1, &out, 1);
  MatteOverWhite(channel, rect, 1, &pixel, 1, &out, 1);
  ops.MattePlane = matte;
  ops.UnmattePlane = unmatte;
  EXPECT_EQ(gPlaneCalls, 2);
  EXPECT_EQ(out, 3);
  // Outside the channel there is no tile to lock.
  const Rect16 outside{300, 300, 301, 301};
  EXPECT_NE(MatteOverWhite(channel, outside, 3, &pixel, 1, &out, 1), 0);
  EXPECT_EQ(out, 3);
  // Counts outside 1..4 leave the destination alone and still answer 0.
  EXPECT_EQ(MatteOverWhite(channel, rect, 5, &pixel, 1, &out, 1), 0);
  EXPECT_EQ(out, 3);
}

}  // namespace
}  // namespace lm::mattekit
