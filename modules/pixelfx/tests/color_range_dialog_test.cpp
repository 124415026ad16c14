// Color Range's dialog and settings file, and Feather's dialog: the menus'
// entries, the tool strip and the keys' tools, runs from the menu with the
// user's script (sampling, the fuzziness pair, rules, preview modes, the
// stored settings), and the ".AXT" file's bytes and refusals.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "color_range_dialog.h"
#include "color_range_view.h"
#include "feather.h"
#include "filter_commands.h"
#include "host/actions.h"
#include "host/files.h"
#include "host/ui.h"
#include "paint_edit_fixture.h"
#include "platform/cursors.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/paint_session.h"

namespace lm::pixelfx {
namespace {

TEST(ColorRangeDialogTables, MenuEntriesToolsAndPlacement) {
  const struct {
    int16_t mode;
    int32_t entry;
    int16_t select;
  } entries[] = {{kRangeModeRGB, 1, kSelectSampled},
                 {kRangeModeRGB, 2, 0},
                 {kRangeModeRGB, 3, kSelectReds},
                 {kRangeModeRGB, 10, kSelectHighlights},
                 {kRangeModeRGB, 14, kSelectOutOfGamut},
                 {kRangeModeCMYK, 14, 0},
                 {kRangeModeIndexed, 6, kSelectCyans},
                 {kRangeModeLab, 3, kSelectYellows},
                 {kRangeModeLab, 5, kSelectBlues},
                 {kRangeModeLab, 8, kSelectHighlights},
                 {kRangeModeLab, 12, kSelectOutOfGamut},
                 {kRangeModeGray, 3, kSelectHighlights},
                 {kRangeModeDuotone, 5, kSelectShadows},
                 {kRangeModeGray, 6, 0},
                 {7, 1, 0}};
  for (const auto& e : entries) {
    EXPECT_EQ(SelectMenuItemToMode(e.entry, e.mode), e.select) << e.mode << " entry " << e.entry;
    if (e.select != 0) {
      EXPECT_EQ(SelectModeToMenuItem(e.select, e.mode), e.entry) << e.mode << " rule " << e.select;
    }
  }
  // Lab has no Reds or Cyans; grey images have no hues.
  for (const int16_t select : {kSelectReds, kSelectCyans}) EXPECT_EQ(SelectModeToMenuItem(select, kRangeModeLab), 0);
  EXPECT_EQ(SelectModeToMenuItem(kSelectGreens, kRangeModeGray), 0);
  const struct {
    int16_t mode;
    int32_t entry;
  } previews[] = {{0, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 6}};
  for (const auto& p : previews) {
    EXPECT_EQ(PreviewModeToEntry(p.mode), p.entry);
    EXPECT_EQ(PreviewEntryToMode(p.entry), p.mode);
  }
  EXPECT_EQ(PreviewEntryToMode(2), -1) << "the separator";
  EXPECT_EQ(PreviewEntryToMode(7), -1);
  const Rect16 strip{116, 262, 198, 290};
  const struct {
    int32_t below;
    int16_t tool;
  } presses[] = {{0, 0}, {1, 1}, {26, 1}, {27, 2}, {52, 2}, {53, 3}, {78, 3}, {79, 0}};
  for (const auto& p : presses) EXPECT_EQ(StripToolAt(strip, strip.top + p.below), p.tool) << p.below;
  const struct {
    int16_t chosen;
    uint32_t modifiers;
    int16_t tool;
  } keys[] = {{1, 0, 1},     {1, 0x200, 2}, {1, 0x100, 3}, {1, 0x1000, 3}, {1, kModifierShift, 2}, {1, kModifierAlt, 3},
              {2, 0x100, 2}, {3, 0x200, 3}};
  for (const auto& k : keys) EXPECT_EQ(ToolForModifiers(k.chosen, k.modifiers), k.tool) << k.modifiers;
  ColorRangeGeometry g;
  g.previewRows = 150;
  g.previewCols = 150;
  const Point16 origin = PreviewOrigin({49, 8, 249, 241}, g);
  EXPECT_EQ(origin.v, 74);
  EXPECT_EQ(origin.h, 49);
}

// The preview item's place in the dialog and the place of a 150 x 150
// preview (a 300 x 300 image) within it.
constexpr int32_t kItemTop = 49, kItemLeft = 8;
constexpr int32_t kPreviewTop = 74, kPreviewLeft = 49;

// Red left of column 200, blue to its right.
uint8_t RedAndBlue(int p, int, int c) {
  if (c < 200) return p == 0 ? 230 : 10;
  return p == 2 ? 220 : 20;
}

class ColorRangeDialogTest : public PaintEditTest {
 protected:
  host::UserScript& user() { return host().ui().script(); }
  // A press (and its release) at an image point, as the preview shows it.
  void ClickImage(int32_t row, int32_t column) {
    const double x = kPreviewLeft + column / 2 - kItemLeft, y = kPreviewTop + row / 2 - kItemTop;
    user().Queue(Pointer(0, x, y)).Queue(Pointer(2, x, y));
  }
  static host::UserAction Pointer(int kind, double x, double y, int32_t item = kColorRangePreview) {
    host::UserAction action(host::UserAction::Kind::kItemPointer, item);
    action.value = kind;
    action.point[0] = x;
    action.point[1] = y;
    return action;
  }
  int32_t MenuRun(int32_t command) {
    MenuCommandRecord record{nullptr, command};
    return Send(TM_MENU_COMMAND, &record);
  }
  const host::ItemSnapshot* Item(bool closed, int16_t id) {
    const host::ShownDialog& shown = host().ui().shownDialogs().back();
    for (const host::ItemSnapshot& s : closed ? shown.closed : shown.opened)
      if (s.id == id) return &s;
    return nullptr;
  }
  double Value(bool closed, int16_t id) { return Item(closed, id) != nullptr ? Item(closed, id)->value : -1; }
  std::string Path(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }
};

TEST_F(ColorRangeDialogTest, TheMenuItemsAreEnabledForTheImagesTheyWorkOn) {
  const auto enabled = [&](int32_t command) {
    const host::HostMenu* menu = host().ui().FindHostMenu(1232);
    for (MenuNode* item : menu != nullptr ? menu->items : std::vector<MenuNode*>{}) {
      if (item->owner != kModuleCode || item->number != command) continue;
      MenuCommandRecord record{item, command};
      Send(TM_MENU_ENABLE, &record);
      return item->enabled ? 1 : 0;
    }
    return -1;
  };
  EXPECT_EQ(enabled(kColorRangeCommand), 0) << "no image is edited";
  const struct {
    int16_t mode;
    bool selection;
    int colourRange, feather;
  } cases[] = {
      {kModeRGB, false, 1, 0}, {kModeRGB, true, 1, 1}, {kModeLab, true, 1, 1}, {kModeMultichannel, true, 0, 1}};
  for (const auto& c : cases) {
    ImageDoc* image = Edit(c.mode, 20, 20, [](int, int, int) { return uint8_t(7); });
    const Rect16 some{0, 0, 5, 5};
    if (c.selection) {
      ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &some), 0);
    }
    EXPECT_EQ(enabled(kColorRangeCommand), c.colourRange) << c.mode;
    EXPECT_EQ(enabled(kFeatherCommand), c.feather) << c.mode << " " << c.selection;
    host().painting().Leave();
  }
}

