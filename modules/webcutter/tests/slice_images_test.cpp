// Slice images: the packed options word, the resolution of a slice's
// options, the colour count, the rendering of a page area into planes and
// the writing through the raster module's suite, read back with PIL.
#include <sstream>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "slice_image_options.h"
#include "slice_render.h"
#include "slicer_dialogs.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

WebImageOptions Words(std::initializer_list<std::pair<int, uint32_t>> values) {
  WebImageOptions options{};
  for (const auto& [word, value] : values) options.words[word] = value;
  return options;
}

// Planes of width x height whose pixel i has colour colours[i % count].
struct Planes {
  std::vector<uint8_t> bytes;
  PlanarImageRecord record{};
  Planes(int32_t width, int32_t height, const std::vector<uint32_t>& colours) {
    const size_t plane = size_t(width) * size_t(height);
    bytes.resize(plane * 3);
    for (size_t i = 0; i < plane; ++i) {
      const uint32_t c = colours[i % colours.size()];
      bytes[i] = uint8_t(c >> 16);
      bytes[plane + i] = uint8_t(c >> 8);
      bytes[2 * plane + i] = uint8_t(c);
    }
    record.height = height;
    record.width = width;
    record.channels = 3;
    record.rowStep = width;
    record.columnStep = 1;
    record.planeStep = int32_t(plane);
    record.pixels = bytes.data();
  }
};

std::vector<uint32_t> Distinct(uint32_t count) {
  std::vector<uint32_t> colours;
  for (uint32_t i = 0; i < count; ++i) colours.push_back(i * 0x010203u + 7);
  return colours;
}

TEST(SliceImageOptions, PackedWordsKeepTheirFieldsAndRefuseOtherKinds) {
  // GIF: 256 colours are stored as 255, an adaptive palette, dither 40%.
  const WebImageOptions gif = Words({{0, 2}, {5, 256}, {6, 1}, {7, 1}, {8, 40}, {9, 1}, {4, 1}});
  const uint32_t gifWord = PackImageOptions(gif);
  EXPECT_EQ((gifWord >> 2) & 0xFF, 255u);
  WebImageOptions back{};
  ASSERT_EQ(UnpackImageOptions(gifWord, back), 1);
  EXPECT_EQ(back.words[0], 2u);
  EXPECT_EQ(back.words[1], kWebImageOptionsTag);
  EXPECT_EQ(back.words[2], 2u);
  EXPECT_EQ(back.words[3], kGifSettingsTag);
  EXPECT_EQ(back.words[5], 256u);
  EXPECT_EQ(back.words[6], 1u);
  EXPECT_EQ(back.words[7], 1u);
  EXPECT_EQ(back.words[8], 40u);
  EXPECT_EQ(back.words[9], 1u);
  EXPECT_EQ(back.words[4], 1u);

  struct Case {
    const char* what;
    WebImageOptions options;
    uint32_t word;
  };
  const Case cases[] = {
      {"JPEG quality 150 packs as 0", Words({{0, 1}, {4, 150}, {6, 1}}), 1u | 1u << 10},
      {"JPEG smoothing 16 packs as 0", Words({{0, 1}, {4, 90}, {5, 16}, {8, 1}}), 1u | 90u << 2 | 1u << 9},
      {"GIF palette 9 packs as adaptive", Words({{0, 2}, {5, 128}, {6, 9}}), 2u | 127u << 2 | 1u << 12},
      {"GIF dither amount without dither packs as 0", Words({{0, 2}, {5, 2}, {6, 4}, {8, 50}}),
       2u | 1u << 2 | 4u << 12},
      {"another kind packs as 0", Words({{0, 3}, {4, 90}}), 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(PackImageOptions(c.options), c.word) << c.what;

  for (uint32_t word : {0u, 3u, 0xFFFFFFFCu, 0xFFFFFFFFu}) {
    WebImageOptions refused = Words({{4, 9}});
    EXPECT_EQ(UnpackImageOptions(word, refused), 0) << word;
    for (uint32_t w : refused.words) EXPECT_EQ(w, 0u);
  }
}

TEST(SliceImageOptions, TheColourCountStopsAtTheTwoHundredFiftySeventhColour) {
  EXPECT_TRUE(HasAtMost256Colors(Planes(300, 2, {0x123456}).record));
  EXPECT_TRUE(HasAtMost256Colors(Planes(64, 64, Distinct(256)).record));
  EXPECT_FALSE(HasAtMost256Colors(Planes(64, 64, Distinct(257)).record));
  // The extra colour is the very last pixel.
  Planes last(16, 17, Distinct(256));
  const size_t end = last.bytes.size() / 3 - 1;
  last.bytes[end] = 0xFE;
  last.bytes[2 * (end + 1) + end] = 0x01;
  EXPECT_FALSE(HasAtMost256Colors(last.record));
}

class SliceImageTest : public SlicerTest {
 protected:
  explicit SliceImageTest(int32_t dpi = 72) : SlicerTest(dpi, true) {}
  void SetPageColour(uint16_t r, uint16_t g, uint16_t b) {
    DocumentService& document = *host_.host().services().document;
    DocumentSetup setup{};
    ASSERT_EQ(document.GetDocumentSetup(&setup), 0);
    setup.color = ColorRecord{0, {}, 65535, {r, g, b, 0}, FourCC("rgb ")};
    ASSERT_EQ(document.SetDocumentSetup(&setup), 0);
  }
  ObjectRef Rectangle(const FixedRect& frame, uint16_t r, uint16_t g, uint16_t b) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectRect, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    const ColorRecord colour{0, {}, 65535, {r, g, b, 0}, FourCC("rgb ")};
    EXPECT_EQ(procs().SetObjectFillInkData(object, kInkSolid, &colour, sizeof colour, ""), 0);
    procs().RecalcObjectBounds(object, 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object), 0);
    return object;
  }
  SliceRecord Slice(uint8_t mode, uint8_t format, uint8_t quality, uint32_t word = 0) {
    SliceRecord record = DefaultSliceRecord();
    record.bytes[kFieldSettingMode] = mode;
    record.bytes[kFieldImageFormat] = format;
    record.bytes[kFieldJpegQuality] = quality;
    record.SetU32(kFieldOptimizedOptions, word);
    return record;
  }
};

