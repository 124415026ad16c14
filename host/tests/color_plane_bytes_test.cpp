// ColorToPlaneBytes: a colour record as one pixel of each colour model,
// beside the pixel conversions the images use.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/image_color.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"

namespace {

class ColorPlaneBytesTest : public ::testing::Test {
 protected:
  lm::HostProcs& procs() { return host_.procs(); }
  lm::host::Host host_;
};

TEST_F(ColorPlaneBytesTest, EachModelGetsThePixelItsImagesWouldHold) {
  lm::ColorRecord orange{};
  const lm::RGBColor16 rgb16{65535, 32896, 0};  // 255, 128, 0
  procs().SetColorRGB(&rgb16, &orange);
  uint8_t bytes[4] = {9, 9, 9, 9};
  procs().ColorToPlaneBytes(&orange, lm::kColorModelRGB, bytes);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 128);
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[3], 9) << "three planes";
  const uint8_t rgb[3] = {255, 128, 0};
  uint8_t lab[3], cmyk[4];
  lm::host::RgbToLab(rgb, lab);
  lm::host::RgbToCmyk(rgb, cmyk);
  procs().ColorToPlaneBytes(&orange, lm::kColorModelLab, bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), std::vector<uint8_t>(lab, lab + 3));
  procs().ColorToPlaneBytes(&orange, lm::kColorModelCMYK, bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), std::vector<uint8_t>(cmyk, cmyk + 4));
  procs().ColorToPlaneBytes(&orange, lm::kColorModelGray, bytes);
  EXPECT_EQ(bytes[0], lm::host::RgbToGray(rgb));

  // A Lab record gives its own components; a CMYK one its inks as 255 - ink.
  lm::ColorRecord stored{};
  stored.model = lm::FourCC("Lab ");
  stored.components[0] = 65535;      // L 100
  stored.components[1] = 128 * 257;  // a 0
  stored.components[2] = 200 * 257;  // b 72
  procs().ColorToPlaneBytes(&stored, lm::kColorModelLab, bytes);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 128);
  EXPECT_EQ(bytes[2], 200);
  const lm::CMYKColor16 ink{65535, 0, 32896, 0};
  procs().CmykToColorSpec(&ink, &stored);
  procs().ColorToPlaneBytes(&stored, lm::kColorModelCMYK, bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0, 255, 127, 255}));

  // No colour, or a model without planes, writes nothing.
  uint8_t untouched[4] = {7, 7, 7, 7};
  procs().ColorToPlaneBytes(nullptr, lm::kColorModelRGB, untouched);
  procs().ColorToPlaneBytes(&orange, 99, untouched);
  EXPECT_EQ(std::vector<uint8_t>(untouched, untouched + 4), (std::vector<uint8_t>{7, 7, 7, 7}));
}

}  // namespace
