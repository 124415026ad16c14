// Worked cases of the JPEG coder's pieces: quantiser, quality scaling, DCT,
// coefficient store, smoothing, sample conversion, Huffman tables, bit
// writer, band plan, file layout and size estimate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "jpeg_test_support.h"

namespace lm::rasterport::jpeg::jpegtest {
namespace {

TEST(JpegQuantiser, DeadZoneAndRoundingCases) {
  struct Case {
    float q;
    int32_t expected;
  };
  for (const Case& c : {Case{1.7f, 1}, Case{2.5f, 3}, Case{-1.9f, -1}, Case{-2.5f, -3}, Case{0.6f, 0}, Case{2.4f, 2},
                        Case{-0.99f, 0}, Case{7.5f, 8}})
    EXPECT_EQ(c.expected, Quantise(c.q * 4.0f, 4.0f)) << c.q;
}

TEST(JpegQuantiser, QualityLevelsAndScaledSteps) {
  EXPECT_EQ(0u, QualityLevel(1.0f));
  EXPECT_EQ(100u, QualityLevel(0.0f));
  EXPECT_EQ(19u, QualityLevel(0.8f));
  EXPECT_EQ(50u, QualityLevel(0.5f));
  EXPECT_EQ(100u, QualityLevel(-3.0f));  // held to 0..1
  JpegQuantTable lum(0);
  lum.SetBase(kLuminanceBase);
  lum.Scale(19);
  EXPECT_EQ(3.0f, lum.step(0));    // 16 x 0.19 = 3.04
  EXPECT_EQ(18.0f, lum.step(63));  // 99 x 0.19 = 18.81
  JpegQuantTable ones(1);
  ones.SetBase(kChrominanceBase);
  ones.Scale(0);
  std::vector<uint8_t> dqt;
  ones.AppendDqt(dqt);
  ASSERT_EQ(65u, dqt.size());
  EXPECT_EQ(1, dqt[0]);
  EXPECT_TRUE(std::all_of(dqt.begin() + 1, dqt.end(), [](uint8_t s) { return s == 1; }));
  JpegQuantTable base(0);
  base.SetBase(kLuminanceBase);
  base.Scale(100);
  dqt.clear();
  base.AppendDqt(dqt);
  EXPECT_EQ(16, dqt[1]);
  EXPECT_EQ(11, dqt[2]);  // zig-zag position 1 is row 0, column 1
  EXPECT_EQ(12, dqt[3]);  // position 2 is row 1, column 0
  EXPECT_EQ(99, dqt[64]);
}

TEST(JpegTransform, ForwardDctIsTheOrthonormalDctAndInverseUndoesIt) {
  float block[64], original[64];
  for (int i = 0; i < 64; ++i) original[i] = block[i] = float((i * 37 + (i / 8) * 11) % 256) - 128.0f;
  ForwardDct(block);
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      double sum = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          sum += original[y * 8 + x] * std::cos((2 * x + 1) * u * M_PI / 16) * std::cos((2 * y + 1) * v * M_PI / 16);
      const double cu = u ? 1.0 : M_SQRT1_2, cv = v ? 1.0 : M_SQRT1_2;
      EXPECT_NEAR(0.25 * cu * cv * sum, block[v * 8 + u], 2e-3) << u << "," << v;
    }
  InverseDct(block);
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(original[i], block[i], 2e-3);
}

// A plane for one block at the top-left of a tile.
struct OneBlock {
  std::vector<float> samples = std::vector<float>(kPlaneSamples, 0.0f);
  ComponentCursor cursor = MakeCursor();
  ComponentCursor MakeCursor() {
    JpegImage dummy = JpegImage::Make(JpegImageMode::kGrey, 1, 1);
    GraySampleBuffer buffer(dummy.Channel(0), 0.0f);
    ComponentCursor c(buffer);  // no planes allocated: null plane
    c.plane = samples.data();
    return c;
  }
};

TEST(JpegTransform, FlatBlocksAndDroppedOnes) {
  OneBlock b;
  std::fill(b.samples.begin(), b.samples.end(), 128.0f);
  JpegQuantTable table(0);
  table.SetBase(kLuminanceBase);  // level 100: DC step 16
  int16_t zz[64];
  uint32_t counts[64] = {};
  CodeBlock({&b.cursor, 8, 8}, 0, 0, table, false, zz, counts);
  EXPECT_TRUE(std::all_of(zz, zz + 64, [](int16_t v) { return v == 0; }));
  std::fill(b.samples.begin(), b.samples.end(), -1.0f);
  DecodeBlock({&b.cursor, 8, 8}, 0, 0, table, zz);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(128.0f, b.samples[size_t(r) * kTileSize + size_t(c)]);
  // 131 everywhere: DC 24, 1.5 steps; kept normally, dropped when optimized.
  std::fill(b.samples.begin(), b.samples.end(), 131.0f);
  CodeBlock({&b.cursor, 8, 8}, 0, 0, table, false, zz, counts);
  EXPECT_EQ(1, zz[0]);
  EXPECT_EQ(1u, counts[0]);
  CodeBlock({&b.cursor, 8, 8}, 0, 0, table, true, zz, counts);
  EXPECT_TRUE(std::all_of(zz, zz + 64, [](int16_t v) { return v == 0; }));
  EXPECT_EQ(1u, counts[0]);
}

TEST(JpegTransform, BlocksAtTheRightEdgeRepeatTheLastColumnAndStoreOnlyInside) {
  // A component 9 samples wide: the second block column holds column 8.
  OneBlock b;
  for (uint32_t r = 0; r < 8; ++r) b.samples[r * kTileSize + 8] = 200.0f;
  for (uint32_t r = 0; r < 8; ++r)
    for (uint32_t c = 9; c < 16; ++c) b.samples[r * kTileSize + c] = 0.0f;  // stale, must not be read
  JpegQuantTable table(0);
  table.SetBase(kLuminanceBase);
  table.Scale(0);
  int16_t zz[64];
  uint32_t counts[64] = {};
  CodeBlock({&b.cursor, 9, 8}, 8, 0, table, false, zz, counts);
  EXPECT_EQ(8 * (200 - 128), zz[0]);  // flat block of 200
  EXPECT_TRUE(std::all_of(zz + 1, zz + 64, [](int16_t v) { return v == 0; }));
  for (uint32_t c = 8; c < 16; ++c) b.samples[c] = -7.0f;
  DecodeBlock({&b.cursor, 9, 8}, 8, 0, table, zz);
  EXPECT_NEAR(200.0f, b.samples[8], 1e-3);
  for (uint32_t c = 9; c < 16; ++c) EXPECT_EQ(-7.0f, b.samples[c]);
}

TEST(JpegCoefficientStore, BlockAddressesInTwoByTwoUnits) {
  CoefficientStore store;
  int16_t* address = nullptr;
  EXPECT_EQ(-108, store.BlockAddress(&address, 0));
  // A component 3 blocks wide in units of 2 x 2, two units per row.
  ASSERT_EQ(0, store.Init(3, 4, 2, 2, 2));
  int16_t* base = nullptr;
  ASSERT_EQ(0, store.UnitAddress(&base, 0));
  struct Case {
    uint32_t block;
    ptrdiff_t offset;
  };
  for (const Case& c :
       {Case{0, 0}, Case{1, 64}, Case{2, 256}, Case{3, 128}, Case{4, 192}, Case{5, 384}, Case{6, 512}, Case{8, 768}}) {
    ASSERT_EQ(0, store.BlockAddress(&address, c.block));
    EXPECT_EQ(c.offset, address - base) << "block " << c.block;
  }
  CoefficientStore single;
  ASSERT_EQ(0, single.Init(3, 6, 3, 1, 1));
  int16_t *unit = nullptr, *block = nullptr;
  single.UnitAddress(&unit, 4);
  single.BlockAddress(&block, 4);
  EXPECT_EQ(unit, block);
}

TEST(JpegSmoothing, WeightsAndBorderedTiles) {
  const SmoothingWeights one(1.0f);
  EXPECT_EQ(0.84375f, one.centre);
  EXPECT_FLOAT_EQ(255.0f * 0.84375f, 215.15625f);
  uint8_t lone[9] = {0, 0, 0, 0, 255, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(215.15625f, SmoothedValue(lone, 1, 0, 0, one));
  EXPECT_FALSE(SmoothingWeights(0.0f).on());

  // One pixel: all nine entries are that pixel, and smoothing keeps it.
  JpegImage pixel = JpegImage::Make(JpegImageMode::kGrey, 1, 1);
  pixel.channels[0][0] = 77;
  uint8_t b[9];
  BuildBorderedTile(pixel.Channel(0), TileRectAt(pixel.Channel(0), 0, 0), b);
  EXPECT_TRUE(std::all_of(b, b + 9, [](uint8_t v) { return v == 77; }));
  EXPECT_FLOAT_EQ(77.0f, SmoothedValue(b, 1, 0, 0, SmoothingWeights(3.0f)));

  // 129 x 130: value = row * 2 + column (low 8 bits).
  JpegImage image = JpegImage::Make(JpegImageMode::kGrey, 129, 130);
  for (uint32_t y = 0; y < 130; ++y)
    for (uint32_t x = 0; x < 129; ++x) image.channels[0][y * 129 + x] = uint8_t(y * 2 + x);
  const JpegChannel ch = image.Channel(0);
  std::vector<uint8_t> t(kBorderedTileBytes);
  BuildBorderedTile(ch, TileRectAt(ch, 0, 0), t.data());
  const uint32_t row = 130;
  EXPECT_EQ(image.channels[0][0], t[0]);                              // image corner: the tile's own pixel
  EXPECT_EQ(image.channels[0][5], t[6]);                              // top border repeats row 0
  EXPECT_EQ(image.channels[0][3 * 129], t[4 * row]);                  // left border repeats column 0
  EXPECT_EQ(image.channels[0][3 * 129 + 128], t[4 * row + 129]);      // right border from the next tile column
  EXPECT_EQ(image.channels[0][128 * 129 + 128], t[129 * row + 129]);  // diagonal neighbour below right
  // The one-pixel-wide second tile column repeats its single column.
  std::vector<uint8_t> narrow(kBorderedTileBytes);
  BuildBorderedTile(ch, TileRectAt(ch, 128, 0), narrow.data());
  EXPECT_EQ(image.channels[0][3 * 129 + 128], narrow[4 * 3 + 2]);
  EXPECT_EQ(image.channels[0][3 * 129 + 127], narrow[4 * 3 + 0]);
  // Below the first tile row, left corner: no neighbour on the left, so the
  // corner repeats the tile's own first pixel rather than the row above.
  std::vector<uint8_t> lower(kBorderedTileBytes);
  BuildBorderedTile(ch, TileRectAt(ch, 0, 128), lower.data());
  EXPECT_EQ(image.channels[0][128 * 129], lower[0]);
  EXPECT_EQ(image.channels[0][127 * 129], lower[1]);
}

TEST(JpegSampleBuffers, ColourConversionClampingAndTheInvertedFourthChannel) {
  JpegImage rgb = JpegImage::Make(JpegImageMode::kRgb, 2, 1);
  for (size_t k = 0; k < 3; ++k) rgb.channels[k][0] = 255;  // white, then black
  RgbSampleBuffer buffer(rgb.Channel(0), rgb.Channel(1), rgb.Channel(2), false, 0.0f);
  ASSERT_EQ(0, buffer.AllocBuffers());
  ComponentCursor y(buffer), cb(buffer), cr(buffer), none(buffer);
  EXPECT_EQ(nullptr, none.plane);
  ASSERT_EQ(0, buffer.Fetch(0, 0));
  EXPECT_NEAR(255.0f, y.plane[0], 1e-3);
  EXPECT_NEAR(128.0f, cb.plane[0], 1e-3);
  EXPECT_NEAR(128.0f, cr.plane[0], 1e-3);
  EXPECT_EQ(0.0f, y.plane[1]);
  EXPECT_EQ(128.0f, cb.plane[1]);
  EXPECT_EQ(128.0f, cr.plane[1]);

  EXPECT_EQ(255, ClampSample(300.0f));
  EXPECT_EQ(0, ClampSample(-5.0f));
  EXPECT_EQ(254, ClampSample(254.9f));

  JpegImage four = JpegImage::Make(JpegImageMode::kFourChannel, 1, 1);
  four.channels[3][0] = 0;
  {
    CmykSampleBuffer in(four.Channel(0), four.Channel(1), four.Channel(2), four.Channel(3), 0.0f);
    ASSERT_EQ(0, in.AllocBuffers());
    ComponentCursor c0(in), c1(in), c2(in), c3(in);
    ASSERT_EQ(0, in.Fetch(0, 0));
    EXPECT_EQ(255.0f, c3.plane[0]);
  }
  JpegImage out = JpegImage::Make(JpegImageMode::kFourChannel, 1, 1);
  out.channels[3][0] = 99;
  {
    CmykSampleBuffer back(out.WritableChannel(0), out.WritableChannel(1), out.WritableChannel(2),
                          out.WritableChannel(3), 0.0f);
    ASSERT_EQ(0, back.AllocBuffers());
    ComponentCursor c0(back), c1(back), c2(back), c3(back);
    ASSERT_EQ(0, back.Store(0, 0));
    c0.plane[0] = c1.plane[0] = c2.plane[0] = 10.0f;
    c3.plane[0] = 255.0f;
  }  // the destructor writes the band back
  EXPECT_EQ(0, out.channels[3][0]);
  EXPECT_EQ(10, out.channels[0][0]);
}

TEST(JpegSampleBuffers, ChromaCellsAtOddEdgesAverageWhatExists) {
  // 3 x 3 with 2 x 2 cells: the last column and row repeat themselves.
  JpegImage rgb = JpegImage::Make(JpegImageMode::kRgb, 3, 3);
  rgb.channels[2] = {0, 0, 200, 0, 0, 200, 100, 100, 40};  // blue only
  RgbSampleBuffer buffer(rgb.Channel(0), rgb.Channel(1), rgb.Channel(2), true, 0.0f);
  ASSERT_EQ(0, buffer.AllocBuffers());
  ComponentCursor y(buffer), cb(buffer), cr(buffer);
  EXPECT_EQ(2, cb.hDiv);
  ASSERT_EQ(0, buffer.Fetch(0, 0));
  EXPECT_NEAR(128.0f + 0.5f * 200.0f, cb.plane[1], 1e-3);             // column 2 with itself, rows 0 and 1
  EXPECT_NEAR(128.0f + 0.5f * 100.0f, cb.plane[kTileSize], 1e-3);     // row 2 with itself
  EXPECT_NEAR(128.0f + 0.5f * 40.0f, cb.plane[kTileSize + 1], 1e-3);  // the corner pixel alone
}

TEST(JpegHuffman, CodeLengthsFromStatistics) {
  // A single used DC category gets a 1-bit code, never all ones.
  JpegHuffmanTable dc(kDcSymbols, 0x00);
  std::vector<uint32_t> counts(kDcSymbols + 1, 0);
  counts[5] = 1000;
  dc.Build(counts);
  EXPECT_EQ(1, dc.length(5));
  EXPECT_EQ(0u, dc.code(5));
  ASSERT_EQ(1u, dc.order().size());

  // Fibonacci counts make a tree deeper than 16: limited to 16 with a valid
  // prefix code that leaves the all-ones code free.
  JpegHuffmanTable ac(kAcSymbols, 0x11);
  std::vector<uint32_t> fib(kAcSymbols + 1, 0);
  uint32_t a = 1, b = 1;
  for (uint32_t i = 0; i < 30; ++i) {
    fib[AcIndex(i % 16, 1 + i / 16)] = a;
    const uint32_t next = a + b;
    a = b;
    b = next;
  }
  ac.Build(fib);
  double kraft = 0;
  int longest = 0;
  for (uint32_t i = 0; i < kAcSymbols; ++i) {
    if (!fib[i]) continue;
    ASSERT_GT(ac.length(i), 0) << i;
    ASSERT_LE(ac.length(i), 16);
    kraft += std::ldexp(1.0, -ac.length(i));
    longest = std::max<int>(longest, ac.length(i));
    EXPECT_NE((1u << ac.length(i)) - 1, ac.code(i));
  }
  EXPECT_EQ(16, longest);
  EXPECT_LT(kraft, 1.0);
  const auto& lc = ac.lengthCounts();
  EXPECT_EQ(30u, std::accumulate(lc.begin(), lc.end(), 0u));
}

TEST(JpegBitWriter, StuffsFFAndPadsWithOnes) {
  JpegBitWriter w(0);
  w.WriteHeader(0xFFDA, 16);  // header bytes are never stuffed
  w.WriteBits(0xFF, 8);
  w.WriteBits(0x1, 3);
  w.WriteBits(0x1F, 5);  // 001 11111
  w.WriteBits(0x7, 3);
  w.PadToByte();  // 111 and five 1-bits: 0xFF, stuffed too
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xDA, 0xFF, 0x00, 0x3F, 0xFF, 0x00}), w.bytes());
}

