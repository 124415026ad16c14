// The GIF suite's frames as paint objects: a five-frame GIF asked for with
// drawing-object frame data gives one paint object a frame, of the frame's
// size, which the image disposes of unless the caller took it.
#include <gtest/gtest.h>

#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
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

  const lm::GifFrameOptions images{lm::kGifFrameImageDoc, 1, 5, 4};
  EXPECT_EQ(suite->GetFrameImage(kFrames5.c_str(), &images, &image), lm::kGifBadArgument);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(LayerObjects(), 2);
}

}  // namespace
