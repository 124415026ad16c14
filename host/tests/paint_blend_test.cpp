// A paint object's opacity and blend mode: set through the transparency
// suite, kept by the document file, and laid over what is below it when
// the page is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/images.h"
#include "sdk/sdk.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
constexpr lm::Fixed PointsF(int v) { return v << 16; }

class PaintBlendTest : public ::testing::Test {
 protected:
  PaintBlendTest() {
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = host.services().page->GetCurrentPage();
    host.documents().FindPage(page)->rect = {0, 0, PointsF(10), PointsF(20)};
    void* table = nullptr;
    EXPECT_EQ(host.broker().Acquire(lm::kObjectTransparencySuiteName, 1, &table), 0);
    suite = static_cast<lm::ObjectTransparencySuite*>(table);
    // Below: a rectangle of (200, 100, 50) over the whole page.
    const lm::ColorRecord below{0, {}, 65535, {200 * 257, 100 * 257, 50 * 257, 0}, lm::FourCC("rgb ")};
    const ObjectRef rect = host.procs().NewObject();
    EXPECT_EQ(host.procs().MakeObjectOfKind(lm::kObjectRect, rect), 0);
    const FixedRect all{0, 0, PointsF(10), PointsF(20)};
    EXPECT_EQ(host.procs().SetObjectFrame(rect, &all), 0);
    host.procs().SetObjectFillInk(rect, host.procs().AddInk(lm::kInkSolid, &below, sizeof below, "below"));
    EXPECT_EQ(host.services().page->PlaceObjectAt(nullptr, rect), 0);
    // Above: a paint object of one colour (100, 150, 250).
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host.services().imageDoc->NewImageDoc(lm::kModeRGB, 10, 20, &image), 0);
    const uint8_t colour[3] = {100, 150, 250};
    for (int c = 0; c < 3; ++c) host.services().channel->FillChannel(image->channels[c].channel, colour[c]);
    paint = host.procs().NewObject();
    EXPECT_EQ(host.procs().MakeObjectOfKind(lm::kObjectPaint, paint), 0);
    EXPECT_EQ(host.procs().SetObjectFrame(paint, &all), 0);
    EXPECT_EQ(host.services().page->PlaceObjectAt(nullptr, paint), 0);
    host.images().SetPaintImage(paint, image);
    shape = rect;
  }
  ~PaintBlendTest() override { host.broker().Release(lm::kObjectTransparencySuiteName, 1); }

  lm::host::RgbPixel Drawn() {
    lm::host::RasterTarget raster({0, 0, PointsF(10), PointsF(20)}, 72);
    host.drawing().SetRaster(&raster);
    EXPECT_EQ(host.drawing().DrawPage(page, nullptr), 0);
    host.drawing().SetRaster(nullptr);
    return raster.Rgb(10, 5);
  }

  lm::host::Host host;
  lm::PageRef page = 0;
  lm::ObjectTransparencySuite* suite = nullptr;
  ObjectRef paint = lm::kNoObject, shape = lm::kNoObject;
};

TEST_F(PaintBlendTest, OnlyPaintObjectsTakeAnOpacityAndAKnownMode) {
  int32_t value = 0;
  EXPECT_EQ(suite->GetOpacity(paint, &value), 0);
  EXPECT_EQ(value, 255);
  EXPECT_EQ(suite->GetBlendMode(paint, &value), 0);
  EXPECT_EQ(value, lm::kPaintBlendNormal);
  EXPECT_NE(suite->SetOpacity(shape, 10), 0);
  EXPECT_NE(suite->SetBlendMode(shape, lm::kPaintBlendMultiply), 0);
  for (int32_t bad : {-1, 256}) EXPECT_NE(suite->SetOpacity(paint, bad), 0) << bad;
  for (int32_t bad : {0, 7, 10, 11, 30, 99}) EXPECT_NE(suite->SetBlendMode(paint, bad), 0) << bad;
  EXPECT_EQ(suite->GetBlendMode(paint, &value), 0);
  EXPECT_EQ(value, lm::kPaintBlendNormal);
}

