// Dialog items as platform windows, and what the command line asks of
// dialogs: answers for items and a picture of each dialog shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_probe_messages.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host_testing/module_host.h"
#include "platform/windows.h"

namespace {

using dialogprobe::Settings;
using dialogprobe::WindowReadings;

class UiWindowsTest : public ::testing::Test {
 protected:
  UiWindowsTest() {
    fixture_.Start({"dialogprobe"});
    probe_ = fixture_.tools().Find(dialogprobe::kCode);
  }
  ~UiWindowsTest() override { lm::host::CommandLineDialogSettings() = {}; }
  lm::host::Ui& ui() { return fixture_.host().ui(); }
  Settings settings() {
    Settings out;
    fixture_.Send(probe_, dialogprobe::kGetSettings, &out);
    return out;
  }
  // The probe's options dialog opened as a palette (of state `stateId`).
  lm::DialogWindow* OpenOptionsPalette(int32_t stateId) {
    lm::PaletteRecord record{};
    record.dialog.instance = fixture_.tools().Get(probe_)->resources;
    record.dialog.id = dialogprobe::kOptionsDialog;
    record.owner = dialogprobe::kCode;
    record.stateId = stateId;
    return fixture_.host().procs().OpenPaletteDialog(&record, 10, 20);
  }

  lm::testing::ModuleHost fixture_;
  int16_t probe_ = -1;
};

TEST_F(UiWindowsTest, ItemWindowsAndItemCallsShareOneState) {
  // The user works on the host's items; the module writes and reads the windows.
  ui().script().TypeText(dialogprobe::kRadius, "42").SetValue(dialogprobe::kMode, 2).PressItem(dialogprobe::kOk);
  WindowReadings readings;
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunThroughWindows, &readings), 1);

  // What the user did shows in the windows ...
  EXPECT_STREQ(readings.radius, "42");
  EXPECT_EQ(readings.modeSelection, 1);   // the second entry
  EXPECT_TRUE(readings.strengthEnabled);  // enabled by the module's host call when Best was chosen
  EXPECT_EQ(readings.smoothChecked, 1);
  // ... and what the module wrote into the windows reaches the item calls.
  const Settings now = settings();
  EXPECT_STREQ(now.name, "from window");
  EXPECT_TRUE(now.smooth);
  EXPECT_EQ(now.radius, 42.0);
  EXPECT_EQ(now.mode, 2);
  ASSERT_EQ(ui().shownDialogs().size(), 1u);
  EXPECT_EQ(ui().shownDialogs()[0].OpenedItem(dialogprobe::kName)->text, "from window");
  EXPECT_EQ(ui().shownDialogs()[0].OpenedItem(dialogprobe::kSmooth)->value, 1.0);
}

TEST_F(UiWindowsTest, TabsAndToolbarsReportToTheDialogProcedure) {
  // The procedure clicks the toolbar button and the second tab once the dialog
  // is open; then the user shows the third tab and presses OK.
  dialogprobe::EventLog log;
  fixture_.Send(probe_, dialogprobe::kTakeEvents, &log);
  ui().script().SetValue(dialogprobe::kTabs, 3).PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunPanels), 1);
  fixture_.Send(probe_, dialogprobe::kTakeEvents, &log);
  EXPECT_EQ(log.changedValues, (std::vector<double>{dialogprobe::kToolButton, 2.0, 3.0}));
  ASSERT_EQ(ui().shownDialogs().size(), 1u);
  const lm::host::ShownDialog& shown = ui().shownDialogs()[0];
  EXPECT_EQ(shown.OpenedItem(dialogprobe::kTabs)->value, 1.0);
  ASSERT_EQ(shown.closed.size(), 4u);
  EXPECT_EQ(shown.closed[2].value, 3.0);
}

