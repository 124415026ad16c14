// Emboss: the neighbours its angle and height choose, the host kernel's
// formula on grey planes, the one grey that scales every colour, and the
// values it refuses.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

#include "host/memory.h"
#include "pixelfx_fixture.h"
#include "platform/cursors.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kEmboss = 16420;

uint8_t Ripple(int p, int r, int c) { return uint8_t((p * 41 + r * 23 + c * 19 + r * c * 5) % 256); }

class EmbossTest : public PixelfxTest {
 protected:
  EmbossTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, Ripple);
    EXPECT_EQ(Run(kEmboss, first).result, 0);  // the settings block exists from now on
  }
  int16_t Set(double angle, double height, int32_t amount) {
    uint8_t block[24] = {};
    std::memcpy(block, &angle, 8);
    std::memcpy(block + 8, &height, 8);
    std::memcpy(block + 16, &amount, 4);
    return filters().SetParameterBlock({kModuleCode, kEmboss}, block, 24);
  }
};

TEST_F(EmbossTest, GreyPlanesFollowTheKernelWithTheChosenNeighbours) {
  struct Case {
    double angle, height;
    int32_t amount;
    int rowsDownA, columnsLeftA, rowsDownB, columnsLeftB;
  };
  const Case cases[] = {
      {0, 1, 100, 0, 0, 0, 1},   // near 0: A is the pixel itself
      {0, 2, 100, 0, 1, 0, 1},   // both one to the left
      {90, 4, 60, 2, 0, 2, 0},   // the cosine just below 0 rounds to no column
      {45, 3, 250, 1, 1, 1, 1},  // one down and one left each
      {180, 5, 100, 0, -2, 0, -3},
  };
  constexpr int kRows = 40, kColumns = 37;
  for (const Case& c : cases) {
    ASSERT_EQ(Set(c.angle, c.height, c.amount), 0);
    ImageDoc& image = NewImage(kModeGray, kRows, kColumns, false, Ripple);
    const std::vector<uint8_t> in = Plane(image, 0);
    ASSERT_EQ(Run(kEmboss, image).result, 0);
    auto at = [&](int r, int col) {
      return int(in[size_t(std::clamp(r, 0, kRows - 1) * kColumns + std::clamp(col, 0, kColumns - 1))]);
    };
    std::vector<uint8_t> expected(in.size());
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kColumns; ++col) {
        const int d =
            2 * at(r, col) - at(r + c.rowsDownA, col - c.columnsLeftA) - at(r + c.rowsDownB, col - c.columnsLeftB);
        expected[size_t(r * kColumns + col)] = uint8_t(std::clamp(128 + c.amount * d / 100, 0, 255));
      }
    EXPECT_EQ(Plane(image, 0), expected) << "angle " << c.angle << " height " << c.height;
  }
}

TEST_F(EmbossTest, ColoursAreScaledByOneGreyAndTransparencyStays) {
  ASSERT_EQ(Set(30, 3, 200), 0);
  ImageDoc& image = NewImage(kModeRGB, 24, 21, true, [](int p, int r, int c) {
    return p == 3 ? uint8_t(r * 10) : uint8_t((c / 5 + r / 6) % 2 ? 255 - p * 40 : 30 + p * 20);
  });
  std::vector<std::vector<uint8_t>> before;
  for (int p = 0; p < 4; ++p) before.push_back(Plane(image, p));
  ASSERT_EQ(Run(kEmboss, image).result, 0);
  std::vector<std::vector<uint8_t>> after;
  for (int p = 0; p < 4; ++p) after.push_back(Plane(image, p));
  EXPECT_EQ(after[3], before[3]);
  int changed = 0;
  for (size_t i = 0; i < before[0].size(); ++i) {
    bool one = false;
    for (int e = 0; e < 256 && !one; ++e)
      one = after[0][i] == before[0][i] * e / 255 && after[1][i] == before[1][i] * e / 255 &&
            after[2][i] == before[2][i] * e / 255;
    EXPECT_TRUE(one) << "pixel " << i;
    changed += after[0][i] != before[0][i] ? 1 : 0;
  }
  EXPECT_GT(changed, 0);
}

