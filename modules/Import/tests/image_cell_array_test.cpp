// Cell arrays into image documents: the mode each depth and colour pair
// gives, palettes and grey ramps, resolutions, inversion, bands and their
// placement, and the refusal of cells that do not fit their data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "image_cell_array.h"
#include "import_builder_support.h"
#include "import_errors.h"
#include "raster_rows.h"
#include "sdk/byte_order.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;

class CellArrayTest : public BuilderTest {
 protected:
  // An axis-aligned frame of `width` x `height` points at the origin.
  static CImageCellArray Frame(double width, double height) {
    return CImageCellArray(DPoint(0, 0), DPoint(width, height), DPoint(width, 0), AxisRecord{});
  }
  // The image's pixels as the host reports their colour, 8 bits a component.
  std::vector<uint8_t> Rgb(const ImageDoc* image) {
    std::vector<uint8_t> out;
    for (int32_t v = 0; v < image->height; ++v) {
      for (int32_t h = 0; h < image->width; ++h) {
        ColorRecord c{};
        EXPECT_EQ(Suites().imageDoc->GetPixelColor(image, h, v, &c), 0);
        for (int i = 0; i < 3; ++i) out.push_back(uint8_t(c.components[i] >> 8));
      }
    }
    return out;
  }
  int16_t Mode(const ImageDoc* image) {
    int16_t mode = -1;
    Suites().imageDoc->GetImageMode(image, &mode);
    return mode;
  }
  std::vector<uint8_t> Channel8(const ImageDoc* image, int16_t index) {
    Channel* channel = nullptr;
    Suites().imageDoc->GetImageChannel(image, index, &channel);
    std::vector<uint8_t> out(size_t(image->width * image->height));
    const Rect32 all{0, 0, image->height, image->width};
    Suites().channel->ReadChannelRect(channel, &all, out.data(), image->width, 1);
    return out;
  }
};

TEST_F(CellArrayTest, OneBitCellsByTheirTwoColours) {
  // Four pixels a row, two rows: 1010 and 0110.
  const uint8_t cells[8] = {0xA0, 0, 0, 0, 0x60, 0, 0, 0};
  const std::vector<uint8_t> bitsBlack = {0,   0,   0,   255, 255, 255, 0, 0, 0, 255, 255, 255,
                                          255, 255, 255, 0,   0,   0,   0, 0, 0, 255, 255, 255};
  std::vector<uint8_t> bitsWhite(bitsBlack.size());
  for (size_t i = 0; i < bitsBlack.size(); ++i) bitsWhite[i] = uint8_t(255 - bitsBlack[i]);
  std::vector<uint8_t> twoColours;
  for (size_t i = 0; i < bitsBlack.size(); i += 3) {
    const bool one = bitsBlack[i] == 0;
    twoColours.insert(twoColours.end(), {uint8_t(one ? 10 : 200), uint8_t(one ? 20 : 100), uint8_t(one ? 30 : 0)});
  }
  const struct {
    CColorDef zero, one;
    int16_t mode;
    const std::vector<uint8_t>& pixels;
  } rows[] = {
      {GrayColor(255), GrayColor(0), 0, bitsBlack},                  // written as they are
      {GrayColor(0), GrayColor(255), 0, bitsWhite},                  // every bit inverted
      {RgbColor(200, 100, 0), RgbColor(10, 20, 30), 2, twoColours},  // a two-entry palette
  };
  for (const auto& row : rows) {
    ColorTable table;
    CImageCellArray array = Frame(4, 2);
    array.Init(2, 4, 3, 0, 1, 1);
    array.CreateImage(table, row.zero, row.one, true);
    ASSERT_NE(array.image, nullptr);
    const std::vector<uint8_t> before(cells, cells + 8);
    array.WritePixels(cells, sizeof cells);
    EXPECT_EQ(std::vector<uint8_t>(cells, cells + 8), before);  // the caller's cells stay
    EXPECT_EQ(Mode(array.image), row.mode);
    EXPECT_EQ(Rgb(array.image), row.pixels);
    EXPECT_NE(array.paint.object, -1);
  }
}

