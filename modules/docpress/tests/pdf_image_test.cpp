// Pictures in the PDF: the pixel map checks, the placing matrix, the JPEG
// options, the samples an XObject gets from a host picture, and whole pages
// whose XObjects and resources qpdf and poppler read back.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "have_tool.h"
#include "host/host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_image.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_settings.h"
#include "pdf_images.h"
#include "shell/module_globals.h"

namespace lm::docpress {
namespace {

using lm::testing::RunCommand;

PixelMapRecord Map(int32_t mode, int32_t width, int32_t height, int32_t rowBytes, int32_t pixelStep, int32_t planeStep,
                   const uint8_t* pixels) {
  PixelMapRecord map{};
  map.bottom = height;
  map.right = width;
  map.mode = mode;
  map.rowBytes = rowBytes;
  map.pixelStep = pixelStep;
  map.planeStep = planeStep;
  map.baseAddr = pixels;
  return map;
}

TEST(PdfPixelMapTest, MapsThatCannotBeReadAreNamed) {
  static const uint8_t pixels[64] = {};
  struct Case {
    const char* name;
    PixelMapRecord map;
    const char* fault;
  } cases[] = {
      {"planar RGB", Map(3, 4, 2, 4, 1, 8, pixels), nullptr},
      {"interleaved CMYK", Map(4, 3, 2, 12, 4, 1, pixels), nullptr},
      {"padded bitmap", Map(0, 10, 3, 4, 1, 1, pixels), nullptr},
      {"mode 12", Map(12, 4, 2, 4, 1, 1, pixels), "unknown image mode"},
      {"negative mode", Map(-1, 4, 2, 4, 1, 1, pixels), "unknown image mode"},
      {"no columns", Map(1, 0, 2, 4, 1, 1, pixels), "empty image"},
      {"no pixels", Map(1, 4, 2, 4, 1, 1, nullptr), "image without pixels"},
      {"short interleaved rows", Map(3, 4, 2, 11, 3, 1, pixels), "row bytes too short"},
      {"short bitmap rows", Map(0, 10, 3, 1, 1, 1, pixels), "row bytes too short"},
      {"short planes", Map(3, 4, 2, 4, 1, 7, pixels), "planes too short"},
      {"no pixel step", Map(1, 4, 2, 4, 0, 1, pixels), "bad pixel step"},
  };
  for (const Case& c : cases) {
    const char* fault = PdfPixelMapFault(c.map);
    if (c.fault == nullptr)
      EXPECT_EQ(fault, nullptr) << c.name << ": " << fault;
    else
      EXPECT_STREQ(fault, c.fault) << c.name;
  }
}

TEST(PdfImageMatrixTest, TheUnitSquareCoversThePixelsFirstRowAtTheTop) {
  Matrix scale = kIdentityMatrix;
  scale.m[0] = 2, scale.m[4] = 3, scale.m[6] = 100, scale.m[7] = 50;
  Matrix quarter = kIdentityMatrix;  // a quarter turn: (x, y) -> (-y, x)
  quarter.m[0] = 0, quarter.m[1] = 1, quarter.m[3] = -1, quarter.m[4] = 0;
  struct Case {
    const Matrix* transform;
    std::array<double, 6> cm;
  } cases[] = {
      {nullptr, {20, 0, 0, -10, 5, 17}},
      {&scale, {40, 0, 0, -30, 110, 101}},
      {&quarter, {0, 20, 10, 0, -17, 5}},
  };
  for (const Case& c : cases) {
    const std::array<double, 6> cm = PdfImageMatrix(20, 10, 5, 7, c.transform);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(cm[i], c.cm[i]) << i;
    // The first row's first pixel (unit square top left) lands where the transform puts (5, 7).
    const double x = c.transform ? c.transform->m[0] * 5 + c.transform->m[3] * 7 + c.transform->m[6] : 5;
    EXPECT_DOUBLE_EQ(cm[2] + cm[4], x);
  }
}

TEST(PdfJpegOptionsTest, QualityChoicesAndTheHighQualityWord) {
  struct Case {
    uint8_t choice;
    int32_t quality;
    int32_t highWord;
  } cases[] = {{1, 100, 1}, {2, 90, 1}, {3, 75, 0}, {4, 50, 0}, {0, 90, 1}, {5, 90, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(PdfJpegQuality(c.choice), c.quality) << int(c.choice);
    const auto words = PdfJpegSettings(PdfJpegQuality(c.choice));
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(uint32_t(words[1]), 0x10262000u);
    EXPECT_EQ(words[2], c.quality);
    EXPECT_EQ(words[6], c.highWord) << int(c.choice);
    for (size_t i : {3u, 4u, 5u, 7u, 28u}) EXPECT_EQ(words[i], 0) << i;
  }
  PdfDialogSettings lossy;
  lossy.imageCompression = 2;
  lossy.jpegQuality = 4;
  EXPECT_EQ(PdfDeriveOutput(lossy).jpegQuality, 50);
  lossy.imageCompression = 1;
  EXPECT_EQ(PdfDeriveOutput(lossy).jpegQuality, 0);
}

// A font used twice on a page is one /Font entry; another page's resource
// set lists it again, referring to the same font object.
TEST(PdfResourceTest, AFontIsListedOncePerResourceSet) {
  PdfFreeDynamicNames();
  const uint32_t name = PdfNewResourceName(nullptr);
  PdfResource first, second;
  EXPECT_TRUE(first.AddFont(name, 42));
  EXPECT_TRUE(first.AddFont(name, 42));
  EXPECT_TRUE(first.AddFont(PdfNewResourceName(nullptr), 43));
  EXPECT_TRUE(second.AddFont(name, 42));
  PdfDictionary* fonts = first.GetDictionary(kNameFont);
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->size(), 2u);
  auto* reference = static_cast<PdfReference*>(fonts->Find(name));
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->targetNumber(), 42u);
  PdfDictionary* other = second.GetDictionary(kNameFont);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->size(), 1u);
  EXPECT_EQ(static_cast<PdfReference*>(other->Find(name))->targetNumber(), 42u);
}

