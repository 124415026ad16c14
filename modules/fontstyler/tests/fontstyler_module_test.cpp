// The type module as the host sees it: what TM_INIT registers, the menu
// messages, recorded steps, the settings stream of its panes and the rulers
// message.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fontstyler_fixture.h"
#include "fontstyler_ids.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/document_panes.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"

namespace {

using namespace lm::fontstyler;

class TypeModuleTest : public testing::Test {
 protected:
  void Start(bool doubleByte = false) {
    host_.host().globals().doubleByteText = doubleByte ? 1 : 0;
    host_.Start({"fontstyler"});
    tool_ = host_.tools().Find(kTypeOwner);
    ASSERT_GE(tool_, 0);
  }
  // The module's command items by number.
  std::map<int32_t, lm::MenuNode*> Commands() {
    std::map<int32_t, lm::MenuNode*> items;
    for (const lm::host::HostMenu& menu : host_.host().ui().hostMenus()) {
      for (lm::MenuNode* item : menu.items) {
        if (item->owner == kTypeOwner) items[item->number] = item;
      }
    }
    return items;
  }
  int32_t Send(uint32_t code, void* data) { return host_.Send(tool_, code, data); }
  void Command(int32_t number) {
    lm::MenuCommandRecord record{Commands()[number], number};
    Send(lm::TM_MENU_COMMAND, &record);
  }
  lm::PaneStateRecord PaneState() {
    lm::PaneStateRecord state{-1, -1, -1, -1};
    Send(lm::TM_GET_PANE_STATE, &state);
    return state;
  }
  uint32_t WrittenPaneWord() {
    const lm::host::StreamResult written = host_.host().files().WriteStream(tool_, lm::host::StreamFamily::Settings, 0);
    EXPECT_TRUE(written.ok);
    uint32_t word = 0xFFFFFFFF;
    EXPECT_EQ(written.bytes.size(), sizeof word);
    if (written.bytes.size() == sizeof word) std::memcpy(&word, written.bytes.data(), sizeof word);
    return word;
  }
  lm::Fixed StoredStep() {
    lm::HostProcs& procs = host_.host().procs();
    const lm::PrefBlock block = procs.FindPrefBlock(kTypeOwner, kPrefFineKerning, 4);
    lm::Fixed step = 0;
    if (block != 0) std::memcpy(&step, procs.GetPrefBlockData(block), sizeof step);
    return step;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

class StartTest : public TypeModuleTest, public testing::WithParamInterface<bool> {};

// Without double-byte text there is no vertical ruler command nor its keys.
TEST_P(StartTest, RegistersItsCommandsAndKeys) {
  const bool doubleByte = GetParam();
  Start(doubleByte);
  std::vector<int32_t> numbers;
  for (const auto& [number, item] : Commands()) numbers.push_back(number);
  const std::vector<int32_t> expected =
      doubleByte ? std::vector<int32_t>{1, 2, 3, 4, 53, 54, 100} : std::vector<int32_t>{1, 2, 3, 4, 53, 100};
  EXPECT_EQ(numbers, expected);
  // Each table's key reaches its command (none of them acts without a document).
  lm::host::Ui& ui = host_.host().ui();
  constexpr uint32_t kCtrl = lm::kModifierControl, kAlt = lm::kModifierAlt, kShift = lm::kModifierShift;
  EXPECT_TRUE(ui.ChooseAccelerator('T', kCtrl));
  EXPECT_TRUE(ui.ChooseAccelerator(0x25 /* left */, kAlt | kShift | kCtrl));
  EXPECT_TRUE(ui.ChooseAccelerator(0x27 /* right */, kAlt | kShift | kCtrl));
  EXPECT_TRUE(ui.ChooseAccelerator('T', kCtrl | kAlt));
  EXPECT_EQ(ui.ChooseAccelerator('W', kCtrl | kAlt), doubleByte);
  EXPECT_EQ(Commands()[100]->hostCommand, int32_t(kHostCmdType));
  EXPECT_EQ(Commands()[100]->text, "Type Palette");
}

INSTANTIATE_TEST_SUITE_P(DoubleByte, StartTest, testing::Bool());

TEST_F(TypeModuleTest, FineKerningTextsCarryTheStep) {
  Start();
  EXPECT_EQ(Commands()[kCmdTighten]->text, "&Tighten Fine Kerning 0.25\tAlt+Shift+Ctrl+Left Arrow");
  EXPECT_EQ(Commands()[kCmdLoosen]->text, "L&oosen Fine Kerning 0.25\tAlt+Shift+Ctrl+Right Arrow");
  EXPECT_EQ(Commands()[kCmdConfigureKerning]->text, "&Configure Fine Kerning...");
  EXPECT_EQ(StoredStep(), 0x4000);

  // A played Set Fine Kerning step of 0.5 point keeps 0x8000 and shows it.
  double half = 0.5;
  lm::ActionPerformRecord perform{kActionFineKerning, &half, sizeof half, 0};
  EXPECT_EQ(Send(lm::TM_ACTION_PERFORM, &perform), 1);
  EXPECT_EQ(StoredStep(), 0x8000);
  EXPECT_EQ(Commands()[kCmdTighten]->text, "&Tighten Fine Kerning 0.50\tAlt+Shift+Ctrl+Left Arrow");
  EXPECT_EQ(Commands()[kCmdLoosen]->text, "L&oosen Fine Kerning 0.50\tAlt+Shift+Ctrl+Right Arrow");
}

TEST_F(TypeModuleTest, WithoutADocumentTheCommandsAreDisabled) {
  Start();
  for (int32_t number : {1, 100, 2, 3, 4, 53}) {
    lm::MenuNode* item = Commands()[number];
    item->enabled = true;
    lm::MenuCommandRecord record{item, number};
    EXPECT_EQ(Send(lm::TM_MENU_ENABLE, &record), 0);
    EXPECT_FALSE(item->enabled) << number;
  }
  host_.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  lm::MenuCommandRecord record{Commands()[2], 2};
  Send(lm::TM_MENU_ENABLE, &record);
  EXPECT_TRUE(Commands()[2]->enabled);
}

TEST_F(TypeModuleTest, StepsOfTheWrongSizeAreRefusedOnceAndNotReplayedOnesFail) {
  Start();
  size_t alerts = host_.host().alerts().shown().size();
  int32_t on[2] = {1, 1};
  for (lm::ActionPerformRecord perform :
       {lm::ActionPerformRecord{kActionBold, on, 8, 0}, lm::ActionPerformRecord{kActionKerning, on, 4, 0},
        lm::ActionPerformRecord{kActionFineKerning, nullptr, 8, 0}}) {
    EXPECT_EQ(Send(lm::TM_ACTION_PERFORM, &perform), 1);
    EXPECT_EQ(host_.host().alerts().shown().size(), ++alerts) << perform.actionId;
  }
  EXPECT_EQ(StoredStep(), 0x4000);

  lm::ActionPlayRecord play{1, kActionNoStep, nullptr, 0};
  EXPECT_EQ(Send(lm::TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, -1);

  // The steps that keep a descriptor are not carried out from stored data.
  for (uint32_t id : {kActionFillInk, kActionBoxFrame, kActionNoStep, kActionTypeStyle, kActionApplySettings}) {
    lm::ActionPerformRecord perform{id, on, 4, 0};
    EXPECT_EQ(Send(lm::TM_ACTION_PERFORM, &perform), lm::kResultRefused) << id;
  }
  EXPECT_EQ(host_.host().alerts().shown().size(), alerts);
}

TEST_F(TypeModuleTest, TheSettingsWordAndTheRulersMessageFollowThePanes) {
  Start();
  host_.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  EXPECT_EQ(WrittenPaneWord(), 0u);
  Command(kCmdTextRuler);
  EXPECT_EQ(WrittenPaneWord(), 1u);
  Command(kCmdVerticalRuler);
  EXPECT_EQ(WrittenPaneWord(), 3u);

  Send(TM_SHOW_RULER_PANES, nullptr);
  lm::PaneStateRecord state = PaneState();
  EXPECT_EQ(state.paletteShown, 0);
  EXPECT_EQ(state.verticalRulerShown, 0);
  EXPECT_EQ(WrittenPaneWord(), 0u);
  Send(TM_SHOW_RULER_PANES, reinterpret_cast<void*>(1));
  state = PaneState();
  EXPECT_EQ(state.paletteShown, 1);
  EXPECT_EQ(state.verticalRulerShown, 1);

  // Only the palette shown: the rulers bring back only the palette.
  Command(kCmdVerticalRuler);
  EXPECT_EQ(WrittenPaneWord(), 1u);
  Send(TM_SHOW_RULER_PANES, nullptr);
  Send(TM_SHOW_RULER_PANES, reinterpret_cast<void*>(1));
  EXPECT_EQ(WrittenPaneWord(), 1u);

  // A read word waits for the next opening of a document that has the
  // module's block, and lays its panes out then.
  Command(kCmdTextRuler);
  EXPECT_EQ(WrittenPaneWord(), 0u);
  const std::vector<uint8_t> stored = {3, 0, 0, 0};
  EXPECT_TRUE(host_.host().files().ReadStream(tool_, lm::host::StreamFamily::Settings, 0, stored).ok);
  EXPECT_EQ(WrittenPaneWord(), 0u);
  host_.host().procs().BroadcastMessage(lm::TM_NOTIFY_DOCUMENT_OPENED, nullptr);
  EXPECT_EQ(WrittenPaneWord(), 3u);
}

// The ruler commands read Show or Hide as their pane is shown, keeping the
// shortcut the item has; the pane sizes follow the same panes.
TEST_F(TypeModuleTest, TheRulerCommandsTextsAndThePaneSizesFollowThePanes) {
  Start(true);
  lm::MenuNode* ruler = Commands()[kCmdTextRuler];
  lm::MenuNode* vertical = Commands()[kCmdVerticalRuler];
  const auto enable = [this](lm::MenuNode* item, int32_t command) {
    lm::MenuCommandRecord record{item, command};
    Send(lm::TM_MENU_ENABLE, &record);
    return item->text;
  };
  int16_t width = -1;
  int16_t height = -1;
  lm::PaneSizesRecord sizes{&width, &height};
  EXPECT_EQ(Send(lm::TM_GET_PANE_SIZES, &sizes), 1);
  EXPECT_EQ(height, 0);  // no document, no panes
  EXPECT_EQ(width, -1);
  EXPECT_EQ(enable(ruler, kCmdTextRuler), "Show Text Ruler\tCtrl+Alt+T");
  EXPECT_FALSE(ruler->enabled);

  host_.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  host_.host().procs().SetMenuItemText(ruler, "Show Text Ruler\tF9");  // the user's own shortcut
  Command(kCmdTextRuler);
  EXPECT_EQ(enable(ruler, kCmdTextRuler), "Hide Text Ruler\tF9");
  EXPECT_TRUE(ruler->enabled);
  EXPECT_EQ(enable(vertical, kCmdVerticalRuler), "Show Vertical Text Ruler\tCtrl+Alt+W");
  EXPECT_EQ(Send(lm::TM_GET_PANE_SIZES, &sizes), 1);
  EXPECT_EQ(height, 36);
  EXPECT_EQ(width, -1);  // only the palette: the side band is left as it was

  Command(kCmdVerticalRuler);
  EXPECT_EQ(enable(vertical, kCmdVerticalRuler), "Hide Vertical Text Ruler\tCtrl+Alt+W");
  EXPECT_EQ(Send(lm::TM_GET_PANE_SIZES, &sizes), 1);
  EXPECT_EQ(height, 36);
  EXPECT_EQ(width, 16);

  Command(kCmdTextRuler);  // hiding the palette takes the vertical ruler with it
  EXPECT_EQ(enable(ruler, kCmdTextRuler), "Show Text Ruler\tF9");
  EXPECT_EQ(enable(vertical, kCmdVerticalRuler), "Show Vertical Text Ruler\tCtrl+Alt+W");
  EXPECT_EQ(Send(lm::TM_GET_PANE_SIZES, &sizes), 1);
  EXPECT_EQ(height, 0);
  lm::PaneSizesRecord none{nullptr, nullptr};
  EXPECT_EQ(Send(lm::TM_GET_PANE_SIZES, &none), 0);
}

// The host lays its document window out around the panes: showing the
// palette shows the document's own rulers first, the palette spans the top
// band over the horizontal ruler, the vertical ruler stands right of the
// view beside the document's vertical ruler, and the view gives them their
// room; hiding the panes gives it back, the rulers staying.
TEST_F(TypeModuleTest, TheDocumentWindowMakesRoomForThePanesItDocks) {
  Start(true);
  lm::host::Ui& ui = host_.host().ui();
  lm::HostProcs& procs = host_.host().procs();
  procs.NewDocumentOfKind(lm::kDocumentIllustration);
  const int screenWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
  const int screenHeight = platform::GetSystemMetrics(platform::SM_CYSCREEN);
  const int bar = platform::GetSystemMetrics(platform::SM_CXVSCROLL);
  const auto clientOf = [&procs](lm::DialogWindow* window) {
    platform::RECT client{};
    platform::GetClientRect(static_cast<platform::HWND>(procs.GetDialogItemWindow(window, 0)), &client);
    return client;
  };
  const auto itemRect = [&procs](lm::DialogWindow* window, int32_t item) {
    lm::Rect16 rect{};
    procs.GetDialogItemRect(window, item, &rect);
    return rect;
  };

  EXPECT_EQ(procs.ShowDocumentRulers(-1), 0);
  Command(kCmdTextRuler);
  EXPECT_EQ(procs.ShowDocumentRulers(-1), 1);
  lm::DialogWindow* palette = procs.FindPalette(kTypeOwner, 99);
  ASSERT_NE(palette, nullptr);
  const lm::host::DocumentWindowLayout& layout = ui.LayOutDocumentWindow();
  ASSERT_TRUE(layout.laidOut);
  EXPECT_EQ(layout.rulers, 16);
  EXPECT_EQ(layout.topBand.bottom - layout.topBand.top, 36 + 16);
  EXPECT_EQ(layout.view.top, 36 + 16);
  EXPECT_EQ(layout.view.left, 16);  // the document's vertical ruler at its left
  EXPECT_EQ(layout.sideBand.left, 0);
  EXPECT_EQ(layout.sideBand.right, 16);
  EXPECT_EQ(layout.sideBand.top, 36);
  EXPECT_EQ(layout.view.right, screenWidth - bar);
  EXPECT_EQ(layout.scrollBar.left, screenWidth - bar);
  EXPECT_EQ(layout.view.bottom, screenHeight - bar);
  EXPECT_EQ(palette->left, 0);
  EXPECT_EQ(palette->top, 0);
  EXPECT_EQ(clientOf(palette).right, screenWidth);
  EXPECT_EQ(clientOf(palette).bottom, 36);
  EXPECT_EQ(itemRect(palette, 1205).right, screenWidth);  // the ruler runs the whole band

  Command(kCmdVerticalRuler);
  ui.LayOutDocumentWindow();
  lm::DialogWindow* vertical = procs.FindPalette(kTypeOwner, 3003);
  ASSERT_NE(vertical, nullptr);
  // The side band moves right of the view: the document's ruler, then the pane.
  EXPECT_EQ(layout.sideBand.right - layout.sideBand.left, 16 + 16);
  EXPECT_EQ(layout.sideBand.right, screenWidth - bar);
  EXPECT_EQ(layout.view.left, 0);
  EXPECT_EQ(layout.view.right, screenWidth - bar - 32);
  EXPECT_EQ(vertical->left, layout.sideBand.left + 16);
  EXPECT_EQ(vertical->top, 36);
  EXPECT_EQ(clientOf(vertical).bottom, layout.sideBand.bottom - layout.sideBand.top);
  EXPECT_EQ(itemRect(vertical, 1206).bottom, layout.sideBand.bottom - layout.sideBand.top);

  // Sizes out of the screen's coordinates keep both windows on it: the
  // height's low 16 bits, 65535, is cut to what the screen can hold.
  lm::PaneResizeRecord wild{-5, -1};
  EXPECT_EQ(Send(lm::TM_RESIZE_PANES, &wild), 1);
  EXPECT_GE(clientOf(palette).right, 1);
  EXPECT_EQ(vertical->top + clientOf(vertical).bottom, INT16_MAX);
  ui.LayOutDocumentWindow();
  EXPECT_EQ(clientOf(vertical).bottom, layout.sideBand.bottom - layout.sideBand.top);

  // The rulers message hides both windows and the view takes the room back;
  // it brings back both.
  Send(TM_SHOW_RULER_PANES, nullptr);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 99), nullptr);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 3003), nullptr);
  ui.LayOutDocumentWindow();
  EXPECT_EQ(layout.view.top, 16);
  EXPECT_EQ(layout.view.right, screenWidth - bar);
  Send(TM_SHOW_RULER_PANES, reinterpret_cast<void*>(1));
  EXPECT_NE(procs.FindPalette(kTypeOwner, 99), nullptr);
  EXPECT_NE(procs.FindPalette(kTypeOwner, 3003), nullptr);
  ui.LayOutDocumentWindow();
  EXPECT_EQ(layout.view.top, 36 + 16);
  EXPECT_EQ(layout.sideBand.right - layout.sideBand.left, 32);

