// The raster port paints what the paint attributes say: 8 x 8 patterns
// fixed to the page, dashed pens cut back under their arrowheads, and
// gradient owners receive the placement stored with the object.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "paint_fixture.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
using lm::host::RgbPixel;

using paintprobe::F;
constexpr RgbPixel kRed{255, 0, 0}, kWhite{255, 255, 255}, kBlack{0, 0, 0}, kBlue{0, 0, 255};

class PaintDrawTest : public paintprobe::PaintFixture {
 protected:
  // One pixel a point, hard edges: each pixel is what covers its centre.
  std::unique_ptr<lm::host::RasterTarget> Draw() {
    auto raster = std::make_unique<lm::host::RasterTarget>(FixedRect{0, 0, F(100), F(100)}, 72);
    raster->SetAntialias(false);
    host().drawing().SetRaster(raster.get());
    EXPECT_EQ(host().drawing().DrawPage(page, nullptr), 0);
    host().drawing().SetRaster(nullptr);
    return raster;
  }
};

TEST_F(PaintDrawTest, PatternsDashesArrowheadsAndGradientPlacementAsTheProbeSetThem) {
  ASSERT_EQ(modules.Send(probe, paintprobe::kOwnGradients), 1);
  const paintprobe::PaintRequest request = PaintThree();
  const lm::StrokeRecord wide{F(3), F(3), 0, 0, F(4), lm::kCapButt, lm::kJoinMiter, 0};
  ASSERT_EQ(procs().SetObjectStrokeData(request.patterned, lm::kStrokePlain, &wide, sizeof wide), 0);
  // An 'ObFl' fill without a placement of its own.
  const ObjectRef plain = Placed(lm::kObjectRect, {F(60), F(60), F(80), F(90)});
  const uint32_t words[paintprobe::kInkWords] = {223, 0, 0};
  ASSERT_EQ(procs().SetObjectFillInkData(plain, lm::kInkObjectFill, words, sizeof words, ""), 0);
  const auto raster = Draw();

  // The checker, red on white, bit for bit from the page's origin (inside
  // the reach of the 3-point pen striped blue on white).
  for (int y = 12; y < 28; ++y) {
    for (int x = 12; x < 28; ++x) {
      const bool set = ((y % 2 == 0 ? 0xAA : 0x55) >> (7 - x % 8)) & 1;
      ASSERT_EQ(raster->Rgb(x, y), set ? kRed : kWhite) << x << ", " << y;
    }
  }
  EXPECT_EQ(raster->Rgb(20, 10), kBlue) << "the pen's stripes: even rows are set";
  EXPECT_EQ(raster->Rgb(20, 9), kWhite);
  EXPECT_EQ(raster->Rgb(20, 30), kBlue);
  EXPECT_EQ(raster->Rgb(20, 29), kWhite);

  // The 3-point green pen, dashed 6 on and 3 off from the start the
  // arrowhead leaves (15), and triangles 5 long at both ends.
  const RgbPixel green = raster->Rgb(17, 49);
  EXPECT_EQ(green.g, 156);
  EXPECT_EQ(raster->Rgb(22, 49), kWhite) << "a gap of the dash";
  EXPECT_EQ(raster->Rgb(25, 49), green);
  EXPECT_EQ(raster->Rgb(88, 50), green) << "the end's arrowhead near its tip";
  EXPECT_EQ(raster->Rgb(88, 51), kWhite) << "the line stops under the arrowhead";
  EXPECT_EQ(raster->Rgb(11, 50), green) << "the start's arrowhead near its tip";
  EXPECT_EQ(raster->Rgb(11, 48), kWhite);
  EXPECT_EQ(raster->Rgb(92, 50), kWhite) << "nothing past the tip";

  // The owner of 'ObFl' drew both fills: the placed one with its layout,
  // the other spread over its area.
  const paintprobe::PaintLog log = TakeLog();
  ASSERT_EQ(log.fills, 2);
  const lm::FillGeometry half{{0, 0, F(30), F(40), F(30), F(20), 0, 0, F(30), F(20)}};
  EXPECT_EQ(std::memcmp(&log.geometries[0], &half, sizeof half), 0);
  const lm::FillGeometry spread{{0, 0, F(20), F(30), F(20), F(30), 0, 0, F(20), F(30)}};
  EXPECT_EQ(std::memcmp(&log.geometries[1], &spread, sizeof spread), 0);
  lm::FillGeometry defaults{};
  const FixedRect area{F(60), F(60), F(80), F(90)};
  procs().DefaultFillGeometry(&area, &defaults);
  EXPECT_EQ(std::memcmp(&defaults, &spread, sizeof spread), 0);
}

TEST_F(PaintDrawTest, TheTransferModeDecidesTheColoursOfThePattern) {
  const uint8_t rows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
  const lm::RGBColor16 red{65535, 0, 0}, blue{0, 0, 65535};
  struct Case {
    int16_t mode;
    RgbPixel left, right;  // the 1 bits, the 0 bits
  } cases[] = {{8, kRed, kBlue}, {9, kRed, kWhite}, {10, kBlack, kWhite}, {11, kBlue, kWhite}, {12, kBlue, kRed}};
  for (const Case& c : cases) {
    const ObjectRef rect = Placed(lm::kObjectRect, {F(0), F(0), F(16), F(16)});
    ASSERT_EQ(procs().SetObjectFillPattern(rect, rows, 8, 8, &red, &blue, c.mode, 2, 2), 0);
    const auto raster = Draw();
    // Bits two points wide: columns 0 to 7 are the set half of the first byte.
    EXPECT_EQ(raster->Rgb(3, 5), c.left) << "mode " << c.mode;
    EXPECT_EQ(raster->Rgb(11, 5), c.right) << "mode " << c.mode;
    procs().DisposeObject(rect);
  }
}

TEST_F(PaintDrawTest, APenOfAModulesInkIsTheAreaThePenCoversFilledByItsOwner) {
  ASSERT_EQ(modules.Send(probe, paintprobe::kOwnGradients), 1);
  const ObjectRef line = Line({F(50), F(10)}, {F(50), F(90)});
  const uint32_t words[paintprobe::kInkWords] = {223, 0, 0};
  ASSERT_EQ(procs().SetObjectPenInkData(line, lm::kInkObjectFill, words, sizeof words, ""), 0);
  const lm::StrokeRecord pen{F(4), F(4), 0, 0, F(4), lm::kCapButt, lm::kJoinMiter, 0};
  ASSERT_EQ(procs().SetObjectStrokeData(line, lm::kStrokePlain, &pen, sizeof pen), 0);
  const lm::FillGeometry laid{{0, 0, F(4), F(80), F(4), F(40), 0, 0, F(4), F(40)}};
  ASSERT_EQ(procs().SetObjectPenGradient(line, &laid), 0);
  const auto raster = Draw();
  const paintprobe::PaintLog log = TakeLog();
  ASSERT_EQ(log.fills, 1);
  EXPECT_EQ(log.lastInk, procs().GetObjectPenInk(line));
  EXPECT_EQ(std::memcmp(&log.geometries[0], &laid, sizeof laid), 0);
  EXPECT_EQ(log.lastArea, (FixedRect{F(48), F(10), F(52), F(90)})) << "butt ends, two points each side";
  EXPECT_EQ(raster->Rgb(50, 50), kWhite) << "the host paints nothing of it itself";
}

}  // namespace
