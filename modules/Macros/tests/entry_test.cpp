// The module's entry: what it registers, its preference and settings
// streams, and the Macro tool's answers.
#include <cstring>

#include "host/ui.h"
#include "host/ui_model.h"
#include "macro_preferences.h"
#include "macro_tool.h"
#include "macros_fixture.h"
#include "sdk/byte_order.h"
#include "sdk/services/page_service.h"

namespace lm::macros::testing {
namespace {

using EntryTest = MacrosTest;

TEST_F(EntryTest, RegistersTheToolAndTheTwoPaletteItemsWithoutTheSharingServer) {
  ASSERT_NE(host_.host().ui().FindTool(kMacrosOwner), nullptr);
  const host::HostMenu* menu = host_.host().ui().FindHostMenu(kPaletteMenu);
  ASSERT_NE(menu, nullptr);
  std::vector<std::pair<std::string, int32_t>> items;
  for (const MenuNode* item : menu->items)
    if (item->owner == kMacrosOwner) items.emplace_back(item->text, item->number);
  const std::vector<std::pair<std::string, int32_t>> expected = {{"Macros...", 1}, {"ClipArt...", 2}};
  EXPECT_EQ(items, expected);
  if (const host::HostMenu* sharing = host_.host().ui().FindHostMenu(kSharingMenu)) {
    for (const MenuNode* item : sharing->items) EXPECT_NE(item->owner, kMacrosOwner);
  }
  EXPECT_EQ(IsSharingServerInstalled(), 0);
}

// A preference stream as the module writes it, of any version byte.
std::vector<uint8_t> PreferenceStream(int8_t version, bool withShareAndConfirmations) {
  PaletteOptions options{};
  std::strcpy(options.libraryFolder, "D:\\Library\\");
  options.largeCells = 1;
  options.clipArtMode = 1;
  ShareState share{};
  share.maxResults = 99;
  share.fileTypeMask = 0x10;
  share.searchIdLow = 77;
  ByteWriter out;
  out.U8(uint8_t(version));
  const std::vector<uint8_t> optionBytes = StoreOptions(options);
  out.Bytes(optionBytes.data(), optionBytes.size());
  if (withShareAndConfirmations) {
    const std::vector<uint8_t> shareBytes = StoreShareState(share);
    out.Bytes(shareBytes.data(), shareBytes.size());
    Confirmations confirmations{};
    confirmations.skipLoadWarning = 1;
    out.Bytes(&confirmations, sizeof confirmations);
  }
  out.U32(kStreamMarker).U32(1);
  return out.Take();
}

// The module reads `stream` as its stored preferences.
class PreferencesTest : public MacrosTest {
 protected:
  SettingsStreamRecord ReadPreferences(const std::vector<uint8_t>& stream) {
    InputPipe* pipe = nullptr;
    SettingsStreamRecord record{};
    EXPECT_EQ(procs().NewInputPipe(&pipe, stream.data(), uint32_t(stream.size())), 0);
    record.input = pipe;
    Send(TM_PREFS_READ, &record);
    procs().DisposeInputPipe(pipe);
    return record;
  }
};

struct VersionCase {
  int8_t version;
  bool fullStream;
  bool options, share, confirmations, alert;
};

class PreferenceVersionTest : public PreferencesTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(PreferenceVersionTest, RestoresWhatTheVersionHolds) {
  const VersionCase c = GetParam();
  globals().share.maxResults = 7;
  const SettingsStreamRecord record = ReadPreferences(PreferenceStream(c.version, c.fullStream));

