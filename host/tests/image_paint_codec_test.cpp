// Paint objects in the document file: the image, its extra channels, colour
// table, resolutions and mask come back pixel for pixel; damaged image data
// is refused at its place, leaving no image behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/sdk.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"

namespace {

using lm::ImageDoc;
using lm::ObjectRef;
using nlohmann::json;

constexpr lm::Fixed ImagePaintCodecF(int v) { return v << 16; }

class PaintCodecTest : public ::testing::Test {
 protected:
  PaintCodecTest() { modules.Start({}); }

  lm::host::Host& host() { return modules.host(); }
  const lm::ImageDocService& images() { return *host().services().imageDoc; }

  ImageDoc* MakeImage(int16_t mode, int32_t rows, int32_t columns, int seed) {
    ImageDoc* image = nullptr;
    EXPECT_EQ(images().NewImageDoc(mode, rows, columns, &image), 0);
    for (int16_t c = 0; c < image->channelCount; ++c) {
      lm::Channel& channel = *image->channels[c].channel;
      for (int32_t r = 0; r < rows; ++r)
        for (int32_t x = 0; x < columns; ++x)
          channel.Set(r, x, uint8_t(channel.depth() == 1 ? (r * 3 + x + seed) % 2 : (r * 7 + x * 13 + c * 50 + seed)));
    }
    return image;
  }

  // Every pixel, channel by channel.
  static std::string Pixels(const ImageDoc& image) {
    std::string out;
    for (int16_t c = 0; c < image.channelCount; ++c)
      for (int32_t r = 0; r < image.height; ++r)
        for (int32_t x = 0; x < image.width; ++x) out.push_back(char(image.channels[c].channel->Get(r, x)));
    return out;
  }

  ObjectRef PaintObject(ImageDoc* image) {
    lm::FixedRect bounds{0, 0, ImagePaintCodecF(40), ImagePaintCodecF(60)};
    const ObjectRef object = host().procs().NewObject();
    EXPECT_EQ(host().procs().MakeObjectOfKind(lm::kObjectPaint, object), 0);
    EXPECT_EQ(host().procs().SetObjectBounds(&bounds, object), 0);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    host().images().SetPaintImage(object, image);
    return object;
  }

  // The only paint object of the current document.
  ObjectRef LoadedPaint() {
    for (lm::PageRef page : host().documents().current()->pages)
      for (lm::LayerRef layer : host().documents().FindPage(page)->layers)
        for (ObjectRef object : host().documents().FindLayer(layer)->objects)
          if (host().documents().FindObject(object)->kind() == lm::kObjectPaint) return object;
    return lm::kNoObject;
  }