TEST_F(UiWindowsTest, AClickOnAnItemWindowIsTheUserPressingIt) {
  const Settings before = settings();
  WindowReadings readings;
  readings.clickCancel = true;
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunThroughWindows, &readings), 0);
  EXPECT_STREQ(settings().name, before.name);
  EXPECT_EQ(readings.smoothChecked, -1);  // OK was never pressed
  bool cancelHit = false;
  for (const lm::host::DialogEvent& event : ui().dialogEvents()) {
    cancelHit |= event.code == lm::TM_DIALOG_ITEM_HIT && event.item == dialogprobe::kCancel;
  }
  EXPECT_TRUE(cancelHit);
}

TEST_F(UiWindowsTest, CommandLineAnswersItemsAndSavesAPictureOfEachDialog) {
  lm::testing::TempFolder folder;
  lm::host::CommandLineDialogs& dialogs = lm::host::CommandLineDialogSettings();
  dialogs.snapshotFolder = folder.path();
  dialogs.answers = {
      {0, dialogprobe::kRadius, "33"},
      {0, dialogprobe::kMode, "Best"},  // an entry by its text
      {dialogprobe::kOptionsDialog, dialogprobe::kName, "cli"},
      {0, dialogprobe::kStrength, "0.25"},  // enabled by the Best answer before it
      {0, 999, "1"},                        // no such item
      {1234, dialogprobe::kRadius, "5"},    // another dialog's item
      {0, dialogprobe::kLabel, "text"},     // static text takes no value
  };
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunOptions), 1);

  const Settings now = settings();
  EXPECT_EQ(now.radius, 33.0);
  EXPECT_EQ(now.mode, 2);
  EXPECT_STREQ(now.name, "cli");
  EXPECT_EQ(now.strength, 0.25);
  std::vector<bool> used;
  for (const lm::host::DialogAnswer& answer : dialogs.answers) used.push_back(answer.used);
  EXPECT_EQ(used, (std::vector<bool>{true, true, true, true, false, false, false}));

  ASSERT_EQ(dialogs.snapshots.size(), 1u);
  EXPECT_EQ(dialogs.snapshots[0], folder.path() / "01-dialogprobe-1000.png");
  EXPECT_TRUE(dialogs.problems.empty());
  std::ifstream file(dialogs.snapshots[0], std::ios::binary);
  const std::vector<unsigned char> png((std::istreambuf_iterator<char>(file)), {});
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  auto big = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
  EXPECT_EQ(big(16), 180);  // the template's size
  EXPECT_EQ(big(20), 180);
  // Beside the picture, the items with their ids, kinds, texts and values.
  std::ifstream itemsFile(folder.path() / "01-dialogprobe-1000.json");
  const nlohmann::json items = nlohmann::json::parse(itemsFile, nullptr, false);
  ASSERT_TRUE(items.is_object());
  EXPECT_EQ(items["dialog"], 1000);
  ASSERT_FALSE(items["items"].empty());
  for (const nlohmann::json& item : items["items"]) {
    EXPECT_TRUE(item.contains("id") && item.contains("kind") && item.contains("text") && item.contains("value"));
  }

  // A folder that cannot be written is reported, not passed over.
  dialogs.snapshotFolder = folder.path() / "absent";
  fixture_.Send(probe_, dialogprobe::kRunOptions);
  EXPECT_EQ(dialogs.snapshots.size(), 1u);
  EXPECT_EQ(dialogs.problems.size(), 1u);
}

// A played step saves the open dialog's picture as it stands then, beside
// the one taken when it opened; a step naming another dialog is missed.
TEST_F(UiWindowsTest, APlayedStepSavesTheOpenDialogsPicture) {
  lm::testing::TempFolder folder;
  lm::host::CommandLineDialogs& dialogs = lm::host::CommandLineDialogSettings();
  dialogs.snapshotFolder = folder.path();
  using Kind = lm::host::UserAction::Kind;
  ui().script()
      .TypeText(dialogprobe::kName, "typed")
      .Queue(lm::host::UserAction(Kind::kSavePicture, dialogprobe::kOptionsDialog))
      .Queue(lm::host::UserAction(Kind::kSavePicture, 1234))
      .PressItem(dialogprobe::kOk);
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunOptions), 1);
  ASSERT_EQ(dialogs.snapshots.size(), 2u);
  EXPECT_EQ(dialogs.snapshots[1], folder.path() / "02-dialogprobe-1000.png");
  std::ifstream itemsFile(folder.path() / "02-dialogprobe-1000.json");
  const nlohmann::json items = nlohmann::json::parse(itemsFile, nullptr, false);
  ASSERT_TRUE(items.is_object());
  std::string name;
  for (const nlohmann::json& item : items["items"])
    if (item["id"] == dialogprobe::kName) name = item["text"];
  EXPECT_EQ(name, "typed") << "the picture of the dialog as it stood at the step";
  ASSERT_EQ(ui().missingTemplates().size(), 1u);
  EXPECT_NE(ui().missingTemplates()[0].find("dialog 1234"), std::string::npos) << ui().missingTemplates()[0];
}