TEST_F(CellArrayTest, PalettesGreyRampsAndSmallDepths) {
  // 2-bit indexes 0..3 in one row of four.
  ColorTable table;
  table[0] = RgbColor(0, 0, 0);
  table[1] = RgbColor(255, 0, 0);
  table[2] = RgbColor(0, 255, 0);
  table[3] = RgbColor(0, 0, 255);
  const uint8_t twoBit[4] = {0x1B, 0, 0, 0};
  CImageCellArray indexed = Frame(4, 1);
  indexed.Init(1, 4, 3, 2, 1, 1);
  indexed.CreateImage(table, CColorDef(), CColorDef(), true);
  indexed.WritePixels(twoBit, sizeof twoBit);
  EXPECT_EQ(Mode(indexed.image), 2);
  EXPECT_EQ(Rgb(indexed.image), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}));

  ColorTable ramp;
  for (int j = 0; j < 256; ++j) ramp[j] = RgbColor(uint8_t(j), uint8_t(j), uint8_t(j));
  const uint8_t eightBit[4] = {0, 7, 128, 255};
  CImageCellArray grey = Frame(4, 1);
  grey.Init(1, 4, 3, 8, 1, 1);
  grey.CreateImage(ramp, CColorDef(), CColorDef(), true);
  grey.WritePixels(eightBit, sizeof eightBit);
  EXPECT_EQ(Mode(grey.image), 1);
  EXPECT_EQ(grey.mode, kCellIndexed);
  EXPECT_EQ(Channel8(grey.image, 0), (std::vector<uint8_t>{0, 7, 128, 255}));

  // A ramp with too many gaps stays indexed.
  ramp.erase(ramp.find(10), ramp.find(20));
  CImageCellArray notGrey = Frame(4, 1);
  notGrey.Init(1, 4, 3, 8, 1, 1);
  notGrey.CreateImage(ramp, CColorDef(), CColorDef(), true);
  EXPECT_EQ(Mode(notGrey.image), 2);
}

