// The drawing made into image documents: the page or the selection, at the
// export's resolution, in the asked or the preferred mode, with the coverage
// as the transparency channel; and the options records modules hand over.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "sdk/sdk.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/record_block_suite.h"
#include "sdk/services/selection_service.h"

namespace {

using lm::FixedRect;
using lm::ImageDoc;
constexpr lm::Fixed RenderImageDocF(int v) { return v << 16; }
constexpr uint32_t kGreyRgbCmyk = 1u << lm::kModeGray | 1u << lm::kModeRGB | 1u << lm::kModeCMYK;

// A 100 x 60 page holding a red rectangle (20, 10)-(40, 30) without a frame.
class RenderImageDocTest : public ::testing::Test {
 protected:
  RenderImageDocTest() {
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = host.services().page->GetCurrentPage();
    host.documents().FindPage(page)->rect = {0, 0, RenderImageDocF(60), RenderImageDocF(100)};
    const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
    rect = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, rect);
    const FixedRect frame{RenderImageDocF(20), RenderImageDocF(10), RenderImageDocF(40), RenderImageDocF(30)};
    procs().SetObjectFrame(rect, &frame);
    procs().SetObjectFillInk(rect, procs().AddInk(lm::kInkSolid, &red, sizeof red, "r"));
    host.services().page->PlaceObjectAt(nullptr, rect);
  }
  ~RenderImageDocTest() override {
    for (ImageDoc* image : made) host.services().imageDoc->DisposeImageDoc(image);
  }
  lm::HostProcs& procs() { return host.procs(); }

  ImageDoc* Render(int16_t what, int16_t mode, double dpi, int16_t* status, int32_t* count = nullptr,
                   const lm::RenderImageFlags* flags = nullptr, bool withSettings = true) {
    const lm::RenderImageSettings settings{what, 0, 0, 1, 0, kGreyRgbCmyk, lm::kModeRGB, 0};
    lm::RenderExportSettings exportSettings;
    exportSettings.imageMode = mode;
    exportSettings.resolution = dpi;
    ImageDoc* image = nullptr;
    *status = procs().RenderToImageDoc(&settings, &image, flags != nullptr, flags, count,
                                       withSettings ? &exportSettings : nullptr);
    if (image != nullptr) made.push_back(image);
    return image;
  }
  // Channel c of pixel (x, y).
  uint8_t Pixel(const ImageDoc& image, int16_t c, int32_t x, int32_t y) {
    uint8_t value = 0;
    const lm::Rect32 at{y, x, y + 1, x + 1};
    host.services().channel->ReadChannelRect(image.channels[c].channel, &at, &value, 1, 1);
    return value;
  }

  lm::host::Host host;
  lm::PageRef page = lm::kNoRef;
  lm::ObjectRef rect = lm::kNoObject;
  std::vector<ImageDoc*> made;
};