class PdfPictureTest : public ::testing::Test {
 protected:
  PdfPictureTest() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    exportkit::ClearErrors();
    PdfFreeDynamicNames();
  }
  ~PdfPictureTest() override {
    exportkit::FreeImageCache();
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  static std::string Samples(const PixelMapRecord& map, const PdfImageOptions& options, int32_t* mode) {
    PdfPicture picture;
    EXPECT_EQ(picture.InitFromRecord(map, 0, 0, 1, nullptr, nullptr), 1);
    picture.Prepare(options);
    PdfImageData data;
    EXPECT_TRUE(picture.Samples(&data));
    EXPECT_TRUE(PdfImageDataConsistent(data));
    *mode = data.mode;
    return data.bytes;
  }
  host::Host host;
};

TEST_F(PdfPictureTest, SamplesArePackedRowsInTheModeTheXObjectCarries) {
  // Rows padded to 4 and 8 bytes: the XObject rows hold only the pixels.
  const uint8_t bits[] = {0xF0, 0x40, 0xAA, 0xBB, 0x0F, 0xC0, 0xCC, 0xDD};
  const uint8_t twoLevels[] = {0, 255, 255, 0, 255, 9, 9, 9, 255, 255, 0, 0, 0, 0, 255, 9};
  const uint8_t grey[] = {0, 128, 255, 7, 7, 7, 7, 7, 10, 20, 30, 7, 7, 7, 7, 7};
  // Planar RGB 2 x 1: planes of 2 bytes; CMYK 1 x 1 interleaved.
  const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
  const uint8_t cmyk[] = {0, 55, 200, 255};
  // Interleaved RGB 2 x 2 in rows of 8 bytes, and in pixels of 4 bytes.
  const uint8_t padded[] = {1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 7, 7};
  struct Case {
    const char* name;
    PixelMapRecord map;
    int32_t mode;
    std::vector<uint8_t> samples;
  } cases[] = {
      // A set host bit is black; the XObject's set bit is white.
      {"padded bitmap", Map(0, 10, 2, 4, 1, 1, bits), kPdfImageBitmap, {0x0F, 0xBF, 0xF0, 0x3F}},
      {"grey of 0 and 255", Map(1, 5, 2, 8, 1, 16, twoLevels), kPdfImageBitmap, {0x68, 0xC0}},
      {"padded grey", Map(1, 3, 2, 8, 1, 16, grey), kPdfImageGrey, {0, 128, 255, 10, 20, 30}},
      {"planar RGB", Map(3, 2, 1, 2, 1, 2, rgb), kPdfImageRgb, {1, 3, 5, 2, 4, 6}},
      {"CMYK as inks", Map(4, 1, 1, 4, 4, 1, cmyk), kPdfImageCmyk, {255, 200, 55, 0}},
      {"padded RGB rows", Map(3, 2, 2, 8, 3, 1, padded), kPdfImageRgb, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}},
      {"RGB in four bytes", Map(3, 2, 2, 8, 4, 1, padded), kPdfImageRgb, {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 7}},
  };
  for (const Case& c : cases) {
    int32_t mode = -1;
    const std::string samples = Samples(c.map, PdfImageOptions{}, &mode);
    EXPECT_EQ(mode, c.mode) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(samples.begin(), samples.end()), c.samples) << c.name;
  }
}

