// TWAIN acquisition against the imaging layer's fake source: the DIB's
// rows, palette and resolution as the import record takes them, the two
// commands, and the DIBs that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "image_errors.h"
#include "imaging/twain.h"
#include "layer_objects.h"
#include "sdk/messages.h"
#include "sdk/services/channel_service.h"
#include "twain_acquire.h"

namespace lm::rasterport {
namespace {

// A packed DIB: header, 2^bits palette entries below 24 bits, rows padded to 4 bytes.
std::vector<uint8_t> Dib(int32_t width, int32_t height, uint16_t bits, const std::vector<platform::RGBQUAD>& palette,
                         const std::vector<uint8_t>& rows, int32_t pelsPerMeter = 0, uint32_t compression = 0) {
  platform::BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width, h.biHeight = height, h.biPlanes = 1, h.biBitCount = bits, h.biCompression = compression;
  h.biXPelsPerMeter = h.biYPelsPerMeter = pelsPerMeter;
  std::vector<uint8_t> out(sizeof h);
  std::memcpy(out.data(), &h, sizeof h);
  for (const platform::RGBQUAD& q : palette) out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

struct Delivery {
  std::vector<ImportImageRecord> calls;
  std::vector<std::vector<uint8_t>> rows;  // the first row each call hands over
};
Delivery* gDelivery = nullptr;
int16_t RecordRows(ImportImageRecord* record, ImportRequest*) {
  gDelivery->calls.push_back(*record);
  const int32_t bytes = record->depth == 1 ? (record->width + 7) / 8 : record->width * record->colBytes;
  gDelivery->rows.emplace_back(record->data - (record->planeBytes < 0 ? 2 : 0),
                               record->data - (record->planeBytes < 0 ? 2 : 0) + bytes);
  return 0;
}

Delivery Deliver(const std::vector<uint8_t>& dib, int16_t* result) {
  Delivery delivery;
  gDelivery = &delivery;
  ImportImageRecord record;
  ImportRequest request;
  request.rowSink = &RecordRows;
  *result = DeliverDib(record, *reinterpret_cast<const platform::BITMAPINFOHEADER*>(dib.data()), uint32_t(dib.size()),
                       request);
  gDelivery = nullptr;
  return delivery;
}

std::vector<platform::RGBQUAD> GreyRamp(int n) {
  std::vector<platform::RGBQUAD> p;
  for (int i = 0; i < n; ++i) p.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
  return p;
}

TEST(TwainDib, RecordsOfEachDepth) {
  int16_t result = 0;
  // Bottom-up 24-bit 3 x 2: one call, rows running upwards, red first.
  const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  Delivery d = Deliver(Dib(3, 2, 24, {}, rgb, 3780), &result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(d.calls.size(), 1u);
  const ImportImageRecord& c = d.calls[0];
  EXPECT_EQ(
      (std::vector<int>{c.imageMode, c.width, c.height, c.planes, c.hiPlane, c.colBytes, c.rowBytes, c.planeBytes}),
      (std::vector<int>{3, 3, 2, 3, 2, 3, -12, -1}));
  EXPECT_EQ(d.rows[0], (std::vector<uint8_t>{11, 12, 13, 14, 15, 16, 17, 18, 19}));  // the top row
  EXPECT_EQ(c.horizontalResolution, Fixed(3780 * 0.0254 * 65536));
  // 1-bit: a black entry 0 inverts the rows, a white one does not.
  const std::vector<platform::RGBQUAD> blackFirst = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  const std::vector<platform::RGBQUAD> whiteFirst = {{255, 255, 255, 0}, {0, 0, 0, 0}};
  d = Deliver(Dib(8, -1, 1, blackFirst, {0xF0, 0, 0, 0}), &result);
  EXPECT_EQ(d.rows[0], (std::vector<uint8_t>{0x0F}));
  EXPECT_EQ(d.calls[0].imageMode, 0);
  d = Deliver(Dib(8, -1, 1, whiteFirst, {0xF0, 0, 0, 0}), &result);
  EXPECT_EQ(d.rows[0], (std::vector<uint8_t>{0xF0}));
  // 4-bit of height 5: a call a row, top row first, one byte a pixel.
  std::vector<uint8_t> four;
  for (int r = 0; r < 5; ++r) four.insert(four.end(), {uint8_t(0x10 * r + 0x0F), 0x2A, 0, 0});
  d = Deliver(Dib(3, 5, 4, GreyRamp(16), four), &result);
  ASSERT_EQ(d.calls.size(), 5u);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(d.calls[size_t(r)].rect[0], r);
    EXPECT_EQ(d.rows[size_t(r)], (std::vector<uint8_t>{uint8_t(4 - r), 15, 2}));  // bottom-up: row 0 is the last stored
  }
  EXPECT_EQ(d.calls[0].imageMode, 1);  // the identity ramp of 16 greys
  // 8-bit: identity grey is greyscale, no resolution is 72 pixels an inch.
  d = Deliver(Dib(2, -1, 8, GreyRamp(256), {7, 9, 0, 0}), &result);
  EXPECT_EQ(d.calls[0].imageMode, 1);
  EXPECT_EQ(d.calls[0].horizontalResolution, 0x480000);
  std::vector<platform::RGBQUAD> coloured = GreyRamp(256);
  coloured[5].rgbRed = 200;
  d = Deliver(Dib(2, -1, 8, coloured, {7, 9, 0, 0}), &result);
  EXPECT_EQ(d.calls[0].imageMode, 2);

  struct Refused {
    const char* name;
    std::vector<uint8_t> dib;
    int16_t result;
  };
  const std::vector<Refused> refused = {
      {"16 bits", Dib(2, 1, 16, {}, {0, 0, 0, 0}), int16_t(kStatusDepthNotSupported)},
      {"compressed", Dib(2, 1, 8, GreyRamp(256), {0, 0, 0, 0}, 0, 3), int16_t(kStatusCompressionNotSupported)},
      {"no width", Dib(0, 1, 8, GreyRamp(256), {}), int16_t(kStatusCorrupt)},
      {"a negative width", Dib(-4, 1, 8, GreyRamp(256), {}), int16_t(kStatusCorrupt)},
      {"wider than a picture can be", Dib(50000, 1, 4, GreyRamp(16), {}), int16_t(kStatusTooLarge)},
      {"rows past the block", Dib(4, 3, 8, GreyRamp(256), {1, 2, 3, 4, 5, 6, 7, 8}), int16_t(kStatusCorrupt)},
      {"a palette past the block", Dib(4, 1, 8, GreyRamp(16), {}), int16_t(kStatusCorrupt)},
  };
  for (const Refused& r : refused) {
    d = Deliver(r.dib, &result);
    EXPECT_EQ(result, r.result) << r.name;
    EXPECT_TRUE(d.calls.empty()) << r.name;
  }
}

class TwainTest : public ::testing::Test {
 public:
  TwainTest() {
    modules.Start({"rasterport"});
    tool = modules.tools().Find(FourCC("gear"));
    modules.host().procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~TwainTest() override { imaging::RemoveFakeTwainSource(); }
  int32_t Run(int32_t command) {
    MenuCommandRecord record{nullptr, command};
    return modules.Send(tool, TM_MENU_COMMAND, &record);
  }
  lm::testing::ModuleHost modules;
  int16_t tool = -1;
};

TEST_F(TwainTest, TheCommandsSelectTheSourceAndPlaceItsPicture) {
  imaging::FakeTwainSource source;
  source.dib = Dib(3, 2, 24, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0});
  source.packed = true;
  imaging::InstallFakeTwainSource(source);
  EXPECT_EQ(Run(120), 0);
  EXPECT_TRUE(imaging::TwainRecord().selected);
  EXPECT_TRUE(testing::CurrentLayerObjects(modules).empty());
  EXPECT_EQ(Run(121), 0);
  EXPECT_EQ(imaging::TwainRecord().productName, "Lumaro");
  EXPECT_EQ(imaging::TwainRecord().identityValue, 17);
  const std::vector<ObjectRef> objects = testing::CurrentLayerObjects(modules);
  ASSERT_EQ(objects.size(), 1u);
  const ImageDoc* image = modules.host().images().PaintImage(objects[0]);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->mode, kModeRGB);
  // Top row first, red, green, blue: the DIB's last stored row.
  std::vector<uint8_t> red(6);
  const Rect32 all{0, 0, 2, 3};
  modules.host().services().channel->ReadChannelRect(image->channels[0].channel, &all, red.data(), 3, 1);
  EXPECT_EQ(red, (std::vector<uint8_t>{13, 16, 19, 3, 6, 9}));
  EXPECT_EQ(image->horizontalResolution, IntToFixed(72));
  // A cancelled acquire places nothing and says nothing.
  source.cancelAcquire = true;
  imaging::InstallFakeTwainSource(source);
  const size_t alerts = modules.host().alerts().shown().size();
  EXPECT_EQ(Run(121), 0);
  EXPECT_EQ(testing::CurrentLayerObjects(modules).size(), 1u);
  EXPECT_EQ(modules.host().alerts().shown().size(), alerts);
  // A DIB of 16 bits is refused with its reason.
  source.cancelAcquire = false;
  source.dib = Dib(2, 1, 16, {}, {0, 0, 0, 0});
  imaging::InstallFakeTwainSource(source);
  EXPECT_NE(Run(121), 0);
  EXPECT_EQ(testing::CurrentLayerObjects(modules).size(), 1u);
  EXPECT_EQ(modules.host().alerts().shown().size(), alerts + 1);
}

}  // namespace
}  // namespace lm::rasterport