TEST_F(CellArrayTest, ThirtyTwoBitCellsArriveInvertedAndFramesSetResolutions) {
  const uint8_t cmyk[8] = {0, 10, 200, 255, 1, 2, 3, 4};
  CImageCellArray array = Frame(144, 1000);  // 2 columns over 144 points; 1 row over 1000
  array.Init(1, 2, 3, 32, 1, 1);
  ColorTable table;
  array.CreateImage(table, CColorDef(), CColorDef(), true);
  array.WritePixels(cmyk, sizeof cmyk);
  EXPECT_EQ(Mode(array.image), 4);
  EXPECT_EQ(Channel8(array.image, 0), (std::vector<uint8_t>{255, 254}));
  EXPECT_EQ(Channel8(array.image, 3), (std::vector<uint8_t>{0, 251}));
  Fixed horizontal = 0, vertical = 0;
  Suites().imageDoc->GetHorizontalResolution(array.image, &horizontal);
  Suites().imageDoc->GetVerticalResolution(array.image, &vertical);
  EXPECT_EQ(horizontal, 72 << 16);  // 2 x 72 / 144 = 1.0, not above 1
  EXPECT_EQ(vertical, 72 << 16);

  const uint8_t rgb[8] = {1, 2, 3, 4, 5, 6, 0, 0};
  CImageCellArray sharp = Frame(1, 1);
  sharp.Init(1, 2, 3, 24, 1, 1);
  sharp.CreateImage(table, CColorDef(), CColorDef(), true);
  sharp.WritePixels(rgb, sizeof rgb);
  Suites().imageDoc->GetHorizontalResolution(sharp.image, &horizontal);
  EXPECT_EQ(horizontal, 144 << 16);
  EXPECT_EQ(Rgb(sharp.image), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(CellArrayTest, BandsFillDownwardOrUpwardUnderFlipY) {
  ColorTable ramp;
  for (int j = 0; j < 256; ++j) ramp[j] = GrayColor(uint8_t(j));
  for (const bool flip : {false, true}) {
    CImageCellArray array = Frame(4, 3);
    array.flipY = flip ? 1 : 0;
    array.Init(3, 4, 3, 8, 1, 1);
    array.CreateImage(ramp, CColorDef(), CColorDef(), true);
    CCellArrayAtt band;
    band.Init(2, 4, 3, 8, 1, 1);
    const uint8_t first[8] = {1, 1, 1, 1, 2, 2, 2, 2};
    const uint8_t second[8] = {3, 3, 3, 3, 4, 4, 4, 4};  // runs past the last row
    array.AppendRows(first, sizeof first, band);
    array.AppendRows(second, sizeof second, band);
    EXPECT_EQ(array.rowsDone, 3u);
    const std::vector<uint8_t> expected = flip ? std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}
                                               : std::vector<uint8_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    EXPECT_EQ(Channel8(array.image, 0), expected) << flip;
    const uint8_t more[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    array.AppendRows(more, sizeof more, band);  // every row written: nothing happens
    EXPECT_EQ(Channel8(array.image, 0), expected);
  }
  // Rows no band reached keep the channels' fill of 255.
  CImageCellArray partial = Frame(2, 3);
  partial.Init(3, 2, 3, 8, 1, 1);
  partial.CreateImage(ramp, CColorDef(), CColorDef(), true);
  CCellArrayAtt one;
  one.Init(1, 2, 3, 8, 1, 1);
  const uint8_t row[4] = {5, 6, 0, 0};
  partial.AppendRows(row, sizeof row, one);
  partial.ApplyTransform();
  EXPECT_EQ(Channel8(partial.image, 0), (std::vector<uint8_t>{5, 6, 255, 255, 255, 255}));
}

TEST_F(CellArrayTest, CellsThatDoNotFitTheirDataAreRefused) {
  ColorTable table;
  const uint8_t cells[8] = {};
  CImageCellArray shortData = Frame(4, 4);
  shortData.Init(4, 4, 3, 24, 1, 1);
  shortData.CreateImage(table, CColorDef(), CColorDef(), true);
  EXPECT_THROW(shortData.WritePixels(cells, sizeof cells), CToolErrException);

  const struct {
    uint32_t rows, columns;
    int32_t depth;
  } bad[] = {{0, 4, 8}, {4, 0, 8}, {0x80000000u, 1, 8}, {100000, 100000, 24}, {2, 2, 12}};
  for (const auto& row : bad) {
    CImageCellArray array = Frame(4, 4);
    array.Init(row.rows, row.columns, 3, row.depth, 1, 1);
    EXPECT_THROW(array.CreateImage(table, CColorDef(), CColorDef(), true), CToolErrException)
        << row.rows << "x" << row.columns << "x" << row.depth;
    EXPECT_EQ(array.image, nullptr);
  }

  // A host failure after the document was made leaves nothing behind.
  static auto resolution = Suites().imageDoc->SetVerticalResolution;
  resolution = Suites().imageDoc->SetVerticalResolution;
  Suites().imageDoc->SetVerticalResolution = [](ImageDoc*, Fixed) { return int32_t(-108); };
  static int disposedDocs = 0;
  disposedDocs = 0;
  static auto disposeDoc = Suites().imageDoc->DisposeImageDoc;
  disposeDoc = Suites().imageDoc->DisposeImageDoc;
  Suites().imageDoc->DisposeImageDoc = [](ImageDoc* doc) {
    ++disposedDocs;
    return disposeDoc(doc);
  };
  CImageCellArray failing = Frame(4, 4);
  failing.Init(4, 4, 3, 24, 1, 1);
  EXPECT_THROW(failing.CreateImage(table, CColorDef(), CColorDef(), true), CToolErrException);
  Suites().imageDoc->SetVerticalResolution = resolution;
  Suites().imageDoc->DisposeImageDoc = disposeDoc;
  EXPECT_EQ(failing.image, nullptr);
  EXPECT_EQ(failing.paint.object, -1);
  EXPECT_EQ(disposedDocs, 1);

  CImageCellArray banded = Frame(4, 4);
  banded.Init(4, 4, 3, 24, 1, 1);
  banded.CreateImage(table, CColorDef(), CColorDef(), true);
  CCellArrayAtt band;
  band.Init(2, 4, 3, 24, 1, 1);
  EXPECT_THROW(banded.AppendRows(cells, sizeof cells, band), CToolErrException);
  band.Init(1, 1, 3, 8, 1, 1);  // another depth than the image's
  EXPECT_THROW(banded.AppendRows(cells, sizeof cells, band), CToolErrException);
  EXPECT_EQ(banded.rowsDone, 0u);
}

// Cells that Pillow decoded from PNGs of each kind give its pixels exactly.
TEST_F(CellArrayTest, CellsFromPngsGivePillowsPixels) {
  lm::testing::TempFolder folder;
  int status = -1;
  const std::string made = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/data/png_cells.py " + folder.path().string(), &status);
  ASSERT_EQ(status, 0) << made;
  for (const char* name : {"bits1", "palette2", "palette4", "palette8", "grey8", "rgb24"}) {
    const std::string bytes = lm::testing::ReadText(folder.path() / (std::string(name) + ".cells"));
    ASSERT_GE(bytes.size(), 16u) << name;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint32_t rows = LoadLE32(p), columns = LoadLE32(p + 4), entries = LoadLE32(p + 12);
    const int32_t depth = int32_t(LoadLE32(p + 8));
    ColorTable table;
    const uint8_t* palette = p + 16;
    for (uint32_t i = 0; i < entries; ++i)
      table[int32_t(i)] = RgbColor(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    const uint8_t* cells = palette + 3 * entries;
    const size_t cellBytes = size_t(PaddedRowBytes(columns, depth)) * rows;
    const size_t pixelBytes = size_t(rows) * columns * 3;
    ASSERT_EQ(bytes.size(), 16 + 3 * entries + cellBytes + pixelBytes) << name;
    CImageCellArray array = Frame(columns, rows);
    array.Init(rows, columns, 3, depth, 1, 1);
    array.CreateImage(table, GrayColor(255), GrayColor(0), true);
    array.WritePixels(cells, cellBytes);
    EXPECT_EQ(Rgb(array.image), std::vector<uint8_t>(cells + cellBytes, cells + cellBytes + pixelBytes)) << name;
  }
}

}  // namespace