TEST_F(PdfPictureTest, ALargePictureIsReadRowByRowWhateverTheReadsAsk) {
  // Over a megabyte of padded RGB rows: read as the stream is written, in
  // reads shorter than a row, of a row and a half, and of everything.
  constexpr int32_t kWidth = 700, kHeight = 600, kRowBytes = 3 * kWidth + 5;
  std::vector<uint8_t> pixels(size_t(kRowBytes) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 4099);
  std::string expected;
  for (int32_t y = 0; y < kHeight; ++y)
    expected.append(reinterpret_cast<const char*>(&pixels[size_t(y) * kRowBytes]), 3 * kWidth);
  for (size_t chunk : {size_t(1000), size_t(3150), expected.size() + 10}) {
    PdfPicture picture;
    ASSERT_EQ(
        picture.InitFromRecord(Map(3, kWidth, kHeight, kRowBytes, 3, 1, pixels.data()), 0, 0, 1, nullptr, nullptr), 1);
    PdfImageData data;
    ASSERT_TRUE(picture.Samples(&data));
    ASSERT_TRUE(data.read) << chunk;
    EXPECT_EQ(data.readSize, expected.size());
    std::string got, buffer(chunk, '\0');
    for (size_t n; (n = data.read(buffer.data(), buffer.size())) != 0;) got.append(buffer, 0, n);
    EXPECT_TRUE(got == expected) << chunk;
  }
}

TEST_F(PdfPictureTest, TheColourTargetConvertsAllButGrey) {
  const uint8_t rgb[] = {255, 0, 0, 0, 0, 255};  // red, blue
  const uint8_t grey[] = {10, 20};
  struct Case {
    const char* name;
    PixelMapRecord map;
    int32_t target;
    int32_t mode;
    std::vector<uint8_t> samples;
  } cases[] = {
      {"RGB to CMYK", Map(3, 2, 1, 6, 3, 1, rgb), 2, kPdfImageCmyk, {0, 255, 255, 0, 255, 255, 0, 0}},
      {"RGB stays RGB", Map(3, 2, 1, 6, 3, 1, rgb), 1, kPdfImageRgb, {255, 0, 0, 0, 0, 255}},
      {"grey is never converted", Map(1, 2, 1, 2, 1, 1, grey), 2, kPdfImageGrey, {10, 20}},
  };
  for (const Case& c : cases) {
    PdfImageOptions options;
    options.conversionTarget = c.target;
    int32_t mode = -1;
    const std::string samples = Samples(c.map, options, &mode);
    EXPECT_EQ(mode, c.mode) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(samples.begin(), samples.end()), c.samples) << c.name;
  }
}

// A conversion the host refuses (here: no pixels to read) leaves the
// picture in its mode with its size, and no samples are made of it.
TEST_F(PdfPictureTest, AFailedConversionLeavesThePictureAsItWas) {
  PdfPicture picture;
  ASSERT_EQ(picture.InitFromRecord(Map(3, 4, 2, 12, 3, 1, nullptr), 0, 0, 1, nullptr, nullptr), 1);
  const PixelMapRecord before = picture.descriptor();
  const uint32_t size = picture.byteSize();
  PdfImageOptions options;
  options.conversionTarget = 2;
  picture.Prepare(options);
  EXPECT_EQ(picture.descriptor().mode, 3);
  EXPECT_EQ(picture.descriptor().rowBytes, before.rowBytes);
  EXPECT_EQ(picture.descriptor().pixelStep, before.pixelStep);
  EXPECT_EQ(picture.byteSize(), size);
  PdfImageData data;
  EXPECT_FALSE(picture.Samples(&data));
}

