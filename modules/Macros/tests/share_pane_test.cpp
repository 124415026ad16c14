// The sharing pane: its controls, tabs, rows, cells, menus, tips, drops and
// closing, driven by the events the host sends it.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "host/alerts.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sharing/share_chat.h"
#include "sharing/share_commands.h"
#include "sharing/share_confine.h"
#include "sharing/share_friends.h"
#include "sharing/share_ids.h"
#include "sharing/share_pane.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_transfers.h"

namespace lm::macros::testing {
namespace {

// A row entry as the server's notifications make them, in the machine's order.
class Entry {
 public:
  Entry& U32(uint32_t v) { return Raw(&v, sizeof v); }
  Entry& U64(uint64_t v) { return Raw(&v, sizeof v); }
  Entry& Text(const std::string& text) { return Raw(text.data(), text.size()); }
  std::vector<uint8_t> Make(uint32_t idLow, uint32_t tag) const {
    std::vector<uint8_t> out;
    for (uint32_t word : {idLow, 0u, tag, uint32_t(payload_.size())}) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
      out.insert(out.end(), bytes, bytes + sizeof word);
    }
    out.insert(out.end(), payload_.begin(), payload_.end());
    return out;
  }

 private:
  Entry& Raw(const void* data, size_t size) {
    // A fixture appends raw bytes.
    const auto* bytes = static_cast<const uint8_t*>(data);
    payload_.insert(payload_.end(), bytes, bytes + size);
    return *this;
  }
  std::vector<uint8_t> payload_;
};

Entry SearchResult(const std::string& name, uint32_t claimedLength = 0) {
  Entry e;
  e.U32(claimedLength != 0 ? claimedLength : uint32_t(name.size())).Text(name).U32(1001).U32(4).Text("anna").U64(99);
  return e;
}
Entry Preview() {
  Entry e;
  e.U32(0).U32(0).U32(0).U32(0).U32(6000);
  return e;
}
Entry Shared(uint64_t id, uint32_t kind, const std::string& path, uint32_t claimedLength = 0) {
  Entry e;
  e.U64(id).U32(kind).U32(0).U32(claimedLength != 0 ? claimedLength : uint32_t(path.size())).U32(2048).Text(path);
  return e;
}

class SharePaneTest : public MacrosTest {
 protected:
  SharePaneTest() {
    LoadSample();
    globals().share.sharingDisabled = 1;  // no server for the pane's own cases
    EnsureShareFolders(globals().share);
  }
  ~SharePaneTest() override { ClearTransferJobs(); }
  void Open() {
    OpenSharePaneWindow(1);
    pane_ = globals().share.sharingPalette;
    ASSERT_NE(pane_, nullptr);
  }
  host::Ui& ui() { return host_.host().ui(); }
  int32_t Event(int32_t item, uint32_t code, void* data = nullptr) { return ui().Event(*pane_, item, code, data); }
  void AddRow(int32_t item, uint32_t id, uint32_t tag, const Entry& entry) {
    const std::vector<uint8_t> bytes = entry.Make(id, tag);
    ASSERT_EQ(AddRowData(item, id, 0, bytes.data(), uint32_t(bytes.size())), 1);
  }
  void ShowTab(int32_t tab) {
    procs().SelectTab(static_cast<PanelWindow>(procs().GetDialogItemWindow(pane_, kShareTabs)), tab - 1, 0);
    Event(kShareTabs, TM_DIALOG_TAB_CHANGED);
  }
  bool Visible(int32_t item) { return procs().IsDialogItemVisible(pane_, item) != 0; }
  bool Enabled(int32_t item) { return procs().IsDialogItemEnabled(pane_, item) != 0; }
  std::vector<std::string> MenuTexts(MenuHandle menu) {
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= procs().CountMenuItems(menu); ++i) {
      char text[128] = {};
      procs().GetMenuItemText(procs().GetMenuItem(menu, i), text, sizeof text);
      texts.emplace_back(text);
    }
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  std::string SharedFolder() { return globals().share.sharedFolder; }

