// The PDF reader's stream decoders against independent encoders (Python's
// base64, libtiff's LZW, zlib) and on hostile data: bounds, loops of Clear
// codes, cut and damaged streams.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host_testing/test_files.h"
#include "pdf_filters.h"
#include "tiffio.h"

namespace {

using namespace lm::import;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Ascii85(const std::string& text, uint32_t expected = kPdfOk) {
  std::vector<uint8_t> out;
  EXPECT_EQ(PdfAscii85Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out), expected) << text;
  return out;
}

TEST(PdfFiltersTest, Ascii85GroupsZerosAndTheEnd) {
  // Encoded by Python's base64.a85encode.
  EXPECT_EQ(Ascii85("@:E^~>"), Bytes("abc")) << "a last group of four gives three bytes";
  EXPECT_EQ(Ascii85("z~>"), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(Ascii85("0etOA2)[BQ3FQ@~>"), Bytes("123456789ab"));
  EXPECT_EQ(Ascii85("0etOA\r\n2)[BQ\r3FQ@\n~>"), Bytes("123456789ab")) << "line breaks between groups";
  Ascii85("0etOA2)[BQ3F\r\nQ@~>", kPdfMalformed);  // a break inside a full group
  EXPECT_EQ(Ascii85("0etOA2)[BQ"), Bytes("12345678")) << "no end marker";
  EXPECT_EQ(Ascii85(""), std::vector<uint8_t>{});
  Ascii85("0etOA 2)[BQ~>", kPdfMalformed);
  Ascii85("0etOA2)[BQ3~>", kPdfMalformed);   // one character alone
  Ascii85("0etOA2)[Bv3~>", kPdfMalformed);   // out of range
  Ascii85("s8W-\"s8W-\"~>", kPdfMalformed);  // a group beyond 32 bits
}

// LZW codes of one width, most significant bit first.
std::vector<uint8_t> Pack(const std::vector<int>& codes, int width = 9) {
  std::vector<uint8_t> out;
  uint64_t bits = 0;
  int count = 0;
  for (int code : codes) {
    bits = (bits << width) | uint64_t(code);
    count += width;
    while (count >= 8) {
      out.push_back(uint8_t(bits >> (count - 8)));
      count -= 8;
    }
  }
  if (count > 0) out.push_back(uint8_t(bits << (8 - count)));
  return out;
}

std::vector<uint8_t> Lzw(const std::vector<uint8_t>& data, uint32_t expected = kPdfOk, size_t limit = 1 << 20) {
  std::vector<uint8_t> out;
  EXPECT_EQ(PdfLzwDecode(data.data(), data.size(), limit, out), expected);
  return out;
}

TEST(PdfFiltersTest, LzwCodesClearsAndEnds) {
  EXPECT_EQ(Lzw(Pack({256, 'A', 'B', 258, 257})), Bytes("ABAB"));
  EXPECT_EQ(Lzw(Pack({'A', 'B', 258, 257})), Bytes("ABAB")) << "no leading Clear";
  EXPECT_EQ(Lzw(Pack({'A', 258, 259, 257})), Bytes("AAAAAA")) << "codes not yet defined";
  EXPECT_EQ(Lzw(Pack({256, 'A', 256, 257, 'B'})), Bytes("A")) << "the end right after a Clear";
  EXPECT_EQ(Lzw(Pack(std::vector<int>(5000, 256))), std::vector<uint8_t>{}) << "only Clear codes";
  Lzw(Pack({256, 300}), kPdfMalformed);
  Lzw(Pack({256, 'A', 256, 300}), kPdfMalformed);
  // A run of one byte grows strings past any fixed entry size; the bound
  // cuts the output.
  std::vector<int> run = {256, 'x'};
  for (int code = 258; code < 258 + 200; ++code) run.push_back(code);
  EXPECT_EQ(Lzw(Pack(run), kPdfOk, 1000).size(), 1000u);
  // 253 new codes define entries 258 to 510: the end code after them is
  // the first code of ten bits.
  std::vector<int> codes = {256, 'a'};
  std::string expected = "a";
  for (int i = 0; i < 253; ++i) {
    codes.push_back('b');
    expected += 'b';
  }
  std::vector<uint8_t> packed = Pack(codes);
  const size_t bits = codes.size() * 9;
  std::vector<uint8_t> tail = Pack({257}, 10);
  // Splice the ten-bit end code in at bit `bits`.
  packed.resize((bits + 10 + 7) / 8, 0);
  for (int i = 0; i < 10; ++i) {
    const size_t at = bits + size_t(i);
    if ((257 >> (9 - i)) & 1) packed[at / 8] |= uint8_t(0x80 >> (at % 8));
  }
  packed.push_back('b');  // never read
  EXPECT_EQ(Lzw(packed), Bytes(expected));
  (void)tail;
}

// libtiff's LZW strips are PDF's LZW (early change, no predictor here):
// the raw strips of a TIFF that tiffcp compresses decode to what libtiff
// reads of them.
TEST(PdfFiltersTest, LzwStripsOfLibtiffDecodeAsLibtiffReadsThem) {
  lm::testing::TempFolder folder;
  const std::filesystem::path source = std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/filterkit/tests/data";
  for (const char* name : {"rgb_strips.tif", "grey_strips.tif", "palette.tif"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path lzw = folder.path() / (std::string("lzw-") + name);
    const std::string command = "tiffcp -c lzw:1 -r 1000 '" + (source / name).string() + "' '" + lzw.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TIFF* tiff = TIFFOpen(lzw.string().c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    const tstrip_t strips = TIFFNumberOfStrips(tiff);
    for (tstrip_t s = 0; s < strips; ++s) {
      const tmsize_t rawSize = TIFFRawStripSize(tiff, s);
      std::vector<uint8_t> raw(static_cast<size_t>(rawSize));
      ASSERT_EQ(TIFFReadRawStrip(tiff, s, raw.data(), rawSize), rawSize);
      std::vector<uint8_t> expected(size_t(TIFFStripSize(tiff)));
      const tmsize_t n = TIFFReadEncodedStrip(tiff, s, expected.data(), tmsize_t(expected.size()));
      ASSERT_GT(n, 0);
      expected.resize(size_t(n));
      EXPECT_EQ(Lzw(raw, kPdfOk, expected.size()), expected);
    }
    TIFFClose(tiff);
  }
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(uLong(data.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, data.data(), uLong(data.size())), Z_OK);
  out.resize(size);
  return out;
}

TEST(PdfFiltersTest, FlateStopsAtItsBoundAndKeepsWhatCameBeforeADamage) {
  std::vector<uint8_t> data(100000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t((i * 7919) >> 5);
  const std::vector<uint8_t> packed = Deflate(data);
  std::vector<uint8_t> out;
  EXPECT_EQ(PdfFlateDecode(packed.data(), packed.size(), data.size(), out), kPdfOk);
  EXPECT_EQ(out, data);

  const std::vector<uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
  EXPECT_EQ(PdfFlateDecode(cut.data(), cut.size(), data.size(), out), kPdfOk);
  ASSERT_GT(out.size(), 0u);
  ASSERT_LT(out.size(), data.size());
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin())) << "the bytes before the damage";

  // A bomb: 20 MiB of zeros in a few kilobytes gives the bound, or the cap.
  const std::vector<uint8_t> bomb = Deflate(std::vector<uint8_t>(size_t(20) << 20, 0));
  EXPECT_LT(bomb.size(), 100000u);
  EXPECT_EQ(PdfFlateDecode(bomb.data(), bomb.size(), 768, out), kPdfOk);
  EXPECT_EQ(out.size(), 768u);
  EXPECT_EQ(PdfFlateDecode(bomb.data(), bomb.size(), size_t(1) << 30, out), kPdfOk);
  EXPECT_EQ(out.size(), kPdfDecodeCap);

  const std::string junk = "not deflated";
  EXPECT_EQ(PdfFlateDecode(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), 1000, out), kPdfOk);
  EXPECT_TRUE(out.empty());
}

}  // namespace
