// Path conversion, file names, frame timing and the settings record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exportkit/image_cache.h"
#include "exportkit/message_text.h"
#include "flash_images.h"
#include "flash_messages.h"
#include "flash_names.h"
#include "flash_paths.h"
#include "flash_settings.h"
#include "swfkit/bit_writer.h"
#include "swfkit/display_tags.h"
#include "swfkit/movie.h"

namespace {

using namespace lm::flash;

TEST(FlashCurves, CubicsBecomeLinesQuadraticsOrNothing) {
  // Control points on the chord: one straight edge.
  auto s = ApproximateCubic({0, 0}, {10, 0}, {20, 0}, {30, 0});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].kind, Segment::kLine);
  EXPECT_EQ(s[0].p1, (Point{30, 0}));
  // Controls on the end points: a line; all four equal: nothing.
  s = ApproximateCubic({0, 0}, {0, 0}, {5, 5}, {5, 5});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].kind, Segment::kLine);
  EXPECT_TRUE(ApproximateCubic({1, 1}, {1, 1}, {1, 1}, {1, 1}).empty());
  // An S curve is split; every piece is a quadratic ending where the next starts.
  s = ApproximateCubic({0, 0}, {50, -50}, {50, 100}, {100, 50});
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s.back().End(), (Point{100, 50}));
}

