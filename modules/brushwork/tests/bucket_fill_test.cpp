// The Bucket as the host drives it: a click fills the connected region of
// the clicked colour through the host's change, which undo and redo take
// back and forth; clicks that can fill nothing leave no step and show no
// error; a failing channel, a cancel or a full memory leave the image byte
// for byte as it was.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "brushwork_fixture.h"
#include "host/alerts.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/ui_status.h"
#include "host/undo.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/paint_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_session.h"

namespace lm::brushwork {
namespace {

using host::PointerSample;

constexpr int32_t kBucketSide = 300;  // tiles of the host's grid across the squares' edges

class BucketFillTest : public BrushworkTest {
 protected:
  void SetUp() override {
    host().messages().SetClock([] { return uint64_t(5000); });
    Start();
  }
  // Four flat squares of kBucketSide / 2: grey levels 40, 90, 140 and 190 (or
  // those as red with green and blue 30 and 60 in RGB).
  ImageDoc* Squares(int16_t mode = kModeRGB) {
    ImageDoc* image = EditImage(kBucketSide, kBucketSide, 0, 50 << 16, 60 << 16, mode);
    const int16_t planes = ImageState(image).colorChannels;
    for (int32_t r = 0; r < kBucketSide; ++r) {
      for (int32_t c = 0; c < kBucketSide; ++c) {
        for (int16_t p = 0; p < planes; ++p) image->channels[p].channel->Set(r, c, SquareValue(r, c, p));
      }
    }
    return image;
  }
  static uint8_t SquareValue(int32_t r, int32_t c, int16_t plane) {
    if (plane > 0) return uint8_t(plane * 30);
    return uint8_t(40 + 50 * ((r >= kBucketSide / 2) * 2 + (c >= kBucketSide / 2)));
  }
  // The bucket's options through its dialog, and the option bar's
  // opacity (percent) and mode command.
  void Options(uint16_t tolerance, bool antiAlias, int16_t modeCommand = 1, int16_t percent = 100) {
    host().procs().SelectPaletteTool(Tool("buck"));
    host().ui().script().SetValue(101, tolerance);
    host().ui().script().SetValue(102, antiAlias ? 1.0 : 0.0).PressItem(1);
    EXPECT_EQ(host().procs().DeliverMessage(Tool("buck"), TM_TOOL_OPTIONS, nullptr), 1);
    host().painting().ActivateTool(Tool("buck"));
    Record().sliderValue = percent;
    Record().modePopupValue = modeCommand;
  }
  int32_t Click(double h, double v) { return host().painting().Press({PointerSample(h, v)}, 0); }
  std::vector<uint8_t> Pixels(ImageDoc* image) {
    std::vector<uint8_t> out;
    for (int16_t p = 0; p < image->channelCount; ++p)
      for (int32_t r = 0; r < image->height; ++r)
        for (int32_t c = 0; c < image->width; ++c) out.push_back(image->channels[p].channel->Get(r, c));
    return out;
  }
};

TEST_F(BucketFillTest, ToleranceZeroFillsTheClickedSquareAsOneUndoableStep) {
  ImageDoc* image = Squares();
  ImageState(image).fillColor[0] = 250;
  ImageState(image).fillColor[1] = 5;
  ImageState(image).fillColor[2] = 128;
  Options(0, false);
  const std::vector<uint8_t> before = Pixels(image);
  const size_t steps = host().undo().UndoStepCount();
  EXPECT_EQ(Click(200, 40), 1);  // the top right square
  EXPECT_TRUE(host().painting().reports().empty());
  for (int32_t r = 0; r < kBucketSide; r += 7)
    for (int32_t c = 0; c < kBucketSide; c += 7) {
      const bool inside = r < kBucketSide / 2 && c >= kBucketSide / 2;
      for (int16_t p = 0; p < 3; ++p)
        ASSERT_EQ(image->channels[p].channel->Get(r, c), inside ? ImageState(image).fillColor[p] : SquareValue(r, c, p))
            << r << ", " << c << " plane " << p;
    }
  ASSERT_EQ(host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host().undo().UndoText(), "Undo bucket fill");
  const std::vector<uint8_t> after = Pixels(image);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Pixels(image), before);
  EXPECT_EQ(host().undo().RedoText(), "Redo bucket fill");
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(Pixels(image), after);
}

TEST_F(BucketFillTest, ModesOpacityAndTheFringeFollowThePixelRules) {
  // v laid on a at weight w: mix(a, v, w) = a + trunc(w (v - a) / 255).
  const auto mix = [](int a, int v, int w) { return a + (w * (v - a)) / 255; };
  const struct {
    int16_t mode;
    int16_t command;
    int16_t percent;
    uint8_t opacity;
    bool antiAlias;
  } cases[] = {
      {kModeRGB, 1, 50, 128, false},     // half strength
      {kModeRGB, 1, 100, 255, true},     // the fringe of 96 beside the square
      {kModeGray, 14, 100, 255, false},  // Hue in a grey image fills as Normal
      {kModeRGB, 4, 100, 255, false},    // Multiply: mul(a, v)
  };
  for (const auto& c : cases) {
    ImageDoc* image = Squares(c.mode);
    ImageState(image).fillColor[0] = 230;
    ImageState(image).fillColor[1] = 200;
    ImageState(image).fillColor[2] = 10;
    Options(0, c.antiAlias, c.command, c.percent);
    Click(20, 20);  // the top left square, grey 40
    const int v = 230, a = 40;
    const int inside = c.command == 4 ? (2 * a * v + 255) / 510 : mix(a, v, c.opacity);
    EXPECT_EQ(image->channels[0].channel->Get(10, 10), inside) << "mode " << c.command;
    EXPECT_EQ(image->channels[0].channel->Get(149, 149), inside);
    const uint8_t outside = image->channels[0].channel->Get(10, 150);
    EXPECT_EQ(outside, c.antiAlias ? mix(90, v, 96) : 90) << "the next square's first column";
    EXPECT_EQ(image->channels[0].channel->Get(10, 151), 90);
    EXPECT_EQ(image->channels[0].channel->Get(151, 151), 190);  // diagonal: never reached
  }
}

TEST_F(BucketFillTest, ComponentModesChangeOnlyTheirPlanes) {
  // Which planes of the filled square change (0 no, 1 yes, 2 either, as
  // long as one of the planes marked so changes): Lab Luminosity L alone,
  // Lab Color a and b alone, CMYK Hue and Saturation never K.
  const struct {
    int16_t mode, command;
    int changes[4];
  } cases[] = {
      {kModeLab, 17, {1, 0, 0, 0}},
      {kModeLab, 16, {0, 1, 1, 0}},
      {kModeCMYK, 14, {2, 2, 2, 0}},
      {kModeCMYK, 15, {2, 2, 2, 0}},
  };
  for (const auto& c : cases) {
    ImageDoc* image = Squares(c.mode);
    const int16_t planes = ImageState(image).colorChannels;
    for (int16_t p = 0; p < planes; ++p) ImageState(image).fillColor[p] = uint8_t(p == 0 ? 250 : 20 + 60 * p);
    Options(0, false, c.command);
    Click(20, 20);
    bool anyChanged = false;
    for (int16_t p = 0; p < planes; ++p) {
      const bool changed = image->channels[p].channel->Get(40, 40) != SquareValue(40, 40, p);
      anyChanged = anyChanged || changed;
      if (c.changes[p] != 2) {
        EXPECT_EQ(changed, c.changes[p] == 1) << "image mode " << c.mode << " command " << c.command << " plane " << p;
      }
      EXPECT_EQ(image->channels[p].channel->Get(40, 200), SquareValue(40, 200, p));  // outside the square
    }
    EXPECT_TRUE(anyChanged) << "image mode " << c.mode << " command " << c.command;
  }
}

TEST_F(BucketFillTest, ColoursKeptOverWhiteAreFilledAsTheyAreAndMattedAgain) {
  // A grey image whose transparency (255 on the left half, 128 on the
  // right) lies in a channel of its own that the fill may not change, its
  // colour 100 kept over white by it.
  host().procs().NewDocumentOfKind(kDocumentIllustration);
  ImageDoc* image = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDocEx(kModeGray, 8, 8, 1, &image), 0);
  const auto alpha = [](int32_t c) { return c < 4 ? 255 : 128; };
  for (int32_t r = 0; r < 8; ++r) {
    for (int32_t c = 0; c < 8; ++c) {
      image->channels[1].channel->Set(r, c, uint8_t(alpha(c)));
      image->channels[0].channel->Set(r, c, uint8_t(255 - alpha(c) + alpha(c) * 100 / 255));
    }
  }
  PaintObjectSuite* paint = nullptr;
  ASSERT_EQ(host().broker().Acquire(kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
  const FixedRect frame{0, 0, 8 << 16, 8 << 16};
  ObjectRef object = kNoObject;
  ASSERT_EQ(paint->NewPaintObjectFromImage(&object, &frame, image), 0);
  host().broker().Release(kPaintObjectSuiteName, 1);
  ASSERT_EQ(host().painting().Enter(object), image);
  const auto editable = host().procs().IsTransparencyEditable;
  host().procs().IsTransparencyEditable = [](const ImageDoc*) -> uint8_t { return 0; };
  ImageState(image).fillColor[0] = 200;
  Options(255, false);
  EXPECT_EQ(Click(1, 1), 1);
  host().procs().IsTransparencyEditable = editable;
  EXPECT_TRUE(host().painting().reports().empty());
  // Un-matted, filled with 200, matted again by the transparency before the fill.
  for (int32_t c = 0; c < 8; ++c)
    EXPECT_EQ(image->channels[0].channel->Get(3, c), 255 - alpha(c) + alpha(c) * 200 / 255) << "column " << c;
}

TEST_F(BucketFillTest, ClicksThatCanFillNothingLeaveNoStepAndShowNoError) {
  ImageDoc* image = Squares();
  Options(0, false);
  const std::vector<uint8_t> before = Pixels(image);
  const size_t steps = host().undo().UndoStepCount();
  Click(400, 20);  // right of the image
  Click(-1, 20);
  // With the bottom right square selected a click beside it fills nothing.
  const Rect16 square{150, 150, 300, 300};
  ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &square), 0);
  const size_t selected = host().undo().UndoStepCount();
  Click(20, 20);
  EXPECT_EQ(Pixels(image), before);
  EXPECT_EQ(host().undo().UndoStepCount(), selected);
  EXPECT_GE(selected, steps);
  EXPECT_EQ(host().painting().paintStatuses(),
            (std::vector<int32_t>{kPaintStatusOutside, kPaintStatusOutside, kPaintStatusOutside}));
  EXPECT_TRUE(host().painting().reports().empty());
  const std::vector<uint8_t> unfloated = Pixels(image);
  // Floated, the same: a click beside the floating selection fills nothing.
  ASSERT_EQ(host().painting().sessionSuite().FloatSelection(image, 1), 0);
  const size_t floated = host().undo().UndoStepCount();
  Click(20, 20);
  EXPECT_EQ(host().undo().UndoStepCount(), floated);
  EXPECT_EQ(host().painting().paintStatuses().size(), 4u);
  EXPECT_EQ(Pixels(image), unfloated);
  // Inside the selection the fill stops at its edge.
  ImageState(image).fillColor[0] = 7;
  Click(200, 200);
  EXPECT_EQ(image->channels[0].channel->Get(200, 200), 7);
  EXPECT_EQ(image->channels[0].channel->Get(20, 20), 40);
}