// A masked field hands its text to the module alone: its control, the
// palette's picture texts and its items list show one '*' per character.
TEST_F(UiWindowsTest, AMaskedFieldShowsItsTextNowhere) {
  lm::testing::TempFolder folder;
  lm::host::CommandLineDialogs& dialogs = lm::host::CommandLineDialogSettings();
  dialogs.snapshotFolder = folder.path();
  lm::HostProcs& procs = fixture_.host().procs();
  lm::DialogWindow* palette = OpenOptionsPalette(5);
  ASSERT_NE(palette, nullptr);
  lm::EditItemSetup setup{};
  setup.kind = lm::kEditKindText;
  setup.itemId = dialogprobe::kName;
  setup.masked = 1;
  ASSERT_EQ(procs.InitEditItem(palette, &setup), 1);
  procs.SetDialogItemText(palette, dialogprobe::kName, "s3cret");
  char text[16] = {};
  procs.GetDialogItemText(palette, dialogprobe::kName, text, sizeof text);
  EXPECT_STREQ(text, "s3cret");
  const lm::DialogItem* item = palette->Item(dialogprobe::kName);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->window, nullptr);
  char shown[16] = {};
  platform::GetWindowTextA(item->window, shown, int(sizeof shown));
  EXPECT_STREQ(shown, "******");

  ui().SaveOpenPalettePictures();
  ASSERT_TRUE(dialogs.problems.empty());
  std::string everything;
  std::string listed;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), {});
    everything += content;
    if (entry.path().extension() != ".json" || !entry.path().stem().string().ends_with("-end")) continue;
    const nlohmann::json items = nlohmann::json::parse(content, nullptr, false);
    ASSERT_TRUE(items.is_object());
    for (const nlohmann::json& item : items["items"]) {
      if (item["id"] == dialogprobe::kName) listed = item["text"];
    }
  }
  EXPECT_EQ(listed, "******");
  EXPECT_EQ(everything.find("s3cret"), std::string::npos);
  procs.ClosePalette(palette);
}

// A palette's opening picture and items show what its owner put in after
// opening it, under the number it took when it opened; a picture taken
// meanwhile keeps the next number.
TEST_F(UiWindowsTest, APalettesOpeningItemsHoldWhatItsOwnerFilledIn) {
  lm::testing::TempFolder folder;
  lm::host::CommandLineDialogs& dialogs = lm::host::CommandLineDialogSettings();
  dialogs.snapshotFolder = folder.path();
  lm::HostProcs& procs = fixture_.host().procs();
  lm::DialogWindow* palette = OpenOptionsPalette(6);
  ASSERT_NE(palette, nullptr);
  procs.SetDialogItemText(palette, dialogprobe::kName, "filled");
  EXPECT_EQ(fixture_.Send(probe_, dialogprobe::kRunOptions), 1);  // a modal dialog over it
  ui().SaveOpenedPictures();
  ASSERT_TRUE(dialogs.problems.empty());
  ASSERT_EQ(dialogs.snapshots.size(), 2u);
  EXPECT_EQ(dialogs.snapshots[1], folder.path() / "02-dialogprobe-1000.png");
  std::ifstream itemsFile(folder.path() / "01-dialogprobe-1000.json");
  const nlohmann::json items = nlohmann::json::parse(itemsFile, nullptr, false);
  ASSERT_TRUE(items.is_object());
  std::string name = "(none)";
  for (const nlohmann::json& item : items["items"])
    if (item["id"] == dialogprobe::kName) name = item["text"];
  EXPECT_EQ(name, "filled");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "01-dialogprobe-1000.png"));
  procs.ClosePalette(palette);
}