  EXPECT_EQ(globals().options.largeCells, c.options ? 1 : 0);
  EXPECT_STREQ(globals().libraryFolder, c.options ? "D:\\Library\\" : "");
  EXPECT_EQ(globals().clipArtMode, c.options ? 1 : 0);
  EXPECT_EQ(globals().share.maxResults, c.share ? 99 : 7);
  // A restored sharing block asks for the two first file types and a new search id.
  EXPECT_EQ(globals().share.fileTypeMask, c.share ? 0x13u : 0xFFFFFFFFu);
  EXPECT_EQ(globals().share.searchIdLow, 1u);
  EXPECT_EQ(globals().confirmations.skipLoadWarning, c.confirmations ? 1 : 0);
  EXPECT_EQ(AlertMessages(), c.alert ? std::vector<std::string>{"Invalid settings file"} : std::vector<std::string>{});
  EXPECT_EQ(record.ok, c.alert ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, PreferenceVersionTest,
                         ::testing::Values(VersionCase{1, false, true, false, false, false},
                                           VersionCase{3, true, true, true, true, false},
                                           VersionCase{4, false, true, false, false, false},
                                           VersionCase{0, true, false, false, false, true},
                                           VersionCase{-2, true, false, false, false, true}));

TEST_F(PreferencesTest, ACutPreferenceStreamKeepsThePaletteOptionsAndReportsFailure) {
  std::vector<uint8_t> stream = PreferenceStream(3, true);
  stream.resize(1 + kPaletteOptionsSize + 100);  // inside the sharing block
  const SettingsStreamRecord record = ReadPreferences(stream);
  EXPECT_EQ(record.ok, 0u);
  EXPECT_EQ(globals().options.largeCells, 0);
  EXPECT_EQ(globals().share.maxResults, 20);  // the default stays
}

TEST_F(EntryTest, WritesTheStreamFieldByFieldWithTheWindowAsZero) {
  SettingsStreamRecord size{};
  Send(TM_PREFS_SIZE, &size);
  EXPECT_EQ(size.size, 4434u + procs().HostPartPrefsSize());

  globals().share.sharingPalette = reinterpret_cast<DialogWindow*>(uintptr_t(0x12345678));
  globals().share.maxUploads = 0x01020304;
  globals().clipArtMode = 0x105;
  std::vector<uint8_t> buffer(size.size + 16);
  OutputPipe* pipe = nullptr;
  ASSERT_EQ(procs().NewOutputPipe(&pipe, buffer.data(), uint32_t(buffer.size())), 0);
  SettingsStreamRecord record{};
  record.output = pipe;
  Send(TM_PREFS_WRITE, &record);
  const uint32_t written = procs().GetOutputPipePosition(pipe);
  procs().DisposeOutputPipe(pipe);
  globals().share.sharingPalette = nullptr;

  EXPECT_EQ(record.ok, 1u);
  ASSERT_EQ(written, size.size);
  EXPECT_EQ(buffer[0], 3);
  EXPECT_EQ(buffer[1 + 1025], 0x05);  // the mode's low byte
  EXPECT_EQ(LoadLE32(&buffer[1 + 2050 + 2048]), 0u);
  EXPECT_EQ(LoadLE32(&buffer[1 + 2050 + 2164]), 0x01020304u);
  EXPECT_EQ(LoadLE32(&buffer[4430]), kStreamMarker);
}

TEST_F(PreferencesTest, StoredTextsWithoutTerminatorAreCutAtTheirBlockOrLeftOut) {
  std::vector<uint8_t> stream = PreferenceStream(3, true);
  std::memset(&stream[1], 'a', 1020);         // the library folder fills its block
  std::memset(&stream[1 + 1026], 'b', 1024);  // and so does the index path
  std::memset(&stream[1 + 2050], 'c', 1024);  // the shared folder of the sharing block
  const std::string sharedFolder = globals().share.sharedFolder;
  const SettingsStreamRecord record = ReadPreferences(stream);
  ASSERT_EQ(record.ok, 1u);
  EXPECT_EQ(std::strlen(globals().libraryFolder), 1019u);
  EXPECT_EQ(strnlen(globals().options.indexPath, sizeof globals().options.indexPath), 1023u);
  // A folder of the sharing block without its end keeps the one in use.
  EXPECT_EQ(globals().share.sharedFolder, sharedFolder);
}

TEST_F(EntryTest, SettingsOfAnotherWriterAreSkippedByteByByte) {
  ByteWriter out;
  out.U32(1234).Zeros(20);
  const std::vector<uint8_t> bytes = out.Take();
  InputPipe* pipe = nullptr;
  ASSERT_EQ(procs().NewInputPipe(&pipe, bytes.data(), uint32_t(bytes.size())), 0);
  SettingsStreamRecord record{};
  record.input = pipe;
  record.storedSize = uint32_t(bytes.size());
  Send(TM_SETTINGS_READ, &record);
  EXPECT_EQ(procs().GetInputPipeRemaining(pipe), 0u);
  procs().DisposeInputPipe(pipe);
  EXPECT_EQ(record.ok, 1u);

  SettingsStreamRecord size{};
  Send(TM_SETTINGS_SIZE, &size);
  EXPECT_EQ(size.size, procs().HostPartSettingsSize() + 4);
}

TEST_F(EntryTest, TheMacrosCommandWithoutADocumentOpensNothing) {
  MenuCommandRecord command{nullptr, kItemMacros};
  Send(TM_MENU_COMMAND, &command);
  EXPECT_EQ(globals().macroPalette, nullptr);
}

TEST_F(EntryTest, APointOnTheBoundsHitsAndAPointOutsideDoesNot) {
  LoadSample();
  PageService& pages = *host_.host().services().page;
  ObjectRef object = pages.GetObjectByIndex(pages.GetCurrentLayer(), 1);
  ASSERT_NE(object, ObjectRef(0));
  FixedRect bounds{};
  procs().GetObjectBounds(object, &bounds);
  for (auto [point, hit] :
       {std::pair{FixedPoint{bounds.top, bounds.left}, 1}, std::pair{FixedPoint{bounds.bottom, bounds.right}, 1},
        std::pair{FixedPoint{bounds.bottom + 1, bounds.right}, 0}}) {
    ObjectHitRecord record{point, object, 0, 0};
    Send(TM_OBJECT_HIT_TEST, &record);
    EXPECT_EQ(record.answered, 1);
    EXPECT_EQ(record.hit, hit);
  }
}

TEST_F(EntryTest, TheToolOnALockedLayerBeepsAndPlacesNothing) {
  LoadSample();
  PageService& pages = *host_.host().services().page;
  pages.SetLayerLocked(pages.GetCurrentLayer(), 1);
  PaletteTool* tool = host_.host().ui().FindTool(kMacrosOwner);
  ToolMouseEvent event{};
  EXPECT_EQ(procs().DeliverMessage(tool, TM_TOOL_MOUSE_DOWN, &event), 0);
  EXPECT_EQ(Beeps(), 1);
  pages.SetLayerLocked(pages.GetCurrentLayer(), 0);
  EXPECT_EQ(procs().DeliverMessage(tool, TM_TOOL_MOUSE_DOWN, &event), 1);
  EXPECT_EQ(Beeps(), 1);
}

}  // namespace
}  // namespace lm::macros::testing