TEST_F(EmbossTest, OutOfRangeValuesAreRefused) {
  ASSERT_EQ(Set(10, 3, 50), 0);
  const auto* s = static_cast<const uint8_t*>(filters().Parameters({kModuleCode, kEmboss}));
  for (const auto& [angle, height, amount] :
       {std::tuple{361.0, 2.0, 100}, std::tuple{-1.0, 2.0, 100}, std::tuple{0.0, 0.5, 100}, std::tuple{0.0, 33.0, 100},
        std::tuple{0.0, 2.0, 0}, std::tuple{0.0, 2.0, 501}}) {
    EXPECT_NE(Set(angle, height, amount), 0) << angle << " " << height << " " << amount;
    double stored = 0;
    std::memcpy(&stored, s, 8);
    EXPECT_EQ(stored, 10.0);
  }
}

// The dial of 80 x 80 units: inset by 3, its radius is 37 about (40, 40);
// a pointer d units out picks height trunc(d x 32 / 37).
TEST_F(EmbossTest, TheDialMovesItsHandleOnlyFromAPressNearTheStoredHeight) {
  struct Case {
    double pressX, pressY, dragX, dragY;
    double height, angle;  // after the drag, from height 10 and angle 0
  };
  const Case cases[] = {
      {52, 40, 40, 20, 17, 89},   // on the handle (height 10): both follow
      {55, 40, 70, 40, 25, 0},    // height 12, within 3: both follow
      {52, 40, 80, 40, 10, 0},    // dragged past the rim (34): the height stays
      {10, 40, 40, 60, 10, 271},  // height 25, far off: the angle turns alone
  };
  for (const Case& c : cases) {
    ImageDoc& image = NewImage(kModeGray, 8, 8, false, Ripple);
    host::FilterRunOptions options;
    options.showDialog = true;
    host()
        .ui()
        .script()
        .SetValue(105, 10)
        .SetValue(103, 0)
        .Queue(ItemPointer(107, 0, c.pressX, c.pressY))
        .Queue(ItemPointer(107, 1, c.dragX, c.dragY))
        .Queue(ItemPointer(107, 2, c.dragX, c.dragY))
        .PressItem(1);
    ASSERT_EQ(Run(kEmboss, image, options).result, 0);
    double angle = 0, height = 0;
    std::memcpy(&angle, filters().Parameters({kModuleCode, kEmboss}), 8);
    std::memcpy(&height, static_cast<const uint8_t*>(filters().Parameters({kModuleCode, kEmboss})) + 8, 8);
    EXPECT_EQ(height, c.height) << c.pressX << "," << c.pressY << " to " << c.dragX << "," << c.dragY;
    EXPECT_EQ(angle, c.angle) << c.pressX << "," << c.pressY << " to " << c.dragX << "," << c.dragY;
    // The drag ends on the dial's own pointing cursor, an image of the module's.
    platform::CursorInfo cursor;
    ASSERT_TRUE(platform::DescribeCursor(platform::GetCursor(), &cursor));
    EXPECT_EQ(cursor.id, 5008u);
    EXPECT_EQ(std::pair(cursor.width, cursor.height), std::pair(32, 32));
    EXPECT_NE(cursor.andPlane, nullptr);
  }
}

// The colour pass's planes that cannot be made end the pass with the host's
// alert and the out-of-memory status, the image as it was and nothing left.
TEST_F(EmbossTest, PlanesThatCannotBeMadeEndThePassWithTheAlert) {
  ImageDoc& image = NewImage(kModeRGB, 60, 60, false, Ripple);
  std::vector<std::vector<uint8_t>> before;
  for (int p = 0; p < 3; ++p) before.push_back(Plane(image, p));
  const uint64_t live = host().memory().liveBytes();
  const size_t alerts = host().alerts().shown().size();
  host().memory().SetLimit(live + 4000);  // room for the settings, not for the 62 x 62 + 60 x 60 planes
  const host::FilterRunResult run = Run(kEmboss, image);
  host().memory().SetLimit(host::Memory::kDefaultLimit);
  EXPECT_EQ(run.result, -108);
  ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_EQ(host().alerts().shown().back().error, -108);
  EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("make room for the filter"));
  EXPECT_EQ(host().memory().liveBytes(), live);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(image, p), before[size_t(p)]) << p;
}

}  // namespace
}  // namespace lm::pixelfx