// Every point of the cubic lies within a quarter point of the quadratics
// that stand for it, and the quadratics end where the cubic does.
TEST(FlashCurves, ArcStaysWithinAQuarterPoint) {
  const Point p0{0, 0}, c1{0, 55.2}, c2{44.8, 100}, p3{100, 100};
  const auto s = ApproximateCubic(p0, c1, c2, p3);
  ASSERT_GT(s.size(), 1u);
  std::vector<Point> approximation;
  Point from = p0;
  for (const Segment& q : s) {
    ASSERT_EQ(q.kind, Segment::kQuadratic);
    for (int i = 0; i <= 200; ++i) {
      const double t = i / 200.0, u = 1 - t;
      approximation.push_back(
          {u * u * from.x + 2 * u * t * q.p1.x + t * t * q.p2.x, u * u * from.y + 2 * u * t * q.p1.y + t * t * q.p2.y});
    }
    from = q.End();
  }
  EXPECT_EQ(from, p3);
  double worst = 0;
  for (int i = 0; i <= 500; ++i) {
    const double t = i / 500.0, u = 1 - t;
    const Point c{u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                  u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
    double nearest = 1e9;
    for (const Point& a : approximation) nearest = std::min(nearest, std::hypot(a.x - c.x, a.y - c.y));
    worst = std::max(worst, nearest);
  }
  EXPECT_LE(worst, 0.25);
}

TEST(FlashShapes, FilledOutlinesCloseAndDepthsAdvance) {
  lm::swf::SwfMovie movie;
  ShapeContext context{5, 2000, 2000, true};
  PathCollector c;
  c.MoveTo({0, 0});
  c.LineTo({10, 0});
  c.LineTo({10, 10});
  c.MoveTo({20, 20});
  c.LineTo({30, 20});
  c.LineTo({30, 30});
  c.SetPaint(PathCollector::kPaintFill);
  ASSERT_NE(c.EmitShape(movie, false, context), nullptr);
  EXPECT_EQ(context.nextDepth, 6);
  EXPECT_EQ(movie.TagCount(), 2u);
  EXPECT_EQ(movie.TagAt(1)->GetDepth(), 5);
  EXPECT_TRUE(c.Empty());
  // A fill made elsewhere leaves no tag and takes no depth.
  c.MoveTo({0, 0});
  c.LineTo({1, 1});
  c.SetPaint(PathCollector::kPaintFill);
  c.SetFillElsewhere(true);
  EXPECT_EQ(c.EmitShape(movie, false, context), nullptr);
  EXPECT_EQ(context.nextDepth, 6);
  EXPECT_EQ(movie.TagCount(), 2u);
}

TEST(FlashShapes, TwipsRoundHalfAwayFromZeroAndStageFits) {
  EXPECT_EQ(RoundTwips(0.025), 1);
  EXPECT_EQ(RoundTwips(-0.025), -1);
  EXPECT_EQ(RoundTwips(0.024), 0);
  EXPECT_DOUBLE_EQ(FitScaleToSwfLimit(792, 612, 1), 1.0);
  EXPECT_DOUBLE_EQ(FitScaleToSwfLimit(400, 900, 2), 16383.0 / 36000.0);
  EXPECT_DOUBLE_EQ(FitScaleToSwfLimit(1200, 300, 1), 16383.0 / 24000.0);
}

TEST(FlashShapes, APageWiderThanHalfTheCoordinateRangeKeepsItsSize) {
  // From -30000 to 30000 points: the sides' difference passes 32 bits.
  double width = 0, height = 0;
  PageRectSize(lm::FixedRect{0, -30000 << 16, 792 << 16, 30000 << 16}, &width, &height);
  EXPECT_DOUBLE_EQ(width, 60000.0);
  EXPECT_DOUBLE_EQ(height, 792.0);
  // Its stage is scaled down to the header's limit, not wrapped.
  EXPECT_EQ(int32_t(width * FitScaleToSwfLimit(height, width, 1)), 819);
  PageRectSize(lm::FixedRect{10 << 16, 20 << 16, (10 << 16) + 0x8000, 20 << 16}, &width, &height);
  EXPECT_DOUBLE_EQ(width, 0.0);
  EXPECT_DOUBLE_EQ(height, 0.5);
}

// A line's pen in whole points with its codes; a width below a point that
// is not a hairline keeps one point, so the line stays visible.
TEST(FlashShapes, LineStylesAreWholePointsWithCapAndJoinCodes) {
  struct {
    double width;
    int32_t cap, join;
    PenRecord pen;
  } const kCases[] = {
      {2.9, 0, 2, {2, 0, 2}},   {4.0, 2, 0, {4, 2, 0}},   {0.5, 1, 1, {1, 1, 1}},
      {0.0, -1, -1, {0, 1, 1}}, {0.009, 3, 7, {0, 1, 1}}, {1.0, 5, -2, {1, 1, 1}},
  };
  for (const auto& c : kCases) {
    const PenRecord pen = LineStyleOf(c.width, c.cap, c.join);
    EXPECT_EQ(pen.width, c.pen.width) << c.width;
    EXPECT_EQ(pen.cap, c.pen.cap) << c.cap;
    EXPECT_EQ(pen.join, c.pen.join) << c.join;
  }
}

TEST(FlashNames, SafeAndUnique) {
  UniqueNames names;
  EXPECT_EQ(names.Make(MakePageFileName("poster", "Plan: A/B", false)), "poster-Plan__A_B");
  EXPECT_EQ(names.Make("X"), "X");
  EXPECT_EQ(names.Make("X"), "X_1");
  EXPECT_EQ(names.Make("X"), "X_2");
  EXPECT_EQ(names.Make("P_12"), "P_12");
  EXPECT_EQ(names.Make("P_1"), "P_1_1");
  EXPECT_EQ(MakePageFileName("poster", "Page 1", true), "poster");
}

TEST(FlashTiming, StepsRatesAndDegenerateTimes) {
  struct Case {
    std::vector<int32_t> times;
    bool ready;
    int32_t rate;
    std::vector<int32_t> frames;
  };
  const Case cases[] = {
      {{50, 100}, true, 2, {1, 2}},
      {{30, 30, 60}, true, 3, {1, 1, 2}},
      {{300, 300}, true, 3, {10, 10}},
      {{0, 100}, false, 1, {}},                              // no division by zero
      {{30000, 30000, 30000}, true, 3, {1000, 1000, 1000}},  // sums beyond 16 bits, rate never 0
      {{-5, 100}, false, 1, {}},
      {{32767, 32767, 1}, true, 100, {32767, 32767, 1}},  // 65535 frames: the most a header counts
      {{32767, 32767, 2}, false, 1, {}},                  // one more would wrap
  };
  for (const Case& c : cases) {
    const FrameTiming t = ComputeFrameTiming(c.times);
    EXPECT_EQ(t.ready, c.ready);
    EXPECT_EQ(t.frameRate, c.rate);
    EXPECT_EQ(t.frames, c.frames);
  }
}

TEST(FlashSettingsRecord, DefaultsAndChecks) {
  FlashSettings s = DefaultSettings();
  EXPECT_TRUE(SettingsUsable(s.data(), kSettingsSize));
  s[kPageExport] = 2;
  SealSettings(s);
  EXPECT_TRUE(SettingsUsable(s.data(), kSettingsSize));
  FlashSettings bad = s;
  bad[19] ^= 0x55;
  EXPECT_FALSE(SettingsUsable(bad.data(), kSettingsSize));
  bad = DefaultSettings();
  bad[kExportMode] = 3;
  EXPECT_FALSE(SettingsUsable(bad.data(), kSettingsSize));
  EXPECT_FALSE(SettingsUsable(s.data(), 19));
}

TEST(FlashMessages, TheModulesTextsAnswerTheirCodes) {
  size_t count = 0;
  const lm::exportkit::MessageRecord* records = FlashMessages(&count);
  lm::exportkit::SetModuleMessages(records, count);
  const std::pair<uint32_t, std::string> expected[] = {
      {0x30001, "Image Export error"}, {0x30002, "Unknown Image Mode"}, {0x30003, "URL tool Error"},
      {0x30004, "URL tool error"},     {0x30005, "Bounds out of page"}, {0x30006, "Could not export Tambora Button"},
  };
  for (const auto& [code, text] : expected) {
    const char* found = lm::exportkit::LookUpMessage(code);
    ASSERT_NE(found, nullptr) << std::hex << code;
    EXPECT_EQ(found, text);
  }
  lm::exportkit::MessageText left;
  EXPECT_STREQ(left.FormatId(kMsgObjectsLeftOut, 1, 12),
               "12 objects were left out of the movie: a movie holds no more than 60000 shapes and pictures.");
}

}  // namespace

