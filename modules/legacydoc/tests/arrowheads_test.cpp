// Arrowheads drawn into the host's pictures: their length by the pen, and
// where the host is told to place the dot and the half heads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine_host.h"
#include "objects/arrowheads.h"
#include "sdk/arrowhead_picture.h"

namespace {

using namespace lm::legacydoc;

ObjectRecord PenRecord(uint8_t width) {
  ObjectRecord r{};
  r.kind = kStoredLine;
  r.penWidth = r.penHeight = width;
  return r;
}

TEST(Arrowheads, TheLengthGrowsWithThePenAboveOnePoint) {
  const ArrowheadParams standard;
  struct Case {
    lm::Fixed pen;
    double length;
  } const cases[] = {{0x8000, 6}, {1 << 16, 12}, {3 << 16, 18}, {(1 << 16) + 1, 12}};
  for (const Case& c : cases) EXPECT_NEAR(ArrowheadLength(standard, c.pen) / 65536.0, c.length, 0.001) << c.pen;
}

// The picture's frame and the block's header of one arrowhead at pen 1.
struct Drawn {
  lm::FixedRect frame;
  lm::ArrowheadPicture header;
};
Drawn Draw(fixtures::EngineHost& host, uint16_t flags) {
  ArrowheadParams params;
  params.flags = flags;
  lm::MemBlock block = MakeArrowheadPicture(params, PenRecord(1));
  EXPECT_NE(block, nullptr) << flags;
  if (block == nullptr) return {};
  lm::HostProcs& procs = host.host.procs();
  Drawn out{{}, lm::LoadArrowheadPicture(block)};
  EXPECT_EQ(procs.GetBlockSize(block), 24 + out.header.pictureSize);
  // The host frames pictures of whole blocks of its own.
  lm::MemBlock picture = procs.AllocMemBlock(out.header.pictureSize, 0);
  std::memcpy(picture, static_cast<uint8_t*>(block) + 24, out.header.pictureSize);
  EXPECT_EQ(procs.GetPictureFrame(picture, &out.frame), 0);
  procs.FreeMemBlock(picture);
  procs.FreeMemBlock(block);
  return out;
}

TEST(Arrowheads, ADotIsCentredOnTheEnd) {
  fixtures::EngineHost host;
  const Drawn dot = Draw(host, kArrowDot);
  EXPECT_EQ(dot.frame.right - dot.frame.left, 24 << 16);
  EXPECT_EQ(dot.header.alongOffset, -(12 << 16));
  EXPECT_EQ(dot.header.acrossOffset, -(12 << 16));
  EXPECT_EQ(dot.header.usePenInk, 1);
}

TEST(Arrowheads, HalfHeadsLieOnTheShaftOnOneSide) {
  fixtures::EngineHost host;
  const Drawn whole = Draw(host, 2);
  const Drawn lower = Draw(host, 2 | kArrowHalfA);
  const Drawn upper = Draw(host, 2 | kArrowHalfB);
  // The tip at 5 points along; the whole head on both sides of the shaft.
  EXPECT_EQ(whole.frame.right, 5 << 16);
  EXPECT_LT(whole.frame.top, 0);
  EXPECT_GT(whole.frame.bottom, 0);
  EXPECT_EQ(whole.header.acrossOffset, -(whole.frame.bottom - whole.frame.top) / 2);
  // A half head keeps the tip, its long side on the shaft and its corner
  // straight across from the middle of the whole head's base.
  EXPECT_EQ(lower.frame.top, 0);
  EXPECT_EQ(lower.frame.bottom, whole.frame.bottom);
  EXPECT_EQ(lower.frame.left, whole.frame.left);
  EXPECT_EQ(upper.frame.bottom, 0);
  EXPECT_EQ(upper.frame.top, whole.frame.top);
  const lm::Fixed k = 34368;  // the pen's share at pen 1
  EXPECT_EQ(upper.header.acrossOffset, -k);
  EXPECT_EQ(lower.header.acrossOffset, lower.frame.top + k - lower.frame.bottom);
  // The path gives way to the head by the base's distance from the tip: the
  // sides are 12 / cos 10 degrees long, 20 degrees off the shaft.
  const double radians = 3.14159265358979 / 180;
  EXPECT_NEAR(whole.header.axisOffset / 65536.0, 12 * std::cos(20 * radians) / std::cos(10 * radians), 0.001);
  EXPECT_EQ(whole.header.alongOffset, whole.frame.left - whole.frame.right);
}

TEST(Arrowheads, APictureDrawnFromAStoredArrowheadGivesItBack) {
  fixtures::EngineHost host;
  const ObjectRecord pen = PenRecord(2);
  const uint16_t kinds[] = {1, 2, 3, kArrowDot, 2 | kArrowHalfA, 3 | kArrowHalfB, 1 | kArrowBar | kArrowOutline};
  for (uint16_t flags : kinds) {
    ArrowheadParams params;
    params.flags = flags;
    lm::MemBlock block = MakeArrowheadPicture(params, pen);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(RecogniseArrowhead(block, host.host.procs().GetBlockSize(block), pen).flags, flags) << flags;
    host.host.procs().FreeMemBlock(block);
  }
  // One of another opening comes back as the standard wedge.
  ArrowheadParams wide;
  wide.flags = 2;
  wide.angle = 35;
  lm::MemBlock block = MakeArrowheadPicture(wide, pen);
  ASSERT_NE(block, nullptr);
  const ArrowheadParams back = RecogniseArrowhead(block, host.host.procs().GetBlockSize(block), pen);
  EXPECT_EQ(back.flags, 1);
  EXPECT_EQ(back.angle, 20);
  host.host.procs().FreeMemBlock(block);
}

}  // namespace
