// Images met during an export: described in place, converted to RGB on
// request.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drawn_image.h"
#include "export_test_support.h"
#include "sdk/services/image_mode_service.h"

namespace lm::exporter::testing {
namespace {

PixelMapRecord Map(int32_t mode, int32_t width, int32_t height, int32_t rowBytes, int32_t pixelStep, int32_t planeStep,
                   const uint8_t* pixels) {
  PixelMapRecord map{};
  map.source = 1;
  map.bottom = height;
  map.right = width;
  map.mode = mode;
  map.rowBytes = rowBytes;
  map.pixelStep = pixelStep;
  map.planeStep = planeStep;
  map.baseAddr = pixels;
  return map;
}

std::string Converted(DrawnImage& image) {
  const auto* data = static_cast<const uint8_t*>(image.m_oImageData.Data());
  return data == nullptr ? "" : std::string(data, data + image.m_dwSize);
}

using ImageTest = EngineTest;

TEST_F(ImageTest, RgbStaysWhereItIsAndOtherModesBecomeInterleavedRgb) {
  const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const PixelMapRecord rgbMap = Map(kModeRGB, 2, 2, 6, 3, 1, rgb);
  DrawnImage kept;
  kept.InitFromPixelMap(&rgbMap, 144, 72, kModeNormal, nullptr, nullptr);
  EXPECT_EQ(kept.ConvertMode(kModeRGB), 1);
  EXPECT_EQ(kept.PixelPointer(), rgb);
  EXPECT_EQ(kept.m_oImageData.Size(), 0u);
  EXPECT_EQ(kept.m_xPosition, 144);
  EXPECT_EQ(kept.m_yPosition, 72);

  const uint8_t grey[4] = {10, 20, 30, 40};
  const PixelMapRecord greyMap = Map(kModeGrayScale, 2, 2, 2, 1, 0, grey);
  DrawnImage expanded;
  expanded.InitFromPixelMap(&greyMap, 0, 0, kModeNormal, nullptr, nullptr);
  ASSERT_EQ(expanded.ConvertMode(kModeRGB), 1);
  EXPECT_EQ(Converted(expanded), std::string("\x0a\x0a\x0a\x14\x14\x14\x1e\x1e\x1e\x28\x28\x28", 12));
  EXPECT_EQ(expanded.PixelPointer(), nullptr);
  EXPECT_EQ(expanded.m_zImageInfo.rowBytes, 6);
  EXPECT_EQ(expanded.m_zImageInfo.imageMode, kModeRGB);
  expanded.FreePixels();

  std::array<uint8_t, 768> table{};
  table[5] = 10, table[256 + 5] = 20, table[512 + 5] = 30;
  const uint8_t index[1] = {5};
  const PixelMapRecord indexedMap = Map(kModeIndexed, 1, 1, 1, 1, 0, index);
  DrawnImage looked;
  looked.InitFromPixelMap(&indexedMap, 0, 0, kModeNormal, table.data(), nullptr);
  ASSERT_EQ(looked.ConvertMode(kModeRGB), 1);
  EXPECT_EQ(Converted(looked), std::string("\x0a\x14\x1e", 3));
  looked.FreePixels();
  EXPECT_TRUE(Checks().empty());
}

TEST_F(ImageTest, TheSizeCountsPlanesOrRows) {
  const PixelMapRecord planar = Map(kModeRGB, 10, 10, 10, 1, 100, nullptr);
  const PixelMapRecord interleaved = Map(kModeRGB, 4, 4, 12, 3, 1, nullptr);
  DrawnImage a, b;
  a.InitFromPixelMap(&planar, 0, 0, kModeNormal, nullptr, nullptr);
  b.InitFromPixelMap(&interleaved, 0, 0, kModeNormal, nullptr, nullptr);
  EXPECT_EQ(a.m_dwSize, 300u);
  EXPECT_EQ(b.m_dwSize, 48u);
}

std::vector<int32_t> gLabCall;
int32_t RecordLab(int32_t rows, int32_t columns, const void*, int32_t sourceRowBytes, int32_t sourceStep,
                  int32_t sourcePlane, void* destination, int32_t destinationRowBytes, int32_t destinationStep,
                  int32_t destinationPlane) {
  gLabCall = {
      rows, columns, sourceRowBytes, sourceStep, sourcePlane, destinationRowBytes, destinationStep, destinationPlane};
  static_cast<uint8_t*>(destination)[0] = 99;
  return 0;
}

TEST_F(ImageTest, LabGoesThroughTheImageModeServiceAndCmykThroughTheHost) {
  ImageModeService& service = *host().services().imageMode;
  const PixelConverter original = service.ConvertPixels;
  service.ConvertPixels = &RecordLab;
  const uint8_t lab[3 * 5 * 2] = {};
  const PixelMapRecord labMap = Map(kModeLab, 5, 2, 15, 3, 1, lab);
  DrawnImage image;
  image.InitFromPixelMap(&labMap, 0, 0, kModeNormal, nullptr, nullptr);
  EXPECT_EQ(image.ConvertMode(kModeRGB), 1);
  service.ConvertPixels = original;
  EXPECT_EQ(gLabCall, (std::vector<int32_t>{2, 5, 15, 3, 1, 15, 3, 1}));
  EXPECT_EQ(Converted(image)[0], char(99));
  image.FreePixels();

  // 255 - ink: no ink is white, full black ink is black.
  const uint8_t cmyk[8] = {255, 255, 255, 255, 255, 255, 255, 0};
  const PixelMapRecord cmykMap = Map(kModeCMYK, 2, 1, 8, 4, 1, cmyk);
  DrawnImage printed;
  printed.InitFromPixelMap(&cmykMap, 0, 0, kModeNormal, nullptr, nullptr);
  ASSERT_EQ(printed.ConvertMode(kModeRGB), 1);
  EXPECT_EQ(Converted(printed), std::string("\xff\xff\xff\x00\x00\x00", 6));
  printed.FreePixels();
}

TEST_F(ImageTest, AnotherTargetIsRefusedAndLeavesTheImageAsItWas) {
  const uint8_t grey[1] = {7};
  const PixelMapRecord map = Map(kModeGrayScale, 1, 1, 1, 1, 0, grey);
  DrawnImage image;
  image.InitFromPixelMap(&map, 0, 0, kModeNormal, nullptr, nullptr);
  EXPECT_EQ(image.ConvertMode(kModeCMYK), 0);
  EXPECT_EQ(image.PixelPointer(), grey);
  EXPECT_EQ(Checks(), (std::vector<std::string>{"unsuported color mode"}));
}

}  // namespace
}  // namespace lm::exporter::testing
