// The open dialog's PDF thumbnails: the page tree walk, the colour spaces,
// the fitting into the preview box, and what Pillow reads of the pictures
// the thumbnails were made from.
#include <gtest/gtest.h>

#include <zlib.h>
#include <fstream>

#include "pdf_test_files.h"
#include "pdf_thumbnail.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::MakePdf;

TEST(PdfFitTest, PicturesStayInsideTheirBox) {
  struct Case {
    int32_t width, height;
    int16_t box[4];  // top, left, bottom, right
    PdfPlacement place;
  };
  const Case cases[] = {
      {80, 60, {0, 0, 100, 100}, {10, 20, 80, 60}},       // its own size, centred
      {120, 60, {0, 0, 100, 100}, {0, 25, 100, 50}},      // scaled by its width
      {80, 80, {0, 0, 50, 100}, {25, 0, 50, 50}},         // inside a wide box
      {60, 200, {10, 20, 110, 220}, {105, 10, 30, 100}},  // inside a box at an offset
      {100, 100, {0, 0, 100, 100}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const PdfPlacement p = PdfFitInBox(c.width, c.height, c.box);
    EXPECT_EQ(p.x, c.place.x);
    EXPECT_EQ(p.y, c.place.y);
    EXPECT_EQ(p.width, c.place.width);
    EXPECT_EQ(p.height, c.place.height);
  }
}

using PdfThumbnailTest = lm::import::testing::PreviewSurfaceTest;

// The first page has none; the second page's, below a nested node, is drawn
// at its own size in the middle of the box, as Pillow reads its picture.
TEST_F(PdfThumbnailTest, TheFirstThumbnailInTreeOrderIsDrawn) {
  int32_t found = 0;
  ASSERT_EQ(Draw(Script(), &found), kPdfOk);
  EXPECT_EQ(found, 1);
  ExpectPicture(20, 30, 80, 60, Scratch("thumb_rgb.png"));
}

TEST_F(PdfThumbnailTest, IndexedThumbnailsTakeTheirLzwLookup) {
  int32_t found = 0;
  ASSERT_EQ(Draw(Script("indexed"), &found), kPdfOk);
  EXPECT_EQ(found, 1);
  ExpectPicture(48, 52, 24, 16, Scratch("thumb_indexed.png"));
}

TEST_F(PdfThumbnailTest, LinearizedFilesOfQpdfShowTheirThumbnail) {
  Script();
  Tool("qpdf --linearize " + Scratch("thumb.pdf") + " " + Scratch("linear.pdf"));
  int32_t found = 0;
  ASSERT_EQ(Draw(lm::testing::ReadText(Scratch("linear.pdf")), &found), kPdfOk);
  EXPECT_EQ(found, 1);
  ExpectPicture(20, 30, 80, 60, Scratch("thumb_rgb.png"));
}

// `zeros` zero bytes deflated, made a MiB at a time.
std::string Compressed(size_t zeros) {
  z_stream z{};
  deflateInit(&z, 9);
  std::vector<uint8_t> in(size_t(1) << 20, 0), out(size_t(1) << 16);
  std::string result;
  for (size_t left = zeros; left > 0 || z.avail_in > 0;) {
    if (z.avail_in == 0) {
      const size_t n = std::min(left, in.size());
      z.next_in = in.data();
      z.avail_in = uInt(n);
      left -= n;
    }
    do {
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      result.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return result;
}

std::string Stream(const std::string& dictionary, const std::string& data) {
  return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A tree of a catalog (1), a root (2) and `rest` from object 3 on.
std::string Tree(const std::string& kids, const std::vector<std::string>& rest) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                      "<< /Type /Pages /Kids [ " + kids + " ] /Count 1 >>"};
  objects.insert(objects.end(), rest.begin(), rest.end());
  return MakePdf(objects);
}

const std::string kRgb = "/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceRGB";

TEST_F(PdfThumbnailTest, DamagedTreesAndImagesDrawNothing) {
  struct Case {
    const char* name;
    std::string pdf;
    uint32_t result;
  };
  const std::string page = "<< /Type /Page /Thumb 4 0 R >>";
  const Case cases[] = {
      {"a kid naming the root", Tree("2 0 R", {}), kPdfMalformed},
      {"a node naming itself", Tree("3 0 R", {"<< /Type /Pages /Kids [ 3 0 R ] >>"}), kPdfMalformed},
      {"a kid neither page nor node before a thumbnail",
       Tree("3 0 R 4 0 R", {"<< /Type /Font >>", "<< /Type /Page /Thumb 5 0 R >>", Stream(kRgb, std::string(12, 'x'))}),
       kPdfMalformed},
      {"a lookup given as a string",
       Tree("3 0 R",
            {page, Stream("/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace [ /Indexed /DeviceRGB 1 (abcdef) ]",
                          std::string(4, '\0'))}),
       kPdfMalformed},
      {"65535 x 65535",
       Tree("3 0 R", {page, Stream("/Width 65535 /Height 65535 /BitsPerComponent 8 /ColorSpace /DeviceRGB", "xyz")}),
       kPdfMalformed},
      {"rows missing", Tree("3 0 R", {page, Stream(kRgb, std::string(11, 'x'))}), kPdfMalformed},
      {"ASCII85 with spaces between groups", Tree("3 0 R", {page, Stream(kRgb + " /Filter /ASCII85Decode", "zz z~>")}),
       kPdfMalformed},
      {"LZW of Clear codes only",
       Tree("3 0 R", {page, Stream(kRgb + " /Filter /LZWDecode", std::string("\x80\x40\x20\x10\x08\x04\x02\x01", 8))}),
       kPdfMissing},
      {"an empty Flate stream", Tree("3 0 R", {page, Stream(kRgb + " /Filter /FlateDecode", "")}), kPdfMissing},
      {"a filter of a number", Tree("3 0 R", {page, Stream(kRgb + " /Filter 5", std::string(12, 'x'))}), kPdfMalformed},
      {"16 bits a component",
       Tree("3 0 R",
            {page, Stream("/Width 2 /Height 2 /BitsPerComponent 16 /ColorSpace /DeviceRGB", std::string(24, 'x'))}),
       kPdfMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t found = 0;
    lm::import::testing::ExpectWithinBadInputBounds([&] { EXPECT_EQ(Draw(c.pdf, &found), c.result); });
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(Untouched());
  }
  // Trees deeper than 64 nodes end the walk.
  std::vector<std::string> nodes;
  for (int i = 3; i < 3 + 70; ++i) nodes.push_back("<< /Type /Pages /Kids [ " + std::to_string(i + 1) + " 0 R ] >>");
  nodes.push_back("<< /Type /Page >>");
  int32_t found = 0;
  EXPECT_EQ(Draw(Tree("3 0 R", nodes), &found), kPdfMalformed);
}

// A stream of 64 KiB inflating to 64 MiB is read only as far as the image
// needs.
TEST_F(PdfThumbnailTest, FlateBombsStopAtTheImage) {
  const std::string bomb = Compressed(size_t(64) << 20);
  ASSERT_LT(bomb.size(), size_t(100) << 10);
  const std::string pdf =
      Tree("3 0 R", {"<< /Type /Page /Thumb 4 0 R >>", Stream(kRgb + " /Filter /FlateDecode", bomb)});
  int32_t found = 0;
  lm::import::testing::ExpectWithinBadInputBounds([&] { EXPECT_EQ(Draw(pdf, &found), kPdfOk); });
  EXPECT_EQ(found, 1);
}

}  // namespace