TEST_F(ColorRangeDialogTest, SampledColorsFromThePreviewBecomeTheSelection) {
  ImageDoc* image = Edit(kModeRGB, 300, 300, RedAndBlue);
  ClickImage(150, 100);
  user().SetValue(kColorRangeField, 10).PressItem(1);
  MenuRun(kColorRangeCommand);
  ASSERT_EQ(host().ui().shownDialogs().back().id, 5263);
  // First use: Sampled Colors, fuzziness 40, the Grayscale preview, the image shown.
  EXPECT_EQ(Value(false, kColorRangeSelectPopup), 1);
  EXPECT_EQ(Value(false, kColorRangeField), 40);
  EXPECT_DOUBLE_EQ(Value(false, kColorRangeSlider), 0.2);
  EXPECT_EQ(Value(false, kColorRangePreviewPopup), 3);
  EXPECT_EQ(Value(false, kColorRangeShowImage), 1);
  EXPECT_DOUBLE_EQ(Value(true, kColorRangeSlider), 0.05);
  EXPECT_EQ(Selected(image, 10, 10), 255);
  EXPECT_EQ(Selected(image, 290, 199), 255);
  EXPECT_EQ(Selected(image, 10, 200), 0);
  // The mask channel is gone from the image's table and every flag is back.
  EXPECT_EQ(image->channelCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Record(image).channels[i].shown + Record(image).channels[i].target, 2);
}

