// The TIFF filter: the pixels it delivers as cell arrays, against libtiff's
// own reading of the same files (tiff2rgba, made by make_fixtures.sh).
#include <gtest/gtest.h>
#include <tiffio.h>

#include <array>
#include <map>

#include "host_testing/test_files.h"
#include "kit_harness.h"

namespace filterkit::testing {
namespace {

using Rgb = std::array<uint8_t, 3>;

struct TiffPicture {
  uint32_t width = 0, height = 0;
  std::vector<Rgb> pixels;
};

// The reference: tiff2rgba's RGBA, top row first; alpha must be opaque.
TiffPicture Reference(const std::string& name) {
  TiffPicture picture;
  TIFF* tiff = TIFFOpen(DataPath(name + ".rgba.tif").c_str(), "r");
  EXPECT_NE(tiff, nullptr) << name;
  if (tiff == nullptr) return picture;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &picture.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &picture.height);
  std::vector<uint8_t> row(size_t(TIFFScanlineSize(tiff)));
  for (uint32_t y = 0; y < picture.height; ++y) {
    TIFFReadScanline(tiff, row.data(), y, 0);
    for (uint32_t x = 0; x < picture.width; ++x) {
      EXPECT_EQ(row[4 * x + 3], 255);
      picture.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
    }
  }
  TIFFClose(tiff);
  return picture;
}

// The picture the filter's records describe: its colour table applied to the
// cells of its cell arrays, bands stacked in order.
struct Delivered {
  TiffPicture picture;
  uint32_t depth = 0;
  int cellArrays = 0;
  bool banded = false;
  std::vector<int32_t> codes;
};

Delivered Decode(const std::vector<std::vector<uint8_t>>& records) {
  Delivered out;
  std::map<int, Rgb> table;
  for (const std::vector<uint8_t>& record : records) {
    const GdsfRecordHeader header = ReadGdsfHeader(record.data());
    out.codes.push_back(header.code);
    const uint8_t* payload = record.data() + kGdsfHeaderSize;
    if (header.code == kColourTable) {
      const uint32_t first = lm::LoadLE32(payload);
      for (int32_t i = 0; 4 + 3 * i + 3 <= header.length; ++i)
        table[int(first) + i] = {payload[4 + 3 * i], payload[5 + 3 * i], payload[6 + 3 * i]};
    } else if (header.code == kGeneralizedDrawingPrimitive && int32_t(lm::LoadLE32(payload)) == kGdpBeginImage) {
      out.banded = true;
    } else if (header.code == kCellArray) {
      ++out.cellArrays;
      const uint32_t columns = lm::LoadLE32(payload + 72), rows = lm::LoadLE32(payload + 76);
      out.depth = lm::LoadLE32(payload + 80);
      const size_t rowBytes = CellRowBytes(columns, out.depth);
      EXPECT_EQ(size_t(header.length), kCellArrayCellsOffset + rows * rowBytes) << "cells of padded rows";
      out.picture.width = columns;
      out.picture.height += rows;
      for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* row = payload + kCellArrayCellsOffset + y * rowBytes;
        for (uint32_t x = 0; x < columns; ++x) {
          if (out.depth == 24)
            out.picture.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
          else if (out.depth == 8)
            out.picture.pixels.push_back(table.at(row[x]));
          else if (out.depth == 4)
            out.picture.pixels.push_back(table.at((row[x / 2] >> (x % 2 ? 0 : 4)) & 15));
          else
            out.picture.pixels.push_back(table.at((row[x / 8] >> (7 - x % 8)) & 1));
        }
      }
    }
  }
  return out;
}