namespace {

using lm::flash::ImageList;

lm::PixelMapRecord RgbMap(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
  return {0, 0, 0, height, width, 3, width * 3, 3, 1, pixels.data(), {}};
}

TEST(FlashImages, AFramePictureIsPlacedInItsSpriteWhileItsTagsStayInTheMovie) {
  lm::swf::SetCharacterIdCounter(0);
  lm::swf::SwfMovie movie;
  lm::flash::ShapeContext shapes;
  ImageList images;
  auto sprite = std::make_unique<lm::swf::SwfDefineSprite>();
  std::vector<uint8_t> pixels(2 * 2 * 3, 200);
  ASSERT_EQ(images.AddImage(movie, shapes, RgbMap(pixels, 2, 2), nullptr, nullptr, 1, 0, 0, nullptr,
                            [&sprite](lm::swf::SwfTag* tag) { sprite->AddTag(tag); }),
            ImageList::kPlaced);
  // A sprite may hold no definitions: the bitmap and its rectangle are the
  // movie's, the placement alone the sprite's.
  ASSERT_EQ(movie.TagCount(), 2u);
  EXPECT_EQ(movie.TagAt(1)->GetDepth(), 0u);
  lm::swf::SwfBitWriter written, empty;
  sprite->Write(written);
  lm::swf::SwfDefineSprite().Write(empty);
  EXPECT_GT(written.TotalLength(), empty.TotalLength());
  EXPECT_EQ(shapes.nextDepth, 2);
}

TEST(FlashImages, EqualPicturesShareOneBitmapAndUnsoundMapsAreRefused) {
  lm::swf::SetCharacterIdCounter(0);
  lm::swf::SwfMovie movie;
  lm::flash::ShapeContext shapes;
  ImageList images;
  std::vector<uint8_t> a(4 * 3 * 3, 10), b = a, c = a;
  b[5] = 11;  // one channel of one pixel differs
  const lm::PixelMapRecord mapA = RgbMap(a, 4, 3);
  EXPECT_EQ(images.AddImage(movie, shapes, mapA, nullptr, nullptr, 1, 0, 0, nullptr), ImageList::kPlaced);
  EXPECT_EQ(images.AddImage(movie, shapes, RgbMap(c, 4, 3), nullptr, nullptr, 1, 10, 20, nullptr), ImageList::kPlaced);
  EXPECT_EQ(images.BitmapCount(), 1u);
  EXPECT_EQ(images.AddImage(movie, shapes, RgbMap(b, 4, 3), nullptr, nullptr, 1, 0, 0, nullptr), ImageList::kPlaced);
  EXPECT_EQ(images.AddImage(movie, shapes, RgbMap(a, 6, 2), nullptr, nullptr, 1, 0, 0, nullptr), ImageList::kPlaced);
  EXPECT_EQ(images.BitmapCount(), 3u);
  // A reused bitmap takes no character id: ids stay dense.
  EXPECT_EQ(lm::swf::GetCharacterIdCounter(), 3u + 4u);
  EXPECT_EQ(shapes.nextDepth, 5);

  struct Bad {
    const char* what;
    void (*spoil)(lm::PixelMapRecord&);
  };
  const Bad bad[] = {
      {"no pixels", [](lm::PixelMapRecord& m) { m.baseAddr = nullptr; }},
      {"no width", [](lm::PixelMapRecord& m) { m.right = m.left; }},
      {"upside down", [](lm::PixelMapRecord& m) { m.bottom = -1; }},
      {"rows too short", [](lm::PixelMapRecord& m) { m.rowBytes = 5; }},
      {"unknown mode", [](lm::PixelMapRecord& m) { m.mode = 12; }},
      {"indexed without a table", [](lm::PixelMapRecord& m) { m.mode = 2, m.pixelStep = 1, m.rowBytes = 4; }},
  };
  for (const Bad& c2 : bad) {
    SCOPED_TRACE(c2.what);
    lm::PixelMapRecord m = mapA;
    c2.spoil(m);
    EXPECT_EQ(images.AddImage(movie, shapes, m, nullptr, nullptr, 1, 0, 0, nullptr), ImageList::kBadPixelMap);
  }
  EXPECT_EQ(shapes.nextDepth, 5);
  lm::exportkit::FreeImageCache();
}

TEST(FlashImages, ColourMappedRowsArePaddedAndTheMasksFirstHoleIsTransparent) {
  // 3 x 2 pixels of indexes; the mask leaves out the pixels holding 7 and 2.
  const std::vector<uint8_t> indexes = {1, 7, 2, 7, 0, 2};
  std::vector<uint8_t> table(768);
  for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(i), table[256 + size_t(i)] = 1, table[512 + size_t(i)] = 2;
  const lm::PixelMapRecord map{0, 0, 0, 2, 3, 2, 3, 1, 1, indexes.data(), {}};
  const std::vector<uint8_t> holes = {255, 0, 0, 255, 255, 255};
  const lm::PixelMapRecord mask{0, 0, 0, 2, 3, 1, 3, 1, 1, holes.data(), {}};
  std::vector<uint8_t> pixels, palette;
  lm::flash::PrepareColorMappedPixels(map, table.data(), &mask, pixels, palette);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 7, 2, 0, 7, 0, 2, 0}));
  ASSERT_EQ(palette.size(), 1024u);
  EXPECT_EQ(std::vector<uint8_t>(palette.begin() + 28, palette.begin() + 32), (std::vector<uint8_t>{7, 1, 2, 0}));
  for (int i = 0; i < 256; ++i) {
    if (i != 7) {
      EXPECT_EQ(palette[size_t(i) * 4 + 3], 255) << i;
    }
  }
  // Without a mask every colour is opaque.
  lm::flash::PrepareColorMappedPixels(map, table.data(), nullptr, pixels, palette);
  EXPECT_EQ(palette[7 * 4 + 3], 255);
}

TEST(FlashImages, TheDialogsQualityOptionsGiveTheJpegQualities) {
  const std::pair<uint8_t, uint32_t> cases[] = {{1, 100}, {2, 80}, {3, 50}, {4, 20}, {0, 80}, {9, 80}};
  for (const auto& [option, quality] : cases) EXPECT_EQ(lm::flash::JpegQualityForOption(option), quality) << option;
}

}  // namespace
