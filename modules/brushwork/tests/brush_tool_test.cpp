// The Paintbrush, Pencil, Eraser, Marker and Neon as the host drives them:
// a stroke through the host's paint run and its failure told once with the
// tool's action, the option bar and digit keys, stored settings of another
// form, and the blend mode each tool hands its stroke.
#include <cstring>
#include <string>
#include <vector>

#include "airbrush_options.h"
#include "brush_tool.h"
#include "brushwork_fixture.h"
#include "host/images.h"
#include "host/memory.h"
#include "host/messages.h"
#include "platform/cursors.h"
#include "sdk/byte_order.h"
#include "sdk/paint_records.h"
#include "sdk/services/paint_session.h"
#include "stamp_feedback.h"
#include "stroke_dabs.h"
#include "tool_table.h"

namespace lm::brushwork {
namespace {

using host::PointerSample;

struct ToolRow {
  char code[5];
  int32_t pipl;
  const char* action;
  int16_t percent;  // the default amount as the option bar shows it; -1 for no option bar
};
constexpr ToolRow kTools[] = {
    {"pbrs", 16130, "use the paintbrush", 100}, {"penc", 16120, "use the pencil", -1},
    {"eras", 16060, "use the eraser", 100},     {"pmrk", 16080, "use the marker", 100},
    {"neon", 16110, "use the neon", 78},
};
// The retouching tools, for their stored settings.
constexpr ToolRow kRetouchTools[] = {
    {"blur", 16020, "use the blur tool", 50},     {"shrp", 16140, "use the sharpen tool", 50},
    {"burn", 16040, "use the burn tool", 50},     {"dodj", 16050, "use the dodge tool", 50},
    {"spng", 16160, "use the sponge tool", 50},   {"smuj", 16150, "use the smudge tool", 50},
    {"stam", 16170, "use the rubber stamp", 100},
};

class BrushToolTest : public BrushworkTest {
 protected:
  void SetUp() override {
    host().messages().SetClock([this] { return now_; });
    Start();
  }
  int32_t Deliver(const char (&code)[5], uint32_t message, void* data = nullptr) {
    return host().procs().DeliverMessage(Tool(code), message, data);
  }
  int32_t Stroke(const char (&code)[5], std::vector<PointerSample> samples) {
    host().procs().SelectPaletteTool(Tool(code));
    for (size_t i = 0; i < samples.size(); ++i) samples[i].time = now_ + 10 * i;
    return host().painting().Press(samples, 0);
  }
  // The tool's stored options, through its save message.
  AirbrushOptions Stored(const char (&code)[5], int32_t pipl) {
    Deliver(code, TM_PAINT_SAVE_SETTINGS);
    const ToolSpec& spec = *FindToolSpec(pipl);
    const PrefBlock block = host().procs().FindPrefBlock(kPaintCode, pipl, int32_t(spec.settingsSize + 4));
    EXPECT_NE(block, 0);
    if (block == 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(host().procs().GetPrefBlockData(block));
    return OptionsFrom(*OptionsLayoutOf(pipl), std::vector<uint8_t>(bytes + 4, bytes + 4 + spec.settingsSize));
  }
  uint64_t now_ = 5000;
};

TEST_F(BrushToolTest, EachToolPaintsThroughTheHostAndTellsItsFailureOnce) {
  for (const ToolRow& tool : kTools) {
    ImageDoc* image = EditImage(100, 100, 255, 50 << 16, 60 << 16, kModeGray);
    ASSERT_NE(image, nullptr);
    PaintImageModeRecord grey{0, kModeGray};
    Deliver(tool.code, TM_PAINT_TOOL_ACTIVATED, &grey);
    if (tool.percent >= 0) {
      EXPECT_EQ(Record().sliderValue, tool.percent) << tool.code;
    }
    // Black on white for all, the Eraser's background colour included.
    ImageState(image).penColor[0] = 0;
    ImageState(image).fillColor[0] = 0;
    const size_t reports = host().painting().reports().size();
    EXPECT_EQ(Stroke(tool.code, {{40, 40}, {44, 40}, {48, 41}, {48, 41}}), 1);
    EXPECT_EQ(host().painting().reports().size(), reports) << tool.code;
    EXPECT_LT(image->channels[0].channel->Get(40, 44), 255) << tool.code << ": the stroke is there";
    EXPECT_EQ(image->channels[0].channel->Get(90, 90), 255) << tool.code;
    // No room for the stroke's buffers (the Pencil keeps none of its own
    // while nothing is selected).
    if (std::string(tool.code) == "penc") continue;
    host().memory().SetLimit(host().memory().liveBytes());
    EXPECT_EQ(Stroke(tool.code, {{40, 40}, {45, 40}}), 1);
    host().memory().SetLimit(host::Memory::kDefaultLimit);
    ASSERT_EQ(host().painting().reports().size(), reports + 1) << tool.code;
    EXPECT_EQ(host().painting().reports().back(),
              std::string("could not ") + tool.action + ": " + std::to_string(kResultOutOfMemory));
  }
}

TEST_F(BrushToolTest, AColourStrokeThroughTheHostIsTheSameStrokeInEachPlaneAlone) {
  // The host hands a colour image's planes out together, in place; a grey
  // image's one plane alone. A dab on the corner where four tiles meet
  // (each cut to odd widths or heights) paints each plane of
  // the colour image as the same stroke paints a grey image of that
  // plane's bytes and colour, and leaves no tile locked.
  const uint8_t under[3] = {230, 170, 20}, colour[3] = {200, 100, 50};
  const std::vector<PointerSample> stroke = {{127, 129}, {127, 129}};
  ImageDoc* rgb = EditImage(300, 300, 0);
  ASSERT_NE(rgb, nullptr);
  for (int k = 0; k < 3; ++k) {
    Channel& plane = *rgb->channels[k].channel;
    for (int32_t t = 1; t <= plane.TileCount(); ++t) plane.FillTile(t, under[k]);
    ImageState(rgb).fillColor[k] = colour[k];
  }
  EXPECT_EQ(Stroke("pbrs", stroke), 1);
  for (int k = 0; k < 3; ++k) {
    ImageDoc* grey = EditImage(300, 300, under[k], 50 << 16, 60 << 16, kModeGray);
    ASSERT_NE(grey, nullptr);
    ImageState(grey).fillColor[0] = colour[k];
    EXPECT_EQ(Stroke("pbrs", stroke), 1);
    const Channel& painted = *rgb->channels[k].channel;
    const Channel& alone = *grey->channels[0].channel;
    int32_t differ = 0, changed = 0;
    for (int32_t r = 0; r < 300; ++r) {
      for (int32_t c = 0; c < 300; ++c) {
        differ += painted.Get(r, c) != alone.Get(r, c);
        changed += painted.Get(r, c) != under[k];
      }
    }
    EXPECT_EQ(differ, 0) << "plane " << k;
    EXPECT_GT(changed, 200) << "plane " << k;
    for (const auto& [r, c] : {std::pair{120, 120}, {120, 135}, {135, 120}, {135, 135}})
      EXPECT_NE(painted.Get(r, c), under[k]) << "plane " << k << " at " << r << ", " << c;
    EXPECT_FALSE(painted.AnyLocked()) << "plane " << k;
  }
}

TEST_F(BrushToolTest, DigitKeysSetTheEraserOpacityAndTheNeonGlow) {
  const struct {
    char code[5];
    int32_t pipl;
    uint16_t modifiers;
    uint8_t character;
    int32_t answer;
    uint8_t amount;
  } keys[] = {
      {"eras", 16060, 0, '1', 1, 26},  {"eras", 16060, 0, '5', 1, 128},
      {"eras", 16060, 0, '0', 1, 255}, {"eras", 16060, kPaintKeyShift, '5', 0, 255},
      {"neon", 16110, 0, '5', 1, 128}, {"neon", 16110, kPaintKeyControl, '1', 0, 128},
  };
  for (const auto& k : keys) {
    PaintToolKeyEvent event{k.modifiers, k.character, 0, 0, 0};
    EXPECT_EQ(Deliver(k.code, TM_TOOL_KEY_DOWN, &event), k.answer) << k.code << k.character;
    EXPECT_EQ(Stored(k.code, k.pipl).amount, k.amount) << k.code << k.character;
  }
  // The Pencil has no amount: a digit is not its key.
  PaintToolKeyEvent digit{0, '5', 0, 0, 0};
  EXPECT_EQ(Deliver("penc", TM_TOOL_KEY_DOWN, &digit), 0);
}

// The stroke record a tool hands the host, caught in place of the paint run.
int16_t gCaughtMode = 0;
uint8_t gCaughtAmount = 0;
int16_t CatchStroke(ImageDoc*, PaintPlugIn*, void* data, int32_t, int32_t) {
  gCaughtMode = static_cast<BrushStroke*>(data)->head.blendMode;
  gCaughtAmount = static_cast<BrushStroke*>(data)->amount;
  return 0;
}

TEST_F(BrushToolTest, TheEraserThresholdsIndexedImagesAndTheMarkerPaintsNormalWithoutAMode) {
  const struct {
    int32_t pipl;
    int16_t imageMode;
    int16_t barMode;  // the option bar's mode; -1 shows none
    int16_t modeCommand;
    int16_t blendMode;
  } cases[] = {
      {16060, kModeIndexed, 1, 1, kBlendNormalBlock}, {16060, kModeRGB, 1, 1, kBlendNormal},
      {16060, kModeGray, 4, 4, kBlendNormal},         {16080, kModeRGB, -1, 4, kBlendNormal},
      {16080, kModeRGB, 4, 4, kBlendMultiply},        {16080, kModeGray, 14, 14, kBlendNormal},
      {16080, kModeRGB, 2, 2, kBlendDissolve},
  };
  for (const auto& c : cases) {
    ImageDoc* image = EditImage(20, 20, 255, 0, 0, c.imageMode);
    ASSERT_NE(image, nullptr);
    PaintToolInstance instance;
    instance.spec = FindToolSpec(c.pipl);
    PrepareToolOptions(*OptionsLayoutOf(c.pipl), instance.settings, false);
    AirbrushOptions options = InstanceOptions(instance);
    options.modeCommand = c.modeCommand;
    StoreInstanceOptions(instance, options);
    Record().modePopupValue = c.barMode;
    Record().sliderValue = 50;
    PESessionSuite session{};
    session.RunPaintFilter = &CatchStroke;
    PaintMouseEvent event{};
    event.image = image;
    event.imageMode = c.imageMode;
    event.session = &session;
    gCaughtMode = 0;
    EXPECT_EQ(RunBrushStroke(instance, event), 1);
    EXPECT_EQ(gCaughtMode, c.blendMode) << c.pipl << " mode " << c.barMode;
    EXPECT_EQ(gCaughtAmount, 128) << "the option bar's 50 percent";
  }
}

TEST(BrushToolSettings, ABlockOfAnotherVersionOrSizeGivesEachToolItsDefaultsAndOneAlert) {
  std::vector<ToolRow> tools(std::begin(kTools), std::end(kTools));
  tools.insert(tools.end(), std::begin(kRetouchTools), std::end(kRetouchTools));
  for (const ToolRow& tool : tools) {
    if (tool.percent < 0) continue;  // the Pencil stores nothing
    const ToolSpec& spec = *FindToolSpec(tool.pipl);
    // Longer than the record; of another version; all zero, as an earlier
    // run left it (no "Fade within" of 0 steps: the Neon keeps none).
    const struct {
      uint32_t size, version;
    } blocks[] = {{spec.settingsSize + 8, spec.settingsVersion},
                  {spec.settingsSize + 4, spec.settingsVersion + 1},
                  {spec.settingsSize + 4, tool.pipl == 16110 ? spec.settingsVersion + 2 : spec.settingsVersion}};
    for (const auto& [size, version] : blocks) {
      testing::ModuleHost fixture;
      host::Host& host = fixture.host();
      std::vector<uint8_t> bytes(size, 0);
      StoreLE32(bytes.data(), version);
      const PrefBlock block = host.procs().NewPrefBlock(kPaintCode, tool.pipl);
      ASSERT_NE(host.procs().SetPrefBlockSize(block, int32_t(size)), 0);
      std::memcpy(host.procs().GetPrefBlockData(block), bytes.data(), size);
      fixture.Start({"brushwork"});
      const std::string name = ToolDisplayName(spec);
      size_t reported = 0;
      for (const auto& alert : host.alerts().shown()) reported += alert.message.find(name) != std::string::npos;
      EXPECT_EQ(reported, 1u) << name << " " << size;
      PaintImageModeRecord rgb{0, kModeRGB};
      host.procs().DeliverMessage(host.procs().FindPaletteTool(FourCC(tool.code)), TM_PAINT_TOOL_ACTIVATED, &rgb);
      const int16_t id = fixture.tools().Find(kPaintCode);
      EXPECT_EQ(static_cast<PaintModuleRecord*>(host.procs().GetToolDataBlock(id))->sliderValue, tool.percent) << name;
    }
  }
}

TEST(BrushToolSettings, AStoredStampOpacityOfZeroIsFull) {
  testing::ModuleHost fixture;
  host::Host& host = fixture.host();
  std::vector<uint8_t> bytes(4 + 36, 0);
  StoreLE32(bytes.data(), 0x101);
  StoreLE16(bytes.data() + 4 + 4, 32);  // "Fade within" 32 steps, opacity (at 34) 0
  StoreLE16(bytes.data() + 4 + 24, 2);  // non-aligned
  const PrefBlock block = host.procs().NewPrefBlock(kPaintCode, 16170);
  ASSERT_NE(host.procs().SetPrefBlockSize(block, int32_t(bytes.size())), 0);
  std::memcpy(host.procs().GetPrefBlockData(block), bytes.data(), bytes.size());
  fixture.Start({"brushwork"});
  EXPECT_TRUE(host.alerts().shown().empty()) << "the block is the Stamp's own";
  PaintImageModeRecord rgb{0, kModeRGB};
  host.procs().DeliverMessage(host.procs().FindPaletteTool(FourCC("stam")), TM_PAINT_TOOL_ACTIVATED, &rgb);
  const int16_t id = fixture.tools().Find(kPaintCode);
  EXPECT_EQ(static_cast<PaintModuleRecord*>(host.procs().GetToolDataBlock(id))->sliderValue, 100);
}

TEST_F(BrushToolTest, AStampSourceInAnImageClosedSinceAsksForANewOneInTheNextImageAndPaintsNothing) {
  ImageDoc* a = EditImage(100, 100, 200, 50 << 16, 60 << 16, kModeGray);
  ASSERT_NE(a, nullptr);
  const DocumentRef first = host().documents().currentRef();
  host().procs().SelectPaletteTool(Tool("stam"));
  ASSERT_EQ(host().painting().Press({{60, 60}, {60, 60}}, kPaintKeyAlt), 1);  // the source in A
  ImageDoc* b = EditImage(100, 100, 200, 50 << 16, 60 << 16, kModeGray);
  ASSERT_NE(b, nullptr);
  for (int32_t y = 0; y < 100; ++y) b->channels[0].channel->Set(y, 10, 0);  // something to clone
  // The document closed and its image let go of.
  ASSERT_EQ(host().procs().CloseDocument(first), 0);
  host().images().DisposeImage(a);
  ASSERT_EQ(host().procs().GetImageRecord(a), nullptr);
  const size_t alerts = host().alerts().shown().size();
  EXPECT_EQ(Stroke("stam", {{30, 30}, {40, 30}, {50, 31}, {50, 31}}), 1);
  ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host().alerts().shown().back().message.find("a clone start location has not been defined"),
            std::string::npos);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(b->channels[0].channel->Get(y, x), x == 10 ? 0 : 200) << y << "," << x;
}

TEST_F(BrushToolTest, TheStampClonesTheBitsOfABitmapAtTheOffsetWhateverTheirPlaceInAByte) {
  // Clear bits at the strokes, a pattern of set bits from column 24 on; the
  // source lies 21 columns to the right, so source and destination start
  // at other bits of their bytes.
  ImageDoc* image = EditImage(40, 80, 0, 50 << 16, 60 << 16, kModeBitmap);
  ASSERT_NE(image, nullptr);
  Channel& plane = *image->channels[0].channel;
  const auto pattern = [](int32_t y, int32_t x) { return uint8_t(x >= 24 && (x * 7 + y * 3) % 5 < 2 ? 1 : 0); };
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 80; ++x) plane.Set(y, x, pattern(y, x));
  host().procs().SelectPaletteTool(Tool("stam"));
  ASSERT_EQ(host().painting().Press({{33, 20}, {33, 20}}, kPaintKeyAlt), 1);
  EXPECT_EQ(Stroke("stam", {{12, 20}, {14, 20}, {16, 20}, {16, 20}}), 1);
  int32_t copied = 0, set = 0;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 24; ++x) {
      const uint8_t now = plane.Get(y, x);
      set += now;
      if (now != pattern(y, x)) {
        EXPECT_EQ(now, pattern(y, x + 21)) << y << "," << x;
        ++copied;
      }
    }
  }
  EXPECT_GT(set, 10) << "the source's set bits reached the stroke";
  EXPECT_GT(copied, 10);
  EXPECT_EQ(plane.Get(20, 14), pattern(20, 35)) << "under the stroke";
}