TEST(TiffTest, ThePixelsAreThoseLibtiffReads) {
  KitFolder kit;
  const std::pair<const char*, uint32_t> fixtures[] = {{"bilevel_strips", 1}, {"bilevel_tiles", 1}, {"grey_strips", 8},
                                                       {"grey_tiles", 8},     {"rgb_strips", 24},   {"rgb_tiles", 24},
                                                       {"rgb_planes", 24},    {"palette", 8},       {"rgb_bands", 24}};
  for (const auto& [name, depth] : fixtures) {
    SCOPED_TRACE(name);
    ImportCall call{kit, "IBTIF2.FLT"};
    ASSERT_EQ(call.Run(DataPath(std::string(name) + ".tif")), kResultOk);
    const Delivered delivered = Decode(call.recorder.records);
    EXPECT_EQ(delivered.depth, depth);
    const TiffPicture reference = Reference(name);
    EXPECT_EQ(delivered.picture.width, reference.width);
    EXPECT_EQ(delivered.picture.height, reference.height);
    EXPECT_TRUE(delivered.picture.pixels == reference.pixels);
    EXPECT_EQ(delivered.banded, std::string(name) == "rgb_bands");
  }
}

TEST(TiffTest, APictureHasItsFrameUnitsAndBandsInOrder) {
  KitFolder kit;
  ImportCall call{kit, "IBTIF2.FLT"};
  ASSERT_EQ(call.Run(DataPath("rgb_bands.tif")), kResultOk);
  const Delivered delivered = Decode(call.recorder.records);
  // 150 x 3 bytes a row: 72 rows a band of at most 32 KB, so 72 + 48 rows.
  const std::vector<int32_t> codes = {kBeginMetafile, kBeginPicture,     kDeviceViewportSpecificationMode,
                                      kVdcExtent,     kBeginPictureBody, kGeneralizedDrawingPrimitive,
                                      kCellArray,     kCellArray,        kGeneralizedDrawingPrimitive,
                                      kEndPicture,    kEndMetafile};
  EXPECT_EQ(delivered.codes, codes);
  const std::vector<uint8_t>& units = call.recorder.records[2];
  EXPECT_EQ(int16_t(lm::LoadLE16(units.data() + 16)), 1) << "metric";
  const std::vector<uint8_t>& extent = call.recorder.records[3];
  EXPECT_EQ(ReadGdsfPoint(extent.data() + 40).x, 150.0);
  EXPECT_EQ(ReadGdsfPoint(extent.data() + 40).y, 120.0);
  const std::vector<uint8_t>& begin = call.recorder.records[5];
  EXPECT_EQ(int32_t(lm::LoadLE32(begin.data() + 16)), kGdpBeginImage);
  EXPECT_EQ(lm::LoadLE32(begin.data() + 20), 3u);
  const uint8_t* trailer = begin.data() + 16 + 12 + 3 * 24;
  EXPECT_EQ(lm::LoadLE32(trailer), 150u);      // columns
  EXPECT_EQ(lm::LoadLE32(trailer + 4), 120u);  // rows
  EXPECT_EQ(lm::LoadLE32(trailer + 8), 24u);   // depth
  // The first band starts at the top left corner (P) of the picture.
  const std::vector<uint8_t>& band = call.recorder.records[6];
  EXPECT_EQ(ReadGdsfPoint(band.data() + 16).x, 0.0);
  EXPECT_EQ(ReadGdsfPoint(band.data() + 16).y, 120.0);
  EXPECT_EQ(lm::LoadLE32(band.data() + 16 + 76), 72u);
  // Position reports after each band and at the end of the picture.
  std::vector<int32_t> percents;
  for (const Recorder::Status& status : call.recorder.statuses) percents.push_back(status.a);
  EXPECT_EQ(percents, (std::vector<int32_t>{60, 100, 100}));

  // Rows stored bottom up: the same cells, the first one at the bottom left.
  ImportCall bottomUp{kit, "IBTIF2.FLT"};
  ASSERT_EQ(bottomUp.Run(DataPath("rgb_bottom_up.tif")), kResultOk);
  const Delivered flipped = Decode(bottomUp.recorder.records);
  EXPECT_TRUE(flipped.picture.pixels == Reference("rgb_strips").pixels);
  const std::vector<uint8_t>& cells = bottomUp.recorder.records[5];
  ASSERT_EQ(ReadGdsfHeader(cells.data()).code, kCellArray);
  const GdsfPoint p = ReadGdsfPoint(cells.data() + 16), q = ReadGdsfPoint(cells.data() + 40),
                  r = ReadGdsfPoint(cells.data() + 64);
  EXPECT_EQ(std::make_pair(p.x, p.y), std::make_pair(0.0, 0.0));
  EXPECT_EQ(std::make_pair(q.x, q.y), std::make_pair(23.0, 17.0));
  EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(23.0, 0.0));

  ImportCall pages{kit, "IBTIF2.FLT"};
  ASSERT_EQ(pages.Run(DataPath("pages.tif")), kResultOk);
  EXPECT_EQ(pages.counts[1], 2) << "one picture a page";
  EXPECT_EQ(Decode(pages.recorder.records).cellArrays, 2);
}

