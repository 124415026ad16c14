// Levels: its tables, the composite after the channels, its settings file
// and stored block, and its dialog driven as a user would (fields, marker
// drags, Auto, channel keys, Load and Save).
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "host/files.h"
#include "levels.h"
#include "pixelfx_fixture.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"

namespace lm::pixelfx {
namespace {

uint8_t Ramp(int, int r, int c) { return uint8_t((r * 16 + c) % 256); }

ChannelLevels Record(int black, int white, double gamma, int outBlack, int outWhite) {
  ChannelLevels levels{};
  levels.gamma = gamma;
  levels.inputBlack = uint8_t(black);
  levels.inputWhite = uint8_t(white);
  levels.outputBlack = uint8_t(outBlack);
  levels.outputWhite = uint8_t(outWhite);
  BuildLevelsTable(levels);
  return levels;
}

TEST(LevelsTable, FollowsTheWorkedCases) {
  struct Case {
    ChannelLevels levels;
    std::vector<std::pair<int, int>> levelToOutput;
  };
  const Case cases[] = {
      {Record(0, 255, 1.0, 0, 255), {{0, 0}, {1, 1}, {127, 127}, {254, 254}, {255, 255}}},
      {Record(10, 245, 1.0, 0, 255), {{0, 0}, {10, 0}, {127, 126}, {245, 255}, {255, 255}}},
      {Record(0, 255, 2.0, 0, 255), {{64, 127}, {0, 0}, {255, 255}}},
      {Record(0, 255, 1.0, 255, 0), {{0, 255}, {255, 0}, {100, 155}}},
      // Equal points (never accepted from a file or a block) make a step, not a division by zero.
      {Record(100, 100, 1.0, 0, 255), {{100, 0}, {101, 255}}},
  };
  for (const Case& c : cases) {
    for (auto [level, output] : c.levelToOutput)
      EXPECT_EQ(c.levels.levelsTable[level], output) << int(c.levels.inputBlack) << " level " << level;
  }
}

class LevelsTest : public PixelfxTest {
 protected:
  host::UserScript& user() { return host().ui().script(); }
  static host::UserAction Pointer(int32_t item, int kind, double x, double y = 10) {
    host::UserAction action(host::UserAction::Kind::kItemPointer, item);
    action.value = kind;
    action.point[0] = x;
    action.point[1] = y;
    return action;
  }
  host::FilterRunResult RunDialog(ImageDoc& image) {
    host::FilterRunOptions options;
    options.showDialog = true;
    return Run(17000, image, options);
  }
  const LevelsSettings& Settings() {
    return *static_cast<const LevelsSettings*>(filters().Parameters({kModuleCode, 17000}));
  }
  double ClosedValue(int16_t item) {
    for (const host::ItemSnapshot& s : host().ui().shownDialogs().back().closed)
      if (s.id == item) return s.value;
    return -1;
  }
  std::string Path(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }
  // Reads a settings file through selector 28's file reference.
  int16_t LoadBySelector(const std::string& path) {
    FileSpec spec = 0;
    host().services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec);
    return int16_t(filters().SetParameterBlock({kModuleCode, 17000}, &spec, 4));
  }
};

TEST_F(LevelsTest, CompositeFollowsEachColourChannel) {
  ImageDoc& image = NewImage(kModeRGB, 16, 16, false, Ramp);
  // The composite's white to 128, then the red record's white to 200.
  user().SetValue(302, 128).SetValue(330, 2).SetValue(302, 200).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  const ChannelLevels composite = Record(0, 128, 1.0, 0, 255), red = Record(0, 200, 1.0, 0, 255);
  std::vector<uint8_t> r(256), gb(256);
  for (int v = 0; v < 256; ++v) {
    r[size_t(v)] = composite.levelsTable[red.levelsTable[v]];
    gb[size_t(v)] = composite.levelsTable[v];
  }
  EXPECT_EQ(Plane(image, 0), r);
  EXPECT_EQ(Plane(image, 1), gb);
  EXPECT_EQ(Plane(image, 2), gb);
  // The run without the dialog maps through the block the OK stored.
  ImageDoc& again = NewImage(kModeRGB, 16, 16, false, Ramp);
  ASSERT_EQ(Run(17000, again).result, 0);
  EXPECT_EQ(Plane(again, 1), gb);
}

TEST_F(LevelsTest, SettingsFileRoundTripsAndBadFilesChangeNothing) {
  ImageDoc& image = NewImage(kModeRGB, 16, 16, false, Ramp);
  const std::string good = Path("levels-good.alv");
  // Gamma 1.57 is kept to the hundredth; Save writes every record, the
  // composite's and green's (entry 3) here.
  user().SetValue(300, 12).SetValue(301, 1.57).SetValue(302, 230).SetValue(310, 5).SetValue(311, 250);
  user().SetValue(330, 3).SetValue(300, 7).SetValue(301, 0.5);
  host().files().AnswerFileDialog(good);
  user().PressItem(1002).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  ASSERT_EQ(std::filesystem::file_size(good), kLevelsFileBytes);
  ASSERT_EQ(LoadBySelector(good), 0);
  const ChannelLevels& first = Settings().channels[0];
  EXPECT_EQ(first.inputBlack, 12);
  EXPECT_EQ(first.inputWhite, 230);
  EXPECT_EQ(first.outputBlack, 5);
  EXPECT_EQ(first.outputWhite, 250);
  EXPECT_NEAR(first.gamma, 1.57, 1e-9);
  EXPECT_EQ(Settings().channels[2].inputBlack, 7);
  EXPECT_NEAR(Settings().channels[2].gamma, 0.5, 1e-9);
  for (int c = 1; c < kLevelsRecords; ++c) {
    if (c != 2) {
      EXPECT_EQ(Settings().channels[c].inputBlack, 0) << c;
    }
    EXPECT_EQ(Settings().channels[c].inputWhite, 255) << c;
  }

  std::ifstream in(good, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Bad {
    const char* name;
    size_t offset;
    int16_t value;  // -1: the file cut short
  };
  const Bad bad[] = {{"short", 200, -1},
                     {"version-1", 0, 1},
                     {"black-254", 2, 254},
                     {"white-next-to-black", 4, 13},
                     {"gamma-out-of-range", 10, 1000}};
  for (const Bad& b : bad) {
    std::vector<char> changed = bytes;
    if (b.value < 0) changed.resize(b.offset);
    if (b.value >= 0) {
      changed[b.offset] = char(b.value >> 8);
      changed[b.offset + 1] = char(b.value & 0xFF);
    }
    const std::string path = Path("levels-bad.alv");
    std::ofstream(path, std::ios::binary).write(changed.data(), std::streamsize(changed.size()));
    EXPECT_NE(LoadBySelector(path), 0) << b.name;
    EXPECT_EQ(Settings().channels[0].inputBlack, 12) << b.name;
    EXPECT_NEAR(Settings().channels[0].gamma, 1.57, 1e-9) << b.name;
  }
  // A block of another size is ignored.
  const uint8_t eight[8] = {};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, 17000}, eight, 8), 0);

  // Load in the dialog: a refused file is one alert naming the operation.
  const size_t alerts = host().alerts().shown().size();
  host().files().AnswerFileDialog(Path("levels-bad.alv"));
  user().PressItem(1001).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("load the levels settings"));
}

