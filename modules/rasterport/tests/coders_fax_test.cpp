// The fax decoders: hand-coded rows of the worked cases, damaged data, and
// strips that libtiff codes from known pictures.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "coders/ccitt_fax.h"
#include "coders/tiff_reader.h"
#include "tiff_test_support.h"

namespace lm::rasterport {
namespace {

// "1000 0011" style bit strings into bytes, the last one padded with zeros.
std::vector<uint8_t> Bits(const std::string& text) {
  std::vector<uint8_t> out;
  int n = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.push_back(0);
    if (c == '1') out.back() |= uint8_t(0x80 >> (n % 8));
    ++n;
  }
  return out;
}

using Decoder = int32_t (*)(uint8_t*, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t*);

struct FaxCase {
  const char* name;
  Decoder decode;
  std::string code;
  uint32_t width;
  uint32_t size;
  int32_t result;
  uint32_t rows;
  std::vector<uint8_t> expected;  // the destination afterwards (when the result is 0)
};

constexpr const char* kEol = "000000000001";

TEST(FaxDecoders, WorkedRowsAndFaults) {
  const std::string eol = kEol;
  const std::string row = "1000 0011";  // white 3, black 5
  const std::vector<FaxCase> cases = {
      // Each row starts on the next source and destination byte.
      {"white 3 black 5", &DecodeModifiedHuffman, row + "10011", 8, 2, 0, 2, {0x1F, 0x00}},
      {"make-up 64 then terminating 0 keeps white",
       &DecodeModifiedHuffman,
       "11011 00110101 010",
       65,
       9,
       0,
       1,
       {0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"run past the width", &DecodeModifiedHuffman, "1100", 4, 1, kFaxBadData, 0, {}},
      {"a code that leads nowhere", &DecodeModifiedHuffman, "0000 0000 0000 0000", 8, 1, kFaxBadData, 0, {}},
      {"a row past the destination", &DecodeModifiedHuffman, row + row, 8, 1, kFaxBadData, 1, {}},
      {"end of line ends a row of one-dimensional data",
       &DecodeGroup3OneD,
       eol + row + eol + row,
       8,
       2,
       0,
       2,
       {0x1F, 0x1F}},
      {"five ends of line go on", &DecodeGroup3OneD, row + eol + eol + eol + eol + eol + row, 8, 2, 0, 2, {0x1F, 0x1F}},
      {"six ends of line end",
       &DecodeGroup3OneD,
       row + eol + eol + eol + eol + eol + eol + row,
       8,
       2,
       0,
       1,
       {0x1F, 0x00}},
      // Against the white reference row every white row is vertical 0.
      {"all-white rows then end of block", &DecodeGroup4, "1 1 1" + eol + eol + "1", 12, 6, 0, 3, {0, 0, 0, 0, 0, 0}},
      // Horizontal white 3 black 5, then vertical 0 twice copies the row.
      {"a row copied by vertical codes", &DecodeGroup4, "001 1000 0011 1 1", 8, 2, 0, 2, {0x1F, 0x1F}},
      {"vertical left of a0", &DecodeGroup4, "001 1000 0011 001 000111 010 0000010", 8, 2, kFaxBadData, 0, {}},
      {"horizontal run past the width", &DecodeGroup4, "001 1100 0011", 4, 1, kFaxBadData, 0, {}},
  };
  for (const FaxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> source = Bits(c.code);
    std::vector<uint8_t> destination(c.size, 0);
    uint32_t rows = 99;
    EXPECT_EQ(c.decode(destination.data(), source.data(), c.size, uint32_t(source.size()), c.width, &rows), c.result);
    if (c.result == 0) {
      EXPECT_EQ(rows, c.rows);
      EXPECT_EQ(destination, c.expected);
    }
  }
}

TEST(FaxDecoders, CodeTablesArePrefixFreeAndComplete) {
  for (const FaxCodeLines table : {WhiteCodeLines(), BlackCodeLines()}) {
    ASSERT_EQ(table.count, 105u);
    std::set<uint32_t> runs;
    std::vector<std::string> codes;
    for (uint32_t i = 0; i < table.count; ++i) {
      const std::string_view line = table.lines[i];
      runs.insert(uint32_t(std::stoul(std::string(line.substr(0, line.find('\t'))))));
      codes.emplace_back(line.substr(line.find('\t') + 1));
    }
    EXPECT_EQ(runs.size(), 105u);
    EXPECT_TRUE(runs.count(2560) && runs.count(1728) && runs.count(63) && runs.count(kFaxEndOfLine));
    for (const std::string& a : codes)
      for (const std::string& b : codes) EXPECT_FALSE(&a != &b && b.rfind(a, 0) == 0) << a << " prefixes " << b;
  }
  EXPECT_EQ(ModeCodeLines().count, 10u);
}

// Damaged strips end with a result, never outside the destination (the
// sanitizers watch the reads and writes).
TEST(FaxDecoders, RandomDataEndsWithinItsBuffers) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> source(size_t(1 + random() % 64));
    for (uint8_t& b : source) b = uint8_t(random());
    const uint32_t width = 1 + random() % 40;
    std::vector<uint8_t> destination(size_t((width + 7) / 8 * (1 + random() % 4)));
    for (Decoder decode : {&DecodeModifiedHuffman, &DecodeGroup3OneD, &DecodeGroup4}) {
      const int32_t result = decode(destination.data(), source.data(), uint32_t(destination.size()),
                                    uint32_t(source.size()), width, nullptr);
      EXPECT_TRUE(result == 0 || result == kFaxBadData);
    }
  }
}

// A picture libtiff codes as fax data decodes to the same bits.
TEST(FaxDecoders, StripsCodedByLibTiffDecodeToTheirPicture) {
  const uint32_t width = 70, height = 23;
  std::vector<uint8_t> picture(size_t((width + 7) / 8 * height), 0);
  std::mt19937 random(11);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const bool black = ((x / (1 + y % 5)) + y) % 3 == 0 || (x > 40 && x < 40 + y) || random() % 17 == 0;
      if (black) picture[size_t(y * ((width + 7) / 8) + x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  }
  for (uint16_t compression :
       {uint16_t(COMPRESSION_CCITTRLE), uint16_t(COMPRESSION_CCITTFAX3), uint16_t(COMPRESSION_CCITTFAX4)}) {
    SCOPED_TRACE(compression);
    testing::LibTiffPicture p;
    p.width = width, p.height = height, p.bitsPerSample = 1, p.photometric = 0, p.compression = compression;
    p.rowsPerStrip = 10;
    p.samples = picture;
    const std::vector<uint8_t> file = testing::WriteWithLibTiff(p);
    ASSERT_FALSE(file.empty());
    TiffPixels pixels;
    std::string reason;
    ASSERT_EQ(testing::DecodeFirstDirectory(file, &pixels, &reason), 0) << reason;
    EXPECT_EQ(pixels.mode, 0);
    EXPECT_EQ(pixels.data, picture);
  }
}

}  // namespace
}  // namespace lm::rasterport
