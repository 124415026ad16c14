// Parallel-line data without a document: the path each mode makes, and the
// spacings of the lines with and without one common spacing.
#include <gtest/gtest.h>

#include <vector>

#include "engine_host.h"
#include "objects/parallel_lines.h"
#include "sdk/byte_order.h"

namespace {

using namespace lm::legacydoc;

// Windows data of `lines` entries at `offsets` (points, side flag set when
// not negative) and four points of the box.
std::vector<uint8_t> StoredParallelLines(int16_t mode, const std::vector<int32_t>& offsets, bool common = false,
                                         int32_t spacing = 0) {
  std::vector<uint8_t> d(30 + offsets.size() * 182 + 4 * 8, 0);
  lm::StoreLE16(&d[2], 4);
  lm::StoreLE16(&d[4], uint16_t(mode));
  lm::StoreLE16(&d[6], uint16_t(offsets.size()));
  lm::StoreLE16(&d[8], common ? 1 : 0);
  for (size_t i = 0; i < offsets.size(); ++i) {
    uint8_t* e = &d[30 + 182 * i];
    lm::StoreLE16(e, offsets[i] >= 0 ? 1 : 0);
    lm::StoreLE32(e + 12, uint32_t((offsets[i] < 0 ? -offsets[i] : offsets[i]) << 16));
  }
  if (common && offsets.size() > 1) lm::StoreLE32(&d[224], uint32_t(spacing << 16));
  const int32_t fractions[4][2] = {{0, 0}, {0, 65536}, {65536, 65536}, {65536, 0}};
  for (size_t i = 0; i < 4; ++i) {
    lm::StoreLE32(&d[30 + offsets.size() * 182 + 8 * i], uint32_t(fractions[i][0]));
    lm::StoreLE32(&d[34 + offsets.size() * 182 + 8 * i], uint32_t(fractions[i][1]));
  }
  return d;
}

TEST(ParallelLines, ModesMakeOpenClosedAndSmoothPaths) {
  fixtures::EngineHost host;
  const lm::FixedRect box{10 << 16, 20 << 16, 110 << 16, 220 << 16};
  struct Case {
    int16_t mode;
    bool closed, smooth;
  } const cases[] = {{2, false, false}, {3, true, false},     {4, false, true},
                     {5, true, true},   {0x12, false, false}, {0x15, true, true}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> d = StoredParallelLines(c.mode, {0});
    ParallelLinePath path;
    ASSERT_TRUE(ReadParallelLinePath(d.data(), uint32_t(d.size()), true, box, &path)) << c.mode;
    EXPECT_EQ(path.kind, kStoredPolygon) << c.mode;
    EXPECT_EQ(path.closed, c.closed) << c.mode;
    EXPECT_EQ(path.smooth, c.smooth) << c.mode;
    ASSERT_EQ(path.points.size(), c.closed ? 5u : 4u) << c.mode;
    EXPECT_EQ(path.points[2].v, 110 << 16) << c.mode;  // the box's far corner
    EXPECT_EQ(path.points[2].h, 220 << 16) << c.mode;
    // A closed path ends where it began, an open one at its fourth point.
    EXPECT_EQ(path.points.back().v, (c.closed ? 10 : 110) << 16) << c.mode;
  }
  // Points claimed past the data, and entries past it, do not read.
  std::vector<uint8_t> d = StoredParallelLines(2, {0, 2});
  ParallelLinePath path;
  EXPECT_FALSE(ReadParallelLinePath(d.data(), uint32_t(d.size() - 1), true, box, &path));
  lm::StoreLE16(&d[6], 500);
  EXPECT_FALSE(ReadParallelLinePath(d.data(), uint32_t(d.size()), true, box, &path));
  EXPECT_TRUE(ParallelLineSpacings(d.data(), uint32_t(d.size()), true).empty());
}

TEST(ParallelLines, SpacingsFollowTheOffsetsOrTheCommonSpacing) {
  struct Case {
    std::vector<int32_t> offsets;
    bool common;
    int32_t spacing;
    std::vector<int32_t> expected;
  } const cases[] = {
      {{0, 2, 6}, false, 0, {0, 2, 4}},
      // Offsets on the other side count negative.
      {{3, -1}, false, 0, {0, 4}},
      // One common spacing: each line's is its distance from the first line's offset.
      {{1, 4, 9}, true, 4, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> d = StoredParallelLines(2, c.offsets, c.common, c.spacing);
    const std::vector<lm::Fixed> got = ParallelLineSpacings(d.data(), uint32_t(d.size()), true);
    ASSERT_EQ(got.size(), c.expected.size()) << c.offsets.size();
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.expected[i] << 16) << c.offsets.size() << " " << i;
  }
}

}  // namespace