  // Hiding the text ruler closes the palette with the vertical ruler.
  Command(kCmdTextRuler);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 99), nullptr);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 3003), nullptr);
  lm::PaneResizeRecord resize{600, 400};
  EXPECT_EQ(Send(lm::TM_RESIZE_PANES, &resize), 0);  // no palette to move
  // Opened from the Palettes menu with the panes hidden, the palette floats.
  Command(kCmdTypePalette);
  lm::DialogWindow* floating = procs.FindPalette(kTypeOwner, 99);
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(Send(lm::TM_RESIZE_PANES, &resize), 0);
  EXPECT_EQ(clientOf(floating).bottom, 36);
  EXPECT_EQ(clientOf(floating).right, 850);  // the template's width
}

// The panes go with the document's own rulers: hiding the rulers hides the
// panes and the menu reads Show again; showing them brings no pane back. A
// palette floating with no pane shown, or panes the host keeps modules off,
// stay as they are.
TEST_F(TypeModuleTest, HidingTheDocumentsRulersHidesThePanes) {
  Start(true);
  lm::HostProcs& procs = host_.host().procs();
  EXPECT_EQ(procs.ShowDocumentRulers(1), -1);  // no document
  procs.NewDocumentOfKind(lm::kDocumentIllustration);
  Command(kCmdTextRuler);
  Command(kCmdVerticalRuler);
  ASSERT_NE(procs.FindPalette(kTypeOwner, 3003), nullptr);
  EXPECT_EQ(procs.ShowDocumentRulers(0), 0);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 99), nullptr);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 3003), nullptr);
  EXPECT_EQ(WrittenPaneWord(), 0u);
  lm::MenuNode* ruler = Commands()[kCmdTextRuler];
  lm::MenuCommandRecord record{ruler, kCmdTextRuler};
  Send(lm::TM_MENU_ENABLE, &record);
  EXPECT_EQ(ruler->text, "Show Text Ruler\tCtrl+Alt+T");
  const lm::host::DocumentWindowLayout& layout = host_.host().ui().LayOutDocumentWindow();
  EXPECT_EQ(layout.rulers, 0);
  EXPECT_EQ(layout.view.top, 0);
  EXPECT_EQ(procs.ShowDocumentRulers(1), 1);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 99), nullptr);
  EXPECT_EQ(layout.view.top, 16);  // laid out again at once

  Command(kCmdTypePalette);
  procs.ShowDocumentRulers(0);
  procs.ShowDocumentRulers(1);
  EXPECT_NE(procs.FindPalette(kTypeOwner, 99), nullptr);

  Command(kCmdTextRuler);
  ASSERT_EQ(WrittenPaneWord(), 1u);
  host_.host().globals().panesSuppressed = 1;
  procs.ShowDocumentRulers(0);
  EXPECT_EQ(PaneState().paletteShown, 1);
  EXPECT_NE(procs.FindPalette(kTypeOwner, 99), nullptr);
  host_.host().globals().panesSuppressed = 0;
}

