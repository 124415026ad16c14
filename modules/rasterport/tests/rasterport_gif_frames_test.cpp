// The GIF suite's frames as paint objects: a five-frame GIF asked for with
// drawing-object frame data gives one paint object a frame, of the frame's
// size, which the image disposes of unless the caller took it; asked for
// with captured drawings, one capture a frame whose picture holds the
// frame's pixels and transparency.
#include <gtest/gtest.h>

#include <string>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/images.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/gif_image_suite.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"

namespace {

using lm::testing::ModuleHost;

const std::string kFrames5 = std::string(LUMARO_TEST_DIR "/data/import") + "/frames5.gif";

class GifFramesTest : public ::testing::Test {
 public:
  GifFramesTest() {
    modules.Start({"rasterport"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    modules.host().procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    if (broker->AcquireSuite(lm::kGifImageSuiteName, lm::kGifImageSuiteVersion, &table) == 0)
      suite = static_cast<lm::GifImageSuite*>(table);
  }
  ~GifFramesTest() override {
    if (suite != nullptr) broker->ReleaseSuite(lm::kGifImageSuiteName, lm::kGifImageSuiteVersion);
  }

  int32_t LayerObjects() {
    lm::PageService& pages = *modules.host().services().page;
    return pages.GetObjectCount(pages.GetCurrentLayer());
  }
  // Frames first..last of the five-frame GIF, with their objects.
  lm::GifImage* Read(uint32_t first, uint32_t last) {
    const lm::GifFrameOptions options{lm::kGifFrameDrawingObject, first, last, 4};
    lm::GifImage* image = nullptr;
    EXPECT_EQ(suite->GetFrameImage(kFrames5.c_str(), &options, &image), 0);
    EXPECT_EQ(suite->CountFrames(image), last - first + 1);
    return image;
  }
  bool Exists(lm::ObjectRef object) { return modules.host().documents().FindObject(object) != nullptr; }

  ModuleHost modules;
  lm::SuiteBroker* broker = nullptr;
  lm::GifImageSuite* suite = nullptr;
};

lm::ObjectRef FrameObject(const lm::GifFrameInfo& frame) {
  return lm::ObjectRef(reinterpret_cast<intptr_t>(frame.frameData));
}

TEST_F(GifFramesTest, EveryFrameBecomesAPaintObjectThatTheImageFreesUnlessDetached) {
  ASSERT_NE(suite, nullptr);
  lm::GifImage* image = Read(1, 5);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(LayerObjects(), 5);
  std::vector<lm::ObjectRef> objects;
  for (uint32_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    lm::GifFrameInfo frame{};
    ASSERT_EQ(suite->GetFrameInfo(image, i, &frame), 0);
    EXPECT_EQ(frame.frameDataKind, lm::kGifFrameDrawingObject);
    const lm::ObjectRef object = FrameObject(frame);
    ASSERT_TRUE(Exists(object));
    for (lm::ObjectRef seen : objects) EXPECT_NE(seen, object);
    objects.push_back(object);
    lm::FixedRect bounds{};
    modules.host().procs().GetObjectFrame(object, &bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, lm::IntToFixed(frame.height));
    EXPECT_EQ(bounds.right - bounds.left, lm::IntToFixed(frame.width));
  }
  suite->DetachFrameData(image, 2);
  ASSERT_EQ(suite->DisposeGifImage(image, 1), 0);
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(Exists(objects[i]), i == 1) << i;
}

TEST_F(GifFramesTest, WithoutTheFlagTheObjectsStayAndOtherKindsAreRefused) {
  ASSERT_NE(suite, nullptr);
  lm::GifImage* image = Read(2, 3);
  ASSERT_NE(image, nullptr);
  lm::GifFrameInfo frame{};
  ASSERT_EQ(suite->GetFrameInfo(image, 2, &frame), 0);
  const lm::ObjectRef third = FrameObject(frame);
  // The file's third frame, where the file places it.
  lm::FixedRect bounds{};
  modules.host().procs().GetObjectFrame(third, &bounds);
  EXPECT_EQ(bounds.top, lm::IntToFixed(3));
  EXPECT_EQ(bounds.left, lm::IntToFixed(4));
  ASSERT_EQ(suite->DisposeGifImage(image, 0), 0);
  EXPECT_TRUE(Exists(third));
  EXPECT_EQ(LayerObjects(), 2);

  const lm::GifFrameOptions unknown{5, 1, 5, 4};
  EXPECT_EQ(suite->GetFrameImage(kFrames5.c_str(), &unknown, &image), lm::kGifBadArgument);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(LayerObjects(), 2);
}

// Frames as pictures: each frame's capture hands over a picture of the
// frame's size that makes a paint object of the frame's pixels again, its
// transparent colour clear through the object's mask; what is not taken
// goes with the image, and a failed read leaves no capture behind.
TEST_F(GifFramesTest, FramesBecomePicturesOfTheirPixelsAndTransparency) {
  ASSERT_NE(suite, nullptr);
  const std::vector<uint8_t> coalesced = lm::testing::ReadBytes(kFrames5 + ".coalesced.rgb");
  ASSERT_EQ(coalesced.size(), 5u * 20 * 10 * 3);
  lm::host::Host& host = modules.host();
  lm::HostProcs& procs = host.procs();
  const auto captures = [&host] { return host.drawing().captures().size(); };
  const lm::GifFrameOptions options{lm::kGifFrameCapturedDrawing, 2, 4, 4};
  lm::GifImage* image = nullptr;
  ASSERT_EQ(suite->GetFrameImage(kFrames5.c_str(), &options, &image), 0);
  ASSERT_EQ(suite->CountFrames(image), 3u);
  EXPECT_EQ(captures(), 3u);
  EXPECT_EQ(LayerObjects(), 0);
  lm::ChannelService& channels = *host.services().channel;
  for (uint32_t i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    lm::GifFrameInfo frame{};
    ASSERT_EQ(suite->GetFrameInfo(image, i, &frame), 0);
    ASSERT_EQ(frame.frameDataKind, lm::kGifFrameCapturedDrawing);
    suite->DetachFrameData(image, i);
    lm::MemBlock picture = procs.GetCapturedDrawing(static_cast<lm::DrawingCapture>(frame.frameData));
    ASSERT_NE(picture, nullptr);
    lm::FixedRect box{};
    ASSERT_EQ(procs.GetPictureFrame(picture, &box), 0);
    EXPECT_EQ((std::vector<int32_t>{box.top, box.left, box.bottom, box.right}),
              (std::vector<int32_t>{0, 0, lm::IntToFixed(frame.height), lm::IntToFixed(frame.width)}));
    const lm::ObjectRef object = procs.UnflattenObject(picture, nullptr);
    procs.FreeMemBlock(picture);
    ASSERT_NE(object, lm::kNoObject);
    const lm::ImageDoc* pixels = host.images().PaintImage(object);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->mode, lm::kModeRGB);
    ASSERT_EQ(pixels->width, frame.width);
    ASSERT_EQ(pixels->height, frame.height);
    const lm::ImageDoc* mask = host.images().ObjectMask(object);
    // The second frame of the file is opaque, the third has a clear colour.
    const bool transparent = (frame.controlFlags & lm::kGifControlTransparent) != 0;
    ASSERT_EQ(transparent, i == 2);
    ASSERT_EQ(mask != nullptr, transparent);
    const uint8_t* base = coalesced.data() + size_t(i) * 20 * 10 * 3;
    size_t clear = 0;
    for (int32_t r = 0; r < pixels->height; ++r) {
      const lm::Rect32 row{r, 0, r + 1, pixels->width};
      std::vector<uint8_t> rgb(size_t(pixels->width) * 3), alpha(size_t(pixels->width), 255);
      for (int k = 0; k < 3; ++k)
        channels.ReadChannelRect(pixels->channels[k].channel, &row, rgb.data() + k, pixels->width, 3);
      if (mask != nullptr) channels.ReadChannelRect(mask->channels[0].channel, &row, alpha.data(), pixels->width, 1);
      for (int32_t col = 0; col < pixels->width; ++col) {
        if (alpha[size_t(col)] == 0) {
          ++clear;
          continue;
        }
        EXPECT_EQ(alpha[size_t(col)], 255);
        const uint8_t* want = base + (size_t(frame.top + r) * 20 + size_t(frame.left + col)) * 3;
        EXPECT_EQ((std::vector<int>{rgb[size_t(col) * 3], rgb[size_t(col) * 3 + 1], rgb[size_t(col) * 3 + 2]}),
                  (std::vector<int>{want[0], want[1], want[2]}))
            << r << "," << col;
      }
    }
    EXPECT_EQ(clear > 0, transparent);
    procs.DisposeObject(object);
  }
  // The third capture goes with the image.
  ASSERT_EQ(suite->DisposeGifImage(image, 0), 0);
  EXPECT_EQ(captures(), 0u);
  EXPECT_EQ(LayerObjects(), 0);

  // A range past the last frame: nothing, and no capture left.
  const lm::GifFrameOptions past{lm::kGifFrameCapturedDrawing, 3, 9, 4};
  EXPECT_NE(suite->GetFrameImage(kFrames5.c_str(), &past, &image), 0);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(captures(), 0u);
}

// Frames as image documents: the options choose the frames and what becomes
// of their transparent colour; the pixels are those ImageMagick composes.
TEST_F(GifFramesTest, FramesBecomeImageDocumentsWithTheirPixelsAndTransparency) {
  ASSERT_NE(suite, nullptr);
  const std::vector<uint8_t> coalesced = lm::testing::ReadBytes(kFrames5 + ".coalesced.rgb");
  ASSERT_EQ(coalesced.size(), 5u * 20 * 10 * 3);
  struct Case {
    const char* name;
    lm::GifFrameOptions options;
    std::vector<uint32_t> frames;
  };
  const std::vector<Case> cases = {
      {"structure only", {lm::kGifFrameNoData, 0, 0, 1}, {1, 2, 3, 4, 5}},
      {"frames 2 and 3, transparent colour white", {lm::kGifFrameImageDoc, 2, 3, 2}, {2, 3}},
      {"every frame with its mask", {lm::kGifFrameImageDoc, 0, 0, 4}, {1, 2, 3, 4, 5}},
  };
  lm::ChannelService& channels = *modules.host().services().channel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lm::GifImage* image = nullptr;
    ASSERT_EQ(suite->GetFrameImage(kFrames5.c_str(), &c.options, &image), 0);
    ASSERT_EQ(suite->CountFrames(image), c.frames.size());
    for (uint32_t i = 1; i <= c.frames.size(); ++i) {
      SCOPED_TRACE(i);
      lm::GifFrameInfo frame{};
      ASSERT_EQ(suite->GetFrameInfo(image, i, &frame), 0);
      const auto* document = static_cast<const lm::ImageDoc*>(frame.frameData);
      if (c.options.frameDataKind == lm::kGifFrameNoData) {
        EXPECT_EQ(document, nullptr);
        continue;
      }
      ASSERT_NE(document, nullptr);
      ASSERT_EQ(document->mode, lm::kModeIndexed);
      ASSERT_EQ(document->width, frame.width);
      const bool transparent = (frame.controlFlags & lm::kGifControlTransparent) != 0;
      EXPECT_EQ(transparent, c.frames[i - 1] == 3);
      const int16_t expectedChannels = transparent && c.options.extra == 4 ? 2 : 1;
      ASSERT_EQ(document->channelCount, expectedChannels);
      const uint8_t* base = coalesced.data() + size_t(c.frames[i - 1] - 1) * 20 * 10 * 3;
      for (int32_t r = 0; r < document->height; ++r) {
        std::vector<uint8_t> index(size_t(document->width)), mask(size_t(document->width), 255);
        const lm::Rect32 row{r, 0, r + 1, document->width};
        channels.ReadChannelRect(document->channels[0].channel, &row, index.data(), document->width, 1);
        if (expectedChannels == 2) {
          channels.ReadChannelRect(document->channels[1].channel, &row, mask.data(), document->width, 1);
        }
        for (int32_t col = 0; col < document->width; ++col) {
          const uint8_t k = index[size_t(col)];
          const uint8_t* t = document->colorTable;
          const bool clear = transparent && k == frame.transparentIndex;
          if (expectedChannels == 2) {
            EXPECT_EQ(mask[size_t(col)], clear ? 0 : 255);
          }
          if (clear && c.options.extra == 2) {
            EXPECT_EQ((std::vector<int>{t[k], t[256 + k], t[512 + k]}), (std::vector<int>{255, 255, 255}));
          }
          if (clear) continue;
          const uint8_t* want = base + (size_t(frame.top + r) * 20 + size_t(frame.left + col)) * 3;
          EXPECT_EQ((std::vector<int>{t[k], t[256 + k], t[512 + k]}), (std::vector<int>{want[0], want[1], want[2]}))
              << r << "," << col;
        }
      }
    }
    suite->DisposeGifImage(image, 1);
  }
  // A range past the last frame fails and leaves nothing.
  const lm::GifFrameOptions past{lm::kGifFrameImageDoc, 4, 7, 1};
  lm::GifImage* image = nullptr;
  EXPECT_NE(suite->GetFrameImage(kFrames5.c_str(), &past, &image), 0);
  EXPECT_EQ(image, nullptr);
}

}  // namespace