// Runs of codes of every length, many of them all 1-bits so that 0xFF bytes
// fall at every place in the bytes a Put moves out, with the writer's own
// bits between two runs: the bytes are those of the bits one by one,
// stuffed and padded.
TEST(JpegBitWriter, RunsWriteTheBitsInOrderStuffedWhereverAnFFFalls) {
  std::vector<bool> bits;
  JpegBitWriter w(0);
  uint32_t noise = 99;
  auto next = [&noise] { return noise = noise * 1103515245u + 12345u; };
  auto put = [&bits](uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back(value >> i & 1);
  };
  for (int part = 0; part < 3; ++part) {
    {
      JpegBitRun run(w);
      // The longest code first, on the bits the writer holds.
      for (int i = 0; i < 20000; ++i) {
        const int count = i == 0 ? 56 : int(next() >> 16) % 57;
        const uint64_t mask = (uint64_t(1) << count) - 1;
        const uint64_t value = (next() >> 28 < 6 ? ~uint64_t(0) : uint64_t(next()) << 32 | next()) & mask;
        run.Put(value, count);
        put(value, count);
      }
    }
    w.WriteBits(0x5FFFFFF, 27);
    put(0x5FFFFFF, 27);
  }
  w.PadToByte();
  while (bits.size() % 8) bits.push_back(true);
  std::vector<uint8_t> expected;
  for (size_t i = 0; i < bits.size(); i += 8) {
    uint8_t byte = 0;
    for (size_t k = 0; k < 8; ++k) byte = uint8_t(byte << 1 | bits[i + k]);
    expected.push_back(byte);
    if (byte == 0xFF) expected.push_back(0);
  }
  ASSERT_EQ(expected.size(), w.bytes().size());
  EXPECT_EQ(expected, w.bytes());
}