TEST_F(ColorRangeDialogTest, ARecordedSampleReplaysToTheSameSelectionOnAFreshCopy) {
  ImageDoc* first = Edit(kModeRGB, 300, 300, RedAndBlue);
  host().actions().StartRecording();
  ClickImage(150, 250);
  user().PressItem(1);
  MenuRun(kColorRangeCommand);
  host().actions().StopRecording();
  const std::vector<uint8_t> recorded = Mask(first);
  ASSERT_EQ(Selected(first, 10, 250), 255) << "the blue was sampled";
  ASSERT_EQ(Selected(first, 10, 10), 0);
  host().painting().Leave();
  ImageDoc* second = Edit(kModeRGB, 300, 300, RedAndBlue);
  ASSERT_EQ(host().actions().Play(false), 0);
  EXPECT_EQ(Mask(second), recorded);
}

TEST_F(ColorRangeDialogTest, SelectionPreviewEntriesShowTheMaskChannelAsAsked) {
  ImageDoc* image = Edit(kModeRGB, 40, 40, RedAndBlue);
  PESessionSuite* session = nullptr;
  ASSERT_EQ(host().broker().Acquire(kPESessionSuiteName, 1, reinterpret_cast<void**>(&session)), 0);
  ColorRangeState state;
  state.image = image;
  state.peSession = session;
  state.channelCount = 3;
  state.savedShown[0] = state.savedShown[1] = 1;  // the third channel was hidden
  ASSERT_EQ(host().services().channel->NewChannel(40, 40, 8, &state.maskChannel), 0);
  state.maskIndex = 3;
  image->channels[3].channel = state.maskChannel;
  image->channelCount = 4;
  const struct {
    int32_t entry;
    int16_t mode;
    uint8_t colourShown, maskShown;
    uint8_t overlay[4];
  } entries[] = {{3, 1, 0, 1, {0, 0, 0, 0}},         {4, 2, 1, 1, {0, 0, 0, 255}},
                 {5, 3, 1, 1, {255, 255, 255, 255}}, {6, 4, 1, 1, {255, 0, 0, 128}},
                 {1, 0, 1, 0, {255, 0, 0, 128}},     {2, 0, 1, 0, {255, 0, 0, 128}}};  // the separator changes nothing
  for (const auto& e : entries) {
    state.previewMode = ApplySelectionPreview(state, e.entry);
    EXPECT_EQ(state.previewMode, e.mode) << e.entry;
    EXPECT_EQ(Record(image).channels[0].shown, e.colourShown) << e.entry;
    EXPECT_EQ(Record(image).channels[2].shown, 0) << e.entry;
    EXPECT_EQ(Record(image).channels[3].shown, e.maskShown) << e.entry;
    const ChannelEntry& mask = image->channels[3];
    EXPECT_EQ((std::vector<int>{mask.overlayRed, mask.overlayGreen, mask.overlayBlue, mask.overlayOpacity}),
              (std::vector<int>{e.overlay[0], e.overlay[1], e.overlay[2], e.overlay[3]}))
        << e.entry;
  }
  image->channels[3] = ChannelEntry{};
  image->channelCount = 3;
  host().services().channel->DisposeChannel(state.maskChannel);
  host().broker().Release(kPESessionSuiteName, 1);
}

TEST_F(ColorRangeDialogTest, TheFuzzinessSliderAndFieldFollowEachOther) {
  Edit(kModeRGB, 300, 300, RedAndBlue);
  const struct {
    int32_t item;
    double value;
    int32_t other;
    double shown;
  } moves[] = {{kColorRangeSlider, 0.5, kColorRangeField, 100}, {kColorRangeField, 50, kColorRangeSlider, 0.25}};
  for (const auto& m : moves) {
    user().SetValue(m.item, m.value).PressItem(1);
    MenuRun(kColorRangeCommand);
    EXPECT_DOUBLE_EQ(Value(true, m.other), m.shown) << m.item;
  }
}