// While the host's pane-suppression byte is set the panes, their sizes,
// settings and ruler commands are left alone.
TEST_F(TypeModuleTest, SuppressedPanesAnswerNothingAndStayAsTheyAre) {
  Start();
  lm::HostProcs& procs = host_.host().procs();
  procs.NewDocumentOfKind(lm::kDocumentIllustration);
  Command(kCmdTextRuler);
  host_.host().globals().panesSuppressed = 1;
  int16_t width = -1;
  int16_t height = -1;
  lm::PaneSizesRecord sizes{&width, &height};
  EXPECT_EQ(Send(lm::TM_GET_PANE_SIZES, &sizes), 0);
  EXPECT_EQ(height, -1);
  lm::PaneResizeRecord resize{600, 400};
  EXPECT_EQ(Send(lm::TM_RESIZE_PANES, &resize), 0);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 99)->left, 0);
  Command(kCmdTextRuler);  // would hide the palette
  EXPECT_NE(procs.FindPalette(kTypeOwner, 99), nullptr);
  EXPECT_EQ(PaneState().paletteShown, 1);
  lm::SettingsStreamRecord settings{};
  Send(lm::TM_SETTINGS_SIZE, &settings);
  EXPECT_EQ(settings.size, 0);
  Send(lm::TM_SETTINGS_WRITE, &settings);
  EXPECT_EQ(settings.handled, 0);
  // The host's layout hears no band either: only the document's rulers take one.
  EXPECT_EQ(host_.host().ui().LayOutDocumentWindow().view.top, 16);

  host_.host().globals().panesSuppressed = 0;
  EXPECT_EQ(Send(lm::TM_GET_PANE_SIZES, &sizes), 1);
  EXPECT_EQ(height, 36);
  EXPECT_EQ(Send(lm::TM_RESIZE_PANES, &resize), 1);
  platform::RECT client{};
  platform::GetClientRect(static_cast<platform::HWND>(procs.GetDialogItemWindow(procs.FindPalette(kTypeOwner, 99), 0)),
                          &client);
  EXPECT_EQ(client.right, 600 + platform::GetSystemMetrics(platform::SM_CXVSCROLL));
}