TEST_F(SliceImageTest, OptionsComeFromTheSettingsTheSliceOrThePreferencesAndTheColours) {
  const Planes few(20, 20, Distinct(200)), many(20, 20, Distinct(300));
  SliceExportSettings forced = DefaultSliceExportSettings();
  forced.bytes[kExportForceDefaults] = 1;
  forced.bytes[kExportImageFormat] = 2;
  forced.bytes[kExportJpegQuality] = 1;
  const SliceRecord mode1 = Slice(1, 2, 4), simpleGif = Slice(2, 3, 2), simpleJpeg = Slice(2, 2, 3);
  const SliceRecord optimized = Slice(3, 2, 4, PackImageOptions(Words({{0, 2}, {5, 16}, {6, 2}, {9, 0}})));
  const SliceRecord badWord0 = Slice(3, 2, 4, 0), badWord3 = Slice(3, 3, 1, 3);
  struct Case {
    const char* what;
    const SliceExportSettings* settings;
    const SliceRecord* slice;
    const Planes* image;
    std::vector<std::pair<int, uint32_t>> words;  // expected, with word 1 the tag always
    const char* extension;
  };
  const Case cases[] = {
      {"automatic, few colours: exact GIF",
       nullptr,
       &mode1,
       &few,
       {{0, 2}, {2, 2}, {3, kGifSettingsTag}, {4, 0}, {5, 256}, {6, 4}, {7, 0}, {8, 0}, {9, 1}},
       ".gif"},
      {"automatic, many colours: JPEG at the preferences' quality",
       nullptr,
       nullptr,
       &many,
       {{0, 1}, {2, 1}, {3, kJpegSettingsTag}, {4, 90}, {5, 0}, {6, 1}, {7, 0}, {8, 1}, {9, 0}},
       ".jpg"},
      {"GIF, many colours: 128 adaptive", nullptr, &simpleGif, &many, {{0, 2}, {5, 128}, {6, 1}, {9, 1}}, ".gif"},
      {"JPEG good: 75, not optimized", nullptr, &simpleJpeg, &few, {{0, 1}, {4, 75}, {8, 0}}, ".jpg"},
      {"forced defaults win over the slice", &forced, &simpleGif, &few, {{0, 1}, {4, 100}, {8, 1}}, ".jpg"},
      {"a valid packed word is taken whole",
       nullptr,
       &optimized,
       &many,
       {{0, 2}, {2, 2}, {3, kGifSettingsTag}, {5, 16}, {6, 2}, {9, 0}},
       ".gif"},
      {"packed kind 0 falls back to the slice's JPEG draft", nullptr, &badWord0, &few, {{0, 1}, {4, 50}}, ".jpg"},
      {"packed kind 3 falls back to the slice's GIF", nullptr, &badWord3, &few, {{0, 2}, {5, 256}, {6, 4}}, ".gif"},
  };
  for (const Case& c : cases) {
    WebImageOptions options{};
    char extension[5] = {};
    const uint32_t kind = ResolveSliceImageOptions(c.settings, c.slice, c.image != nullptr ? &c.image->record : nullptr,
                                                   options, extension);
    EXPECT_EQ(kind, options.words[0]) << c.what;
    EXPECT_EQ(options.words[1], kWebImageOptionsTag) << c.what;
    for (const auto& [word, value] : c.words) EXPECT_EQ(options.words[word], value) << c.what << " word " << word;
    for (int w = 10; w < 31; ++w) EXPECT_EQ(options.words[w], 0u) << c.what;
    EXPECT_STREQ(extension, c.extension) << c.what;
  }
}