TEST_F(ColorRangeDialogTest, StoredRulesAndPreviewsComeBackForTheirModeOnly) {
  ImageDoc* image = Edit(kModeRGB, 300, 300, [](int p, int, int c) { return uint8_t(c < 150 ? 210 : p * 40); });
  // Highlights and the Mask preview, kept for RGB images.
  user().SetValue(kColorRangeSelectPopup, 10).SetValue(kColorRangePreviewPopup, 6).PressItem(1);
  MenuRun(kColorRangeCommand);
  EXPECT_EQ(Selected(image, 5, 5), 255) << "(210, 210, 210) is a highlight";
  EXPECT_EQ(Selected(image, 5, 200), 0);
  // Only the fuzziness is typed: Highlights stays, with sampling off.
  user().PressItem(1);
  MenuRun(kColorRangeCommand);
  EXPECT_EQ(Value(false, kColorRangeSelectPopup), 10);
  EXPECT_EQ(Value(false, kColorRangePreviewPopup), 6);
  for (const int16_t item : {kColorRangeSlider, kColorRangeField, kColorRangeSave})
    EXPECT_FALSE(Item(false, item)->enabled) << item;
  EXPECT_TRUE(Item(false, kColorRangeLoad)->enabled);
  // No sampling cursor over the preview while a rule other than Sampled Colors is chosen.
  platform::SetCursor(nullptr);
  user().Queue(Pointer(1, 116, 100)).PressItem(1);
  MenuRun(kColorRangeCommand);
  EXPECT_EQ(platform::CurrentCursorId(), 0u);
  // Out of Gamut is kept as Sampled Colors, with sampling on.
  user().SetValue(kColorRangeSelectPopup, 14).PressItem(1);
  MenuRun(kColorRangeCommand);
  user().PressItem(2);
  MenuRun(kColorRangeCommand);
  EXPECT_EQ(Value(false, kColorRangeSelectPopup), 1);
  EXPECT_TRUE(Item(false, kColorRangeField)->enabled);
  host().painting().Leave();
  // Another mode starts from the defaults.
  Edit(kModeLab, 300, 300, [](int p, int, int) { return uint8_t(p == 0 ? 200 : 128); });
  user().PressItem(1);
  MenuRun(kColorRangeCommand);
  EXPECT_EQ(Value(false, kColorRangeSelectPopup), 1);
  EXPECT_EQ(Value(false, kColorRangePreviewPopup), 3);
  EXPECT_EQ(Value(false, kColorRangeField), 40);
  // The Lab menu: entry 3 is Yellows.
  user().SetValue(kColorRangeSelectPopup, 3).PressItem(1);
  MenuRun(kColorRangeCommand);
  user().PressItem(2);
  MenuRun(kColorRangeCommand);
  EXPECT_EQ(Value(false, kColorRangeSelectPopup), 3);
}

TEST_F(ColorRangeDialogTest, SamplingToolsKeysAndCursorsAndTheEdgeDoesNotSample) {
  ImageDoc* image = Edit(kModeRGB, 300, 300, RedAndBlue);
  const struct {
    const char* name;
    std::function<void()> script;
    uint8_t red, blue;
  } cases[] = {
      {"a press on the top row samples nothing",
       [&] { user().Queue(Pointer(0, 50, kPreviewTop - kItemTop)).Queue(Pointer(2, 50, kPreviewTop - kItemTop)); }, 0,
       0},
      {"a drag from the top row onto the preview samples",
       [&] { user().Queue(Pointer(0, 50, kPreviewTop - kItemTop)).Queue(Pointer(2, 50, kPreviewTop - kItemTop + 10)); },
       255, 0},
      {"the add key widens the ranges",
       [&] {
         ClickImage(150, 100);
         user().HoldModifiers(0x200).Queue(Pointer(1, 116, 100));
         ClickImage(150, 250);
         user().HoldModifiers(0);
       },
       255, 255},
      {"the strip's second tool adds",
       [&] {
         ClickImage(150, 100);
         user().Queue(Pointer(0, 10, 30, kColorRangeStrip)).Queue(Pointer(2, 10, 30, kColorRangeStrip));
         ClickImage(150, 250);
       },
       255, 255},
  };
  for (const auto& c : cases) {
    // A selection limits the next: each case starts from none.
    host().painting().sessionSuite().SelectNone(image, nullptr);
    c.script();
    user().SetValue(kColorRangeField, 5).PressItem(1);
    MenuRun(kColorRangeCommand);
    EXPECT_EQ(Selected(image, 20, 20), c.red) << c.name;
    EXPECT_EQ(Selected(image, 20, 280), c.blue) << c.name;
  }
  // The cursor over the preview: the keys turn the sample tool into add or
  // subtract; a tool chosen in the strip stays whatever the keys.
  const struct {
    int32_t stripY;  // 0: no press in the strip
    uint32_t modifiers;
    uint32_t cursor;
  } cursors[] = {{0, 0, 5300}, {0, 0x200, 5301}, {0, 0x1000, 5302}, {60, 0x200, 5302}, {30, 0x100, 5301}};
  for (const auto& c : cursors) {
    platform::SetCursor(nullptr);
    if (c.stripY != 0)
      user().Queue(Pointer(0, 10, c.stripY, kColorRangeStrip)).Queue(Pointer(2, 10, c.stripY, kColorRangeStrip));
    user().HoldModifiers(c.modifiers).Queue(Pointer(1, 116, 100)).HoldModifiers(0).PressItem(2);
    MenuRun(kColorRangeCommand);
    EXPECT_EQ(platform::CurrentCursorId(), c.cursor) << c.stripY << " " << c.modifiers;
  }
}