// A sequential file is written from the symbols logged as its blocks are
// coded, its rows read through a window of one row of MCUs (of a tile and a
// row around it where smoothing reads the tile whole); the same file comes
// from the stored coefficients of the whole picture walked again. Noise at
// the finest steps gives the longest values and DC differences (symbols
// logged with their slot and bits), a ramp with specks the runs of sixteen
// zeros, a coarser step the small values logged in one byte each, and the
// stream grows in several pieces.
TEST(JpegSymbolLog, SymbolsOfRowsReadThroughAWindowWriteTheFileTheCoefficientsDo) {
  struct Case {
    JpegImageMode mode;
    bool downsampling;
    float smoothing;
    uint32_t level;
  };
  for (const Case& c : {Case{JpegImageMode::kRgb, true, 0.0f, 0}, Case{JpegImageMode::kGrey, false, 0.0f, 0},
                        Case{JpegImageMode::kRgb, false, 0.5f, 0}, Case{JpegImageMode::kRgb, true, 0.0f, 19}}) {
    SCOPED_TRACE(int(c.mode) * 1000 + int(c.downsampling) * 100 + int(c.level));
    JpegImage image = JpegImage::Make(c.mode, 1041, 521);
    // Noise above; below, a ramp with sparse specks, whose blocks hold long
    // runs of zeros.
    uint32_t noise = 7;
    for (auto& channel : image.channels)
      for (size_t i = 0; i < channel.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        const size_t x = i % image.width, y = i / image.width;
        channel[i] = y < image.height / 2 ? uint8_t(noise >> 24) : uint8_t((x + y) / 8 + (noise >> 27 == 0 ? 5 : 0));
      }
    auto file = [&c](const JpegImage& source, bool keepCoefficients) {
      JpegCoderOptions options;
      options.level = c.level;
      options.downsampling = c.downsampling;
      options.smoothing = c.smoothing;
      options.keepCoefficients = keepCoefficients;
      return CodeFile(source, options);
    };
    JpegImage windowed;
    windowed.mode = image.mode;
    windowed.width = image.width;
    windowed.height = image.height;
    windowed.rows = [&image](size_t channel, uint32_t top, uint32_t count, uint8_t* out) {
      std::copy_n(image.channels[channel].begin() + std::ptrdiff_t(top) * image.width, size_t(count) * image.width,
                  out);
      return int32_t(0);
    };
    const std::vector<uint8_t> logged = file(windowed, false);
    EXPECT_GT(logged.size(), size_t(c.level == 0 ? 300000 : 30000));  // level 0: more than one of the log's chunks
    EXPECT_EQ(file(image, true), logged);
  }
}

