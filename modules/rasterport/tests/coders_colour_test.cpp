#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "coders/colour_reduction.h"
#include "coders/gif_suite_table.h"
#include "coders/tiff_options.h"
#include "sdk/suite_broker.h"

namespace lm::rasterport {
namespace {

// An image with `count` pixels of each colour.
std::vector<uint8_t> Pixels(const std::vector<std::pair<Rgb8, int>>& colours) {
  std::vector<uint8_t> rgb;
  for (const auto& [c, n] : colours) {
    for (int i = 0; i < n; ++i) rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  return rgb;
}

IndexedImage Reduce(const std::vector<uint8_t>& rgb, uint32_t kind, uint32_t maxColors) {
  IndexedImage image;
  const uint32_t w = uint32_t(rgb.size() / 3);
  EXPECT_EQ(ReduceImageColours(rgb.data(), w, 1, rgb.size(), kind, maxColors, &image), 0);
  return image;
}

TEST(ColourReduction, WorkedCases) {
  struct Case {
    const char* name;
    std::vector<std::pair<Rgb8, int>> colours;
    uint32_t kind, maxColors;
    std::vector<Rgb8> palette;
  };
  const Case cases[] = {
      {"one colour, no split", {{{12, 34, 56}, 9}}, kPaletteAdaptive, 256, {{12, 34, 56}}},
      // Split on blue between the halves of the distinct colours, not of the pixels.
      {"blue only",
       {{{5, 5, 10}, 100}, {{5, 5, 20}, 1}, {{5, 5, 30}, 1}, {{5, 5, 40}, 1}},
       kPaletteAdaptive,
       2,
       {{5, 5, 10}, {5, 5, 35}}},
      // Equal ranges on every axis: the split is on green.
      {"green first",
       {{{0, 0, 100}, 1}, {{100, 0, 0}, 1}, {{0, 100, 0}, 1}, {{100, 100, 100}, 1}},
       kPaletteAdaptive,
       2,
       {{50, 0, 50}, {50, 100, 50}}},
      // Means: 100.5 stays 100, 254.6 becomes 255.
      {"half is not raised", {{{100, 0, 254}, 1}, {{101, 0, 255}, 1}}, kPaletteAdaptive, 1, {{100, 0, 254}}},
      {"254.6 is raised", {{{0, 254, 0}, 2}, {{0, 255, 0}, 3}}, kPaletteAdaptive, 1, {{0, 255, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IndexedImage image = Reduce(Pixels(c.colours), c.kind, c.maxColors);
    EXPECT_EQ(image.palette, c.palette);
  }
}

TEST(ColourReduction, WebPaletteReducedTo64KeepsTheUsedColoursInOrder) {
  std::vector<std::pair<Rgb8, int>> colours;
  std::vector<Rgb8> expected;
  for (uint32_t i = 0; i < 216; i += 3) {
    const Rgb8 c{uint8_t(i / 36 * 51), uint8_t(i % 36 / 6 * 51), uint8_t(i % 6 * 51)};
    expected.push_back(c);
    colours.push_back({{uint8_t(c.r ? c.r - 1 : 1), c.g, c.b}, 2});  // near, not on, the web colour
  }
  ASSERT_EQ(expected.size(), 72u);
  expected.resize(64);
  colours.resize(64);
  const IndexedImage image = Reduce(Pixels(colours), kPaletteWeb216, 64);
  EXPECT_EQ(image.palette, expected);
  for (size_t p = 0; p < image.indices.size(); ++p) EXPECT_EQ(image.indices[p], p / 2);
}

TEST(ColourReduction, EachPixelTakesItsNearestPaletteColourWithOrWithoutACountedTree) {
  // Many colours, a few of them on many pixels: the median cut reorders the
  // colour list, and every pixel must still find its own colour's index. A
  // small picture's colours are looked up in a hash table, a large one's
  // marked in a bit set: both must list them as the tree does. Runs of a
  // colour that comes back later (a flat shape's pixels) take the shortcut
  // of the colour before.
  std::mt19937 random(11);
  for (const auto& [w, h, colours, run] :
       {std::tuple{97u, 61u, 256u, 1u}, {97u, 61u, 16u, 1u}, {301u, 251u, 256u, 1u}, {53u, 29u, 8u, 7u}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h << ", " << colours << " colours, runs of " << run);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = i % 5 == 0 ? uint8_t(i % 3 * 90) : uint8_t(random());
    // Runs: each takes one of 12 colours.
    if (run > 1) {
      std::vector<uint8_t> twelve(12 * 3);
      for (uint8_t& v : twelve) v = uint8_t(random());
      size_t from = 0;
      for (size_t p = 0; p < size_t(w) * h; ++p) {
        if (p % run == 0) from = random() % 12;
        std::copy_n(&twelve[from * 3], 3, &rgb[p * 3]);
      }
    }
    IndexedImage alone, counted;
    ASSERT_EQ(ReduceImageColours(rgb.data(), w, h, w * 3, kPaletteAdaptive, colours, &alone), 0);
    OctreeNode tree(0xFF);
    uint32_t added = 0;
    ASSERT_EQ(CountImageColors(&tree, rgb.data(), w, h, w * 3, &added), 0);
    ASSERT_EQ(ReduceImageColours(rgb.data(), w, h, w * 3, kPaletteAdaptive, colours, &counted, nullptr, 0.0f, &tree),
              0);
    EXPECT_EQ(alone.palette, counted.palette);
    EXPECT_EQ(alone.indices, counted.indices);
    ASSERT_EQ(alone.palette.size(), colours);
    for (size_t i = 0; i < alone.indices.size(); ++i) {
      const Rgb8 pixel{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
      const float taken = ColourDistance(alone.palette[alone.indices[i]], pixel);
      for (const Rgb8& other : alone.palette) ASSERT_LE(taken, ColourDistance(other, pixel)) << "pixel " << i;
    }
  }
}

TEST(ColourReduction, ExactPalettesAndTheirLimits) {
  // 300 colours: exact gives way to adaptive with MaxColors boxes.
  std::vector<std::pair<Rgb8, int>> many;
  for (int i = 0; i < 300; ++i) many.push_back({{uint8_t(i), uint8_t(i / 2), uint8_t(255 - i / 3)}, 1});
  EXPECT_EQ(Reduce(Pixels(many), kPaletteExact, 256).palette.size(), 256u);
  // Exact within the limit keeps every colour in octree order and maps each pixel to it.
  const std::vector<std::pair<Rgb8, int>> few = {{{200, 0, 0}, 1}, {{0, 0, 9}, 2}, {{0, 7, 0}, 1}};
  const IndexedImage exact = Reduce(Pixels(few), kPaletteExact, 256);
  // (interleaved bits: blue's 8 of 9 comes before green's 4 of 7)
  EXPECT_EQ(exact.palette, (std::vector<Rgb8>{{0, 7, 0}, {0, 0, 9}, {200, 0, 0}}));
  EXPECT_EQ(exact.indices, (std::vector<uint8_t>{2, 1, 1, 0}));
  // A smaller limit: every distinct colour is counted once, so the equal
  // counts keep their order and the last colour goes.
  const IndexedImage limited = Reduce(Pixels(few), kPaletteExact, 2);
  EXPECT_EQ(limited.palette, (std::vector<Rgb8>{{0, 7, 0}, {0, 0, 9}}));
  EXPECT_EQ(limited.indices[1], 1);
  // Uniform levels.
  const IndexedImage uniform = Reduce(Pixels(few), kPaletteUniform, 256);
  ASSERT_EQ(uniform.palette.size(), 125u);
  EXPECT_EQ(uniform.palette[1], (Rgb8{0, 0, 63}));
  EXPECT_EQ(uniform.palette[124], (Rgb8{255, 255, 255}));
  IndexedImage out;
  EXPECT_EQ(ReduceImageColours(nullptr, 1, 1, 3, kPaletteExact, 256, &out), kReductionBadArgument);
  EXPECT_EQ(ReduceImageColours(Pixels(few).data(), 4, 1, 12, kPaletteExact, 0, &out), kReductionBadArgument);
}

TEST(ColourReduction, NearestColourTiesKeepTheEarlierPosition) {
  ColorHistogram h;
  ResetColorHistogram(&h, nullptr);
  h.AddColor(10, 0, 10, 7);
  h.AddColor(10, 20, 10, 3);
  uint8_t index = 0, r = 10, g = 10, b = 10;
  LookupNearestColor(&h, kLookupIndex, &index, &r, &g, &b);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(h.uses[0], 1u);
  r = 10, g = 19, b = 10;
  LookupNearestColor(&h, kLookupColour, &index, &r, &g, &b);
  EXPECT_EQ((Rgb8{r, g, b}), (Rgb8{10, 20, 10}));
  EXPECT_EQ(h.uses[1], 1u);
}

TEST(ColourReduction, CancelledBuildStopsAndKeepsTheChainOwned) {
  struct CancelAfter : ReductionProgress {
    int32_t Step() override { return ++steps >= 10 ? kReductionCancelled : 0; }
    int steps = 0;
  } progress;
  WebPalette head;
  std::vector<Rgb8> list;
  EXPECT_EQ(head.Build(nullptr, &list, 0, 0, &progress), kReductionCancelled);
  uint32_t count = 0;
  head.CountColors(&count);
  EXPECT_EQ(count, 11u);  // the node linked at the tenth step is there, no further one
}

// A reduction announces its stages in order, each with the steps it takes,
// and a cancel in any stage ends it with nothing more done.
TEST(ColourReduction, StagesAreAnnouncedAndACancelInAnyStageEndsTheReduction) {
  struct Recorder : ReductionProgress {
    int32_t Step() override {
      ++steps;
      return stages.size() == cancelIn + 1 ? kReductionCancelled : 0;
    }
    void Stage(ReductionStage stage, uint32_t count) override {
      stages.push_back(stage);
      EXPECT_GT(count, 0u);
    }
    size_t cancelIn = 99;
    int steps = 0;
    std::vector<ReductionStage> stages;
  };
  // 300 greys and a dither: every stage runs.
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 300; ++i) rgb.insert(rgb.end(), 3, uint8_t(i * 255 / 299));
  IndexedImage out;
  Recorder all;
  ASSERT_EQ(ReduceImageColours(rgb.data(), 30, 10, 90, kPaletteAdaptive, 16, &out, &all, 0.5f), 0);
  EXPECT_EQ(all.stages, (std::vector<ReductionStage>{ReductionStage::kCounting, ReductionStage::kPalette,
                                                     ReductionStage::kDithering, ReductionStage::kRecounting,
                                                     ReductionStage::kMapping, ReductionStage::kIndexing}));
  Recorder plain;
  ASSERT_EQ(ReduceImageColours(rgb.data(), 30, 10, 90, kPaletteAdaptive, 16, &out, &plain), 0);
  EXPECT_EQ(plain.stages, (std::vector<ReductionStage>{ReductionStage::kCounting, ReductionStage::kPalette,
                                                       ReductionStage::kMapping, ReductionStage::kIndexing}));
  for (size_t stage = 0; stage < 5; ++stage) {
    Recorder cancelled;
    cancelled.cancelIn = stage;
    EXPECT_EQ(ReduceImageColours(rgb.data(), 30, 10, 90, kPaletteAdaptive, 16, &out, &cancelled, 0.5f),
              kReductionCancelled)
        << "stage " << stage;
    EXPECT_EQ(cancelled.stages.size(), stage + 1) << "no stage after the cancel";
  }
}

// --- Dithering, stray pixels and the transparent entry ------------------------

ColorHistogram TableOf(const std::vector<Rgb8>& colours) {
  ColorHistogram h;
  for (size_t i = 0; i < colours.size(); ++i) h.AddColor(colours[i].r, colours[i].g, colours[i].b, uint8_t(i));
  return h;
}

// The dithered picture's colours are counted again and mapped: each pixel
// takes the palette entry nearest to the value the diffusion left in it,
// the index the diffusion itself finds for that value.
TEST(ColourReduction, DitheredPixelsTakeTheEntryNearestTheirDiffusedValue) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 40 * 12; ++i) rgb.insert(rgb.end(), {uint8_t(i * 7), uint8_t(i * 3), uint8_t(255 - i)});
  IndexedImage out;
  ASSERT_EQ(ReduceImageColours(rgb.data(), 40, 12, 120, kPaletteAdaptive, 8, &out, nullptr, 0.75f), 0);
  ColorHistogram table = TableOf(out.palette);
  std::vector<uint8_t> diffused(rgb), expected(out.indices.size());
  ASSERT_EQ(DiffuseColorErrors(&table, 12, 40, diffused.data(), 0.75f, expected.data()), 0);
  EXPECT_EQ(out.indices, expected);
  EXPECT_NE(diffused, rgb) << "the errors moved some pixels";
}

TEST(Dithering, ErrorsSpreadWithinTheByteRange) {
  struct Case {
    const char* name;
    Rgb8 palette;
    float amount;
    uint32_t w, h;
    std::vector<uint8_t> before, after;  // grey pixels, one byte each
  };
  const Case cases[] = {
      // -1 >> 1 and -1 >> 2 stay -1: the neighbour loses 1.
      {"minus one spreads right", {10, 10, 10}, 1.0f, 2, 1, {9, 100}, {9, 99}},
      {"minus one spreads down", {10, 10, 10}, 1.0f, 1, 2, {9, 100}, {9, 99}},
      // Scaled by a half, -1 becomes -0.5, truncated to 0.
      {"a half of minus one is nothing", {10, 10, 10}, 0.5f, 2, 1, {9, 100}, {9, 100}},
      {"a half of plus 41 is 10", {0, 0, 0}, 0.5f, 2, 1, {41, 100}, {41, 110}},
      // +255: half is 127; 200 would pass 255 and stays, 100 takes it.
      {"never above 255", {0, 0, 0}, 1.0f, 2, 1, {255, 200}, {255, 200}},
      {"up to 255", {0, 0, 0}, 1.0f, 2, 1, {255, 100}, {255, 227}},
      // -255 >> 1 = -128: 100 would fall below 0 and stays, 200 takes it.
      {"never below 0", {255, 255, 255}, 1.0f, 2, 1, {0, 100}, {0, 100}},
      {"down to 0", {255, 255, 255}, 1.0f, 2, 1, {0, 200}, {0, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorHistogram table = TableOf({c.palette});
    std::vector<uint8_t> rgb;
    for (uint8_t v : c.before) rgb.insert(rgb.end(), {v, v, v});
    std::vector<uint8_t> indices(c.before.size(), 9);
    ASSERT_EQ(DiffuseColorErrors(&table, c.h, c.w, rgb.data(), c.amount, indices.data()), 0);
    std::vector<uint8_t> got;
    for (size_t i = 0; i < c.before.size(); ++i) {
      EXPECT_TRUE(rgb[i * 3] == rgb[i * 3 + 1] && rgb[i * 3] == rgb[i * 3 + 2]);
      got.push_back(rgb[i * 3]);
    }
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(indices, (std::vector<uint8_t>(c.before.size(), 0)));
  }
  // The lower-left neighbour takes its quarter, each channel its own error,
  // and a pixel passes on the error it holds once its own share arrived.
  ColorHistogram table = TableOf({{0, 0, 0}});
  std::vector<uint8_t> rgb = {0, 0, 0, 40, 80, 0, 10, 10, 10, 0, 0, 0};
  ASSERT_EQ(DiffuseColorErrors(&table, 2, 2, rgb.data(), 1.0f), 0);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 0, 0, 40, 80, 0, 20, 30, 10, 20, 35, 5}));
  EXPECT_EQ(DiffuseColorErrors(&table, 1, 1, nullptr, 1.0f), kReductionBadArgument);
}

// The ditherer's quicker nearest-colour search picks what the full search
// picks, equal distances included (the palette repeats colours and reds).
TEST(Dithering, TheNearestColourIsTheFullSearchs) {
  std::mt19937 random(3);
  std::vector<Rgb8> colours;
  for (int i = 0; i < 200; ++i)
    colours.push_back({uint8_t(random() % 256), uint8_t(random() % 256), uint8_t(random() % 256)});
  for (int i = 0; i < 40; ++i) colours.push_back(colours[size_t(random() % 200)]);
  for (int i = 0; i < 16; ++i) colours.push_back({uint8_t(i * 16), uint8_t(i), uint8_t(255 - i)});
  ColorHistogram table = TableOf(colours);
  const uint32_t w = 300, h = 100;
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (uint8_t& v : rgb) v = uint8_t(random() % 256);
  for (size_t i = 0; i < 16; ++i) rgb[i * 3] = uint8_t(i * 16 + 8);  // halfway between two reds
  const std::vector<uint8_t> original = rgb;
  std::vector<uint8_t> indices(size_t(w) * h);
  ASSERT_EQ(DiffuseColorErrors(&table, h, w, rgb.data(), 0.0f, indices.data()), 0);
  EXPECT_EQ(rgb, original);  // an amount of 0 moves nothing
  for (size_t i = 0; i < indices.size(); ++i) {
    uint8_t index = 0, r = original[i * 3], g = original[i * 3 + 1], b = original[i * 3 + 2];
    LookupNearestColor(&table, kLookupIndex, &index, &r, &g, &b);
    ASSERT_EQ(indices[i], index) << "pixel " << i;
  }
}

TEST(Dithering, AFlatGreyBetweenTwoPaletteColoursKeepsItsMean) {
  // Grey 120 lies between the web greys 102 and 153: without dithering every
  // pixel takes 102; dithered, the mix of both keeps the mean near 120.
  const uint32_t w = 64, h = 64;
  const std::vector<uint8_t> rgb(size_t(w) * h * 3, 120);
  for (const float amount : {0.0f, 1.0f}) {
    SCOPED_TRACE(amount);
    IndexedImage image;
    ASSERT_EQ(ReduceImageColours(rgb.data(), w, h, w * 3, kPaletteWeb216, 256, &image, nullptr, amount), 0);
    double sum = 0;
    std::set<uint8_t> greys;
    for (uint8_t i : image.indices) {
      const Rgb8 c = image.palette[i];
      ASSERT_TRUE(c.r == c.g && c.g == c.b);
      greys.insert(c.r);
      sum += c.r;
    }
    const double mean = sum / double(image.indices.size());
    if (amount == 0.0f) {
      EXPECT_EQ(greys, (std::set<uint8_t>{102}));
    } else {
      EXPECT_EQ(greys, (std::set<uint8_t>{102, 153}));
      EXPECT_NEAR(mean, 120.0, 1.5);
    }
  }
}

TEST(StrayPixels, TheCleanUpRules) {
  struct Case {
    const char* name;
    uint32_t w, h;
    std::vector<uint8_t> in, out;
  };
  const Case cases[] = {
      {"a spike between equal neighbours", 3, 1, {1, 2, 1}, {1, 1, 1}},
      {"the row's ends are kept", 3, 1, {2, 1, 1}, {2, 1, 1}},
      // A corner pixel whose left neighbour and the pixels above and below agree.
      {"a corner takes its left",
       5,
       3,
       {0, 1, 1, 4, 7,  //
        0, 1, 2, 2, 5,  //
        0, 1, 1, 4, 7},
       {0, 1, 1, 4, 7,  //
        0, 1, 1, 2, 5,  //
        0, 1, 1, 4, 7}},
      // Beside the pair 3, 3 on its left, but the middle of the vertical run of 5: kept.
      {"a vertical run is kept",
       6,
       3,
       {0, 9, 8, 5, 6, 7,  //
        0, 3, 3, 5, 6, 7,  //
        0, 1, 2, 5, 4, 7},
       {0, 9, 8, 5, 6, 7,  //
        0, 3, 3, 5, 6, 7,  //
        0, 1, 2, 5, 4, 7}},
      // The same pixel without the run takes the pair's index.
      {"beside a pair",
       6,
       3,
       {0, 9, 8, 5, 6, 7,  //
        0, 3, 3, 5, 6, 7,  //
        0, 1, 2, 4, 4, 7},
       {0, 9, 8, 5, 6, 7,  //
        0, 3, 3, 3, 6, 7,  //
        0, 1, 2, 4, 4, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RemoveStrayPixels(c.in, c.w, c.h), c.out);
  }
}

TEST(TransparentEntry, AlphaUpTo100IsClearAndAFullPaletteTakesNone) {
  IndexedImage image;
  image.indices = {0, 0, 0};
  image.palette.assign(255, Rgb8{1, 2, 3});
  EXPECT_EQ(AddTransparentEntry({100, 101, 0}, &image, kGifVisibleAlpha), 255);
  EXPECT_EQ(image.indices, (std::vector<uint8_t>{255, 0, 255}));
  EXPECT_EQ(image.palette.size(), 256u);
  EXPECT_EQ(image.palette.back(), (Rgb8{255, 255, 255}));
  // 256 colours already: nothing changes.
  EXPECT_EQ(AddTransparentEntry({0, 0, 0}, &image, kGifVisibleAlpha), -1);
  EXPECT_EQ(image.indices, (std::vector<uint8_t>{255, 0, 255}));
}

// --- TIFF options ------------------------------------------------------------

TEST(TiffOptions, ByteOrderAndFlags) {
  uint8_t v[] = {0x12, 0x34, 0x56, 0x78};
  SwapBytesIfBigEndian(v, 4, kTiffLittleEndian);
  EXPECT_EQ(v[0], 0x12);
  SwapBytesIfBigEndian(v, 4, kTiffBigEndian);
  EXPECT_EQ((std::vector<uint8_t>(v, v + 4)), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
  uint8_t three[] = {1, 2, 3};
  SwapBytesIfBigEndian(three, 3, kTiffBigEndian);
  EXPECT_EQ((std::vector<uint8_t>(three, three + 3)), (std::vector<uint8_t>{3, 2, 1}));
  const uint8_t ii[] = {'I', 'I'}, mm[] = {'M', 'M'}, im[] = {'I', 'M'};
  EXPECT_EQ(TiffByteOrderCode(ii), 1);
  EXPECT_EQ(TiffByteOrderCode(mm), 2);
  EXPECT_EQ(TiffByteOrderCode(im), -1);

  TiffReader reader;
  reader.SetFlags(TiffReader::kImportOptions);
  reader.SetFlags(2);
  EXPECT_EQ(reader.options(), 14u);
  // A long chain of directories is destroyed without deep recursion.
  auto first = std::make_unique<TiffDirectory>();
  TiffDirectory* last = first.get();
  for (int i = 0; i < 200000; ++i) {
    last->next = std::make_unique<TiffDirectory>();
    last = last->next.get();
  }
  reader.SetFirstDirectory(std::move(first));
}

// --- The module's suite table -------------------------------------------------

struct FakeBroker {
  static inline std::vector<std::string> log;
  static inline std::string failing;
  static int32_t Acquire(const char* name, int32_t, void** table) {
    log.push_back(std::string("+") + name);
    if (name == failing) return -1;
    *table = reinterpret_cast<void*>(0x1000);
    return 0;
  }
  static int32_t Release(const char* name, int32_t) {
    log.push_back(std::string("-") + name);
    return 0;
  }
};

SuiteBroker gBroker{FakeBroker::Acquire, FakeBroker::Release, nullptr, nullptr, nullptr, nullptr, nullptr};
int32_t GetFakeBroker(SuiteBroker** broker) {
  *broker = &gBroker;
  return 0;
}

TEST(SuiteTable, AcquiresInOrderAndRollsBackOnFailure) {
  HostProcs procs{};
  procs.GetSuiteBroker = GetFakeBroker;
  void* tables[4] = {};
  SuiteTableEntry entries[] = {
      {"a", 1, &tables[0]}, {"b", 1, &tables[1]}, {"c", 1, &tables[2]}, {"d", 1, &tables[3]}, {nullptr, 0, nullptr}};
  FakeBroker::log.clear();
  FakeBroker::failing = "c";
  tables[3] = &tables;
  EXPECT_EQ(AcquireSuiteTable(procs, entries), -1);
  EXPECT_EQ(FakeBroker::log, (std::vector<std::string>{"+a", "+b", "+c", "-a", "-b"}));
  EXPECT_EQ(tables[0], nullptr);
  EXPECT_EQ(tables[1], nullptr);
  EXPECT_EQ(tables[3], &tables);  // untouched

  FakeBroker::log.clear();
  FakeBroker::failing = "a";
  EXPECT_EQ(AcquireSuiteTable(procs, entries), -1);
  EXPECT_EQ(FakeBroker::log, (std::vector<std::string>{"+a"}));

  FakeBroker::log.clear();
  FakeBroker::failing.clear();
  EXPECT_EQ(AcquireSuiteTable(procs, entries), 0);
  ReleaseSuiteTable(procs, entries);
  EXPECT_EQ(FakeBroker::log, (std::vector<std::string>{"+a", "+b", "+c", "+d", "-a", "-b", "-c", "-d"}));
  EXPECT_NE(tables[0], nullptr);  // release keeps the pointers
  SuiteTableEntry empty[] = {{nullptr, 0, nullptr}};
  EXPECT_EQ(AcquireSuiteTable(procs, empty), 0);
}

}  // namespace
}  // namespace lm::rasterport