TEST_F(ColorRangeDialogTest, IdleTimeRunsThePassSoThatOkNeedsNoProgress) {
  ImageDoc* image = Edit(kModeRGB, 300, 300, RedAndBlue);
  // 300 x 300 pixels are 9 tiles: one an idle event.
  const struct {
    int32_t idles;
    bool progress;
  } cases[] = {{0, true}, {5, true}, {9, false}};
  for (const auto& c : cases) {
    host().painting().sessionSuite().SelectNone(image, nullptr);
    const size_t before = host().ui().status().progressEvents().size();
    ClickImage(150, 100);
    for (int32_t i = 0; i < c.idles; ++i) user().AdvanceClock(10);
    user().PressItem(1);
    MenuRun(kColorRangeCommand);
    const auto& events = host().ui().status().progressEvents();
    const bool shown = std::any_of(events.begin() + ptrdiff_t(before), events.end(), [](const host::ProgressEvent& e) {
      return e.kind == host::ProgressEvent::Kind::kBegin;
    });
    EXPECT_EQ(shown, c.progress) << c.idles;
    EXPECT_EQ(Selected(image, 290, 10), 255) << c.idles;
    EXPECT_EQ(Selected(image, 290, 290), 0) << c.idles;
  }
}

TEST_F(ColorRangeDialogTest, CancelKeepsTheSelectionAndRecordsNothing) {
  for (const int32_t command : {kColorRangeCommand, kFeatherCommand}) {
    ImageDoc* image = Edit(kModeRGB, 300, 300, RedAndBlue);
    const Rect16 kept{0, 0, 20, 20};
    ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &kept), 0);
    const std::vector<uint8_t> before = Mask(image);
    host().actions().StartRecording();
    user().PressItem(2);
    MenuRun(command);
    host().actions().StopRecording();
    EXPECT_EQ(host().ui().shownDialogs().back().result, -128) << command;
    EXPECT_EQ(Mask(image), before) << command;
    EXPECT_TRUE(host().actions().steps().empty()) << command;
    EXPECT_EQ(image->channelCount, 3) << command;
    host().painting().Leave();
  }
}

TEST_F(ColorRangeDialogTest, FeatherAsksItsRadiusAndRecordsIt) {
  ImageDoc* image = Edit(kModeGray, 200, 300, [](int, int, int) { return uint8_t(90); });
  const Rect16 rect{40, 100, 170, 260};
  ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &rect), 0);
  const std::vector<uint8_t> hard = Mask(image);
  host().actions().StartRecording();
  user().SetValue(101, 12.7).PressItem(1);
  MenuRun(kFeatherCommand);
  host().actions().StopRecording();
  EXPECT_EQ(host().ui().shownDialogs().back().id, 5399);
  EXPECT_EQ(Value(false, 101), 5) << "each menu run starts at 5";
  const std::vector<uint8_t> asked = Mask(image);
  ASSERT_EQ(host().actions().steps().size(), 1u);
  // The same as a silent run of radius 12 on the hard selection.
  ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &rect), 0);
  EXPECT_EQ(Mask(image), hard);
  int16_t twelve = 12;
  ASSERT_EQ(RunFeather(true, &twelve), 0);
  EXPECT_EQ(Mask(image), asked);
  EXPECT_NE(asked, hard);
}