TEST_F(LevelsTest, FailedSaveKeepsTheOldFile) {
  ImageDoc& image = NewImage(kModeGray, 4, 4, false, Ramp);
  const std::string blocked = Path("levels-folder.alv");
  std::filesystem::create_directories(blocked);  // a folder in the way: the save fails
  host().files().AnswerFileDialog(blocked);
  user().PressItem(1002).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  ASSERT_FALSE(host().alerts().shown().empty());
  EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("save the levels settings"));
  std::filesystem::remove_all(blocked);
}

TEST_F(LevelsTest, DamagedStoredBlockFallsBackToDefaults) {
  LevelsSettings stored{};
  ResetLevels(stored);
  stored.channels[0].inputBlack = 200;
  stored.channels[0].inputWhite = 200;  // white not above black + 2
  PrefBlock block = host().procs().NewPrefBlock(kModuleCode, 17000);
  ASSERT_TRUE(host().procs().SetPrefBlockSize(block, sizeof stored + 4));
  auto* data = static_cast<uint8_t*>(host().procs().GetPrefBlockData(block));
  const int32_t version = 0x100;
  std::memcpy(data, &version, 4);
  std::memcpy(data + 4, &stored, sizeof stored);
  ImageDoc& image = NewImage(kModeGray, 16, 16, false, Ramp);
  const std::vector<uint8_t> before = Plane(image, 0);
  ASSERT_EQ(Run(17000, image).result, 0);
  EXPECT_EQ(Plane(image, 0), before);
  EXPECT_EQ(host().procs().FindPrefBlock(kModuleCode, 17000, sizeof stored + 4), 0);
}

