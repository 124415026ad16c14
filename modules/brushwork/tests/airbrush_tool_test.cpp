// The painting tools as the host registers them, and the Airbrush's
// callback: its stroke through the host's paint run, its option bar, keys,
// modes popup and stored settings.
#include <cstring>
#include <string>
#include <vector>

#include "airbrush_options.h"
#include "brushwork_fixture.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host_testing/test_files.h"
#include "paint_modes.h"
#include "sdk/byte_order.h"
#include "sdk/paint_records.h"
#include "stroke_renderer.h"
#include "tool_table.h"

namespace lm::brushwork {
namespace {

using host::PointerSample;

TEST_F(BrushworkTest, ThePaintingToolsAreRegisteredAsTheirTableSays) {
  Start();
  const struct {
    int32_t pipl;
    char code[5];
    uint32_t dataSize;
    char key;
    const char* name;
  } expected[] = {
      {16120, "penc", 52, 'p', "Pencil tool[P]"},        {16060, "eras", 80, 'e', "Eraser tool[E]"},
      {16080, "pmrk", 92, 'h', "Marker tool[H]"},        {16130, "pbrs", 92, 'b', "Paintbrush tool[B]"},
      {16000, "pair", 92, 'a', "Airbrush tool[A]"},      {16110, "neon", 64, 't', "Neon tool[T]"},
      {16030, "buck", 64, 'k', "Bucket tool[K]"},        {16010, "blen", 68, 'g', "Blend tool[G]"},
      {16020, "blur", 84, 'f', "Blur tool[F]"},          {16140, "shrp", 84, 'r', "Sharpen tool[R]"},
      {16170, "stam", 108, 's', "Rubber Stamp tool[S]"}, {16150, "smuj", 88, 'u', "Smudge tool[U]"},
      {16050, "dodj", 84, 'o', "Dodge tool[O]"},         {16040, "burn", 84, 'n', "Burn tool[N]"},
      {16160, "spng", 84, 'd', "Sponge tool[D]"},
  };
  std::vector<uint32_t> painting;
  for (const auto& tool : host().ui().tools()) {
    const ToolSpec* spec = nullptr;
    for (const ToolSpec& s : ToolSpecs()) {
      if (s.code == tool->data.code && s.family == ToolFamily::kPainting) spec = &s;
    }
    if (tool->data.ownerTool == toolId_ && spec != nullptr) painting.push_back(tool->data.code);
  }
  ASSERT_EQ(painting.size(), std::size(expected));
  const host::LoadedTool& loaded = *host().tools().Get(toolId_);
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& row = expected[i];
    EXPECT_EQ(painting[i], FourCC(row.code)) << "start-up place " << i;
    const ToolSpec& spec = *FindToolSpec(row.pipl);
    EXPECT_EQ(spec.code, FourCC(row.code));
    EXPECT_EQ(spec.instanceSize, row.dataSize) << row.code;
    EXPECT_EQ(host().painting().ToolForKey(row.key), Tool(row.code)) << row.key;
    EXPECT_EQ(host().painting().ToolForKey(char(row.key - 'a' + 'A')), Tool(row.code)) << row.key;
    std::string name;
    for (const auto& pipl : loaded.pipls) {
      if (pipl.resourceId == uint32_t(row.pipl)) name = pipl.name;
    }
    EXPECT_EQ(name, row.name);
  }
}

TEST_F(BrushworkTest, TheAirbrushNamesItselfWhenTheBufferHoldsTheName) {
  Start();
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  ToolNameRecord small{buffer, 23, 0};  // "Painting: Airbrush tool" is 23 characters
  EXPECT_EQ(host().procs().DeliverMessage(Tool("pair"), TM_TOOL_GET_NAME, &small), 1);
  EXPECT_EQ(small.given, 0);
  EXPECT_EQ(buffer[0], 'x');
  ToolNameRecord fits{buffer, 24, 0};
  EXPECT_EQ(host().procs().DeliverMessage(Tool("pair"), TM_TOOL_GET_NAME, &fits), 1);
  EXPECT_EQ(fits.given, 1);
  EXPECT_STREQ(buffer, "Painting: Airbrush tool");
}

class AirbrushToolTest : public BrushworkTest {
 protected:
  void SetUp() override {
    host().messages().SetClock([this] { return now_; });
    Start();
  }
  int32_t Deliver(uint32_t code, void* data = nullptr) {
    return host().procs().DeliverMessage(Tool("pair"), code, data);
  }
  // The Airbrush's stored options, read back through its save message.
  AirbrushOptions Stored() {
    Deliver(TM_PAINT_SAVE_SETTINGS);
    const PrefBlock block = host().procs().FindPrefBlock(kPaintCode, kAirbrushPiplId, 44);
    EXPECT_NE(block, 0);
    if (block == 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(host().procs().GetPrefBlockData(block));
    EXPECT_EQ(LoadLE32(bytes), kAirbrushSettingsVersion);
    return AirbrushOptionsFrom(std::vector<uint8_t>(bytes + 4, bytes + 44));
  }
  // A press along `samples` with the Airbrush, each 10 ms after the last.
  int32_t Stroke(std::vector<PointerSample> samples) {
    host().procs().SelectPaletteTool(Tool("pair"));
    for (size_t i = 0; i < samples.size(); ++i) samples[i].time = now_ + 10 * i;
    return host().painting().Press(samples, 0);
  }
  uint64_t now_ = 1000;
};

TEST_F(AirbrushToolTest, AStrokeRunsTheEntrysSelectorsInOrder) {
  ImageDoc* image = EditImage(300, 300, 255, 50 << 16, 60 << 16, kModeGray);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Stroke({{40, 40}, {41, 40}, {42, 40}, {43, 41}}), 1);
  EXPECT_EQ(host().painting().lastSelectors(), (std::vector<int16_t>{2, 3, 24, 25, 25, 25, 25, 28, 5}));
  EXPECT_TRUE(host().painting().reports().empty());
  EXPECT_LT(image->channels[0].channel->Get(40, 41), 255) << "the pointer's pixel was painted";
  EXPECT_EQ(image->channels[0].channel->Get(100, 100), 255);
}

TEST_F(AirbrushToolTest, AFailingPaintFilterIsReportedOnceWithTheToolsAction) {
  ASSERT_NE(EditImage(300, 300, 255, 50 << 16, 60 << 16, kModeGray), nullptr);
  // No room for the stroke's buffers.
  host().memory().SetLimit(host().memory().liveBytes());
  EXPECT_EQ(Stroke({{40, 40}, {45, 40}}), 1);
  host().memory().SetLimit(host::Memory::kDefaultLimit);
  ASSERT_EQ(host().painting().reports().size(), 1u);
  EXPECT_EQ(host().painting().reports()[0], "could not use the airbrush: " + std::to_string(kResultOutOfMemory));
}

TEST_F(AirbrushToolTest, DigitKeysSetTheAmountOnlyWithoutModifiers) {
  const struct {
    uint16_t modifiers;
    uint8_t character;
    int32_t answer;
    int16_t slider;
    uint8_t amount;
  } keys[] = {
      {0, '1', 1, 10, 26},
      {0, '0', 1, 100, 255},
      {kPaintKeyShift, '5', 0, 100, 255},
      {0, 'q', 0, 100, 255},
  };
  for (const auto& k : keys) {
    PaintToolKeyEvent event{k.modifiers, k.character, 0, 0, 0};
    EXPECT_EQ(Deliver(TM_TOOL_KEY_DOWN, &event), k.answer) << k.character;
    EXPECT_EQ(Record().sliderValue, k.slider) << k.character;
    EXPECT_EQ(Stored().amount, k.amount) << k.character;
  }
}

TEST_F(AirbrushToolTest, TheOptionBarShowsTheOptionsAndHandsThemBack) {
  PaintImageModeRecord rgb{0, kModeRGB};
  EXPECT_EQ(Deliver(TM_PAINT_TOOL_ACTIVATED, &rgb), 1);
  EXPECT_STREQ(Record().sliderName, "Pressure");
  EXPECT_EQ(Record().sliderValue, 50);  // amount 128
  EXPECT_EQ(Record().modePopupValue, 1);
  ASSERT_NE(Record().modePopupSource, nullptr);
  // The user moves the slider and picks Multiply; leaving the tool keeps them.
  Record().sliderValue = 70;
  Record().modePopupValue = 4;
  EXPECT_EQ(Deliver(TM_PAINT_TOOL_DEACTIVATED), 1);
  EXPECT_EQ(Record().modePopupSource, nullptr);
  EXPECT_EQ(Record().sliderValue, 0);
  const AirbrushOptions options = Stored();
  EXPECT_EQ(options.amount, 179);
  EXPECT_EQ(options.modeCommand, 4);
  ToolBrushIndexRecord index{0, 0};
  EXPECT_EQ(Deliver(TM_PAINT_GET_BRUSH_INDEX, &index), 1);
  EXPECT_EQ(index.value, 4);
  ToolBlendModeRecord mode{9, 0};
  EXPECT_EQ(Deliver(TM_PAINT_MODE_FOR_INDEX, &mode), 1);
  EXPECT_EQ(mode.shown, 10);  // Darken's command
  PaintUsesBrushRecord uses{0, 0};
  EXPECT_EQ(Deliver(TM_PAINT_USES_BRUSH, &uses), 1);
  EXPECT_EQ(uses.usesBrush, 1);
  PaintFilterRecord filter{0, nullptr};
  EXPECT_EQ(Deliver(TM_PAINT_GET_FILTER, &filter), 1);
  EXPECT_EQ(filter.hasFilter, 1);
  EXPECT_EQ(filter.filter, host().painting().FindById(kAirbrushPiplId));
}

TEST_F(AirbrushToolTest, TheModesPopupFollowsTheImageMode) {
  const auto item = [&](int i) { return Record().modePopupSource->items[size_t(i - 1)]; };
  const auto enabled = [&](int from, int to) {
    bool all = true, none = true;
    for (int i = from; i <= to; ++i) (item(i)->enabled ? none : all) = false;
    return all ? 1 : none ? 0 : -1;
  };
  Record().modePopupValue = 4;
  Deliver(TM_PAINT_TOOL_DEACTIVATED);  // Multiply chosen
  PaintImageModeRecord indexed{0, kModeIndexed};
  Deliver(TM_PAINT_TOOL_ACTIVATED, &indexed);
  ASSERT_EQ(Record().modePopupSource->items.size(), 17u);
  EXPECT_EQ(item(1)->text, "Threshold");
  EXPECT_EQ(enabled(4, 8), 0);
  EXPECT_EQ(enabled(10, 12), 0);
  EXPECT_EQ(enabled(14, 17), 0);
  EXPECT_EQ(Record().modePopupValue, kNoModeCommand) << "Multiply cannot be shown";
  PaintImageModeRecord lab{0, kModeLab};
  Deliver(TM_PAINT_IMAGE_MODE_CHANGED, &lab);
  EXPECT_EQ(item(1)->text, "Normal");
  EXPECT_EQ(enabled(4, 8), 0);
  EXPECT_EQ(enabled(10, 12), 0);
  EXPECT_EQ(enabled(14, 17), 1);
  PaintImageModeRecord rgb{0, kModeRGB};
  Deliver(TM_PAINT_IMAGE_MODE_CHANGED, &rgb);
  EXPECT_EQ(enabled(4, 8), 1);
  EXPECT_EQ(Record().modePopupValue, 4) << "the command itself stayed";
}

TEST(PaintModes, CommandsAndBlendModesEachWay) {
  const struct {
    int16_t command, imageMode, blendMode;
  } cases[] = {
      {1, kModeRGB, 1},   {-1, kModeGray, 1}, {1, kModeIndexed, 2}, {1, kModeBitmap, 2},   {2, kModeIndexed, 3},
      {4, kModeRGB, 4},   {8, kModeRGB, 8},   {4, kModeIndexed, 2}, {10, kModeGray, 9},    {12, kModeCMYK, 11},
      {14, kModeRGB, 12}, {17, kModeLab, 15}, {14, kModeGray, 1},   {16, kModeIndexed, 1}, {11, kModeLab, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModeCommandToBlendMode(c.command, c.imageMode), c.blendMode) << c.command << " in " << c.imageMode;
  }
  const int16_t commands[16] = {1, 1, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17};
  for (int16_t mode = 0; mode <= 15; ++mode) EXPECT_EQ(BlendModeToModeCommand(mode), commands[mode]) << mode;
}

TEST(AirbrushSettings, TheFirstStartStoresTheDefaultsAndTheNextReadsWhatWasLeft) {
  testing::TempFolder settings;
  host::HostOptions options;
  options.settingsDir = settings.path();
  const auto airbrush = [](testing::ModuleHost& run) { return run.host().procs().FindPaletteTool(FourCC("pair")); };
  const auto record = [](testing::ModuleHost& run) {
    return static_cast<PaintModuleRecord*>(run.host().procs().GetToolDataBlock(run.tools().Find(kPaintCode)));
  };
  {
    testing::ModuleHost first(options);
    first.Start({"brushwork"});
    first.Send(first.tools().Find(kPaintCode), TM_QUIT);
    const PrefBlock block = first.host().procs().FindPrefBlock(kPaintCode, kAirbrushPiplId, kAnyPrefBlockSize);
    ASSERT_NE(block, 0);
    ASSERT_EQ(first.host().procs().GetPrefBlockSize(block), 44);
    const auto* bytes = static_cast<const uint8_t*>(first.host().procs().GetPrefBlockData(block));
    std::vector<uint8_t> defaults;
    StoreAirbrushOptions(defaults, AirbrushOptions{});
    EXPECT_EQ(LoadLE32(bytes), 0x101u);
    EXPECT_EQ(std::vector<uint8_t>(bytes + 4, bytes + 44), defaults);
    EXPECT_EQ(LoadLE16(bytes + 8), 32) << "fade steps";
    EXPECT_EQ(LoadLE32(bytes + 4 + 32), 10u) << "brush index";
    EXPECT_EQ(bytes[4 + 38], 128) << "amount";
  }
  {
    // The option bar at 70 percent when the tool is left.
    testing::ModuleHost second(options);
    second.Start({"brushwork"});
    record(second)->sliderValue = 70;
    EXPECT_EQ(second.host().procs().DeliverMessage(airbrush(second), TM_PAINT_TOOL_DEACTIVATED, nullptr), 1);
  }
  testing::ModuleHost third(options);
  third.Start({"brushwork"});
  PaintImageModeRecord rgb{0, kModeRGB};
  third.host().procs().DeliverMessage(airbrush(third), TM_PAINT_TOOL_ACTIVATED, &rgb);
  EXPECT_EQ(record(third)->sliderValue, 70);
  EXPECT_TRUE(third.host().alerts().shown().empty());
}

TEST(AirbrushSettings, ABlockOfAnotherVersionOrSizeIsReplacedByTheDefaultsAndReportedOnce) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } blocks[] = {
      {"shorter than its version word", {0x01, 0x01}},
      {"longer than the record", std::vector<uint8_t>(48, 0)},
      {"of another version",
       [] {
         std::vector<uint8_t> b(44, 0);
         b[0] = 0x02;
         b[1] = 0x01;
         return b;
       }()},
  };
  for (const auto& b : blocks) {
    testing::ModuleHost fixture;
    host::Host& host = fixture.host();
    const PrefBlock block = host.procs().NewPrefBlock(kPaintCode, kAirbrushPiplId);
    ASSERT_NE(host.procs().SetPrefBlockSize(block, int32_t(b.bytes.size())), 0);
    std::memcpy(host.procs().GetPrefBlockData(block), b.bytes.data(), b.bytes.size());
    fixture.Start({"brushwork"});
    size_t reported = 0;
    for (const auto& alert : host.alerts().shown()) reported += alert.message.find("Airbrush") != std::string::npos;
    EXPECT_EQ(reported, 1u) << b.what;
    EXPECT_EQ(host.procs().FindPrefBlock(kPaintCode, kAirbrushPiplId, kAnyPrefBlockSize), 0) << b.what;
    const int16_t id = fixture.tools().Find(kPaintCode);
    PaintImageModeRecord rgb{0, kModeRGB};
    host.procs().DeliverMessage(host.procs().FindPaletteTool(FourCC("pair")), TM_PAINT_TOOL_ACTIVATED, &rgb);
    EXPECT_EQ(static_cast<PaintModuleRecord*>(host.procs().GetToolDataBlock(id))->sliderValue, 50) << b.what;
  }
}

}  // namespace
}  // namespace lm::brushwork
