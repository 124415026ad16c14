// Modal dialogs from a module's template, driven by the user script, and
// menu commands routed to their owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_probe_messages.h"
#include "host/alerts.h"
#include "host/host.h"
#include "host/memory.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/module_resources.h"
#include "sdk/procs/dialog_resize_events.h"
#include "sdk/resource_bitmap.h"

namespace {

using dialogprobe::EventLog;
using dialogprobe::Settings;
using lm::host::UserAction;
using ::testing::ElementsAre;

class UiDialogTest : public ::testing::Test {
 protected:
  UiDialogTest() {
    fixture_.Start({"dialogprobe"});
    probe_ = fixture_.tools().Find(dialogprobe::kCode);
  }
  lm::host::Ui& ui() { return fixture_.host().ui(); }
  lm::host::UserScript& script() { return ui().script(); }
  int32_t RunOptions() { return fixture_.Send(probe_, dialogprobe::kRunOptions); }
  Settings settings() {
    Settings out;
    fixture_.Send(probe_, dialogprobe::kGetSettings, &out);
    return out;
  }
  // The probe's options dialog as palette 5.
  lm::PaletteRecord ProbePalette() {
    lm::PaletteRecord record{};
    record.dialog.instance = fixture_.tools().Get(probe_)->resources;
    record.dialog.id = dialogprobe::kOptionsDialog;
    record.owner = dialogprobe::kCode;
    record.stateId = 5;
    return record;
  }
  EventLog TakeEvents() {
    EventLog log;
    fixture_.Send(probe_, dialogprobe::kTakeEvents, &log);
    return log;
  }