TEST_F(PaintBlendTest, ModesAndOpacityMeetWhatIsBelow) {
  // b = (200, 100, 50) below, s = (100, 150, 250) above.
  auto mix = [](int b, int s, double a) { return uint8_t(std::lround(b + (s - b) * a)); };
  struct Case {
    int32_t mode;
    int32_t opacity;
    lm::host::RgbPixel want;
  } const cases[] = {
      {lm::kPaintBlendNormal, 255, {100, 150, 250}},
      {lm::kPaintBlendNormal, 128, {mix(200, 100, 128 / 255.0), mix(100, 150, 128 / 255.0), mix(50, 250, 128 / 255.0)}},
      {lm::kPaintBlendMultiply, 255, {78, 59, 49}},
      {lm::kPaintBlendScreen, 255, {222, 191, 251}},
      {lm::kPaintBlendDarken, 255, {100, 100, 50}},
      {lm::kPaintBlendLighten, 255, {200, 150, 250}},
      {lm::kPaintBlendDifference, 255, {100, 50, 200}},
      {lm::kPaintBlendColorDodge, 255, {255, 243, 255}},
      {lm::kPaintBlendColorBurn, 255, {115, 0, 46}},
      {lm::kPaintBlendExclusion, 255, {143, 132, 202}},
      {lm::kPaintBlendLinearBurn, 255, {45, 0, 45}},
      {lm::kPaintBlendLinearDodge, 255, {255, 250, 255}},
      {lm::kPaintBlendVividLight, 255, {185, 121, 255}},
      {lm::kPaintBlendLinearLight, 255, {145, 145, 255}},
      {lm::kPaintBlendPinLight, 255, {200, 100, 245}},
      {lm::kPaintBlendHardMix, 255, {255, 0, 255}},
      {lm::kPaintBlendSubtract, 255, {100, 0, 0}},
      {lm::kPaintBlendDivide, 255, {255, 170, 51}},
      {lm::kPaintBlendDarkerColor, 255, {200, 100, 50}},
      {lm::kPaintBlendLighterColor, 255, {100, 150, 250}},
      // Hard Mix weighs a half-covering source by its cover before the
      // threshold: no channel reaches 1, so each mixes halfway to black.
      {lm::kPaintBlendHardMix, 128, {mix(200, 0, 128 / 255.0), mix(100, 0, 128 / 255.0), mix(50, 0, 128 / 255.0)}},
      // Half covered: halfway between what is below and the blend.
      {lm::kPaintBlendSubtract, 128, {mix(200, 100, 128 / 255.0), mix(100, 0, 128 / 255.0), mix(50, 0, 128 / 255.0)}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(suite->SetBlendMode(paint, c.mode), 0);
    ASSERT_EQ(suite->SetOpacity(paint, c.opacity), 0);
    const lm::host::RgbPixel got = Drawn();
    EXPECT_NEAR(got.r, c.want.r, 1) << c.mode << " " << c.opacity;
    EXPECT_NEAR(got.g, c.want.g, 1) << c.mode << " " << c.opacity;
    EXPECT_NEAR(got.b, c.want.b, 1) << c.mode << " " << c.opacity;
  }
}

TEST_F(PaintBlendTest, TheFileKeepsThemAndRefusesValuesOutOfRange) {
  ASSERT_EQ(suite->SetBlendMode(paint, lm::kPaintBlendScreen), 0);
  ASSERT_EQ(suite->SetOpacity(paint, 77), 0);
  const std::string text = lm::host::SaveDocumentText(host, host.documents().currentRef());
  const lm::DocumentRef copy = lm::host::LoadDocumentText(host, text);
  const ObjectRef again = host.services().page->GetObjectByIndex(host.services().page->GetCurrentLayer(), 2);
  int32_t value = 0;
  EXPECT_EQ(suite->GetBlendMode(again, &value), 0);
  EXPECT_EQ(value, lm::kPaintBlendScreen);
  EXPECT_EQ(suite->GetOpacity(again, &value), 0);
  EXPECT_EQ(value, 77);
  host.procs().CloseDocument(copy);
  struct Broken {
    const char* stored;
    const char* changed;
  } const broken[] = {{"\"opacity\": 77", "\"opacity\": 300"}, {"\"blendMode\": 3", "\"blendMode\": 7"}};
  for (const Broken& b : broken) {
    std::string changed = text;
    const size_t at = changed.find(b.stored);
    ASSERT_NE(at, std::string::npos) << b.stored;
    changed.replace(at, std::strlen(b.stored), b.changed);
    EXPECT_ANY_THROW(lm::host::LoadDocumentText(host, changed)) << b.changed;
  }
}

// Colours kept composed over white by a transparency channel are drawn as
// they were before, covered by that transparency times the mask.
TEST_F(PaintBlendTest, MattedColoursAreDrawnByTheirTransparencyAndMask) {
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(host.services().imageDoc->NewImageDocEx(lm::kModeRGB, 10, 20, 1, &image), 0);
  ASSERT_EQ(image->channelCount, 4);
  const int a = 128, c[3] = {100, 150, 250};
  for (int p = 0; p < 3; ++p)
    host.services().channel->FillChannel(image->channels[p].channel, 255 - a + a * c[p] / 255);
  host.services().channel->FillChannel(image->channels[3].channel, a);
  host.images().SetPaintImage(paint, image);
  // Below (200, 100, 50): the straight colour at coverage a / 255.
  const int below[3] = {200, 100, 50};
  lm::host::RgbPixel got = Drawn();
  const uint8_t* channels[3] = {&got.r, &got.g, &got.b};
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(*channels[p], below[p] + (c[p] - below[p]) * a / 255.0, 2) << p;
  // A mask of 128 halves the coverage again.
  lm::ImageDoc* mask = nullptr;
  ASSERT_EQ(host.services().imageDoc->NewImageDoc(lm::kModeGray, 10, 20, &mask), 0);
  host.services().channel->FillChannel(mask->channels[0].channel, 128);
  ASSERT_EQ(suite->SetTransparencyMask(paint, mask, 1), 0);
  got = Drawn();
  const double cover = a / 255.0 * 128 / 255.0;
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(*channels[p], below[p] + (c[p] - below[p]) * cover, 2) << p;
}

}  // namespace