// A document file placed as an object is opened for a moment with the
// panes suppressed: the palette it was saved with neither comes up nor is
// left waiting for the next document that opens.
TEST_F(TypeModuleTest, APlacedDocumentsStoredPanesAreLeftAlone) {
  Start();
  lm::HostProcs& procs = host_.host().procs();
  const lm::testing::TempFolder folder;
  const std::string saved = (folder / "with-palette.json").string();
  lm::host::LoadDocumentFile(host_.host(), std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json");
  Command(kCmdTextRuler);
  ASSERT_EQ(WrittenPaneWord(), 1u);
  ASSERT_EQ(procs.SaveDocumentToPath(0, 1, saved.c_str(), nullptr, 0), 0);
  Command(kCmdTextRuler);  // hidden in the document placed into
  lm::ObjectRef placed = -1;
  ASSERT_EQ(procs.ImportFileToObject(saved.c_str(), nullptr, &placed), 0);
  EXPECT_NE(placed, -1);
  EXPECT_EQ(host_.host().globals().panesSuppressed, 0);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 99), nullptr);
  host_.host().procs().BroadcastMessage(lm::TM_NOTIFY_DOCUMENT_OPENED, nullptr);
  EXPECT_EQ(WrittenPaneWord(), 0u);
  EXPECT_EQ(procs.FindPalette(kTypeOwner, 99), nullptr);
}

