// Lens Flare: the renderer called directly (elements outside the rendered
// rectangle cost nothing, the light point's weights, the saturating
// intensity) and the filter through the host (selector 28's block, Cancel,
// a thumbnail that cannot be had).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../lens_flare.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kLensFlare = 18256;

LensFlareSettings Flare(double x, double y, double zoom, double intensity) {
  LensFlareSettings s{};
  s.x = x, s.y = y, s.zoom = zoom, s.intensity = intensity;
  return s;
}

// RGB pixels of one grey level, the record set up to render `area` of a
// filter rectangle of `rows` x `columns`.
struct RenderTarget {
  std::vector<uint8_t> in, out;
  FilterRecord record{};
  RenderTarget(int32_t rows, int32_t columns, const Rect16& area, uint8_t level)
      : in(size_t(rows) * size_t(columns) * 3, level), out(in.size(), 0) {
    record.filterRect = {0, 0, int16_t(rows), int16_t(columns)};
    record.inRect = record.outRect = area;
    record.inHiPlane = record.outHiPlane = 2;
    record.inRowBytes = record.outRowBytes = (area.right - area.left) * 3;
    record.inData = in.data();
    record.outData = out.data();
  }
};

TEST(LensFlareRenderTest, ElementsOutsideTheRectangleAreSkippedWhole) {
  const LensFlareSettings s = Flare(0.9, 0.1, 100, 100);
  FlareTable table{};
  BuildFlareTable(s, {0, 0, 400, 400}, table);
  // Row 13 sits on the mirror of the light through the centre.
  EXPECT_DOUBLE_EQ(table.elements[13].x, 200 + (200 - 360) * 1.0);
  EXPECT_DOUBLE_EQ(table.elements[13].y, 200 + (200 - 40) * 1.0);
  // A corner far from every element: no element pixel is visited.
  RenderTarget corner(400, 400, {390, 390, 400, 400}, 10);
  int64_t visited = 0;
  RenderLensFlare(corner.record, s, &table, &visited);
  EXPECT_EQ(visited, 0);
  // Around the mirror point the elements there are visited, and only inside.
  RenderTarget mirror(400, 400, {340, 20, 380, 60}, 10);
  RenderLensFlare(mirror.record, s, &table, &visited);
  EXPECT_GT(visited, 0);
  EXPECT_LE(visited, int64_t(kFlareElementCount) * 40 * 40);
}

TEST(LensFlareRenderTest, TheLightPointTakesEveryGlowAndNoRing) {
  // At the centre every element collapses onto the light.
  const LensFlareSettings centred = Flare(0.5, 0.5, 100, 100);
  FlareTable table{};
  BuildFlareTable(centred, {0, 0, 100, 100}, table);
  for (const FlareElement& e : table.elements) {
    EXPECT_DOUBLE_EQ(e.x, 50);
    EXPECT_DOUBLE_EQ(e.y, 50);
  }
  // Glows 1 to 4 at weight 1 on black: 239, then 245 of the rest, and so on.
  RenderTarget light(100, 100, {50, 50, 51, 51}, 0);
  RenderLensFlare(light.record, centred, nullptr);
  double expect[3] = {0, 0, 0};
  const double glows[4][3] = {{239, 239, 239}, {245, 245, 245}, {255, 38, 43}, {69, 59, 64}};
  for (const auto& glow : glows)
    for (int i = 0; i < 3; ++i) expect[i] = std::trunc(expect[i] + (255 - expect[i]) * (glow[i] / 255.0));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(light.out[size_t(i)], uint8_t(expect[i])) << i;
  // At 300 % a layer colour above 85 counts as full: glow 1 alone would give 255.
  RenderTarget bright(100, 100, {50, 50, 51, 51}, 0);
  RenderLensFlare(bright.record, Flare(0.5, 0.5, 100, 300), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bright.out[size_t(i)], 255) << i;
}

class LensFlareTest : public PixelfxTest {};

TEST_F(LensFlareTest, OnlyA32ByteBlockSetsTheParameters) {
  ImageDoc& first = NewImage(kModeRGB, 40, 40, false, [](int, int, int) { return uint8_t(30); });
  ASSERT_EQ(Run(kLensFlare, first).result, 0);
  const std::vector<uint8_t> defaults = Plane(first, 0);
  const double block[4] = {0.1, 0.9, 60, 250};
  uint8_t longer[40] = {};
  std::memcpy(longer, block, sizeof block);
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kLensFlare}, longer, 40), 0);
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kLensFlare}, longer, 24), 0);
  ImageDoc& same = NewImage(kModeRGB, 40, 40, false, [](int, int, int) { return uint8_t(30); });
  ASSERT_EQ(Run(kLensFlare, same).result, 0);
  EXPECT_EQ(Plane(same, 0), defaults);
  // Out of the dialog's ranges: ignored too.
  const double wild[4] = {0.5, 0.5, 5000, 100};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kLensFlare}, wild, 32), 0);
  ImageDoc& still = NewImage(kModeRGB, 40, 40, false, [](int, int, int) { return uint8_t(30); });
  ASSERT_EQ(Run(kLensFlare, still).result, 0);
  EXPECT_EQ(Plane(still, 0), defaults);
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kLensFlare}, block, 32), 0);
  ImageDoc& moved = NewImage(kModeRGB, 40, 40, false, [](int, int, int) { return uint8_t(30); });
  ASSERT_EQ(Run(kLensFlare, moved).result, 0);
  EXPECT_NE(Plane(moved, 0), defaults);
}

TEST_F(LensFlareTest, CancelAndAThumbnailThatCannotBeHadLeaveNothingHeld) {
  host::FilterRunOptions shown;
  shown.showDialog = true;
  ImageDoc& image = NewImage(kModeRGB, 200, 200, false, [](int, int r, int c) { return uint8_t(r + c); });
  const std::vector<uint8_t> before = Plane(image, 0);
  // The settings block, made by a first run, stays with the host.
  ASSERT_EQ(Run(kLensFlare, NewImage(kModeRGB, 2, 2, false, [](int, int, int) { return uint8_t(0); })).result, 0);
  const uint64_t live = host().memory().liveBytes();
  host().ui().script().PressItem(2);
  EXPECT_EQ(Run(kLensFlare, image, shown).result, -128);
  EXPECT_EQ(host().memory().liveBytes(), live);
  EXPECT_EQ(Plane(image, 0), before);
  // Room for the flare table but not the thumbnail's 96 x 96 x 3 bytes.
  host().memory().SetLimit(live + 4000);
  const host::FilterRunResult run = Run(kLensFlare, image, shown);
  host().memory().SetLimit(host::Memory::kDefaultLimit);
  EXPECT_EQ(run.result, -108);
  EXPECT_EQ(host().memory().liveBytes(), live);
  EXPECT_EQ(Plane(image, 0), before);
  ASSERT_FALSE(host().alerts().shown().empty());
  EXPECT_NE(host().alerts().shown().back().message.find("Error Creating Preview"), std::string::npos);
}

}  // namespace
}  // namespace lm::pixelfx