  lm::testing::ModuleHost modules;
};

TEST_F(PaintCodecTest, ImagesAndMasksComeBackPixelForPixel) {
  struct Case {
    const char* name;
    int16_t mode;
    int32_t rows, columns;
  };
  // Sizes cross the 128-pixel tiles and a bitmap's byte edges; the large
  // one is deflated in several bands of rows.
  for (const Case& c : {Case{"rgb", lm::kModeRGB, 130, 200}, Case{"rgb in bands", lm::kModeRGB, 700, 300},
                        Case{"bitmap", lm::kModeBitmap, 9, 21}, Case{"indexed", lm::kModeIndexed, 5, 7},
                        Case{"grey", lm::kModeGray, 1, 1}}) {
    SCOPED_TRACE(c.name);
    host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    ImageDoc* image = MakeImage(c.mode, c.rows, c.columns, 1);
    lm::Channel* extra = nullptr;
    ASSERT_EQ(images().AddChannel(image, &extra), 0);
    extra->Set(0, 0, 200);
    std::strcpy(image->channels[image->channelCount - 1].name, "Alpha 1");
    image->horizontalResolution = ImagePaintCodecF(300);
    image->verticalResolution = ImagePaintCodecF(150);
    if (image->colorTable)
      for (int i = 0; i < 768; ++i) image->colorTable[i] = uint8_t(i * 5);
    ImageDoc* mask = MakeImage(lm::kModeGray, c.rows, c.columns, 9);
    const ObjectRef object = PaintObject(image);
    host().images().SetObjectMask(object, mask);
    const std::string saved = lm::host::SaveDocumentText(host(), host().documents().currentRef());
    // The file holds the same text, its pixels written as the file is.
    const lm::testing::TempFolder folder;
    lm::host::SaveDocumentFile(host(), host().documents().currentRef(), folder.path() / "paint.json");
    EXPECT_EQ(lm::testing::ReadText(folder.path() / "paint.json"), saved);
    // The pixels written as the objects are put aside give the text the whole value dumps.
    EXPECT_EQ(saved, json::parse(saved).dump(1) + "\n");

    lm::host::LoadDocumentText(host(), saved);
    const ObjectRef loaded = LoadedPaint();
    ASSERT_NE(loaded, lm::kNoObject);
    const ImageDoc* back = host().images().PaintImage(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mode, c.mode);
    EXPECT_EQ(back->width, c.columns);
    EXPECT_EQ(back->height, c.rows);
    EXPECT_EQ(back->channelCount, image->channelCount);
    EXPECT_STREQ(back->channels[back->channelCount - 1].name, "Alpha 1");
    EXPECT_EQ(back->horizontalResolution, ImagePaintCodecF(300));
    EXPECT_EQ(back->verticalResolution, ImagePaintCodecF(150));
    EXPECT_EQ(Pixels(*back), Pixels(*image));
    if (image->colorTable) {
      EXPECT_EQ(std::memcmp(back->colorTable, image->colorTable, 768), 0);
    }
    const ImageDoc* backMask = host().images().ObjectMask(loaded);
    ASSERT_NE(backMask, nullptr);
    EXPECT_EQ(Pixels(*backMask), Pixels(*mask));
    // And the document saves to the same text again.
    EXPECT_EQ(lm::host::SaveDocumentText(host(), host().documents().currentRef()), saved);
  }
}

TEST_F(PaintCodecTest, DamagedImageDataIsRefusedAtItsPlace) {
  host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  PaintObject(MakeImage(lm::kModeRGB, 4, 6, 0));
  const json good = json::parse(lm::host::SaveDocumentText(host(), host().documents().currentRef()));
  const std::string at = "/pages/0/layers/0/objects/0/content";
  struct Case {
    const char* name;
    void (*change)(json& image);
    const char* problem;
  };
  const Case cases[] = {
      {"too few pixels", [](json& i) { i["width"] = 7; }, "image.channels[0].pixels: not 28 deflated pixels"},
      {"huge size", [](json& i) { i["height"] = 1 << 20; }, "image: width and height must lie in 1..65536"},
      {"missing channel", [](json& i) { i["channels"].erase(2); }, "image.channels: expected 3 to 32 channels"},
      {"not base64", [](json& i) { i["channels"][1]["pixels"] = "***"; }, "image.channels[1].pixels"},
      {"wrong depth", [](json& i) { i["channels"][0]["depth"] = 1; }, "image.channels[0].depth: the mode gives 8"},
      {"colour table on RGB", [](json& i) { i["colorTable"] = ""; }, "image.colorTable: this mode has no colour table"},
      {"long name", [](json& i) { i["channels"][0]["name"] = std::string(300, 'x'); }, "longer than a channel name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json damaged = good;
    c.change(damaged["pages"][0]["layers"][0]["objects"][0]["content"]["image"]);
    const size_t before = host().images().Usage(0).images;
    try {
      lm::host::LoadDocumentText(host(), damaged.dump());
      ADD_FAILURE() << "loaded";
    } catch (const lm::host::DocumentFileError& e) {
      EXPECT_EQ(e.where(), at) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(host().images().Usage(0).images, before);
  }
}

}  // namespace