  lm::testing::ModuleHost fixture_;
  int16_t probe_ = -1;
};

TEST_F(UiDialogTest, OkHandsTheScriptedValuesBackToTheModule) {
  script()
      .TypeText(dialogprobe::kRadius, "250")  // above the field's maximum: the module sees 100
      .TypeText(dialogprobe::kName, "deep")
      .PressItem(dialogprobe::kSmooth)
      .SetValue(dialogprobe::kMode, 2)
      .SetValue(dialogprobe::kStrength, 0.75)
      .PressItem(dialogprobe::kOk);
  EXPECT_EQ(RunOptions(), 1);
  EXPECT_TRUE(script().empty());

  const Settings now = settings();
  EXPECT_EQ(now.radius, 100.0);
  EXPECT_STREQ(now.name, "deep");
  EXPECT_TRUE(now.smooth);
  EXPECT_EQ(now.mode, 2);
  EXPECT_EQ(now.strength, 0.75);

  // What the user saw: the module's values after its set-up, from the template's title.
  ASSERT_EQ(ui().shownDialogs().size(), 1u);
  const lm::host::ShownDialog& shown = ui().shownDialogs()[0];
  EXPECT_EQ(shown.id, dialogprobe::kOptionsDialog);
  EXPECT_EQ(shown.title, "Probe Options");
  EXPECT_EQ(shown.owner, dialogprobe::kCode);
  EXPECT_EQ(shown.result, 1);
  EXPECT_EQ(shown.OpenedItem(dialogprobe::kRadius)->text, "10");
  EXPECT_EQ(shown.OpenedItem(dialogprobe::kName)->text, "plain");
  EXPECT_FALSE(shown.OpenedItem(dialogprobe::kStrength)->enabled);
  EXPECT_EQ(shown.OpenedItem(dialogprobe::kLabel)->text, "Radius:");
}

// The dialog in front is the innermost modal dialog while it runs (here as
// its OK is pressed), and none outside it.
platform::HWND gFrontSeen = nullptr;
platform::HWND gWindowSeen = nullptr;
int32_t NoteFrontDialog(lm::DialogWindow* window, int32_t, uint32_t code, void*) {
  if (code == lm::TM_DIALOG_ITEM_HIT) {
    gFrontSeen = lm::host::CurrentHost().procs().GetActiveDialog();
    gWindowSeen = window->window;
  }
  return 0;
}

TEST_F(UiDialogTest, TheActiveDialogIsTheModalDialogRunning) {
  lm::HostProcs& procs = fixture_.host().procs();
  EXPECT_EQ(procs.GetActiveDialog(), nullptr);
  lm::DialogRecord record{};
  record.instance = fixture_.tools().Get(probe_)->resources;
  record.id = dialogprobe::kOptionsDialog;
  record.proc = &NoteFrontDialog;
  EXPECT_EQ(procs.RunModalDialog(&record), 1);
  ASSERT_NE(gWindowSeen, nullptr);
  EXPECT_EQ(gFrontSeen, gWindowSeen);
  EXPECT_EQ(procs.GetActiveDialog(), nullptr) << "none once it closed";
}

TEST_F(UiDialogTest, CancelOrEscapeLeavesTheModulesValuesAsTheyWere) {
  const Settings before = settings();
  struct Case {
    const char* name;
    void (*finish)(lm::host::UserScript&);
  } cases[] = {
      {"cancel", [](lm::host::UserScript& s) { s.PressItem(dialogprobe::kCancel); }},
      {"escape", [](lm::host::UserScript& s) { s.PressKey(lm::kKeyEscape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script()
        .TypeText(dialogprobe::kRadius, "42")
        .TypeText(dialogprobe::kName, "changed")
        .PressItem(dialogprobe::kSmooth);
    c.finish(script());
    EXPECT_EQ(RunOptions(), 0);
    const Settings after = settings();
    EXPECT_EQ(after.radius, before.radius);
    EXPECT_STREQ(after.name, before.name);
    EXPECT_EQ(after.smooth, before.smooth);
    EXPECT_EQ(ui().shownDialogs().back().result, 0);
  }
}

TEST_F(UiDialogTest, UnscriptedDialogsAreAnsweredWithOk) {
  EXPECT_EQ(RunOptions(), 1);
  EXPECT_EQ(settings().radius, 10.0);
  // Return presses OK too.
  script().TypeText(dialogprobe::kRadius, "7").PressKey(lm::kKeyReturn);
  EXPECT_EQ(RunOptions(), 1);
  EXPECT_EQ(settings().radius, 7.0);
}

TEST_F(UiDialogTest, ItemEventsArriveInOrder) {
  TakeEvents();
  script().SetValue(dialogprobe::kMode, 2).TypeText(dialogprobe::kName, "x").PressItem(dialogprobe::kOk);
  RunOptions();
  const EventLog log = TakeEvents();
  EXPECT_THAT(log.codes,
              ElementsAre(lm::TM_DIALOG_INIT, lm::TM_DIALOG_OPENED, lm::TM_DIALOG_CHANGED, lm::TM_DIALOG_ITEM_HIT,
                          lm::TM_DIALOG_CHANGED, lm::TM_DIALOG_ITEM_HIT, lm::TM_DIALOG_CLOSING));
  EXPECT_THAT(log.items,
              ElementsAre(0, 0, dialogprobe::kMode, dialogprobe::kMode, dialogprobe::kName, dialogprobe::kOk, 0));
  // The mode hit enabled the strength slider.
  EXPECT_TRUE(ui().shownDialogs().back().closed[6].enabled);
}

TEST_F(UiDialogTest, ANumberFieldsValueFollowsTheTextAsItIsTyped) {
  TakeEvents();
  // Each CHANGED shows the value the procedure reads at that moment: a text
  // that is not (yet) a number leaves the last number, one past the range is
  // clamped. Cancel: the module keeps its own setting.
  script()
      .TypeText(dialogprobe::kRadius, "42")
      .TypeText(dialogprobe::kRadius, "4x")
      .TypeText(dialogprobe::kRadius, " 7 ")
      .TypeText(dialogprobe::kRadius, "")
      .TypeText(dialogprobe::kRadius, "1e9")
      .PressItem(dialogprobe::kCancel);
  EXPECT_EQ(RunOptions(), 0);
  EXPECT_THAT(TakeEvents().changedValues, ElementsAre(42.0, 42.0, 7.0, 7.0, 100.0));
  EXPECT_EQ(settings().radius, 10.0);
}

// A text given to a popup picks the entry it names, as a value would; a
// text no entry names is reported and changes nothing.
TEST_F(UiDialogTest, APopupTakesTheEntryItsTextNames) {
  script().TypeText(dialogprobe::kMode, "Best").PressItem(dialogprobe::kOk);
  EXPECT_EQ(RunOptions(), 1);
  EXPECT_EQ(settings().mode, 2);
  EXPECT_TRUE(ui().missingTemplates().empty());

  script().TypeText(dialogprobe::kMode, "Fast").TypeText(dialogprobe::kMode, "Slow").PressItem(dialogprobe::kOk);
  EXPECT_EQ(RunOptions(), 1);
  EXPECT_EQ(settings().mode, 1);
  EXPECT_THAT(ui().missingTemplates(),
              ElementsAre("entry \"Slow\" of popup item " + std::to_string(dialogprobe::kMode) + " of dialog " +
                          std::to_string(dialogprobe::kOptionsDialog) + " (its entries: \"Fast\", \"Best\")"));
}

TEST_F(UiDialogTest, DisabledItemsCannotBeReached) {
  // Strength is disabled while the mode is Fast: the user's attempt does nothing.
  script().SetValue(dialogprobe::kStrength, 0.9).PressItem(dialogprobe::kOk);
  EXPECT_EQ(RunOptions(), 1);
  EXPECT_EQ(settings().strength, 0.5);
  EXPECT_THAT(ui().missingTemplates(),
              ElementsAre("item 105 of dialog 1000: the item is disabled; nothing is selected"));
}

TEST_F(UiDialogTest, AMissingTemplateIsNotAnAcceptedDialog) {
  lm::DialogRecord record{};
  record.instance = fixture_.tools().Get(probe_)->resources;
  record.id = 4242;
  EXPECT_EQ(fixture_.host().procs().RunModalDialog(&record), 0);
  EXPECT_THAT(ui().missingTemplates(), ElementsAre("dialogprobe:4242"));
  EXPECT_TRUE(ui().shownDialogs().empty());
}

TEST_F(UiDialogTest, APaletteOpensOncePerOwnerAndId) {
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record = ProbePalette();
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(procs.OpenPaletteDialog(&record, 0, 0), palette);
  EXPECT_EQ(procs.FindPalette(dialogprobe::kCode, 5), palette);
  EXPECT_EQ(procs.FindPalette(dialogprobe::kCode, 6), nullptr);
  procs.SetDialogItemText(palette, dialogprobe::kLabel, "Depth:");
  char text[16];
  procs.GetDialogItemText(palette, dialogprobe::kLabel, text, sizeof text);
  EXPECT_STREQ(text, "Depth:");
  EXPECT_EQ(procs.IsDialogItemVisible(palette, 0), 1);
  EXPECT_EQ(procs.IsDialogItemVisible(palette, dialogprobe::kLabel), 1);
  procs.HideDialogItem(palette, dialogprobe::kLabel);
  EXPECT_EQ(procs.IsDialogItemVisible(palette, dialogprobe::kLabel), 0);
  EXPECT_EQ(procs.IsDialogItemVisible(palette, 9999), 0);
  procs.ClosePalette(palette);
  EXPECT_EQ(procs.IsDialogItemVisible(palette, 0), 0);
  EXPECT_EQ(procs.FindPalette(dialogprobe::kCode, 5), nullptr);
  EXPECT_EQ(procs.GetDialogUserData(palette), nullptr);
}

// A palette's saved state holds where it is and its size; opened again, it
// takes the size it was saved with.
TEST_F(UiDialogTest, APalettesSavedStateKeepsItsPlaceAndSize) {
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record = ProbePalette();
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  const double size[2] = {300, 210};
  const size_t before = ui().dialogEvents().size();
  ASSERT_EQ(lm::host::ResizePaletteNamed(fixture_.host(), dialogprobe::kOptionsDialog, size), "");
  // The palette is told once that it took its new size.
  size_t told = 0;
  for (size_t i = before; i < ui().dialogEvents().size(); ++i)
    told += ui().dialogEvents()[i].code == lm::TM_DIALOG_RESIZED;
  EXPECT_EQ(told, 1u);
  procs.SaveWindowState(palette, dialogprobe::kCode, 5, 0, 0, 0, 0, 0);
  lm::WindowState state{};
  ASSERT_EQ(procs.GetWindowState(dialogprobe::kCode, 5, &state), 1);
  EXPECT_EQ(std::vector<int32_t>({state.left, state.top, state.width, state.height, state.open}),
            std::vector<int32_t>({10, 20, 300, 210, 1}));
  procs.ClosePalette(palette);
  palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(std::vector<int32_t>({palette->width, palette->height}), std::vector<int32_t>({300, 210}));
  procs.ClosePalette(palette);
}

// A dialog's private data grows only within the memory's limit, as any
// allocation; shrinking needs no room.
TEST_F(UiDialogTest, PrivateDataGrowsOnlyWithinTheMemoryLimit) {
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record = ProbePalette();
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  lm::host::Memory& memory = fixture_.host().memory();
  const uint64_t limit = memory.limit();
  ASSERT_EQ(procs.SetDialogPrivateDataSize(palette, 64), 1);
  memory.SetLimit(memory.liveBytes() + 16);
  EXPECT_EQ(procs.SetDialogPrivateDataSize(palette, 96), 0);
  EXPECT_EQ(procs.GetDialogPrivateDataSize(palette), 64u) << "a refused size keeps the data it had";
  EXPECT_EQ(procs.SetDialogPrivateDataSize(palette, 80), 1);
  EXPECT_EQ(procs.SetDialogPrivateDataSize(palette, 8), 1);
  memory.SetLimit(limit);
  EXPECT_EQ(procs.GetDialogPrivateDataSize(palette), 8u);
  procs.ClosePalette(palette);
}

TEST_F(UiDialogTest, StaleWindowsAreRefused) {
  lm::HostProcs& procs = fixture_.host().procs();
  auto* bogus = reinterpret_cast<lm::DialogWindow*>(&procs);
  procs.SetDialogItemValue(bogus, 1, 2.0);
  EXPECT_EQ(procs.GetDialogItemValue(bogus, 1), 0.0);
  EXPECT_EQ(procs.GetDialogUserData(bogus), nullptr);
  char text[8] = "keep";
  procs.GetDialogItemText(bogus, 1, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST_F(UiDialogTest, MenuCommandsGoToTheOwner) {
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kAddCommand, nullptr, 1185), 1);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kAddCommand, nullptr, 9999), 0);  // no such host menu
  EXPECT_THAT(ui().MenuTexts(1185), ElementsAre("Probe Command"));

  EXPECT_EQ(ui().ChooseMenuItem(1185, "Probe Command"), 42);
  EventLog log;
  fixture_.Send(probe_, dialogprobe::kTakeCommands, &log);
  EXPECT_THAT(log.codes, ElementsAre(lm::TM_MENU_ENABLE, lm::TM_MENU_COMMAND));
  EXPECT_THAT(log.items, ElementsAre(dialogprobe::kCommandNumber, dialogprobe::kCommandNumber));

  // The owner disables it: the user cannot choose it.
  fixture_.Send(probe_, dialogprobe::kDisableCommand, nullptr, 1);
  EXPECT_EQ(ui().ChooseMenuItem(1185, dialogprobe::kCommandNumber), -1);
  fixture_.Send(probe_, dialogprobe::kTakeCommands, &log);
  EXPECT_THAT(log.codes, ElementsAre(lm::TM_MENU_ENABLE));

  EXPECT_EQ(ui().ChooseMenuItem(1185, "No Such Item"), -1);

  // A scripted choice made while no dialog runs.
  fixture_.Send(probe_, dialogprobe::kDisableCommand, nullptr, 0);
  script().ChooseMenu(1185, "Probe Command");
  script().RunPending();
  fixture_.Send(probe_, dialogprobe::kTakeCommands, &log);
  EXPECT_THAT(log.codes, ElementsAre(lm::TM_MENU_ENABLE, lm::TM_MENU_COMMAND));
}

TEST_F(UiDialogTest, ProgressStopsWhenTheScriptCancels) {
  dialogprobe::LongWork work;
  work.steps = 10;
  script().CancelProgressAt(4);
  fixture_.Send(probe_, dialogprobe::kLongWork, &work);
  EXPECT_TRUE(work.stopped);
  EXPECT_EQ(work.done, 4);
  EXPECT_EQ(ui().status().field(3), "Stopped");
  EXPECT_FALSE(ui().status().progress().active);

  dialogprobe::LongWork whole;
  whole.steps = 3;
  std::vector<double> bar;
  ui().status().SetProgressCallback([&](const lm::host::ProgressState& state) { bar.push_back(state.fraction()); });
  fixture_.Send(probe_, dialogprobe::kLongWork, &whole);
  EXPECT_FALSE(whole.stopped);
  EXPECT_EQ(whole.done, 3);
  EXPECT_EQ(ui().status().field(3), "Done");
  ASSERT_FALSE(bar.empty());
  EXPECT_DOUBLE_EQ(bar.back(), 1.0);
}

// Pictures for a tab item's tabs come from a module's bitmap resources, all
// of one size; a tab the item lacks, another kind of item or a resource that
// is not there change nothing.
TEST_F(UiDialogTest, ATabItemsTabsTakeBitmapsOfOneSizeAsPictures) {
  static constexpr auto kSquare =
      lm::MakeResourceBitmap<6, 6>([](int32_t x, int32_t y) { return x == 0 && y == 0 ? 0xFF00FFu : 0x0000FFu; });
  static constexpr auto kWide = lm::MakeResourceBitmap<9, 6>([](int32_t, int32_t) { return 0x00FF00u; });
  static constexpr lm::BlobResource kBlobs[] = {{"BITMAP", 31, kSquare.data(), kSquare.size()},
                                                {"BITMAP", 32, kWide.data(), kWide.size()},
                                                {"RCDATA", 33, kSquare.data(), kSquare.size()}};
  static const lm::ModuleResources kResources{.name = "pictures", .blobs = lm::ResourceList(kBlobs)};
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record = ProbePalette();
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(procs.SetTabItemIcon(palette, dialogprobe::kLabel, 1, &kResources, 31), 0);  // not tabs yet
  lm::MenuHandle menu = procs.NewMenu("TABS", 0, 0);
  for (const char* name : {"One", "Two"}) procs.InsertItemIntoMenu(menu, procs.NewMenuItem(name, 0, 0), -1);
  lm::ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = dialogprobe::kLabel;
  ASSERT_EQ(procs.InitTabItem(palette, dialogprobe::kLabel, &source), 1);
  const auto image = [&](int tab) {
    platform::TCITEMA read{platform::TCIF_IMAGE, 0, 0, nullptr, 0, -2, 0};
    platform::SendMessageA(palette->Item(dialogprobe::kLabel)->window, platform::TCM_GETITEMA, platform::WPARAM(tab),
                           platform::LPARAM(&read));
    return read.iImage;
  };
  struct Case {
    int32_t tab, bitmap;
    uint8_t answer;
    int first, second;
  };
  constexpr Case kCases[] = {
      {0, 31, 0, -1, -1},                     // tabs count from 1
      {3, 31, 0, -1, -1},                     // no third tab
      {2, 40, 0, -1, -1},                     // no such resource
      {2, 33, 0, -1, -1},                     // not a bitmap
      {2, 31, 1, -1, 0},  {1, 32, 0, -1, 0},  // another size than the pictures the item has
      {1, 31, 1, 1, 0},   {2, 0, 1, 1, -1},   // taken away
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(procs.SetTabItemIcon(palette, dialogprobe::kLabel, c.tab, &kResources, c.bitmap), c.answer)
        << c.tab << " " << c.bitmap;
    EXPECT_EQ(image(0), c.first) << c.tab << " " << c.bitmap;
    EXPECT_EQ(image(1), c.second) << c.tab << " " << c.bitmap;
  }
  procs.ClosePalette(palette);
}

// What an item's window shows at (x, y) of the probe's picture in its
// middle, once the palette has painted.
platform::COLORREF PicturePixel(lm::DialogWindow* palette, int16_t id, int x, int y) {
  const lm::DialogItem& item = *palette->Item(id);
  const int left = (item.rect.right - item.rect.left - dialogprobe::kPictureWidth) / 2;
  const int top = (item.rect.bottom - item.rect.top - dialogprobe::kPictureHeight) / 2;
  platform::UpdateWindow(palette->window);
  const platform::HDC dc = platform::GetDC(item.window);
  const platform::COLORREF pixel = platform::GetPixel(dc, left + x, top + y);
  platform::ReleaseDC(item.window, dc);
  return pixel;
}

// A picture button shows its module's bitmap in the middle of its item: as
// it is when off, inverted when on, and with every other pixel given to the
// face colour when it cannot be used.
TEST_F(UiDialogTest, APictureButtonShowsItsBitmapInItsThreeStates) {
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record = ProbePalette();
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  {
    lm::host::Tools::CallerScope caller(fixture_.host().tools(), probe_);
    ASSERT_EQ(procs.InitPictureButtonItem(palette, dialogprobe::kLabel, dialogprobe::kPictureBitmap), 1);
  }
  const auto shown = [&](int x, int y) { return PicturePixel(palette, dialogprobe::kLabel, x, y); };
  const platform::COLORREF face = platform::GetSysColor(platform::COLOR_BTNFACE);
  const platform::COLORREF red = platform::RGB(255, 0, 0), blue = platform::RGB(0, 0, 255);
  EXPECT_EQ(shown(0, 0), red);
  EXPECT_EQ(shown(3, 2), blue);
  EXPECT_EQ(shown(-1, 0), face);  // beside the picture, the item's face
  procs.SetDialogItemValue(palette, dialogprobe::kLabel, 1.0);
  EXPECT_EQ(shown(0, 0), platform::RGB(0, 255, 255));
  EXPECT_EQ(shown(3, 2), platform::RGB(255, 255, 0));
  procs.SetDialogItemValue(palette, dialogprobe::kLabel, 0.0);
  procs.DisableDialogItem(palette, dialogprobe::kLabel);
  EXPECT_EQ(shown(0, 0), face);
  EXPECT_EQ(shown(1, 0), blue);
  EXPECT_EQ(shown(0, 1), blue);
  EXPECT_EQ(shown(1, 1), face);
  procs.ClosePalette(palette);
}

// A pop-up of pictures shows its chosen entry's bitmap at the left of its
// field, greyed when it cannot be used; with no entry chosen, or one past
// its pictures, the field is empty. Its entries keep their names.
TEST_F(UiDialogTest, APopupOfPicturesShowsItsChosenEntrysBitmap) {
  static constexpr auto kRed = lm::MakeResourceBitmap<5, 3>([](int32_t, int32_t) { return 0xFF0000u; });
  static constexpr auto kBlue = lm::MakeResourceBitmap<5, 3>([](int32_t, int32_t) { return 0x0000FFu; });
  static constexpr lm::BlobResource kBlobs[] = {{"BITMAP", 51, kRed.data(), kRed.size()},
                                                {"BITMAP", 52, kBlue.data(), kBlue.size()}};
  static const lm::ModuleResources kResources{.name = "pictures", .blobs = lm::ResourceList(kBlobs)};
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record = ProbePalette();
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  lm::MenuHandle menu = procs.NewMenu("PICS", 0, 0);
  for (const char* name : {"Red", "Blue", "Green"}) procs.InsertItemIntoMenu(menu, procs.NewMenuItem(name, 0, 0), -1);
  lm::ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = dialogprobe::kLabel;
  source.pictures = &kResources;
  source.firstPicture = 51;
  source.lastPicture = 52;
  ASSERT_EQ(procs.InitPopupItem(palette, dialogprobe::kLabel, &source), 1);
  const lm::DialogItem& item = *palette->Item(dialogprobe::kLabel);
  const auto shown = [&](int x) {
    platform::UpdateWindow(palette->window);
    platform::RECT client{};
    platform::GetClientRect(item.window, &client);
    const platform::HDC dc = platform::GetDC(item.window);
    // The field is the item inset by 3 across and 2 down; the picture at its left, centred down it.
    const platform::COLORREF pixel = platform::GetPixel(dc, 3 + x, 2 + (client.bottom - 4 - 3) / 2 + 1);
    platform::ReleaseDC(item.window, dc);
    return pixel;
  };
  const platform::COLORREF white = platform::RGB(255, 255, 255), face = platform::GetSysColor(platform::COLOR_BTNFACE);
  const platform::COLORREF red = platform::RGB(255, 0, 0), blue = platform::RGB(0, 0, 255);
  struct Case {
    double value;
    bool enabled;
    platform::COLORREF first, second, past;  // at x 0, 1 and 5 of the picture
  };
  const Case kCases[] = {
      {1, true, red, red, white},
      {2, true, blue, blue, white},
      {3, true, white, white, white},  // an entry with no picture
      {2, false, blue, face, face},    // greyed: every other pixel the face's
  };
  for (const Case& c : kCases) {
    procs.SetDialogItemValue(palette, dialogprobe::kLabel, c.value);
    if (c.enabled) {
      procs.EnableDialogItem(palette, dialogprobe::kLabel);
    } else {
      procs.DisableDialogItem(palette, dialogprobe::kLabel);
    }
    EXPECT_EQ(shown(0), c.first) << c.value;
    EXPECT_EQ(shown(1), c.second) << c.value;
    EXPECT_EQ(shown(5), c.past) << c.value;
  }
  ASSERT_NE(item.source, nullptr);
  EXPECT_EQ(item.source->items[1]->text, "Blue");
  procs.ClosePalette(palette);
}

// A check box given its off, on and disabled bitmaps through the messages a
// module sends its window shows the one of its state; with no disabled
// bitmap, the shown one greyed.
TEST_F(UiDialogTest, APictureCheckBoxShowsTheBitmapOfItsState) {
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record = ProbePalette();
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(procs.InitCheckBoxItem(palette, dialogprobe::kLabel), 1);
  const lm::DialogItem& item = *palette->Item(dialogprobe::kLabel);
  const auto instance = platform::WPARAM(reinterpret_cast<uintptr_t>(fixture_.tools().Get(probe_)->resources));
  const auto give = [&](uint32_t look, int32_t bitmap) {
    return platform::SendMessageA(item.window, look, instance, bitmap);
  };
  ASSERT_EQ(give(lm::HCM_SET_IMAGE_OFF, dialogprobe::kPictureBitmap), 1);
  ASSERT_EQ(give(lm::HCM_SET_IMAGE_ON, dialogprobe::kOnPictureBitmap), 1);
  const auto shown = [&](int x, int y) { return PicturePixel(palette, dialogprobe::kLabel, x, y); };
  const platform::COLORREF face = platform::GetSysColor(platform::COLOR_BTNFACE);
  const platform::COLORREF red = platform::RGB(255, 0, 0), blue = platform::RGB(0, 0, 255);
  const platform::COLORREF green = platform::RGB(0, 255, 0), black = platform::RGB(0, 0, 0);
  struct Case {
    double value;
    bool enabled;
    bool disabledBitmap;
    platform::COLORREF corner, inside;
  };
  const Case cases[] = {
      {0.0, true, false, red, blue},   {1.0, true, false, green, green}, {1.0, false, false, face, green},
      {0.0, false, false, face, blue}, {0.0, false, true, black, black}, {1.0, false, true, black, black},
  };
  for (const Case& c : cases) {
    if (c.disabledBitmap) give(lm::HCM_SET_IMAGE_DISABLED, dialogprobe::kDisabledPictureBitmap);
    procs.SetDialogItemValue(palette, dialogprobe::kLabel, c.value);
    if (c.enabled) {
      procs.EnableDialogItem(palette, dialogprobe::kLabel);
    } else {
      procs.DisableDialogItem(palette, dialogprobe::kLabel);
    }
    SCOPED_TRACE(testing::Message() << "value " << c.value << (c.enabled ? " enabled" : " disabled"));
    EXPECT_EQ(shown(0, 0), c.corner);
    EXPECT_EQ(shown(1, 0), c.inside);
    EXPECT_EQ(shown(-1, 0), face);
  }
  // Any other message goes on to the check box.
  EXPECT_EQ(platform::SendMessageA(item.window, platform::BM_GETCHECK, 0, 0), platform::BST_CHECKED);
  procs.ClosePalette(palette);
}

}  // namespace

// A colour control over the module's own record and a picture item: the
// user's colour goes into the record in place, with one change event, and a
// colour outside 0xRRGGBB is not taken.
lm::ColorRecord gSwatch{};
int32_t gSwatchChanges = 0;
int32_t SwatchProc(lm::DialogWindow* window, int32_t item, uint32_t code, void*) {
  lm::HostProcs& procs = lm::host::CurrentHost().procs();
  if (code == lm::TM_DIALOG_INIT) {
    procs.InitColorItem(window, dialogprobe::kLabel, &gSwatch);
    procs.InitPictureButtonItem(window, dialogprobe::kName, 1);
    procs.HideDialogItem(window, dialogprobe::kName);
    return 1;
  }
  if (code == lm::TM_DIALOG_ITEM_CHANGED && item == dialogprobe::kLabel) ++gSwatchChanges;
  return 0;
}

TEST_F(UiDialogTest, AColourControlEditsTheModulesColourInPlace) {
  lm::HostProcs& procs = fixture_.host().procs();
  const lm::RGBColor16 red{65535, 0, 0};
  procs.SetColorRGB(&red, &gSwatch);
  lm::DialogRecord record{};
  record.instance = fixture_.tools().Get(probe_)->resources;
  record.id = dialogprobe::kOptionsDialog;
  record.proc = &SwatchProc;
  script().SetValue(dialogprobe::kLabel, 0x1000000).SetValue(dialogprobe::kLabel, 0x0000FF).PressItem(dialogprobe::kOk);
  EXPECT_EQ(procs.RunModalDialog(&record), 1);
  lm::RGBColor16 now{};
  procs.GetColorRGB(&gSwatch, &now);
  EXPECT_EQ(now.red, 0);
  EXPECT_EQ(now.blue, 65535);
  EXPECT_EQ(gSwatchChanges, 1);
  // The colour out of range is what the user could not do.
  ASSERT_EQ(ui().missingTemplates().size(), 1u);
  EXPECT_NE(ui().missingTemplates()[0].find("colour"), std::string::npos);
  const lm::host::ShownDialog& shown = ui().shownDialogs().back();
  EXPECT_EQ(shown.OpenedItem(dialogprobe::kLabel)->kind, lm::DialogItemKind::kColor);
  EXPECT_EQ(shown.OpenedItem(dialogprobe::kLabel)->value, double(0xFF0000));
  EXPECT_EQ(shown.OpenedItem(dialogprobe::kName)->kind, lm::DialogItemKind::kPicture);
  EXPECT_FALSE(shown.OpenedItem(dialogprobe::kName)->visible);
}