TEST_F(BucketFillTest, FailuresAndCancelsLeaveTheImageByteForByte) {
  ImageDoc* image = Squares();
  ImageState(image).fillColor[0] = 250;
  Options(40, true);  // 40 x 3 channels reaches across all four squares, nine tiles
  const std::vector<uint8_t> before = Pixels(image);
  const size_t steps = host().undo().UndoStepCount();
  ChannelService& channels = *host().services().channel;
  const auto lock = channels.LockTile;
  static int32_t locks = 0;
  static decltype(channels.LockTile) real = nullptr;
  real = lock;
  // A channel that fails after some tiles were already written.
  channels.LockTile = [](Channel* channel, int32_t tile, int32_t mode, TileData* out) -> int32_t {
    return ++locks > 6 ? int32_t(kResultOutOfMemory) : real(channel, tile, mode, out);
  };
  locks = 0;
  Click(20, 20);
  channels.LockTile = lock;
  EXPECT_GT(locks, 6);
  EXPECT_EQ(Pixels(image), before);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  ASSERT_EQ(host().painting().reports().size(), 1u);
  EXPECT_EQ(host().painting().reports().back(), "could not use the bucket: " + std::to_string(kResultOutOfMemory));
  // The user's cancel after the first tile.
  host().ui().status().CancelAt(1);
  Click(20, 20);
  EXPECT_EQ(Pixels(image), before);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host().painting().reports().size(), 1u);  // a cancel is not shown
  host().ui().status().AcknowledgeCancel();
  // No memory for the region's stack and bands.
  host().memory().SetLimit(host().memory().liveBytes());
  Click(20, 20);
  host().memory().SetLimit(host::Memory::kDefaultLimit);
  EXPECT_EQ(Pixels(image), before);
  EXPECT_EQ(host().painting().reports().size(), 2u);
  // And then it fills.
  Click(20, 20);
  EXPECT_EQ(image->channels[0].channel->Get(20, 20), 250);
  EXPECT_EQ(host().undo().UndoStepCount(), steps + 1);
}