TEST(TiffTest, UnreadableFilesEndAsTheCallerExpects) {
  KitFolder kit;
  ImportCall deep{kit, "IBTIF2.FLT"};
  EXPECT_EQ(deep.Run(DataPath("rgb16.tif")), kResultTiffUnsupported) << "handed on, nothing sent";
  EXPECT_TRUE(deep.recorder.messages.empty());
  EXPECT_TRUE(deep.recorder.statuses.empty());

  ImportCall cut{kit, "IBTIF2.FLT"};
  EXPECT_EQ(cut.Run(DataPath("truncated.tif")), 14);
  ASSERT_EQ(cut.recorder.statuses.size(), 1u);
  EXPECT_EQ(cut.recorder.statuses[0].message, kStatusFailure);
  EXPECT_TRUE(cut.recorder.statuses[0].text.starts_with("TIFF refused")) << cut.recorder.statuses[0].text;

  ImportCall stop{kit, "IBTIF2.FLT"};
  stop.recorder.statusAnswers = {1, 1};
  EXPECT_EQ(stop.Run(DataPath("rgb_bands.tif")), kResultStopped) << "stopped after the first band";
  EXPECT_EQ(stop.recorder.records.size(), 7u);
}

// A TIFF stored inside another file, read through a window on it.
struct TiffWindow {
  static inline std::vector<uint8_t> file;
  static inline int32_t base = 0, length = 0, pos = 0;
  static int32_t Access(intptr_t, int32_t operation, void* pointer, int32_t n) {
    if (operation == kAccessSeek) {
      const int32_t offset = *static_cast<int32_t*>(pointer);
      pos = n == 0 ? offset : n == 1 ? pos + offset : length - offset;
      return pos;
    }
    if (operation != kAccessRead) return operation == kAccessHandle ? 1 : 0;
    const int32_t count = std::max(0, std::min(n, length - pos));
    std::memcpy(pointer, file.data() + base + pos, size_t(count));
    pos += count;
    return count;
  }
};

TEST(TiffTest, ATiffInsideAnotherFileIsReadThroughTheFileAccessProcedure) {
  KitFolder kit;
  const std::vector<uint8_t> tiff = lm::testing::ReadBytes(DataPath("rgb_strips.tif"));
  TiffWindow::file.assign(32, 0xC5);  // as a preview behind a header
  TiffWindow::file.insert(TiffWindow::file.end(), tiff.begin(), tiff.end());
  TiffWindow::base = 32;
  TiffWindow::length = int32_t(tiff.size());
  TiffWindow::pos = 0;
  ImportCall call{kit, "IBTIF2.FLT"};
  call.access = &TiffWindow::Access;
  ASSERT_EQ(call.Run(kit.File("document.eps")), kResultOk);
  EXPECT_TRUE(Decode(call.recorder.records).picture.pixels == Reference("rgb_strips").pixels);

  Library filter(kit.KitPath("IBTIF2.FLT"));
  FileInfo info{};
  ASSERT_EQ(filter.Get<GetFileInfoProc>(kGetFileInfoEntry)(0, DataPath("palette.tif").c_str(), &info, sizeof info),
            kResultOk);
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.width, 23);
  EXPECT_EQ(info.height, 17);
  EXPECT_EQ(info.bitsPerPixel, 8);
}

}  // namespace
}  // namespace filterkit::testing
