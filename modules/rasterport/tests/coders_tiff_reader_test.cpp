// The module's TIFF reader: directories, tags and Photoshop resources of
// files laid out entry by entry, and the pixels of files that libtiff writes
// from known samples.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "coders/tiff_options.h"
#include "coders/tiff_reader.h"
#include "tiff_test_support.h"

namespace lm::rasterport {
namespace {

using testing::LibTiffPicture;
using testing::TiffBuilder;
using testing::TiffEntry;
using testing::WriteWithLibTiff;

// A 3 x 2 RGB picture of one raw strip at `strip`.
std::vector<TiffEntry> RgbEntries(uint32_t strip, uint32_t resolutionUnit = 2) {
  return {
      {256, 3, {3}},  {257, 4, {2}},      {258, 3, {8, 8, 8}}, {259, 3, {1}},
      {262, 3, {2}},  {273, 4, {strip}},  {277, 3, {3}},       {278, 3, {2}},
      {279, 4, {18}}, {282, 5, {600, 2}}, {283, 5, {300, 1}},  {296, 3, {resolutionUnit}},
  };
}
std::vector<uint8_t> RgbSamples() {
  std::vector<uint8_t> s(18);
  for (size_t k = 0; k < s.size(); ++k) s[k] = uint8_t(10 * k + 1);
  return s;
}
std::vector<uint8_t> RgbFile(bool big, size_t base = 0) {
  TiffBuilder b(big);
  const uint32_t strip = b.Data(RgbSamples());
  b.Ifd(RgbEntries(strip));
  return b.Bytes(base);
}

struct Read {
  int32_t result = 0;
  std::unique_ptr<TiffReader> reader = std::make_unique<TiffReader>();
  TiffDirectory* first() const { return reader->Directory(1); }
};
Read ReadFirst(const std::vector<uint8_t>& file, uint16_t index = 1, uint64_t base = 0) {
  MemoryTiffSource source(file.data(), file.size());
  Read r;
  r.result = r.reader->ReadDirectory(source, index, base);
  return r;
}

std::vector<uint32_t> Fields(const TiffDirectory& d) {
  return {d.imageWidth,      d.imageLength,  d.bitsPerSample,         d.compression,           d.photometric,
          d.samplesPerPixel, d.rowsPerStrip, uint32_t(d.xResolution), uint32_t(d.yResolution), d.resolutionUnit,
          d.offsetSize,      d.offsetCount,  d.byteCountSize};
}

TEST(TiffReader, ByteOrdersBasesAndDirectoriesReadTheSame) {
  const Read little = ReadFirst(RgbFile(false));
  const Read big = ReadFirst(RgbFile(true));
  ASSERT_EQ(little.result, 0);
  ASSERT_EQ(big.result, 0);
  EXPECT_EQ(Fields(*little.first()), (std::vector<uint32_t>{3, 2, 8, 1, 2, 3, 2, 300, 300, 2, 4, 1, 4}));
  EXPECT_EQ(Fields(*big.first()), Fields(*little.first()));
  EXPECT_EQ(big.first()->byteOrder, kTiffBigEndian);

  // Inside a larger file, every offset counts from the header.
  const std::vector<uint8_t> embedded = RgbFile(true, 37);
  const Read at = ReadFirst(embedded, 1, 37);
  ASSERT_EQ(at.result, 0);
  EXPECT_EQ(Fields(*at.first()), Fields(*little.first()));
  MemoryTiffSource source(embedded.data(), embedded.size());
  TiffPixels pixels;
  std::string reason;
  ASSERT_EQ(DecodeTiffPixels(source, *at.first(), &pixels, &reason), 0) << reason;
  EXPECT_EQ(pixels.data, RgbSamples());

  // Directory 2 is found where the first directory says, past data that
  // lies between; an index past the last reads nothing.
  TiffBuilder b;
  b.Data(std::vector<uint8_t>(50, 7));
  b.Ifd({{256, 3, {11}}, {257, 3, {12}}});
  b.Data(std::vector<uint8_t>(30, 9));
  b.Ifd({{256, 4, {21}}, {257, 4, {22}}});
  const std::vector<uint8_t> two = b.Bytes();
  const Read second = ReadFirst(two, 2);
  ASSERT_EQ(second.result, 0);
  EXPECT_EQ(second.first()->imageWidth, 21u);
  EXPECT_EQ(second.first()->imageLength, 22u);
  const Read third = ReadFirst(two, 3);
  EXPECT_EQ(third.result, 0);
  EXPECT_EQ(third.first(), nullptr);
  EXPECT_EQ(ReadFirst(two, 0).first(), nullptr);
  // Each read appends to the chain.
  MemoryTiffSource chain(two.data(), two.size());
  TiffReader reader;
  reader.ReadDirectory(chain, 2, 0);
  reader.ReadDirectory(chain, 1, 0);
  EXPECT_EQ(reader.Directory(1)->imageWidth, 21u);
  EXPECT_EQ(reader.Directory(2)->imageWidth, 11u);
  EXPECT_EQ(reader.Directory(3), nullptr);
}

TEST(TiffReader, EntriesAndTheirRules) {
  struct Case {
    const char* name;
    std::vector<TiffEntry> entries;
    int32_t result;
    std::vector<uint32_t> fields;  // width, length, bits, compression, fill order, predictor
  };
  const auto fields = [](const TiffDirectory& d) {
    return std::vector<uint32_t>{d.imageWidth, d.imageLength, d.bitsPerSample, d.compression, d.fillOrder, d.predictor};
  };
  const std::vector<Case> cases = {
      {"no compression tag", {{256, 3, {5}}, {257, 3, {6}}}, 0, {5, 6, 0, 0, 1, 1}},
      {"equal bits per sample", {{258, 3, {8, 8, 8}}}, 0, {0, 0, 8, 0, 1, 1}},
      {"unequal bits per sample", {{258, 3, {8, 8, 16}}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
      {"bits per sample of 256 values", {{258, 3, std::vector<uint32_t>(256, 8)}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
      // Short strip offsets, byte counts and a dot range pair leave the
      // entries after them intact.
      {"short strip tables and a dot range",
       {{256, 3, {4}},
        {273, 3, {100, 200, 300}},
        {279, 3, {1, 2, 3}},
        {317, 3, {2}},
        {336, 3, {5, 250}},
        {34000, 3, {1}},
        {257, 3, {9}}},
       0,
       {4, 9, 0, 0, 1, 2}},
      {"three fill orders keep the first", {{266, 3, {1, 2, 2}}, {256, 3, {3}}}, 0, {3, 0, 0, 0, 1, 1}},
      {"a width of another type", {{256, 5, {1, 1}}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
      {"a width of type 0", {{256, 0, {7}, {}, 1}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
      {"unknown tags of types 0 and 13 are passed over",
       {{40000, 0, {7}, {}, 1}, {40001, 13, {7}}, {256, 3, {2}}},
       0,
       {2, 0, 0, 0, 1, 1}},
      {"a zero denominator", {{282, 5, {300, 0}}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
      {"strip offsets past the file", {{273, 4, {1}, {}, 0xFFFFFFFF, 8}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
      {"a resolution past the file", {{282, 5, {}, {}, 1, 0x7FFFFFF0}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
      {"a dot range of longs", {{336, 4, {1, 2}}}, kTiffBad, {0, 0, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder b;
    b.Ifd(c.entries);
    const Read r = ReadFirst(b.Bytes());
    EXPECT_EQ(r.result, c.result);
    // The directory is kept with what was read before the error.
    ASSERT_NE(r.first(), nullptr);
    EXPECT_EQ(fields(*r.first()), c.fields);
  }
  TiffBuilder b;
  b.Ifd({{273, 3, {100, 200, 300}}, {336, 3, {5, 250}}});
  const Read r = ReadFirst(b.Bytes());
  EXPECT_EQ(r.first()->offsetCount, 3u);
  EXPECT_EQ(r.first()->offsetSize, 2u);
  EXPECT_EQ(r.first()->dotRange, (std::array<uint16_t, 2>{5, 250}));
}

TEST(TiffReader, DamagedHeadersAndChainsEndWithoutReadingOutside) {
  // A BigTIFF is not damaged: it is left to the imaging library, which reads it.
  EXPECT_EQ(ReadFirst({'I', 'I', 43, 0, 8, 0, 0, 0}).result, kTiffUnsupported);
  EXPECT_EQ(ReadFirst({'I', 'I', 44, 0, 8, 0, 0, 0}).result, kTiffBad);
  EXPECT_EQ(ReadFirst({'I', 'M', 42, 0, 8, 0, 0, 0}).result, kTiffBad);
  EXPECT_EQ(ReadFirst({'I', 'I', 42}).result, kTiffBad);
  // A first directory past the end, and one whose entries run past it.
  EXPECT_EQ(ReadFirst({'I', 'I', 42, 0, 0xF0, 0xFF, 0xFF, 0xFF}).result, kTiffBad);
  EXPECT_EQ(ReadFirst({'I', 'I', 42, 0, 8, 0, 0, 0, 0x70, 0x11, 1, 0}).result, kTiffBad);
  // Two directories that point at each other: the walk ends.
  TiffBuilder b;
  const uint32_t first = b.Ifd({{256, 3, {1}}});
  b.Ifd({{256, 3, {2}}});
  b.LinkNext(first);
  const std::vector<uint8_t> loop = b.Bytes();
  EXPECT_EQ(ReadFirst(loop, 2).first()->imageWidth, 2u);
  const Read looped = ReadFirst(loop, 5);
  EXPECT_EQ(looped.result, 0);
  EXPECT_EQ(looped.first(), nullptr);
  // Every cut and flipped copy of a real file reads or refuses within it
  // (the sanitizers watch every access).
  LibTiffPicture p;
  p.width = 9, p.height = 7, p.samplesPerPixel = 4, p.photometric = 2, p.compression = 5, p.extraSamples = {2};
  p.samples.assign(9 * 7 * 4, 0x5A);
  const std::vector<uint8_t> file = WriteWithLibTiff(p);
  std::mt19937 random(5);
  for (size_t cut = 0; cut < file.size(); cut += 3) {
    std::vector<uint8_t> damaged(file.begin(), file.begin() + ptrdiff_t(cut));
    if (cut % 2 == 1 && !damaged.empty()) damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
    MemoryTiffSource source(damaged.data(), damaged.size());
    TiffReader reader;
    if (reader.ReadDirectory(source, 1, 0) != 0 || reader.Directory(1) == nullptr) continue;
    TiffPixels pixels;
    std::string reason;
    DecodeTiffPixels(source, *reader.Directory(1), &pixels, &reason);
  }
}

// Photoshop image resources: an 8BIM block per resource, big-endian.
std::vector<uint8_t> Resource(uint16_t id, const std::vector<uint8_t>& data, const char* signature = "8BIM") {
  std::vector<uint8_t> out(signature, signature + 4);
  out.insert(out.end(), {uint8_t(id >> 8), uint8_t(id), 0, 0});
  const uint32_t n = uint32_t(data.size());
  out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  out.insert(out.end(), data.begin(), data.end());
  if (n % 2) out.push_back(0);
  return out;
}
std::vector<uint8_t> Names(const std::vector<std::string>& names) {
  std::vector<uint8_t> out;
  for (const std::string& n : names) {
    out.push_back(uint8_t(n.size()));
    out.insert(out.end(), n.begin(), n.end());
  }
  return out;
}
std::vector<uint8_t> Display(uint16_t red, uint16_t green, uint16_t blue, uint16_t opacity, uint8_t kind) {
  return {0,
          0,
          uint8_t(red >> 8),
          uint8_t(red),
          uint8_t(green >> 8),
          uint8_t(green),
          uint8_t(blue >> 8),
          uint8_t(blue),
          0,
          0,
          uint8_t(opacity >> 8),
          uint8_t(opacity),
          kind,
          0};
}
Read WithPhotoshop(const std::vector<uint8_t>& block) {
  TiffBuilder b;
  b.Ifd({{34377, 7, {}, block}, {256, 3, {4}}});
  return ReadFirst(b.Bytes());
}

TEST(TiffReader, PhotoshopNamesAndDisplayRecords) {
  std::vector<uint8_t> display = Display(0xFF00, 0x8000, 0x0100, 50, 0);
  const std::vector<uint8_t> second = Display(0, 0, 0, 100, 1);
  display.insert(display.end(), second.begin(), second.end());
  std::vector<uint8_t> block = Resource(1005, {1, 2, 3});  // odd, padded
  for (const auto& part : {Resource(1006, Names({"Mask", std::string(64, 'x'), "Last"})), Resource(1007, display)})
    block.insert(block.end(), part.begin(), part.end());
  const Read r = WithPhotoshop(block);
  ASSERT_EQ(r.result, 0);
  const TiffDirectory& d = *r.first();
  EXPECT_EQ(d.imageWidth, 4u);  // the entry after the resources
  ASSERT_EQ(d.displayInfo.size(), 2u);
  size_t walk = 0;
  EXPECT_EQ(TiffAlphaName(d, 1, &walk), "Mask");
  EXPECT_EQ(TiffAlphaName(d, 2, &walk), std::string(63, 'x'));
  EXPECT_EQ(TiffAlphaName(d, 3, &walk), "Last");
  EXPECT_EQ(TiffAlphaName(d, 4, &walk), "Alpha #4");  // names used up
  const TiffChannelLook one = TiffOverlay(d, 1), two = TiffOverlay(d, 2), three = TiffOverlay(d, 3);
  EXPECT_EQ((std::vector<int>{one.showsMaskedAreas, one.red, one.green, one.blue, one.opacity}),
            (std::vector<int>{0, 0xFF, 0x80, 0x01, 127}));
  EXPECT_EQ((std::vector<int>{two.showsMaskedAreas, two.opacity}), (std::vector<int>{1, 255}));
  EXPECT_EQ((std::vector<int>{three.showsMaskedAreas, three.red, three.opacity}), (std::vector<int>{1, 0, 127}));

  // Without resources: "Alpha #n", masked areas in black at 127.
  const Read none = WithPhotoshop({});
  walk = 0;
  EXPECT_EQ(TiffAlphaName(*none.first(), 1, &walk), "Alpha #1");
  EXPECT_EQ(TiffOverlay(*none.first(), 1).opacity, 127);

  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    size_t records;
  };
  std::vector<uint8_t> trailing = display;
  trailing.resize(display.size() + 5, 0xAB);  // bytes past the last whole record
  std::vector<uint8_t> bad = Resource(1005, {1}, "8BIX");
  const std::vector<uint8_t> after = Resource(1007, display);
  bad.insert(bad.end(), after.begin(), after.end());
  std::vector<uint8_t> claims = Resource(1007, display);
  claims[11] = 200;  // a size past the block
  const std::vector<Case> cases = {
      {"bytes past the last whole record", Resource(1007, trailing), 2},
      {"a block without the signature ends the walk", bad, 0},
      {"a size past the block ends the walk", claims, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = WithPhotoshop(c.block);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.first()->displayInfo.size(), c.records);
    EXPECT_EQ(read.first()->imageWidth, 4u);
  }
  // Names cut inside a string stop at the data's end.
  TiffDirectory cut;
  cut.hasAlphaNames = true;
  cut.alphaNames = {10, 'a', 'b'};
  walk = 0;
  EXPECT_EQ(TiffAlphaName(cut, 1, &walk), "ab");
  EXPECT_EQ(TiffAlphaName(cut, 2, &walk), "Alpha #2");
}

TEST(TiffPixelsTest, LayoutsCompressionsAndResolutions) {
  struct Case {
    const char* name;
    LibTiffPicture picture;
    int16_t mode;
    uint16_t firstExtra;
  };
  const auto picture = [](uint32_t w, uint32_t h, uint16_t spp, uint16_t bits, uint16_t photometric,
                          uint16_t compression) {
    LibTiffPicture p;
    p.width = w, p.height = h, p.samplesPerPixel = spp, p.bitsPerSample = bits, p.photometric = photometric;
    p.compression = compression;
    const size_t rowBytes = (size_t(w) * spp * bits + 7) / 8;
    p.samples.resize(rowBytes * h);
    std::mt19937 random(w * 31 + h);
    for (uint8_t& s : p.samples) s = uint8_t(random());
    return p;
  };
  std::vector<Case> cases;
  LibTiffPicture rgba = picture(7, 5, 4, 8, 2, 1);
  rgba.extraSamples = {2};
  cases.push_back({"RGB with one extra sample", rgba, 3, 3});
  LibTiffPicture predicted = picture(13, 11, 3, 8, 2, 5);
  predicted.predictor = 2, predicted.rowsPerStrip = 4;
  cases.push_back({"LZW with differencing, several rows a strip", predicted, 3, 3});
  LibTiffPicture tiled = picture(37, 21, 2, 8, 1, 5);
  tiled.tileWidth = 16, tiled.tileLength = 16, tiled.extraSamples = {0};
  cases.push_back({"tiles past the right and bottom edges", tiled, 1, 1});
  LibTiffPicture packbits = picture(19, 6, 1, 8, 1, 32773);
  packbits.rowsPerStrip = 4;
  cases.push_back({"PackBits grey", packbits, 1, 1});
  LibTiffPicture grey4 = picture(9, 3, 1, 4, 1, 1);
  cases.push_back({"4-bit grey", grey4, 1, 1});
  for (uint16_t compression : {uint16_t(1), uint16_t(5)}) {
    LibTiffPicture palette = picture(5, 4, 1, 4, 3, compression);
    for (int plane = 0; plane < 3; ++plane)
      for (int k = 0; k < 16; ++k) palette.colorMap.push_back(uint16_t((k * 16 + plane * 5) << 8 | 0x77));
    cases.push_back({compression == 1 ? "4-bit palette" : "4-bit palette, LZW", palette, 2, 1});
  }
  LibTiffPicture big = picture(6, 5, 3, 8, 2, 5);
  big.bigEndian = true;
  cases.push_back({"big-endian LZW", big, 3, 3});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffPixels pixels;
    std::string reason;
    ASSERT_EQ(testing::DecodeFirstDirectory(WriteWithLibTiff(c.picture), &pixels, &reason), 0) << reason;
    EXPECT_EQ(pixels.mode, c.mode);
    EXPECT_EQ(pixels.firstExtraSample, c.firstExtra);
    // One byte a sample: 4-bit samples unpacked high nibble first.
    std::vector<uint8_t> expected = c.picture.samples;
    if (c.picture.bitsPerSample == 4) {
      expected.clear();
      const size_t rowBytes = (size_t(c.picture.width) + 1) / 2;
      for (uint32_t y = 0; y < c.picture.height; ++y)
        for (uint32_t x = 0; x < c.picture.width; ++x) {
          const uint8_t byte = c.picture.samples[y * rowBytes + x / 2];
          expected.push_back(x % 2 == 0 ? byte >> 4 : byte & 15);
        }
    }
    EXPECT_EQ(pixels.data, expected);
    if (c.mode == 2) {
      ASSERT_EQ(pixels.colorTable.size(), 768u);
      EXPECT_EQ(pixels.colorTable[15], 15 * 16);
      EXPECT_EQ(pixels.colorTable[256 + 3], 3 * 16 + 5);
      EXPECT_EQ(pixels.colorTable[512 + 16], 0);  // 16 entries only
    }
  }

  // Resolution 300 an inch, 118.11 a centimetre, and no unit.
  for (const auto& [unit, x, y] : {std::tuple{2u, 300, 300}, std::tuple{3u, 300, 300}, std::tuple{1u, 72, 72}}) {
    TiffBuilder b;
    const uint32_t strip = b.Data(RgbSamples());
    std::vector<TiffEntry> entries = RgbEntries(strip, unit);
    if (unit == 3) entries[9].values = {11811, 100}, entries[10].values = {11811, 100};
    b.Ifd(entries);
    const std::vector<uint8_t> file = b.Bytes();
    MemoryTiffSource source(file.data(), file.size());
    TiffReader reader;
    ASSERT_EQ(reader.ReadDirectory(source, 1, 0), 0);
    TiffPixels pixels;
    ASSERT_EQ(DecodeTiffPixels(source, *reader.Directory(1), &pixels, nullptr), 0);
    EXPECT_EQ(pixels.horizontalResolution, x) << unit;
    EXPECT_EQ(pixels.verticalResolution, y) << unit;
  }
}

TEST(TiffPixelsTest, CmykInksAndWhichWayBlackGoes) {
  // Five samples: four inks turned into 255 - v, the fifth kept.
  TiffBuilder b;
  const uint32_t strip = b.Data({0, 10, 200, 255, 77, 1, 2, 3, 4, 5});
  b.Ifd({{256, 3, {2}},
         {257, 3, {1}},
         {258, 3, {8, 8, 8, 8, 8}},
         {259, 3, {1}},
         {262, 3, {5}},
         {273, 4, {strip}},
         {277, 3, {5}},
         {279, 4, {10}}});
  std::vector<uint8_t> file = b.Bytes();
  MemoryTiffSource source(file.data(), file.size());
  TiffReader reader;
  ASSERT_EQ(reader.ReadDirectory(source, 1, 0), 0);
  TiffPixels pixels;
  ASSERT_EQ(DecodeTiffPixels(source, *reader.Directory(1), &pixels, nullptr), 0);
  EXPECT_EQ(pixels.mode, 4);
  EXPECT_EQ(pixels.firstExtraSample, 4);
  EXPECT_EQ(pixels.data, (std::vector<uint8_t>{255, 245, 55, 0, 77, 254, 253, 252, 251, 5}));

  // A black-is-zero bitmap and a white-is-zero grey picture show as they look.
  struct Case {
    uint16_t photometric, bits;
    std::vector<uint8_t> stored, shown;
  };
  for (const Case& c : {Case{1, 1, {0xF0}, {0x0F}}, Case{0, 1, {0xF0}, {0xF0}}, Case{0, 8, {0, 255}, {255, 0}},
                        Case{1, 8, {0, 255}, {0, 255}}}) {
    TiffBuilder t;
    const uint32_t at = t.Data(c.stored);
    const uint32_t width = c.bits == 1 ? 8 : 2;
    t.Ifd({{256, 3, {width}},
           {257, 3, {1}},
           {258, 3, {c.bits}},
           {259, 3, {1}},
           {262, 3, {c.photometric}},
           {273, 4, {at}},
           {279, 4, {uint32_t(c.stored.size())}}});
    file = t.Bytes();
    MemoryTiffSource s(file.data(), file.size());
    TiffReader r;
    ASSERT_EQ(r.ReadDirectory(s, 1, 0), 0);
    ASSERT_EQ(DecodeTiffPixels(s, *r.Directory(1), &pixels, nullptr), 0);
    EXPECT_EQ(pixels.data, c.shown) << c.photometric << " " << c.bits;
  }
}

TEST(TiffPixelsTest, RefusalsNameWhatIsWrong) {
  struct Case {
    const char* name;
    std::vector<TiffEntry> change;
    int32_t result;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"16-bit samples", {{258, 3, {16, 16, 16}}}, kTiffUnsupported, "16-bit samples are not supported"},
      {"2-bit samples", {{258, 3, {2, 2, 2}}}, kTiffUnsupported, "2-bit samples are not supported"},
      {"planes apart", {{284, 3, {2}}}, kTiffUnsupported, "planes stored one after the other are not supported"},
      {"a short strip", {{279, 4, {17}}}, kTiffBad, "a strip is shorter than its rows"},
      {"a strip past the file", {{273, 4, {4000}}}, kTiffBad, "a strip lies outside the file"},
      {"a byte count past the file", {{279, 4, {0x7FFFFFFF}}}, kTiffBad, "a strip lies outside the file"},
      {"an unknown compression", {{259, 3, {7}}}, kTiffUnsupported, "the compression is not supported"},
      {"fax coding of colour",
       {{259, 3, {4}}},
       kTiffUnsupported,
       "fax coding of a picture that is not black and white"},
      {"too few strips", {{278, 3, {1}}}, kTiffBad, "fewer strips are given than the picture needs"},
      {"a giant width", {{256, 4, {70000}}}, kTiffBad, "the picture's size is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder b;
    const uint32_t strip = b.Data(RgbSamples());
    std::vector<TiffEntry> entries = RgbEntries(strip);
    for (const TiffEntry& e : c.change) {
      bool replaced = false;
      for (TiffEntry& old : entries)
        if (old.tag == e.tag) old = e, replaced = true;
      if (!replaced) entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& z) { return a.tag < z.tag; });
    b.Ifd(entries);
    const std::vector<uint8_t> file = b.Bytes();
    MemoryTiffSource source(file.data(), file.size());
    TiffReader reader;
    reader.ReadDirectory(source, 1, 0);
    ASSERT_NE(reader.Directory(1), nullptr);
    TiffPixels pixels;
    std::string reason;
    EXPECT_EQ(DecodeTiffPixels(source, *reader.Directory(1), &pixels, &reason), c.result);
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(pixels.data.empty());
  }
}

}  // namespace
}  // namespace lm::rasterport
