// The editor's BMP files: what we write is read alike by Pillow and
// ImageMagick, what ImageMagick writes loads here, and every damaged or
// foreign file is refused with the grid unchanged.
#include <gtest/gtest.h>

#include <sstream>

#include "bmp_file.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/byte_order.h"

namespace lm::iconsmith {
namespace {

using testing::ReadBytes;
using testing::RunCommand;
using testing::TempFolder;

const std::string kData = std::string(LUMARO_TEST_DIR) + "/data/";

BmpData Numbered(int width, int height) {
  BmpData grid(width, height);
  for (size_t i = 0; i < grid.bytes().size(); ++i) grid.bytes()[i] = uint8_t(i * 37 + 5);
  return grid;
}

// Pillow's reading: the indices top row first, then "r,g,b" of each pixel.
std::string PillowReading(const std::string& path) {
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nprint(im.mode, *im.size)\n"
      "print(*im.getdata())\nprint(*['%d,%d,%d' % p for p in im.convert('RGB').getdata()])\n";
  return RunCommand(std::string(LUMARO_PYTHON) + " -c \"" + script + "\" " + path, nullptr, true);
}

std::string ExpectedReading(const BmpData& grid) {
  std::ostringstream out;
  out << "P " << grid.width() << " " << grid.height() << "\n";
  for (size_t i = 0; i < grid.bytes().size(); ++i) out << (i ? " " : "") << int(grid.bytes()[i]);
  out << "\n";
  for (size_t i = 0; i < grid.bytes().size(); ++i) {
    const ColorRef c = CBmpColors::Color(grid.bytes()[i]);
    out << (i ? " " : "") << (c & 0xFF) << "," << ((c >> 8) & 0xFF) << "," << (c >> 16);
  }
  out << "\n";
  return out.str();
}

TEST(BmpFile, SixteenSquareIs1334BytesAndLoadsBack) {
  const BmpData grid = Numbered(16, 16);
  const std::vector<uint8_t> file = EncodeBmp(grid);
  ASSERT_EQ(file.size(), 1334u);
  EXPECT_EQ(LoadLE32(file.data() + 2), 1334u);
  EXPECT_EQ(LoadLE32(file.data() + 10), 1078u);
  EXPECT_EQ(LoadLE32(file.data() + 34), 256u);
  BmpData loaded(16, 16);
  ASSERT_TRUE(DecodeBmpInto(file, loaded));
  EXPECT_EQ(loaded.bytes(), grid.bytes());
}

TEST(BmpFile, FiveWideFileReadsAlikeInPillowAndImageMagick) {
  TempFolder folder;
  const BmpData grid = Numbered(5, 3);
  const std::vector<uint8_t> file = EncodeBmp(grid);
  EXPECT_EQ(file.size(), 1078u + 8 * 3);  // rows padded to 8 bytes
  const std::string path = (folder / "five.bmp").string();
  ASSERT_TRUE(testing::WriteFile(path, file));
  EXPECT_EQ(PillowReading(path), ExpectedReading(grid));
  int status = -1;
  EXPECT_EQ(RunCommand("/usr/bin/identify -format '%w %h %[type] %z' " + path, &status), "5 3 Palette 8");
  EXPECT_EQ(status, 0);
  // ImageMagick's own pixels, as 8-bit colours in reading order.
  const std::string text = RunCommand("/usr/bin/convert " + path + " -depth 8 rgb:- | od -An -v -tu1", &status);
  std::istringstream values(text);
  for (size_t i = 0; i < grid.bytes().size(); ++i) {
    const ColorRef c = CBmpColors::Color(grid.bytes()[i]);
    int r = -1, g = -1, b = -1;
    values >> r >> g >> b;
    EXPECT_EQ(ColorRef(r | (g << 8) | (b << 16)), c) << "pixel " << i;
  }
}

TEST(BmpFile, ImageMagickFileLoadsWithItsStoredIndices) {
  const std::vector<uint8_t> file = ReadBytes(kData + "five-by-three.bmp");
  BmpData grid(5, 3);
  ASSERT_TRUE(DecodeBmpInto(file, grid));
  std::istringstream pillow(PillowReading(kData + "five-by-three.bmp"));
  std::string line;
  std::getline(pillow, line);
  ASSERT_EQ(line, "P 5 3");
  for (size_t i = 0; i < grid.bytes().size(); ++i) {
    int index = -1;
    pillow >> index;
    EXPECT_EQ(grid.bytes()[i], index) << "pixel " << i;
  }
}

TEST(BmpFile, UnpaddedRowsOfEarlierFilesStillLoad) {
  const BmpData grid = Numbered(5, 3);
  std::vector<uint8_t> file = EncodeBmp(grid);
  std::vector<uint8_t> unpadded(file.begin(), file.begin() + kBmpPixelOffset);
  for (int row = 0; row < 3; ++row)
    unpadded.insert(unpadded.end(), file.begin() + kBmpPixelOffset + row * 8,
                    file.begin() + kBmpPixelOffset + row * 8 + 5);
  StoreLE32(unpadded.data() + 2, uint32_t(unpadded.size()));
  StoreLE32(unpadded.data() + 34, 0);
  BmpData loaded(5, 3);
  ASSERT_TRUE(DecodeBmpInto(unpadded, loaded));
  EXPECT_EQ(loaded.bytes(), grid.bytes());
}

TEST(BmpFile, ForeignOrDamagedFilesLeaveTheGridUnchanged) {
  const std::vector<uint8_t> good = EncodeBmp(Numbered(5, 3));
  struct Change {
    const char* what;
    size_t offset;
    int bytes;
    uint32_t value;
  };
  const Change changes[] = {
      {"signature", 0, 2, 0x4142},
      {"header size", 14, 4, 124},
      {"width", 18, 4, 4},
      {"height", 22, 4, 2},
      {"top-down rows", 22, 4, uint32_t(-3)},
      {"planes", 26, 2, 2},
      {"4 bits", 28, 2, 4},
      {"24 bits", 28, 2, 24},
      {"compressed", 30, 4, 1},
      {"pixels beyond the file", 10, 4, 1090},
      {"pixels inside the headers", 10, 4, 20},
      {"file size beyond the file", 2, 4, 5000},
  };
  for (const Change& change : changes) {
    std::vector<uint8_t> file = good;
    if (change.bytes == 2) {
      StoreLE16(file.data() + change.offset, uint16_t(change.value));
    } else {
      StoreLE32(file.data() + change.offset, change.value);
    }
    BmpData grid(5, 3, 42);
    EXPECT_FALSE(DecodeBmpInto(file, grid)) << change.what;
    EXPECT_EQ(grid.bytes(), std::vector<uint8_t>(15, 42)) << change.what;
  }
  for (size_t size = 0; size < good.size(); ++size) {
    BmpData grid(5, 3, 42);
    EXPECT_FALSE(DecodeBmpInto(std::vector<uint8_t>(good.begin(), good.begin() + long(size)), grid)) << size;
    EXPECT_EQ(grid.bytes(), std::vector<uint8_t>(15, 42)) << size;
  }
}

}  // namespace
}  // namespace lm::iconsmith