TEST_F(RenderImageDocTest, ThePageAtTheExportResolutionWithItsCoverage) {
  int16_t status = 0;
  int32_t count = 0;
  const ImageDoc* image = Render(lm::kRenderImagePage, lm::kModeRGB, 144, &status, &count);
  ASSERT_EQ(status, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(image->mode, lm::kModeRGB);
  EXPECT_EQ(image->width, 200);
  EXPECT_EQ(image->height, 120);
  EXPECT_EQ(image->horizontalResolution, RenderImageDocF(144));
  ASSERT_EQ(image->channelCount, 4);
  EXPECT_NE(image->imageFlags & lm::kImageHasTransparency, 0u);
  // In the rectangle (h 20, v 25 points) red and covered; beside it white
  // paper and not covered.
  EXPECT_EQ(Pixel(*image, 0, 40, 50), 255);
  EXPECT_EQ(Pixel(*image, 1, 40, 50), 0);
  EXPECT_EQ(Pixel(*image, 3, 40, 50), 255);
  EXPECT_EQ(Pixel(*image, 1, 150, 100), 255);
  EXPECT_EQ(Pixel(*image, 3, 150, 100), 0);
}

TEST_F(RenderImageDocTest, TheSelectionOverItsBoundsInTheModeAsked) {
  ASSERT_EQ(host.services().selection->SelectObject(rect, nullptr, 1, 0), 0);
  int16_t status = 0;
  const ImageDoc* grey = Render(lm::kRenderImageSelection, lm::kModeGray, 72, &status);
  ASSERT_EQ(status, 0);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->mode, lm::kModeGray);
  EXPECT_EQ(grey->width, 20);
  EXPECT_EQ(grey->height, 20);
  EXPECT_EQ(Pixel(*grey, 0, 10, 10), 76) << "the lightness of red";

  const ImageDoc* cmyk = Render(lm::kRenderImageSelection, lm::kModeCMYK, 72, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(cmyk->mode, lm::kModeCMYK);
  // The channels hold 255 less the ink: little cyan in red, much magenta.
  EXPECT_GT(Pixel(*cmyk, 0, 10, 10), 225);
  EXPECT_LT(Pixel(*cmyk, 1, 10, 10), 55);

  const ImageDoc* other = Render(lm::kRenderImageSelection, lm::kModeLab, 72, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(other->mode, lm::kModeRGB) << "a mode not accepted gives the preferred one";
}

TEST_F(RenderImageDocTest, FlagsAndHeldOptionsSteerTheDrawing) {
  const lm::RenderImageFlags opaque{1, 0, {}};
  int16_t status = 0;
  const ImageDoc* image = Render(lm::kRenderImagePage, lm::kModeRGB, 72, &status, nullptr, &opaque);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(image->channelCount, 3);
  EXPECT_EQ(image->imageFlags & lm::kImageHasTransparency, 0u);

  const lm::RenderOptionsRecord options{36.0, lm::kModeGray, 1, 1, 0};
  void* handle = nullptr;
  EXPECT_EQ(procs().NewRenderProc(lm::kRenderProcOptions, lm::kRenderOptionsCode, &options, 20, &handle), -50);
  EXPECT_EQ(procs().NewRenderProc(2, lm::kRenderOptionsCode, &options, sizeof options, &handle), -50);
  ASSERT_EQ(procs().NewRenderProc(lm::kRenderProcOptions, lm::kRenderOptionsCode, &options, sizeof options, &handle),
            0);
  image = Render(lm::kRenderImagePage, lm::kModeRGB, 72, &status, nullptr, nullptr, false);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(image->width, 50) << "the held options' resolution";
  EXPECT_EQ(image->mode, lm::kModeGray);
  procs().DisposeRenderProc(handle);
  image = Render(lm::kRenderImagePage, lm::kModeRGB, 72, &status, nullptr, nullptr, false);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(image->width, 100) << "the defaults again";
}

// An export of listed layers: the record's data block names them by its word.
TEST_F(RenderImageDocTest, ListedLayersAloneAreDrawnOverThePage) {
  lm::PageService& pages = *host.services().page;
  const lm::LayerRef first = pages.GetCurrentLayer();
  const lm::LayerRef notes = pages.InsertLayer("Notes", 0);
  ASSERT_GT(notes, 0);
  pages.SetCurrentLayer(notes);
  const lm::ColorRecord blue{0, {}, 65535, {0, 0, 65535, 0}, lm::FourCC("rgb ")};
  const lm::ObjectRef square = procs().NewObject();
  procs().MakeObjectOfKind(lm::kObjectRect, square);
  const FixedRect frame{RenderImageDocF(20), RenderImageDocF(60), RenderImageDocF(40), RenderImageDocF(80)};
  procs().SetObjectFrame(square, &frame);
  procs().SetObjectFillInk(square, procs().AddInk(lm::kInkSolid, &blue, sizeof blue, "b"));
  pages.PlaceObjectAt(nullptr, square);

  lm::RecordBlockSuite* blocks = nullptr;
  ASSERT_EQ(
      host.broker().Acquire(lm::kRecordBlockSuiteName, lm::kRecordBlockSuiteVersion, reinterpret_cast<void**>(&blocks)),
      0);
  const int32_t list[2] = {1, notes};
  lm::MemBlock block = procs().AllocMemBlock(sizeof list, lm::kMemFlagPlain);
  std::memcpy(block, list, sizeof list);
  const lm::RenderImageSettings settings{
      lm::kRenderImageObjectList, 0, blocks->WordOfBlock(block), 1, 0, kGreyRgbCmyk, lm::kModeRGB, 0};
  ImageDoc* image = nullptr;
  int32_t count = 0;
  ASSERT_EQ(procs().RenderToImageDoc(&settings, &image, 0, nullptr, &count, nullptr), 0);
  made.push_back(image);
  EXPECT_EQ(count, 1) << "the objects of the listed layer";
  EXPECT_EQ(image->width, 100) << "over the page";
  EXPECT_EQ(Pixel(*image, 2, 70, 30), 255) << "the listed layer's square";
  EXPECT_EQ(Pixel(*image, 3, 20, 30), 0) << "the first layer's rectangle is left out";

  // A list naming only a layer of no page, or a count past the block, draws nothing.
  const int32_t others[2][2] = {{1, first + notes + 100}, {5, notes}};
  for (const auto& other : others) {
    std::memcpy(block, other, sizeof list);
    int16_t status = procs().RenderToImageDoc(&settings, &image, 0, nullptr, &count, nullptr);
    EXPECT_EQ(status, -1);
  }
  procs().FreeMemBlock(block);
  EXPECT_EQ(procs().RenderToImageDoc(&settings, &image, 0, nullptr, &count, nullptr), -50)
      << "the word of a freed block names nothing";
  host.broker().Release(lm::kRecordBlockSuiteName, lm::kRecordBlockSuiteVersion);
}

TEST_F(RenderImageDocTest, WhatCannotBeDrawnIsRefused) {
  int16_t status = 0;
  EXPECT_EQ(Render(lm::kRenderImageSelection, lm::kModeRGB, 72, &status), nullptr);
  EXPECT_EQ(status, -1) << "nothing selected";
  EXPECT_EQ(Render(lm::kRenderImageObjectList, lm::kModeRGB, 72, &status), nullptr);
  EXPECT_EQ(status, -50);
  EXPECT_EQ(Render(lm::kRenderImagePage, lm::kModeRGB, 200000, &status)->width, 100)
      << "a resolution out of range is 72";
  ImageDoc* image = nullptr;
  EXPECT_EQ(procs().RenderToImageDoc(nullptr, &image, 0, nullptr, nullptr, nullptr), -50);
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  EXPECT_EQ(Render(lm::kRenderImagePage, lm::kModeRGB, 72, &status), nullptr);
  EXPECT_EQ(status, -1) << "an empty page";
}

}  // namespace