TEST_F(UiWindowsTest, PanesLieInTheirPalettesWindowWherePlaced) {
  lm::testing::TempFolder folder;
  lm::host::CommandLineDialogs& dialogs = lm::host::CommandLineDialogSettings();
  dialogs.snapshotFolder = folder.path();
  lm::HostProcs& procs = fixture_.host().procs();
  lm::PaletteRecord record{};
  record.dialog.instance = fixture_.tools().Get(probe_)->resources;
  record.dialog.id = dialogprobe::kPanelsDialog;
  record.owner = dialogprobe::kCode;
  record.stateId = 7;
  lm::DialogWindow* palette = procs.OpenPaletteDialog(&record, 10, 20);
  ASSERT_NE(palette, nullptr);
  lm::DialogRecord pane = record.dialog;
  pane.id = dialogprobe::kPopupDialog;
  // Where each stands in the palette's client area: under the tab item (its
  // rectangle 10, 10 to 190, 140), at a point, and under all the others.
  struct Case {
    lm::ChildPaneRecord place;
    platform::RECT expected;
  };
  const Case cases[] = {
      {lm::MakeChildPane("", lm::kPanePlacedUnderTabs, 0, 2), {10, 142, 100, 172}},
      {lm::MakeChildPane("AT", lm::kPanePlacedAt, 100, 5), {100, 5, 190, 35}},
      {lm::MakeChildPane("BELOW", lm::kPanePlacedBelow, 4, 1), {4, 173, 94, 203}},
  };
  std::vector<lm::DialogWindow*> panes;
  for (const Case& c : cases) {
    lm::DialogWindow* made = procs.CreateChildPane(palette, &pane, &c.place);
    ASSERT_NE(made, nullptr);
    panes.push_back(made);
    EXPECT_EQ(platform::GetParent(made->window), palette->window);
    platform::RECT r{};
    platform::GetWindowRect(made->window, &r);
    platform::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    platform::MapWindowPoints(nullptr, palette->window, corners, 2);
    EXPECT_EQ(corners[0].x, c.expected.left);
    EXPECT_EQ(corners[0].y, c.expected.top);
    EXPECT_EQ(corners[1].x, c.expected.right);
    EXPECT_EQ(corners[1].y, c.expected.bottom);
  }
  EXPECT_EQ(panes[1]->title, "AT");  // a pane without a title takes its name
  // The palette grows to hold the pane below its content, and gives the room
  // back while that pane is hidden.
  EXPECT_EQ(palette->height, 205);
  procs.HideDialogItem(panes[2], 0);
  EXPECT_EQ(palette->height, 180);
  EXPECT_FALSE(platform::IsWindowVisible(panes[2]->window));
  procs.ShowDialogItem(panes[2], 0);
  EXPECT_EQ(palette->height, 205);

  // The palette's item list holds its panes' items, where its picture shows them.
  ui().SaveOpenedPictures();
  ASSERT_TRUE(dialogs.problems.empty());
  std::ifstream itemsFile(folder.path() / "01-dialogprobe-2000.json");
  const nlohmann::json items = nlohmann::json::parse(itemsFile, nullptr, false);
  ASSERT_TRUE(items.is_object());
  std::vector<nlohmann::json> lefts;
  for (const nlohmann::json& item : items["items"])
    if (item["id"] == dialogprobe::kPopupLeft) lefts.push_back(item);
  ASSERT_EQ(lefts.size(), 3u);
  EXPECT_EQ(lefts[1]["pane"], dialogprobe::kPopupDialog);
  EXPECT_EQ(lefts[1]["rect"], nlohmann::json({105, 10, 140, 30}));
  procs.ClosePalette(palette);
  EXPECT_EQ(ui().Live(panes[0]), nullptr);  // the panes go with it
}

}  // namespace