  DialogWindow* pane_ = nullptr;
};

TEST_F(SharePaneTest, WithAltThePaneOpensLargeWhateverSizeWasSaved) {
  auto size = [this] {
    platform::RECT frame{};
    platform::GetWindowRect(static_cast<platform::HWND>(procs().GetDialogItemWindow(pane_, 0)), &frame);
    return std::pair<int, int>(frame.right - frame.left, frame.bottom - frame.top);
  };
  Open();
  const std::pair<int, int> normal = size();
  procs().ClosePalette(pane_);
  ASSERT_EQ(globals().share.sharingPalette, nullptr);
  ui().SetModifiers(kModifierAlt);
  Open();
  ui().SetModifiers(0);
  EXPECT_EQ(size(), (std::pair<int, int>(512, 378)));
  EXPECT_NE(size(), normal);
}

TEST_F(SharePaneTest, TheFriendsSavedAreListedAsThePaneOpens) {
  UserRecord anna{};
  std::memcpy(anna.fields[0], "11", 3);
  std::memcpy(anna.fields[2], "anna", 5);
  AddFriend(anna);
  Open();
  ASSERT_EQ(procs().GetListRowCount(pane_, kFriendsGrid), 1);
  EXPECT_EQ(FindRowById(pane_, kFriendsGrid, 11, 0), 1);
}

TEST_F(SharePaneTest, TheTabsShowOneListEachAndGreyTheSearchForTransfers) {
  Open();
  EXPECT_EQ(procs().GetDialogItemValue(pane_, kShareTabs), 1);
  EXPECT_TRUE(Visible(kSearchGrid));
  for (const int32_t hidden : {kDownloadList, kUploadList, kSharedGrid, kFriendsGrid}) EXPECT_FALSE(Visible(hidden));
  struct Case {
    int32_t tab, shown;
    bool searchable;
  };
  for (const Case& c : {Case{2, kDownloadList, false}, Case{3, kUploadList, false}, Case{4, kSharedGrid, true},
                        Case{5, kFriendsGrid, true}, Case{1, kSearchGrid, true}}) {
    ShowTab(c.tab);
    for (const int32_t list : {kSearchGrid, kDownloadList, kUploadList, kSharedGrid, kFriendsGrid})
      EXPECT_EQ(Visible(list), list == c.shown) << "tab " << c.tab << " list " << list;
    EXPECT_EQ(Enabled(kSearchText), c.searchable) << c.tab;
    EXPECT_EQ(Enabled(kSearchButton), c.searchable) << c.tab;
  }
  // Return, keypad Enter and Tab in the pane start a search; other keys go on to the host.
  for (const auto& [key, answer] : {std::pair{kKeyReturn, 1}, std::pair{kKeyEnter, 1}, std::pair{kKeyTab, 1},
                                    std::pair{kKeyEscape, 0}, std::pair{uint16_t(0x0943), 0}}) {
    DialogKeyRecord record{0, key, 0};
    EXPECT_EQ(Event(kSearchText, TM_DIALOG_KEY_DOWN, &record), answer) << key;
  }
  // The palette says who it is.
  PaletteInfoRecord info{};
  Event(0, TM_GET_PALETTE_INFO, &info);
  EXPECT_STREQ(info.title, "Pelagon ");
  EXPECT_EQ(info.id, kSharePaneDialog);
}

TEST_F(SharePaneTest, TheTransferListsAskThePaneForTheirTexts) {
  TransferJob waiting{};
  std::strcpy(waiting.userText, "12");
  std::strcpy(waiting.name, "cloud.lmv");
  waiting.totalBytes = 1000000;
  AppendTransferJob(TransferKind::kDownload, waiting);
  Open();
  auto list = static_cast<platform::HWND>(procs().GetDialogItemWindow(pane_, kDownloadList));
  ASSERT_NE(list, nullptr);
  auto text = [&](int column) {
    char buffer[256] = {};
    platform::LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    platform::SendMessageA(list, platform::LVM_GETITEMTEXTA, 0, platform::LPARAM(&item));
    return std::string(buffer);
  };
  EXPECT_EQ(text(0), "12");
  EXPECT_EQ(text(1), "cloud.lmv");
  EXPECT_EQ(text(2), "976.56 KB");
  EXPECT_EQ(text(4), "Unknown");  // nothing received yet
}

TEST_F(SharePaneTest, AContextClickOnNoRowShowsNoMenuAndOneOnARowShowsItsCommands) {
  Open();
  AddRow(kSearchGrid, 1, kTagSearchResult, SearchResult("tree.lmv"));
  ListContextClickRecord nowhere{0, Point16{10, 10}};
  Event(kSearchGrid, TM_DIALOG_LIST_CONTEXT_CLICK, &nowhere);
  EXPECT_TRUE(ui().shownPopups().empty());
  ListContextClickRecord onRow{1, Point16{10, 10}};
  Event(kSearchGrid, TM_DIALOG_LIST_CONTEXT_CLICK, &onRow);
  ASSERT_EQ(ui().shownPopups().size(), 1u);
  std::vector<std::string> lines;
  for (const host::ShownPopup::Line& line : ui().shownPopups().back().lines) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Settings...", "Network Settings...", "Change login...",
                                             "Supported Files...", "Go to gateway...", "Download File",
                                             "Search Options", "Ban User", "Add To Friends", "Open File"}));
}