class SliceImage96Test : public SliceImageTest {
 protected:
  SliceImage96Test() : SliceImageTest(96) {}
};

// The pixel (x, y) of the planes as 0xRRGGBB.
uint32_t PixelAt(const PlanarImageRecord& image, const uint8_t* pixels, int32_t x, int32_t y) {
  const size_t at = size_t(y) * size_t(image.rowStep) + size_t(x);
  return uint32_t(pixels[at]) << 16 | uint32_t(pixels[image.planeStep + at]) << 8 | pixels[2 * image.planeStep + at];
}

TEST_F(SliceImage96Test, APageAreaIsRenderedAtScreenResolutionOverThePageColour) {
  SetPageColour(51400, 25700, 12850);  // 200, 100, 50
  Rectangle(RectAt(30, 15, 60, 45), 0, 0, 65535);
  const FixedRect page = PageRect();
  // 100 x 50 points at the page's top left, in 16.16 screen pixels.
  const auto px = [](Fixed v) { return Fixed(int64_t(v) * 96 / 72); };
  const FixedRect area{px(page.top), px(page.left), px(page.top + F(50)), px(page.left + F(100))};
  MemBlock pixels = nullptr;
  PlanarImageRecord image{};
  ASSERT_EQ(RenderSliceImage(area, 0, &pixels, image, 5, 0, true), 0);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(image.width, 133);
  EXPECT_EQ(image.height, 67);
  EXPECT_EQ(image.channels, 3);
  EXPECT_EQ(image.rowStep, 133);
  EXPECT_EQ(image.columnStep, 1);
  EXPECT_EQ(image.planeStep, 133 * 67);
  EXPECT_EQ(image.pixels, nullptr);  // the caller's to set
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  EXPECT_EQ(PixelAt(image, bytes, 2, 2), 0xC86432u);
  EXPECT_EQ(PixelAt(image, bytes, 132, 66), 0xC86432u);
  // The rectangle's corners, (30, 15) and (60, 45) points, in pixels.
  EXPECT_EQ(PixelAt(image, bytes, 41, 21), 0x0000FFu);
  EXPECT_EQ(PixelAt(image, bytes, 78, 58), 0x0000FFu);
  EXPECT_EQ(PixelAt(image, bytes, 38, 30), 0xC86432u);
  EXPECT_EQ(PixelAt(image, bytes, 82, 30), 0xC86432u);
  image.pixels = static_cast<uint8_t*>(pixels);

  // Written through the suite: PIL reads the same pixels back.
  lm::testing::TempFolder folder;
  const std::string path = (folder.path() / "slice.gif").string();
  FileSpec file = 0;
  ASSERT_EQ(Services().fileSystem->NewFileSpecFromPath(path.c_str(), &file), 0);
  WebImageOptions options{};
  ASSERT_EQ(ResolveSliceImageOptions(nullptr, nullptr, &image, options, nullptr), kWebImageGif);
  EXPECT_EQ(ExportImageThroughSuite(image, options, file), 1);
  Services().fileSystem->DisposeFileSpec(file);
  procs().FreeMemBlock(pixels);
  int status = 0;
  std::istringstream read(lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/data/read_image.py '" + path + "' 2,2 41,21", &status, false));
  ASSERT_EQ(status, 0);
  std::string format;
  int width = 0, height = 0, colours = 0, interlaced = 0, r = 0, g = 0, b = 0;
  read >> format >> width >> height >> colours >> interlaced;
  EXPECT_EQ(format, "GIF");
  EXPECT_EQ(width, 133);
  EXPECT_EQ(height, 67);
  EXPECT_EQ(colours, 2);  // no anti-aliasing: the page colour and the rectangle's
  EXPECT_EQ(interlaced, 1);
  read >> r >> g >> b;
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{200, 100, 50}));
  read >> r >> g >> b;
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 255}));
}

TEST_F(SliceImageTest, AreasUnderOnePixelOrTooLargeAreRefusedWithoutABlock) {
  MemBlock pixels = reinterpret_cast<MemBlock>(1);
  PlanarImageRecord image{};
  const FixedRect thin{F(10), F(10), F(10.4), F(50)};
  EXPECT_EQ(RenderSliceImage(thin, 0, &pixels, image, 2, 0, true), -1);
  EXPECT_EQ(pixels, nullptr);
  // 3 x 30000 x 30000 bytes pass 2^31: refused before anything is asked of the host.
  const FixedRect huge{F(0), F(0), F(30000), F(30000)};
  EXPECT_EQ(RenderSliceImage(huge, 0, &pixels, image, 2, 0, true), kStatusImageTooLarge);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(image.width, 0);
}

}  // namespace
}  // namespace lm::webcutter::testing