TEST(JpegScanPlan, BandsFromNonzeroCounts) {
  uint32_t flat[64] = {};
  flat[0] = 10;
  EXPECT_EQ((std::vector<uint8_t>{0}), ChooseBandBoundaries(flat, 10));
  // Nothing above 20; positions 6..20 in a few blocks, 1..5 in most.
  uint32_t counts[64] = {};
  for (int k = 1; k <= 5; ++k) counts[k] = 90;
  for (int k = 6; k <= 20; ++k) counts[k] = 5;
  const std::vector<uint8_t> bounds = ChooseBandBoundaries(counts, 100);
  EXPECT_EQ((std::vector<uint8_t>{20, 5, 0}), bounds);
  const std::vector<JpegScan> scans = PlanProgressiveScans({bounds, {0}});
  ASSERT_EQ(5u, scans.size());
  EXPECT_EQ(0, scans[0].spectralEnd);
  EXPECT_EQ(2u, scans[0].components.size());
  auto band = [&](size_t i) { return std::make_pair(int(scans[i].spectralStart), int(scans[i].spectralEnd)); };
  EXPECT_EQ(std::make_pair(1, 5), band(1));
  EXPECT_EQ(std::make_pair(1, 63), band(2));
  EXPECT_EQ(1, scans[2].components[0]);
  EXPECT_EQ(std::make_pair(6, 20), band(3));
  EXPECT_EQ(std::make_pair(21, 63), band(4));
}