// The palette's divider before the tab toolbar is a sunken frame: shadow on
// its left column, white on its right.
TEST_F(TypeModuleTest, ThePalettesDividerIsDrawnSunken) {
  Start();
  lm::HostProcs& procs = host_.host().procs();
  procs.NewDocumentOfKind(lm::kDocumentIllustration);
  Command(kCmdTextRuler);
  lm::DialogWindow* palette = procs.FindPalette(kTypeOwner, 99);
  ASSERT_NE(palette, nullptr);
  auto* divider = static_cast<platform::HWND>(procs.GetDialogItemWindow(palette, 1207));
  ASSERT_NE(divider, nullptr);
  platform::RECT client{};
  platform::GetClientRect(divider, &client);
  EXPECT_EQ(client.right, 2);
  EXPECT_EQ(client.bottom, 18);
  platform::InvalidateRect(divider, nullptr, platform::TRUE);
  platform::UpdateWindow(divider);
  platform::HDC dc = platform::GetDC(divider);
  const platform::COLORREF shadow = platform::GetSysColor(platform::COLOR_BTNSHADOW);
  for (int y : {1, 9, 17}) {
    EXPECT_EQ(platform::GetPixel(dc, 0, y), shadow) << y;
    EXPECT_EQ(platform::GetPixel(dc, 1, y), 0xFFFFFFu) << y;
  }
  platform::ReleaseDC(divider, dc);
}