TEST_F(SharePaneTest, AMenuForARowPastTheCountIsBuiltAsForNoRow) {
  Open();
  AddRow(kSearchGrid, 1, kTagSearchResult, SearchResult("tree.lmv"));
  AddRow(kSearchGrid, 2, kTagSearchResult, SearchResult("cloud.lmv"));
  procs().SetDialogItemValue(pane_, kSearchGrid, 5);
  PaletteMenuRecord record{};
  Event(kSearchGrid, TM_PALETTE_MENU_BUILD, &record);
  ASSERT_NE(record.menu, nullptr);
  std::vector<std::string> texts = MenuTexts(record.menu);
  EXPECT_TRUE(Has(texts, "Search Options"));
  EXPECT_FALSE(Has(texts, "Download File"));
  procs().SetDialogItemValue(pane_, kSearchGrid, 2);
  Event(kSearchGrid, TM_PALETTE_MENU_BUILD, &record);
  texts = MenuTexts(record.menu);
  EXPECT_TRUE(Has(texts, "Download File"));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Search Options"), 1);  // the menu was emptied first
  procs().DisposeMenu(record.menu);
}

TEST_F(SharePaneTest, OnlyFilesBelowTheFirstRowAreDraggedOut) {
  Open();
  AddRow(kSharedGrid, 1, kTagSharedEntry, Shared(1, 1, SharedFolder() + "/a.lmv"));
  AddRow(kSharedGrid, 2, kTagSharedEntry, Shared(2, 1, SharedFolder() + "/b.lmv"));
  AddRow(kSharedGrid, 3, kTagSharedEntry, Shared(3, 0, SharedFolder() + "/inner"));
  EXPECT_FALSE(RowStartsDrag(pane_, kSharedGrid, 1));
  EXPECT_TRUE(RowStartsDrag(pane_, kSharedGrid, 2));
  EXPECT_FALSE(RowStartsDrag(pane_, kSharedGrid, 3));
  EXPECT_TRUE(RowStartsDrag(pane_, kSearchGrid, 1));
  EXPECT_FALSE(RowStartsDrag(pane_, kSearchGrid, 0));
  // The friends list itself never drags.
  EXPECT_FALSE(RowStartsDrag(pane_, kFriendsGrid, 2));
}