// Segments of a file in order: (marker, payload).
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Segments(const std::vector<uint8_t>& f) {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
  size_t i = 2;
  while (i + 4 <= f.size()) {
    const uint16_t marker = uint16_t(f[i] << 8 | f[i + 1]);
    if (marker == 0xFFD9) break;
    const size_t length = size_t(f[i + 2] << 8 | f[i + 3]);
    out.emplace_back(marker, std::vector<uint8_t>(f.begin() + long(i) + 4, f.begin() + long(i + 2 + length)));
    i += 2 + length;
    if (marker == 0xFFDA) {  // skip entropy-coded data to the next marker
      while (i + 1 < f.size() && !(f[i] == 0xFF && f[i + 1] != 0 && (f[i + 1] < 0xD0 || f[i + 1] > 0xD7))) ++i;
    }
  }
  return out;
}

JpegImage Gradient(JpegImageMode mode, uint32_t w, uint32_t h) {
  JpegImage image = JpegImage::Make(mode, w, h);
  for (size_t k = 0; k < image.channels.size(); ++k)
    for (uint32_t i = 0; i < w * h; ++i) image.channels[k][i] = uint8_t((i % w) * 7 + (i / w) * (3 + k) + 40 * k);
  return image;
}

TEST(JpegFileLayout, SequentialGreyAndProgressiveFlat) {
  const std::vector<uint8_t> grey = EncodeFile(Gradient(JpegImageMode::kGrey, 16, 16), JpegSettings{});
  const auto segs = Segments(grey);
  std::vector<uint16_t> markers;
  for (const auto& s : segs) markers.push_back(s.first);
  EXPECT_EQ((std::vector<uint16_t>{0xFFE0, 0xFFDB, 0xFFC0, 0xFFC4, 0xFFC4, 0xFFDA}), markers);
  EXPECT_EQ((std::vector<uint8_t>{8, 0, 16, 0, 16, 1, 1, 0x11, 0}), segs[2].second);
  EXPECT_EQ(0x00, segs[3].second[0]);
  EXPECT_EQ(0x11, segs[4].second[0]);
  EXPECT_EQ((std::vector<uint8_t>{1, 1, 0x01, 0, 63, 0}), segs[5].second);

  JpegImage flat = JpegImage::Make(JpegImageMode::kRgb, 40, 24);
  for (auto& ch : flat.channels) std::fill(ch.begin(), ch.end(), 90);
  JpegSettings progressive;
  progressive.progressive = true;
  std::unique_ptr<JpegPreviewCoder> coder;
  ASSERT_EQ(0, BuildJpegPreview(flat, nullptr, progressive, &coder, nullptr, 0));
  ASSERT_EQ(4u, coder->scans().size());  // DC of all, then 1..63 of each
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(1, coder->scans()[i].spectralStart);
    EXPECT_EQ(63, coder->scans()[i].spectralEnd);
  }
  JpegVectorSink sink;
  ASSERT_EQ(0, coder->Write(sink, nullptr));
  std::vector<uint16_t> order;
  for (const auto& s : Segments(sink.bytes())) order.push_back(s.first);
  EXPECT_EQ((std::vector<uint16_t>{0xFFE0, 0xFFDB, 0xFFC2, 0xFFC4, 0xFFDA, 0xFFC4, 0xFFDA, 0xFFDA, 0xFFDA}), order);
}