TEST_F(BrushToolTest, OnlyTheStampAsAToolOfThePaintToolboxTakesTheHostsPrepareMessage) {
  // The Stamp sits in the paint toolbox's group, so the host calls it a
  // paint tool; the other tools leave the message to the host.
  EXPECT_EQ(Deliver("stam", TM_TOOL_PREPARE), 1);
  constexpr char kOthers[][5] = {"blur", "pair", "smuj"};
  for (const auto& code : kOthers) EXPECT_EQ(Deliver(code, TM_TOOL_PREPARE), 0) << code;
}

TEST_F(BrushToolTest, TheStampShowsTheCloneSourceWhileAltIsHeldAndGivesThePointerModeBack) {
  const auto SetArrow = [] {
    platform::SetCursor(
        platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(intptr_t(platform::IDC_ARROW))));
  };
  const auto status = [&] { return host().ui().status().field(3); };
  PaintKeyEvent alt{};
  alt.keyCode = kAltKeyCode;
  PaintKeyEvent other{};
  other.keyCode = 'a';
  PaintKeyEvent none{};
  for (const int16_t mode : {kPointerPrecise, kPointerBrushSize}) {
    Record().pointerMode = mode;
    EXPECT_EQ(Deliver("stam", TM_PAINT_KEY_EVENT_1, &alt), 1);
    EXPECT_EQ(status(), "Set clone source");
    EXPECT_EQ(platform::CurrentCursorId(), platform::UINT(kCloneSourceCursor));
    EXPECT_EQ(Record().pointerMode, kPointerStandard) << "the standard pointer while Alt is held";
    EXPECT_EQ(Deliver("stam", TM_PAINT_KEY_EVENT_2, &alt), 0);
    EXPECT_EQ(status(), "");
    EXPECT_EQ(platform::CurrentCursorId(), platform::UINT(kStampCursor)) << "chosen in the standard pointer's mode";
    EXPECT_EQ(Record().pointerMode, mode) << "given back at key up";
  }
  // Without Alt: the tool's cursor in the standard mode, the precise one in
  // the precise mode, none of its own beside the brush outline.
  const struct {
    int16_t mode;
    platform::UINT keyNone, setCursor;
  } cases[] = {{kPointerStandard, 5380, 5380},
               {kPointerPrecise, 3332, 3332},
               {kPointerBrushSize, platform::IDC_ARROW, platform::IDC_ARROW}};
  for (const auto& c : cases) {
    Record().pointerMode = c.mode;
    SetArrow();
    host().procs().SetStatusText("busy", 3, 1);
    EXPECT_EQ(Deliver("stam", TM_PAINT_KEY_EVENT_1, &none), 0);
    EXPECT_EQ(status(), "") << c.mode;
    EXPECT_EQ(platform::CurrentCursorId(), c.keyNone) << c.mode;
    EXPECT_EQ(Deliver("stam", TM_PAINT_KEY_EVENT_1, &other), 0);
    PaintCursorEvent moved{};
    moved.modifiers = kPaintKeyAlt;
    EXPECT_EQ(Deliver("stam", TM_PAINT_SET_CURSOR, &moved), 1);
    EXPECT_EQ(status(), "Set clone source");
    EXPECT_EQ(platform::CurrentCursorId(), platform::UINT(kCloneSourceCursor));
    SetArrow();
    moved.modifiers = 0;
    EXPECT_EQ(Deliver("stam", TM_PAINT_SET_CURSOR, &moved), 1);
    EXPECT_EQ(status(), "");
    EXPECT_EQ(platform::CurrentCursorId(), c.setCursor) << c.mode;
    EXPECT_EQ(Record().pointerMode, c.mode) << "only Alt changes the mode";
  }
  // An Alt that goes up without having gone down leaves the mode.
  Record().pointerMode = kPointerPrecise;
  Deliver("stam", TM_PAINT_KEY_EVENT_2, &alt);
  EXPECT_EQ(Record().pointerMode, kPointerPrecise);
}

}  // namespace
}  // namespace lm::brushwork