TEST_F(LevelsTest, MarkersStopTwoLevelsApartAndOutputsCrossToInvert) {
  ImageDoc& image = NewImage(kModeGray, 16, 16, false, Ramp);
  // Slider 303 spans 260 units: level v sits at 2 + v in the item.
  user().Queue(Pointer(303, 0, 2)).Queue(Pointer(303, 1, 150)).Queue(Pointer(303, 1, 258)).Queue(Pointer(303, 2, 258));
  // A drag reads level trunc((x - 2) x 255 / 256): 103 is level 100, 203 level 200.
  user().Queue(Pointer(312, 0, 258)).Queue(Pointer(312, 1, 150)).Queue(Pointer(312, 2, 103));  // white to 100
  user().Queue(Pointer(312, 0, 2)).Queue(Pointer(312, 2, 203)).PressItem(1);                   // black past it, to 200
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(ClosedValue(300), 253);
  EXPECT_EQ(ClosedValue(311), 100);
  EXPECT_EQ(ClosedValue(310), 200);
  const std::vector<uint8_t> out = Plane(image, 0);
  EXPECT_EQ(out[0], 200);    // inverted: level 0 gives the output black
  EXPECT_EQ(out[255], 100);  // and 255 the output white below it
}

TEST_F(LevelsTest, AutoStretchesTheOccupiedRange) {
  ImageDoc& image = NewImage(kModeGray, 2, 2, false, [](int, int r, int c) {
    return uint8_t(r == 0 ? (c == 0 ? 20 : 50) : (c == 0 ? 50 : 200));
  });
  user().PressItem(1003).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(ClosedValue(300), 20);
  EXPECT_EQ(ClosedValue(302), 200);
  // Balance level 21: one pixel under it, three at or above it.
  EXPECT_NEAR(Settings().channels[0].gamma, std::log(1.0 / 180) / std::log(0.5), 1e-9);
  // One or two occupied levels (or none) leave everything neutral.
  ImageDoc& flat = NewImage(kModeGray, 2, 2, false, [](int, int, int c) { return uint8_t(c == 0 ? 90 : 91); });
  user().PressItem(1003).PressItem(1);
  ASSERT_EQ(RunDialog(flat).result, 0);
  EXPECT_EQ(ClosedValue(300), 0);
  EXPECT_EQ(ClosedValue(302), 255);
}

TEST_F(LevelsTest, ChannelEntriesKeysAndTheSinglePlaneName) {
  ImageDoc& rgb = NewImage(kModeRGB, 4, 4, false, Ramp);
  user().PressKey('3', 0x1000).PressKey('4', 0x1000).PressItem(1);
  ASSERT_EQ(RunDialog(rgb).result, 0);
  std::vector<int32_t> answers;
  for (const host::DialogEvent& e : host().ui().dialogEvents())
    if (e.dialog == 5253 && e.code == TM_DIALOG_KEY_DOWN) answers.push_back(e.answer);
  EXPECT_EQ(answers, (std::vector<int32_t>{1, 0}));  // four entries: RGB, Red, Green, Blue
  EXPECT_EQ(ClosedValue(330), 4);

  ImageDoc& gray = NewImage(kModeGray, 4, 4, false, Ramp);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(gray).result, 0);
  for (const host::ItemSnapshot& s : host().ui().shownDialogs().back().opened) {
    if (s.id == 330) {
      EXPECT_FALSE(s.visible);
    }
    if (s.id == 317) {
      EXPECT_TRUE(s.visible);
      EXPECT_FALSE(s.text.empty());
    }
  }
}

TEST_F(LevelsTest, DescriptorOfAnotherKeyChangesNothing) {
  ImageDoc& image = NewImage(kModeGray, 16, 16, false, Ramp);
  ASSERT_EQ(Run(17000, image).result, 0);  // the block exists; the descriptor it wrote is whole
  ImageDoc& other = NewImage(kModeGray, 16, 16, false, Ramp);
  const std::vector<uint8_t> before = Plane(other, 0);
  // The channel item under another key, then a gamma of type 'long': neither is taken.
  ActionService& actions = *host().services().action;
  ActionWriter* writer = actions.NewWriter();
  actions.PutInteger(writer, 0x1234, 0);
  for (int32_t c = 0; c < kLevelsRecords; ++c) {
    actions.PutInteger(writer, 0x8A30 + 5 * c, 2);
    for (int32_t i = 1; i <= 4; ++i) actions.PutInteger(writer, 0x8A30 + 5 * c + i, i == 2 ? 100 : 0);
  }
  ActionDescriptor* wrong = nullptr;
  ASSERT_EQ(actions.CloseWriter(0, writer, &wrong), 0);
  host::FilterRunOptions options;
  options.descriptor = wrong;
  ASSERT_EQ(Run(17000, other, options).result, 0);
  EXPECT_EQ(Plane(other, 0), before);
  actions.DisposeDescriptor(wrong);
}

}  // namespace
}  // namespace lm::pixelfx