TEST(JpegSizeEstimate, IsTheFileWithoutItsHeaderSegment) {
  for (JpegImageMode mode : {JpegImageMode::kGrey, JpegImageMode::kRgb, JpegImageMode::kFourChannel}) {
    for (bool progressive : {false, true}) {
      const JpegImage image = Gradient(mode, 16, 16);
      JpegSettings settings;
      settings.progressive = progressive;
      std::unique_ptr<JpegPreviewCoder> coder;
      uint32_t size = 0;
      ASSERT_EQ(0, BuildJpegPreview(image, nullptr, settings, &coder, &size, 0));
      const size_t components = image.channels.size();
      const size_t tables = mode == JpegImageMode::kRgb ? 2 : 1;
      EXPECT_EQ(coder->stream().ByteLength() + 18 + 3 * components + 65 * tables, size);
      JpegVectorSink first, second;
      ASSERT_EQ(0, coder->Write(first, nullptr));
      ASSERT_EQ(0, coder->Write(second, nullptr));
      EXPECT_EQ(first.bytes(), second.bytes());
      EXPECT_EQ(size + 18, first.bytes().size());
      EXPECT_EQ(first.bytes().size(), coder->EstimatedSize());  // the header counts once written
    }
  }
}

TEST(JpegDriver, ModesPreviewsAndCancel) {
  std::unique_ptr<JpegPreviewCoder> coder;
  std::optional<JpegImage> preview;
  uint32_t size = 12345;
  JpegImage multi;
  multi.mode = JpegImageMode::kMultichannel;
  EXPECT_EQ(-1, BuildJpegPreview(multi, &preview, JpegSettings{}, &coder, &size, kJpegBuildPreview));
  JpegImage bitmap;
  bitmap.mode = JpegImageMode(0);
  EXPECT_EQ(0, BuildJpegPreview(bitmap, &preview, JpegSettings{}, &coder, &size, kJpegBuildPreview));
  EXPECT_FALSE(coder);
  EXPECT_EQ(12345u, size);

  JpegImage indexed = JpegImage::Make(JpegImageMode::kIndexed, 20, 10);
  ASSERT_EQ(0, BuildJpegPreview(indexed, &preview, JpegSettings{}, &coder, &size, kJpegBuildPreview));
  ASSERT_TRUE(preview.has_value());
  EXPECT_EQ(JpegImageMode::kRgb, preview->mode);
  EXPECT_EQ(3u, coder->components().size());
  ASSERT_EQ(0, BuildJpegPreview(indexed, &preview, JpegSettings{}, &coder, &size, 0));
  EXPECT_FALSE(preview.has_value());
  EXPECT_GT(size, 0u);

  const JpegImage image = Gradient(JpegImageMode::kRgb, 64, 64);
  uint64_t calls = 0;
  const JpegProgress cancel = [&](uint64_t step, uint64_t total) {
    EXPECT_LE(step, total + 64);
    return ++calls == 3;
  };
  EXPECT_EQ(-128, BuildJpegPreview(image, &preview, JpegSettings{}, &coder, &size, kJpegBuildPreview, &cancel));
  EXPECT_FALSE(coder);
  EXPECT_EQ(3u, calls);
}

}  // namespace
}  // namespace lm::rasterport::jpeg::jpegtest