TEST(PdfImageDataTest, OnlyDataTheDictionaryDescribesIsWritten) {
  struct Case {
    const char* name;
    PdfImageData data;
    bool consistent;
  } cases[] = {
      {"RGB rows", {kPdfImageRgb, 2, 2, false, std::string(12, 'x')}, true},
      {"RGB one byte short", {kPdfImageRgb, 2, 2, false, std::string(11, 'x')}, false},
      {"bitmap of 9 columns", {kPdfImageBitmap, 9, 3, false, std::string(6, 'x')}, true},
      {"bitmap rows padded", {kPdfImageBitmap, 9, 3, false, std::string(12, 'x')}, false},
      {"CMYK", {kPdfImageCmyk, 3, 1, false, std::string(12, 'x')}, true},
      {"grey JPEG", {kPdfImageGrey, 3, 1, true, "\xFF\xD8"}, true},
      {"CMYK JPEG", {kPdfImageCmyk, 3, 1, true, "\xFF\xD8"}, false},
      {"empty JPEG", {kPdfImageRgb, 3, 1, true, ""}, false},
      {"unknown mode", {2, 3, 1, false, std::string(3, 'x')}, false},
      {"no rows", {kPdfImageGrey, 3, 0, false, ""}, false},
      // Samples read while written count by the size they announce.
      {"RGB rows read", {kPdfImageRgb, 2, 2, false, "", [](void*, size_t) { return size_t(0); }, 12}, true},
      {"RGB rows read one short", {kPdfImageRgb, 2, 2, false, "", [](void*, size_t) { return size_t(0); }, 11}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PdfImageDataConsistent(c.data), c.consistent) << c.name;
}

TEST_F(PdfPictureTest, WithoutTheImageSuiteJpegFallsBackToLosslessSamples) {
  const uint8_t rgb[] = {9, 8, 7, 6, 5, 4};
  PdfImageOptions options;
  options.jpegQuality = 75;
  int32_t mode = -1;
  const std::string samples = Samples(Map(3, 2, 1, 6, 3, 1, rgb), options, &mode);
  EXPECT_EQ(mode, kPdfImageRgb);
  EXPECT_EQ(samples, std::string("\x09\x08\x07\x06\x05\x04", 6));
  EXPECT_EQ(exportkit::GetLatestError(), uint32_t(exportkit::kErrorNoSuite));
}

// Three pages: the first places an RGB picture twice, a grey one and a
// CMYK one; the second the RGB picture again and a small bitmap; the third
// only the grey picture again.
class PdfImagePagesTest : public PdfPictureTest {
 protected:
  std::string Write(bool ascii) {
    const std::string path = (folder.path() / (ascii ? "ascii.pdf" : "plain.pdf")).string();
    PdfDocument document{std::unique_ptr<PdfSink>(PdfFileSink::Create(path.c_str(), true))};
    PdfContentWriter writer;
    document.SetPageEvent(
        [&writer](uint32_t, PdfPageNode* page) { writer.SetStream(page != nullptr ? page->GetContents() : nullptr); });
    EXPECT_TRUE(document.Begin(PdfDocInfo{}));
    PdfImageOptions options;
    options.ascii = ascii;
    auto place = [&](PdfPageNode& page, const PixelMapRecord& map, double left, double top) {
      PdfPicture picture;
      EXPECT_EQ(picture.InitFromRecord(map, 0, 0, 1, nullptr, nullptr), 1);
      const auto cm = PdfImageMatrix(picture.width(), picture.height(), left, top, nullptr);
      return PdfPlacePicture(picture, cm, options, page, writer) == 1;
    };
    std::vector<uint8_t> rgb(40 * 30 * 3), grey(16 * 8), cmyk(10 * 10 * 4);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(i * 3 + 1);
    for (size_t i = 0; i < cmyk.size(); ++i) cmyk[i] = uint8_t(255 - i);
    const uint8_t bits[] = {0xF0, 0x0F, 0xAA, 0x55};
    const PixelMapRecord rgbMap = Map(3, 40, 30, 120, 3, 1, rgb.data());
    for (int page = 0; page < 3; ++page) {
      PdfPageSetup setup;
      setup.bounds.right = 200 << 16, setup.bounds.bottom = 200 << 16;
      std::unique_ptr<PdfPageNode> node;
      EXPECT_TRUE(document.WritePage(
          page, setup,
          [&](PdfPageNode& p) {
            if (page == 0)
              return place(p, rgbMap, 5, 7) && place(p, rgbMap, 100, 100) &&
                     place(p, Map(1, 16, 8, 16, 1, 1, grey.data()), 10, 150) &&
                     place(p, Map(4, 10, 10, 40, 4, 1, cmyk.data()), 150, 10);
            if (page == 1) return place(p, rgbMap, 0, 0) && place(p, Map(0, 16, 2, 2, 1, 1, bits), 50, 50);
            return place(p, Map(1, 16, 8, 16, 1, 1, grey.data()), 0, 0);
          },
          &node));
      EXPECT_TRUE(document.WriteObject(node.get()));
    }
    EXPECT_TRUE(document.Finish());
    return path;
  }
  static size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // The /ProcSet of a page's resources as qpdf shows it.
  static std::string ProcSet(const std::string& path, int page) {
    int status = 0;
    const std::string script = "p=$(qpdf --show-pages '" + path + "' | sed -n 's/^page " + std::to_string(page) +
                               ": \\([0-9]*\\) 0 R/\\1/p'); r=$(qpdf --show-object=$p '" + path +
                               "' | sed -n 's/.*\\/Resources \\([0-9]*\\) 0 R.*/\\1/p'); qpdf --show-object=$r '" +
                               path + "' | sed -n 's/.*\\/ProcSet \\(\\[[^]]*\\]\\).*/\\1/p'";
    std::string out = RunCommand(script, &status);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  testing::TempFolder folder;
};

TEST_F(PdfImagePagesTest, EachPictureIsOneXObjectNamedWhereverItIsPlaced) {
  if (!HaveTool("qpdf") || !HaveTool("pdfimages")) GTEST_SKIP() << "qpdf and poppler-utils are not installed";
  for (bool ascii : {false, true}) {
    exportkit::FreeImageCache();
    const std::string path = Write(ascii);
    int status = 0;
    const std::string check = RunCommand("qpdf --check '" + path + "'", &status);
    EXPECT_EQ(status, 0) << check;
    // page num type width height color comp bpc enc interp object ...
    const std::string list =
        RunCommand("pdfimages -list '" + path + "' | tail -n +3 | awk '{print $1, $4, $5, $6, $8, $9}'", &status);
    EXPECT_EQ(list,
              "1 40 30 rgb 8 image\n"
              "1 40 30 rgb 8 image\n"
              "1 16 8 gray 8 image\n"
              "1 10 10 cmyk 8 image\n"
              "2 40 30 rgb 8 image\n"
              "2 16 2 gray 1 image\n"
              "3 16 8 gray 8 image\n")
        << list;
    // The RGB picture's three placings use one object, the grey one's two
    // another; the others have their own.
    const std::string ids =
        RunCommand("pdfimages -list '" + path + "' | tail -n +3 | awk '{print $11}' | tr '\\n' ' '", &status);
    std::istringstream read(ids);
    std::vector<int> objects((std::istream_iterator<int>(read)), std::istream_iterator<int>());
    ASSERT_EQ(objects.size(), 7u) << ids;
    EXPECT_EQ(objects[1], objects[0]);
    EXPECT_EQ(objects[4], objects[0]);
    EXPECT_EQ(objects[6], objects[2]);
    EXPECT_EQ(std::set<int>(objects.begin(), objects.end()).size(), 4u) << ids;
    // The dictionaries, in the writer's order, with the filters each needs.
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string a85 = ascii ? "/ASCII85Decode " : "";
    for (const std::string& dictionary :
         {"/Width 40\r\n/Height 30\r\n/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n/Filter [" + a85 +
              "/FlateDecode]\r\n/Length",
          "/Width 10\r\n/Height 10\r\n/BitsPerComponent 8\r\n/ColorSpace /DeviceCMYK\r\n/Filter [" + a85 +
              "/FlateDecode]",
          // Four bytes stay as they are (or are only ASCII85-encoded).
          "/Width 16\r\n/Height 2\r\n/BitsPerComponent 1\r\n/ColorSpace /DeviceGray\r\n" +
              std::string(ascii ? "/Filter [/ASCII85Decode]\r\n/Length" : "/Length")})
      EXPECT_NE(file.find(dictionary), std::string::npos) << dictionary;
    EXPECT_EQ(CountOf(file, "/Subtype /Image"), 4u);
    EXPECT_EQ(ProcSet(path, 1), "[ /PDF /ImageC /ImageB ]");
    EXPECT_EQ(ProcSet(path, 2), "[ /PDF /ImageC /ImageB ]");
    EXPECT_EQ(ProcSet(path, 3), "[ /PDF /ImageB ]");
  }
}

}  // namespace
}  // namespace lm::docpress