TEST_F(BucketFillTest, ThinImagesAndTheLastPixelRunClean) {
  const struct { int32_t rows, columns; } sizes[] = {{1, 1}, {1, 300}, {300, 1}, {129, 257}};
  for (const auto& s : sizes) {
    ImageDoc* image = EditImage(s.rows, s.columns, 80, 50 << 16, 60 << 16, kModeGray);
    ImageState(image).fillColor[0] = 3;
    Options(0, true);
    Click(s.columns - 0.5, s.rows - 0.5);
    int32_t filled = 0;
    for (int32_t r = 0; r < s.rows; ++r)
      for (int32_t c = 0; c < s.columns; ++c) filled += image->channels[0].channel->Get(r, c) == 3;
    EXPECT_EQ(filled, s.rows * s.columns) << s.rows << " x " << s.columns;
  }
}

TEST(BucketSettingsTest, StoredSettingsLeftAllZeroByAnEarlierRunGiveWayToTheDefaults) {
  // Bucket and Blend: an all-zero record (mode command 0) is not the user's;
  // a record of their own is kept (opacity 128 shows as 50 %).
  const struct {
    char code[5];
    int32_t pipl;
    std::vector<uint8_t> record;
    size_t alerts;
    int16_t percent;
  } cases[] = {
      {"buck", 16030, std::vector<uint8_t>(12, 0), 1, 100},
      {"buck", 16030, {5, 0, 0, 0, 1, 0, 0, 0, 4, 0, 128, 0}, 0, 50},
      {"blen", 16010, std::vector<uint8_t>(14, 0), 1, -1},
  };
  for (const auto& c : cases) {
    testing::ModuleHost fixture;
    host::Host& host = fixture.host();
    std::vector<uint8_t> bytes(4 + c.record.size());
    StoreLE32(bytes.data(), 0x101);
    std::copy(c.record.begin(), c.record.end(), bytes.begin() + 4);
    const PrefBlock block = host.procs().NewPrefBlock(kPaintCode, c.pipl);
    ASSERT_NE(host.procs().SetPrefBlockSize(block, int32_t(bytes.size())), 0);
    std::memcpy(host.procs().GetPrefBlockData(block), bytes.data(), bytes.size());
    fixture.Start({"brushwork"});
    EXPECT_EQ(host.alerts().shown().size(), c.alerts) << c.code;
    if (c.percent < 0) continue;
    PaintImageModeRecord rgb{0, kModeRGB};
    host.procs().DeliverMessage(host.procs().FindPaletteTool(FourCC(c.code)), TM_PAINT_TOOL_ACTIVATED, &rgb);
    const int16_t id = fixture.tools().Find(kPaintCode);
    const auto& record = *static_cast<PaintModuleRecord*>(host.procs().GetToolDataBlock(id));
    EXPECT_EQ(record.sliderValue, c.percent) << c.code;
  }
}

}  // namespace
}  // namespace lm::brushwork