TEST_F(SharePaneTest, DropsGoIntoTheSharedFolderAndNowhereElse) {
  Open();
  namespace fs = std::filesystem;
  const fs::path outside = dataHome() / "outside";
  fs::create_directories(outside);
  fs::create_directories(SharedFolder() + "/inner");
  fs::create_symlink(outside, SharedFolder() + "/leaving");
  AddRow(kSharedGrid, 1, kTagSharedEntry, Shared(1, 0, SharedFolder() + "/inner"));
  // The Search tab: the shared folder, whatever lies under the point.
  EXPECT_EQ(DropDestination(pane_, 10, 10), SharedFolder() + "/");
  ShowTab(4);
  EXPECT_EQ(DropDestination(pane_, 10, 10), SharedFolder() + "/inner/");
  EXPECT_TRUE(AlertMessages().empty());
  for (const std::string& bad : {std::string("..\\..\\etc"), SharedFolder() + "/leaving", SharedFolder() + "/../.."}) {
    ClearShareList(pane_, kSharedGrid);
    procs().SetListRowCount(pane_, kSharedGrid, 0);
    AddRow(kSharedGrid, 1, kTagSharedEntry, Shared(1, 0, bad));
    EXPECT_EQ(DropDestination(pane_, 10, 10), "") << bad;
  }
  EXPECT_EQ(AlertMessages().size(), 3u);
  // Drops are taken on every tab but Friends.
  PaletteDropQueryRecord query{};
  Event(0, TM_PALETTE_DROP_QUERY, &query);
  EXPECT_EQ(query.accept, 1);
  ShowTab(5);
  Event(0, TM_PALETTE_DROP_QUERY, &query);
  EXPECT_EQ(query.accept, 0);
  ShowTab(4);
  // The drop event itself takes the same way.
  PaletteDropRecord drop{10, 10};
  Event(0, TM_PALETTE_DROP, &drop);
  EXPECT_EQ(AlertMessages().size(), 4u);
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(SharePaneTest, TwoClosingEventsCloseOnce) {
  Open();
  AddRow(kSearchGrid, 1, kTagSearchResult, SearchResult("tree.lmv"));
  Event(0, TM_DIALOG_CLOSING);
  EXPECT_EQ(globals().share.sharingPalette, nullptr);
  MemBlock saved = globals().savedResults;
  ASSERT_NE(saved, nullptr);
  globals().share.sharingPalette = pane_;
  Event(0, TM_DIALOG_CLOSING);
  EXPECT_EQ(globals().share.sharingPalette, pane_);
  EXPECT_EQ(globals().savedResults, saved);
  globals().share.sharingPalette = nullptr;
  procs().ClosePalette(pane_);
  // Opened again, the pane has its search results back.
  Open();
  EXPECT_EQ(procs().GetListRowCount(pane_, kSearchGrid), 1);
  EXPECT_EQ(FindRowById(pane_, kSearchGrid, 1, 0), 1);
  // A saved block whose count its size cannot hold gives nothing back.
  auto* damaged = static_cast<int32_t*>(procs().AllocMemBlock(8, 0));
  damaged[0] = 5;
  auto grid = static_cast<PanelWindow>(procs().GetDialogItemWindow(pane_, kSearchGrid));
  EXPECT_EQ(procs().RestoreListRows(grid, damaged), 0);
  EXPECT_EQ(procs().GetListRowCount(pane_, kSearchGrid), 1);
  procs().FreeMemBlock(damaged);
}

TEST_F(SharePaneTest, TheTipCutsTheNameAndRefusesANameLongerThanItsEntry) {
  Open();
  AddRow(kSearchGrid, 1, kTagSearchResult, SearchResult(std::string(2500, 'n')));
  AddRow(kSearchGrid, 1, kTagSearchPreview, Preview());
  ListTipRecord tip{};
  tip.v = 10;
  tip.h = 10;
  Event(kSearchGrid, TM_DIALOG_LIST_TIP, &tip);
  ASSERT_NE(tip.text, nullptr);
  const std::string text = tip.text;
  EXPECT_EQ(text,
            "File Name: " + std::string(1999, 'n') + "\r\nFile Size:  0.98 KB\r\nUser: anna\r\nPing: 60.00 msec\r\n");
  EXPECT_EQ(tip.row, 1);
  EXPECT_EQ(tip.length, int16_t(text.size() + 1));
  EXPECT_EQ(tip.width, 160);
  procs().FreeMemBlock(tip.text);
  // A name whose length word says 5000 in an entry far shorter is no name.
  ClearShareList(pane_, kSearchGrid);
  procs().SetListRowCount(pane_, kSearchGrid, 0);
  AddRow(kSearchGrid, 1, kTagSearchResult, SearchResult("short", 5000));
  AddRow(kSearchGrid, 1, kTagSearchPreview, Preview());
  ListTipRecord refused{};
  refused.v = 10;
  refused.h = 10;
  Event(kSearchGrid, TM_DIALOG_LIST_TIP, &refused);
  EXPECT_EQ(refused.text, nullptr);
}

TEST_F(SharePaneTest, TheTipShowsAPingThatWasMeasured) {
  Open();
  AddRow(kSearchGrid, 1, kTagSearchResult, SearchResult("tree.lmv"));
  // The preview's second word is the ping, its third says it was measured.
  Entry measured;
  measured.U32(0).U32(25).U32(1).U32(0).U32(6000);
  AddRow(kSearchGrid, 1, kTagSearchPreview, measured);
  ListTipRecord tip{};
  tip.v = 10;
  tip.h = 10;
  Event(kSearchGrid, TM_DIALOG_LIST_TIP, &tip);
  ASSERT_NE(tip.text, nullptr);
  EXPECT_NE(std::string(tip.text).find("\r\nPing: 25.00 msec\r\n"), std::string::npos) << tip.text;
  procs().FreeMemBlock(tip.text);
}

TEST_F(SharePaneTest, AFolderNameTooLongForTheViewFolderIsRefused) {
  Open();
  std::strcpy(globals().sharedViewFolder, "kept/");
  AddRow(kSharedGrid, 1, kTagSharedEntry, Shared(7, 0, SharedFolder() + "/" + std::string(5000, 'f')));
  AddRow(kSharedGrid, 2, kTagSharedEntry, Shared(8, 0, "short", 5000));
  AddRow(kSharedGrid, 3, kTagSharedEntry, Shared(9, 0, SharedFolder() + "/inner"));
  for (int32_t row : {1, 2}) {
    ListRowRecord record{};
    record.row = row;
    Event(kSharedGrid, TM_DIALOG_LIST_DOUBLE_CLICK, &record);
    EXPECT_STREQ(globals().sharedViewFolder, "kept/") << row;
  }
  ListRowRecord inner{};
  inner.row = 3;
  Event(kSharedGrid, TM_DIALOG_LIST_DOUBLE_CLICK, &inner);
  EXPECT_EQ(std::string(globals().sharedViewFolder), SharedFolder() + "/inner/");
}

TEST_F(SharePaneTest, TheFolderPasswordIsAskedMaskedAndKeptInMemoryOnly) {
  Open();
  globals().browsingFriend = 1;
  Entry locked;
  locked.U64(0).U64(3).U32(0).U32(1).U32(7).U32(0).Text("Private").U64(42);
  AddRow(kFriendsGrid, 3, kTagFriendEntry, locked);
  host_.host().alerts().AnswerText({"open sesame"});
  ListRowRecord record{};
  record.row = 1;
  Event(kFriendsGrid, TM_DIALOG_LIST_DOUBLE_CLICK, &record);
  const host::ShownAlert& prompt = host_.host().alerts().shown().back();
  EXPECT_EQ(prompt.message, "Please enter folder password");
  EXPECT_EQ(prompt.form, host::AlertForm::kMasked);
  EXPECT_EQ(prompt.text, "");
  EXPECT_STREQ(globals().browseText, "OPEN SESAME");
  // Nothing of it lies in the settings folder.
  std::error_code none;
  for (const auto& file : std::filesystem::recursive_directory_iterator(host_.settingsDir(), none)) {
    if (file.is_regular_file()) {
      EXPECT_EQ(lm::testing::ReadText(file.path()).find("OPEN SESAME"), std::string::npos);
    }
  }
}

TEST_F(SharePaneTest, ASearchCellShowsItsPlaceholderAndItsName) {
  Open();
  AddRow(kSearchGrid, 1, kTagSearchResult, SearchResult("tree.lmv"));
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::BITMAPINFO info{};
  info.bmiHeader = {sizeof(platform::BITMAPINFOHEADER), 120, -140, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  platform::HBITMAP target = platform::CreateDIBSection(dc, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  platform::SelectObject(dc, target);
  ListRowDrawRecord record{};
  record.target = dc;
  record.rect = Rect16{0, 0, 140, 120};
  record.row = 1;
  Event(kSearchGrid, TM_DIALOG_DRAW_LIST_ROW, &record);
  // The cell's frame, the yellow of the "not ready" picture, and dark text in the name line.
  EXPECT_EQ(platform::GetPixel(dc, 2, 60), platform::RGB(0, 0, 0));
  EXPECT_EQ(platform::GetPixel(dc, 60, 20), platform::RGB(255, 214, 64));
  bool text = false;
  for (int x = 10; x < 110 && !text; ++x)
    for (int y = 140 - 26; y < 140 - 14 && !text; ++y) text = platform::GetPixel(dc, x, y) == platform::RGB(0, 0, 0);
  EXPECT_TRUE(text);
  platform::DeleteDC(dc);
  platform::DeleteObject(target);
}

}  // namespace
}  // namespace lm::macros::testing

namespace lm::macros::testing {
namespace {

TEST_F(SharePaneTest, SendMessageOnAFriendOffersChatWhenItIsOffAndOpensTheWindowOnlyWithIt) {
  Open();
  UserRecord friendRecord{};
  SetText(friendRecord.fields[0], "4711");
  ASSERT_TRUE(AddFriend(friendRecord));
  ReloadFriendsGrid(pane_);
  ASSERT_EQ(procs().GetListRowCount(pane_, kFriendsGrid), 1);
  for (const int answer : {2, 1}) {
    globals().share.chatEnabled = 0;
    const size_t before = host_.host().alerts().shown().size();
    host_.host().alerts().Answer({answer});
    RunSharePaneCommand(pane_, nullptr, kCmdSendMessage, 1);
    ASSERT_EQ(host_.host().alerts().shown().size(), before + 1) << answer;
    EXPECT_EQ(host_.host().alerts().shown().back().message,
              "Chat is currently disabled would you like me to enable it?");
    EXPECT_EQ(globals().share.chatEnabled, answer == 1 ? 1 : 0) << answer;
    DialogWindow* window = FindChatWindow("4711");
    EXPECT_EQ(window != nullptr, answer == 1) << answer;
    if (window != nullptr) procs().ClosePalette(window);
  }
}

}  // namespace
}  // namespace lm::macros::testing