TEST_F(TypeModuleTest, ADefaultRecordOfAnotherFormIsReportedAndLeftAlone) {
  lm::HostProcs& procs = host_.host().procs();
  const lm::PrefBlock block = procs.NewPrefBlock(kTypeOwner, kPrefDefaults);
  ASSERT_NE(block, 0);
  ASSERT_NE(procs.SetPrefBlockSize(block, 600), 0);
  std::memset(procs.GetPrefBlockData(block), 0x5A, 600);
  Start();
  EXPECT_EQ(host_.host().alerts().shown().size(), 1u);
  const lm::PrefBlock after = procs.FindPrefBlock(kTypeOwner, kPrefDefaults, lm::kAnyPrefBlockSize);
  ASSERT_NE(after, 0);
  EXPECT_EQ(procs.GetPrefBlockSize(after), 600);
  EXPECT_EQ(static_cast<const uint8_t*>(procs.GetPrefBlockData(after))[599], 0x5A);
}

}  // namespace

namespace {

TEST_F(TypeModuleTest, ThePaletteOpensOnceForADocumentAndFollowsTheNotices) {
  Start();
  lm::CreatePaletteRecord record{};
  EXPECT_EQ(Send(lm::TM_CREATE_PALETTE, &record), 0);
  EXPECT_EQ(record.opened, 0);
  EXPECT_EQ(record.window, nullptr);

  lm::HostProcs& procs = host_.host().procs();
  procs.NewDocumentOfKind(lm::kDocumentIllustration);
  lm::CreatePaletteRecord first{}, second{};
  Send(lm::TM_CREATE_PALETTE, &first);
  Send(lm::TM_CREATE_PALETTE, &second);
  ASSERT_EQ(first.opened, 1);
  ASSERT_NE(first.window, nullptr);
  EXPECT_EQ(second.opened, 1);
  EXPECT_EQ(second.window, first.window);
  EXPECT_EQ(host_.host().ui().FindPalette(kTypeOwner, 99), first.window);

  // The size field shows the type of new text; a notice puts back what the user left typed.
  char shown[64] = {};
  procs.GetDialogItemText(first.window, 1118, shown, sizeof shown);
  EXPECT_STRNE(shown, "");
  procs.SetDialogItemText(first.window, 1118, "99");
  procs.BroadcastMessage(lm::TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
  char again[64] = {};
  procs.GetDialogItemText(first.window, 1118, again, sizeof again);
  EXPECT_STREQ(again, shown);
}

}  // namespace

namespace {

// A bold step replayed from its parameters: without its value it is not
// played; with it the selected text turns bold.
TEST_F(TypeModuleTest, ABoldStepIsReplayedOnlyWithItsValue) {
  Start();
  using fontstyler_test::DocumentOf;
  using fontstyler_test::TextObject;
  const lm::DocumentRef document =
      lm::host::LoadDocumentText(host_.host(), DocumentOf({TextObject(72, "Hello", {{0, false}})}).dump());
  const lm::ObjectRef text = lm::host::ObjectAtPath(host_.host(), "/pages/0/layers/0/objects/0");
  ASSERT_EQ(host_.host().documents().Select(text), 0);
  lm::ActionService& actions = *host_.host().services().action;
  const auto bold = [&] {
    const std::string saved = lm::host::SaveDocumentText(host_.host(), document);
    return nlohmann::json::parse(saved)["pages"][0]["layers"][0]["objects"][0]["content"]["styles"][0].value("style",
                                                                                                             0);
  };
  for (const bool withValue : {false, true}) {
    lm::ActionWriter* writer = actions.NewWriter();
    ASSERT_NE(writer, nullptr);
    actions.PutInteger(writer, 25116, 8000010);
    if (withValue) actions.PutBoolean(writer, 29901, 1);
    lm::ActionDescriptor* descriptor = nullptr;
    ASSERT_EQ(actions.CloseWriter(0, writer, &descriptor), 0);
    lm::ActionPlayRecord play{lm::kReplayNoDialogs, kActionBold, &descriptor, 0};
    EXPECT_EQ(Send(lm::TM_ACTION_PLAY, &play), 1);
    EXPECT_EQ(play.result == 0, withValue);
    EXPECT_EQ(bold(), withValue ? 1 : 0);
    if (descriptor != nullptr) actions.DisposeDescriptor(descriptor);
  }
}

}  // namespace