TEST_F(ColorRangeDialogTest, SettingsFilesAreWrittenExactlyAndCheckedWholeBeforeUse) {
  FileSystemService& files = *host().services().fileSystem;
  const auto spec = [&](const std::string& path) {
    FileSpec s = 0;
    files.NewFileSpecFromPath(path.c_str(), &s);
    return s;
  };
  const std::string saved = Path("color-range.axt");
  ColorRangeFile written{{10, 20, 30, 40, 50, 60}, 40};
  ASSERT_EQ(WriteColorRangeFile(spec(saved), written, kRangeModeRGB), 0);
  std::ifstream in(saved, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 0, 7, 10, 20, 30, 40, 50, 60, 0, 40, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(WriteColorRangeFile(spec(saved), written, kRangeModeGray), 0);
  ColorRangeFile read;
  ASSERT_EQ(ReadColorRangeFile(spec(saved), read), 0);
  EXPECT_EQ(std::vector<uint8_t>(read.ranges, read.ranges + 6), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(read.fuzziness, 40);
  const std::vector<uint8_t> good{0, 1, 0, 8, 1, 2, 3, 4, 5, 6, 0, 200, 0, 0, 0, 0, 0, 0};
  const auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } refused[] = {{"empty", {}},
                 {"17 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
                 {"19 bytes",
                  [&] {
                    auto b = good;
                    b.push_back(0);
                    return b;
                  }()},
                 {"a megabyte",
                  [&] {
                    auto b = good;
                    b.resize(1000000);
                    return b;
                  }()},
                 {"version 2", with(1, 2)},
                 {"kind 9", with(3, 9)},
                 {"fuzziness 201", with(11, 201)}};
  for (const auto& r : refused) {
    const std::string path = Path("color-range-refused.axt");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    ColorRangeFile kept{{9, 9, 9, 9, 9, 9}, 7};
    EXPECT_NE(ReadColorRangeFile(spec(path), kept), 0) << r.name;
    EXPECT_EQ(kept.fuzziness, 7) << r.name;
    EXPECT_EQ(kept.ranges[0], 9) << r.name;
  }
}

TEST_F(ColorRangeDialogTest, LoadingAFileChoosesSampledColorsAndARefusedFileChangesNothing) {
  ImageDoc* image = Edit(kModeRGB, 300, 300, RedAndBlue);
  // Ranges sampled from the red half, saved from the dialog.
  const std::string saved = Path("color-range-red.axt");
  std::filesystem::remove(saved);
  ClickImage(150, 100);
  host().files().AnswerFileDialog(saved);
  user().SetValue(kColorRangeField, 5).PressItem(kColorRangeSave).PressItem(2);
  MenuRun(kColorRangeCommand);
  ASSERT_TRUE(std::filesystem::exists(saved));
  // Highlights chosen, then the file loaded: Sampled Colors with its ranges.
  host().files().AnswerFileDialog(saved);
  user().SetValue(kColorRangeSelectPopup, 10).PressItem(kColorRangeLoad).PressItem(1);
  MenuRun(kColorRangeCommand);
  EXPECT_EQ(Value(true, kColorRangeSelectPopup), 1);
  EXPECT_EQ(Value(true, kColorRangeField), 5);
  EXPECT_TRUE(Item(true, kColorRangeField)->enabled);
  EXPECT_EQ(Selected(image, 10, 10), 255);
  EXPECT_EQ(Selected(image, 10, 250), 0);
  // A refused file: the alert, and the dialog's settings as they were.
  const std::string bad = Path("color-range-bad.axt");
  std::ofstream(bad, std::ios::binary).write("\0\2\0\7abcdef\0\50\0\0\0\0\0\0", 18);
  const size_t alerts = host().alerts().shown().size();
  host().files().AnswerFileDialog(bad);
  user().SetValue(kColorRangeSelectPopup, 10).PressItem(kColorRangeLoad).PressItem(1);
  MenuRun(kColorRangeCommand);
  ASSERT_GT(host().alerts().shown().size(), alerts);
  EXPECT_THAT(host().alerts().shown()[alerts].message, ::testing::HasSubstr("load the color range settings"));
  EXPECT_EQ(Value(true, kColorRangeSelectPopup), 10);
}

}  // namespace
}  // namespace lm::pixelfx
