// The passes of the neon stroke as the port receives them: their number,
// pen sizes and colours, the Partial offset, and the single pass of simple
// output.
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "../neon_draw.h"
#include "host/drawing.h"
#include "neon_fixture.h"
#include "sdk/draw_port.h"
#include "sdk/procs/drawing_types.h"

namespace lm::neon {
namespace {

struct Pass {
  Fixed width, height;
  ColorRecord color;
  Fixed offset;
  Fixed angle;
  std::string name;
  uint32_t outputFlags;
};
std::vector<Pass> gPasses;
Fixed gWidth = 0, gHeight = 0;
ColorRecord gColor{};
std::string gName;

void CatchSize(Fixed w, Fixed h) { gWidth = w, gHeight = h; }
int32_t CatchPen(uint32_t, const void* data, const char* name) {
  gColor = *static_cast<const ColorRecord*>(data);
  gName = name != nullptr ? name : "";
  return 0;
}
int gPixmaps = 0;
int32_t CatchPixmap(const PixelMapRecord*, int32_t, int32_t, int32_t, const uint8_t*, const PixelMapRecord* mask,
                    int16_t) {
  gPixmaps += mask != nullptr;
  return 0;
}
int32_t CatchPath(int32_t, const DoublePoint*, const int32_t*, int16_t) {
  const DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  gPasses.push_back({gWidth, gHeight, gColor, state.strokeOffset, state.penAngle, gName, state.outputFlags});
  return 0;
}

class NeonDrawTest : public NeonTest {
 protected:
  NeonDrawTest() {
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    saved_ = port;
    port.SetPenSize = &CatchSize;
    port.SetPortPen = &CatchPen;
    port.DrawPolyPath = &CatchPath;
    port.DrawCurvePath = &CatchPath;
    port.DrawPixmap = &CatchPixmap;
    gPasses.clear();
    gPixmaps = 0;
    record_ = NewDefaultNeonRecord();
  }
  ~NeonDrawTest() override {
    *ModuleHostGlobals->hostContext->drawPort = saved_;
    host_.host().drawing().quality().outputMode = kOutputScreen;
    ModuleHostGlobals->hostContext->resolution = resolution_;
    procs().FreeMemBlock(record_);
  }
  void Draw() {
    const DoublePoint line[2] = {{10, 10}, {210, 10}};
    ASSERT_EQ(DrawNeonPasses(line, 2, record_, false), 1);
  }
  RGBColor16 Rgb(const ColorRecord& c) {
    RGBColor16 out{};
    procs().GetColorRGB(&c, &out);
    return out;
  }
  // The record as a stroke's, drawn along a line through the host's message.
  int32_t DrawStroke() {
    const StrokeRef stroke = procs().AddPen(kNeonOwner, record_, procs().GetBlockSize(record_), nullptr, 0, 0, 0, 0);
    const DoublePoint line[2] = {{100, 100}, {100, 300}};
    return DrawNeonStroke(StrokeEffectRecord{line, 2, stroke}, false);
  }
  DrawPortProcs saved_{};
  MemBlock record_ = nullptr;
  int32_t resolution_ = ModuleHostGlobals->hostContext->resolution;
};

TEST(NeonPassCount, FollowsThePensWidthOnTheOutput) {
  struct Case {
    int32_t pixels, mode, passes;
  } cases[] = {
      {15, kOutputScreen, 5},  {60, kOutputScreen, 15}, {300, kOutputScreen, 40},   {2, kOutputScreen, 2},
      {60, kOutputExport, 15}, {60, kOutputPrint, 30},  {100000, kOutputPrint, 40}, {-5, kOutputScreen, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    EXPECT_EQ(NeonPassCount(c.pixels, false, c.mode), c.passes);
  }
  // The palette's previews always divide by 2.
  EXPECT_EQ(NeonPassCount(60, true, kOutputScreen), 30);
}

TEST_F(NeonDrawTest, TheDefaultFadesFromWhiteAtFullWidthToBlackAtTheNarrowest) {
  Draw();
  ASSERT_EQ(gPasses.size(), 5u);  // 15 points on the screen: divisor 3
  EXPECT_EQ(gPasses.front().width, F(15));
  EXPECT_EQ(Rgb(gPasses.front().color).red, 65535);
  for (size_t i = 1; i < gPasses.size(); ++i) {
    EXPECT_EQ(gPasses[i].width, F(15) - Fixed(i) * (F(15) / 5));
    EXPECT_EQ(gPasses[i].height, gPasses[i].width);
    EXPECT_LT(Rgb(gPasses[i].color).green, Rgb(gPasses[i - 1].color).green);
  }
  EXPECT_LE(Rgb(gPasses.back().color).red, 2);
  EXPECT_EQ(gPasses.back().width, F(3));
}

TEST_F(NeonDrawTest, ATwoPointPenDrawsTwoPassesTheSecondHalfAsWideInTheCore) {
  Header(record_)->width = Header(record_)->height = F(2);
  Layers(record_)[1].color = NeonTest::Rgb(0, 0, 65535);
  Draw();
  ASSERT_EQ(gPasses.size(), 2u);
  EXPECT_EQ(gPasses[1].width, F(1));
  EXPECT_EQ(Rgb(gPasses[0].color).green, 65535);
  EXPECT_EQ(Rgb(gPasses[1].color).blue, 65535);
  EXPECT_EQ(Rgb(gPasses[1].color).red, 0);
}

TEST_F(NeonDrawTest, PartialLowersTheOffsetAfterEachPassAndFullLeavesIt) {
  ModuleHostGlobals->hostContext->drawState->strokeOffset = F(4);
  Draw();
  for (const Pass& p : gPasses) EXPECT_EQ(p.offset, F(4));
  gPasses.clear();
  Header(record_)->fullStroke = 0;
  Draw();
  ASSERT_EQ(gPasses.size(), 5u);
  for (size_t i = 0; i < gPasses.size(); ++i) EXPECT_EQ(gPasses[i].offset, -Fixed(i) * (F(15) / 10));
}

TEST_F(NeonDrawTest, SimpleOutputDrawsOnePassOfTheFullPen) {
  host_.host().drawing().quality().outputMode = kOutputPrint;
  Header(record_)->height = F(6);
  Draw();
  ASSERT_EQ(gPasses.size(), 1u);
  EXPECT_EQ(gPasses[0].width, F(15));
  EXPECT_EQ(gPasses[0].height, F(6));
}

TEST_F(NeonDrawTest, TheNibTurnsEveryPassByItsAngleInRadiansAndTheStateGetsItsTurnBack) {
  const Fixed quarter = DoubleToFixed(std::numbers::pi / 4);
  Header(record_)->height = F(3);
  Header(record_)->nibAngle = F(45);
  for (const int32_t mode : {kOutputScreen, kOutputPrint}) {
    SCOPED_TRACE(mode);
    host_.host().drawing().quality().outputMode = mode;
    gPasses.clear();
    Draw();
    ASSERT_FALSE(gPasses.empty());
    for (const Pass& p : gPasses) EXPECT_EQ(p.angle, quarter);
  }
  DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  state.penAngle = F(1);
  EXPECT_EQ(DrawStroke(), 1);
  EXPECT_EQ(gPasses.back().angle, quarter);
  EXPECT_EQ(state.penAngle, F(1));
}

TEST_F(NeonDrawTest, OnAPlateASpotEndInksByItsTintAndTheProcessBlendOverprintsIt) {
  // 15 points in composite output: divisor 2, 7 passes, f = i / 6.
  constexpr int kPasses = 7;
  const auto spot = [](const char* name, uint16_t tint) {
    NeonLayer layer{NeonTest::Rgb(52000, 0, 20000), {}, {}, 0};
    layer.color.flags |= kColorSpot;
    layer.color.tint = tint;
    std::strncpy(layer.name, name, sizeof layer.name - 1);
    return layer;
  };
  const NeonLayer black{NeonTest::Rgb(0, 0, 0), {}, {}, 0};
  // The tint of pass i, from `from` at the edge to `to` in the core.
  const auto tint = [](int i, double from, double to) { return from + (to - from) * i / (kPasses - 1); };
  struct Case {
    const char* what;
    NeonLayer outer, core;
    // Per pass: the spot pass's name and tint fraction, and for a second,
    // overprinting path its name (null: none drawn) and spot tint (-1: a
    // process colour).
    const char *first, *second;
    double firstFrom, firstTo, secondFrom, secondTo;
  } cases[] = {
      {"one spot colour", spot("Rubine", 13107), spot("Rubine", 65535), "Rubine", nullptr, 0.2, 1, 0, 0},
      {"spot to process", spot("Rubine", 65535), black, "Rubine", "", 1, 0, -1, -1},
      {"two spot colours", spot("Rubine", 65535), spot("Reflex", 32768), "Rubine", "Reflex", 1, 0, 0, 0.5},
      {"process to spot", black, spot("Rubine", 65535), "Rubine", "", 0, 1, -1, -1},
  };
  host_.host().drawing().quality().outputMode = kOutputComposite;
  DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  state.outputFlags = kOutputSeparated;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layers(record_)[0] = c.outer, Layers(record_)[1] = c.core;
    Layers(record_)[1].position = 100;
    gPasses.clear();
    Draw();
    const size_t each = c.second != nullptr ? 2 : 1;
    ASSERT_EQ(gPasses.size(), kPasses * each);
    for (int i = 0; i < kPasses; ++i) {
      SCOPED_TRACE(i);
      const Pass& first = gPasses[i * each];
      EXPECT_EQ(first.name, c.first);
      EXPECT_NEAR(first.color.tint / 65535.0, tint(i, c.firstFrom, c.firstTo), 0.01);
      EXPECT_EQ(first.outputFlags, kOutputSeparated);
      if (c.second == nullptr) continue;
      const Pass& second = gPasses[i * each + 1];
      EXPECT_EQ(second.width, first.width);
      EXPECT_EQ(second.name, c.second);
      EXPECT_EQ(second.outputFlags, kOutputSeparated | kOutputOverprint);
      if (c.secondFrom >= 0) {
        EXPECT_NEAR(second.color.tint / 65535.0, tint(i, c.secondFrom, c.secondTo), 0.01);
      } else {
        EXPECT_EQ(second.color.flags & kColorSpot, 0u);
      }
    }
    EXPECT_EQ(state.outputFlags, kOutputSeparated);
  }
  // Off the plates the same record blends through its colours.
  state.outputFlags = 0;
  gPasses.clear();
  Draw();
  ASSERT_EQ(gPasses.size(), size_t(kPasses));
  for (const Pass& p : gPasses) EXPECT_TRUE(p.name.empty());
}

TEST_F(NeonDrawTest, LayersAreTakenInTheirPositionsOrder) {
  std::swap(Layers(record_)[0], Layers(record_)[1]);  // black at 100 first
  Draw();
  EXPECT_EQ(Rgb(gPasses.front().color).red, 65535);
  EXPECT_LE(Rgb(gPasses.back().color).red, 2);
}

TEST_F(NeonDrawTest, ATransparentLayerDrawsThroughAMaskUnlessTheBuffersWouldBeTooLarge) {
  // Opaque layers: the passes go to the port.
  ASSERT_EQ(DrawStroke(), 1);
  EXPECT_EQ(gPasses.size(), 5u);
  EXPECT_EQ(gPixmaps, 0);
  // A transparent core: the passes go into the buffers, the port gets one masked pixel map.
  Layers(record_)[1].color.flags |= kColorTransparent;
  gPasses.clear();
  ASSERT_EQ(DrawStroke(), 1);
  EXPECT_TRUE(gPasses.empty());
  EXPECT_EQ(gPixmaps, 1);
  // Both ends transparent: nothing at all.
  Layers(record_)[0].color.flags |= kColorTransparent;
  gPixmaps = 0;
  ASSERT_EQ(DrawStroke(), 1);
  EXPECT_TRUE(gPasses.empty());
  EXPECT_EQ(gPixmaps, 0);
  // Past the buffer limit the passes go to the port as they are.
  Layers(record_)[0].color.flags &= ~kColorTransparent;
  ModuleHostGlobals->hostContext->resolution = 72 * 100;
  ASSERT_EQ(DrawStroke(), 1);
  EXPECT_EQ(gPasses.size(), 5u);
  EXPECT_EQ(gPixmaps, 0);
}

TEST_F(NeonDrawTest, AnUnreadableRecordIsToldOncePerStrokeAndLeftToThePlainPen) {
  // A layer count past the block, and a version-223 record cut to 60 bytes.
  NeonHeader crowded = *Header(record_);
  crowded.layerCount = 100000;
  std::vector<uint8_t> short223(60, 0);
  const int32_t version = kVersion223;
  std::memcpy(short223.data(), &version, sizeof version);
  const StrokeRef strokes[2] = {procs().AddPen(kNeonOwner, &crowded, sizeof crowded, nullptr, 0, 0, 0, 0),
                                procs().AddPen(kNeonOwner, short223.data(), 60, nullptr, 0, 0, 0, 0)};
  ASSERT_NE(strokes[0], 0);
  ASSERT_NE(strokes[1], 0);
  const DoublePoint line[2] = {{10, 10}, {210, 10}};
  ::testing::internal::CaptureStderr();
  for (int draw = 0; draw < 3; ++draw) {
    for (StrokeRef stroke : strokes) {
      EXPECT_EQ(DrawNeonStroke(StrokeEffectRecord{line, 2, stroke}, false), 0);
    }
  }
  const std::string line1 = "Neon: a neon stroke's record cannot be read; it is drawn with the plain pen\n";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), line1 + line1);
  EXPECT_TRUE(gPasses.empty());
}

}  // namespace
}  // namespace lm::neon
