// The sharing pane's dialog procedure: what each event of the pane does.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/fixed.h"
#include "sharing/share_actions.h"
#include "sharing/share_cells.h"
#include "sharing/share_commands.h"
#include "sharing/share_folder_passwords.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_objects.h"
#include "sharing/share_pane.h"
#include "sharing/share_rows.h"
#include "sharing/share_search.h"
#include "sharing/share_state.h"
#include "sharing/share_texts.h"
#include "sharing/share_transfers.h"
#include "shell/dialog_events.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::HWND;

// The tip's file name keeps at most this many characters.
constexpr size_t kTipNameLength = 1999;
constexpr int16_t kTipWidth = 160;
// The password of a friend's locked folder: at most 79 characters.
constexpr int32_t kFolderPasswordLength = 79;

// Set once the pane's closing was handled, so that it is handled once.
bool gPaneClosed = false;
// What RegisterDropTarget gave for the Shared grid.
void* gPaneDropRegistration = nullptr;
// The text a list view row's column is shown with.
char gListText[1100];

PaletteGlobals& Globals() { return *ModuleGlobals(); }

HWND ItemWindow(DialogWindow* pane, int32_t item) { return static_cast<HWND>(Host().GetDialogItemWindow(pane, item)); }

void Initialise(DialogWindow* pane) {
  PaletteGlobals& globals = Globals();
  InitSharePane(pane);
  gPaneDropRegistration = Host().RegisterDropTarget(ItemWindow(pane, kSharedGrid));
  gPaneClosed = false;
  globals.busySince = 0;
  globals.browsingFriend = 0;
  // The search results of the pane's last opening come back.
  if (globals.savedResults != nullptr) {
    int32_t count = 0;
    std::memcpy(&count, globals.savedResults, sizeof count);
    if (count != 0 && Host().RestoreListRows(ItemWindow(pane, kSearchGrid), globals.savedResults) != 0) {
      Host().SetListRowCount(pane, kSearchGrid, count);
    }
  }
}

void Close(DialogWindow* pane) {
  if (gPaneClosed) return;
  PaletteGlobals& globals = Globals();
  Host().RevokeDropTarget(gPaneDropRegistration, ItemWindow(pane, kSharedGrid));
  gPaneDropRegistration = nullptr;
  ClearShareList(pane, kSharedGrid);
  ClearShareList(pane, kFriendsGrid);
  MemBlock saved = nullptr;
  if (Host().SaveListRows(ItemWindow(pane, kSearchGrid), &saved) != 0) {
    // What an earlier closing saved went back into the grid, and holds no rows now.
    FreeSavedRows(globals.savedResults);
    globals.savedResults = saved;
  }
  Host().SaveWindowState(pane, kMacrosOwner, kSharePaneStateId, 0, 0, 0, 0, 0);
  globals.share.sharingPalette = nullptr;
  globals.serverCheckPending = 0;
  gPaneClosed = true;
}

void SwitchTab(DialogWindow* pane) {
  HostProcs& host = Host();
  const int32_t tab = int32_t(host.GetDialogItemValue(pane, kShareTabs));
  Rect16 place{};
  host.GetDialogItemRect(pane, kSearchGrid, &place);
  const int32_t shown = tab >= kTabSearch && tab < kTabFriends ? ListOfTab(tab) : kFriendsGrid;
  if (shown == kFriendsGrid) StartBusyIndicator(pane);
  if (shown != kSearchGrid) host.MoveDialogItem(pane, shown, &place);
  for (const int32_t list : {kSearchGrid, kDownloadList, kUploadList, kSharedGrid, kFriendsGrid}) {
    if (list == shown) {
      host.ShowDialogItem(pane, list);
    } else {
      host.HideDialogItem(pane, list);
    }
  }
  const bool searchable = shown != kDownloadList && shown != kUploadList;
  for (const int32_t item : {kSearchText, kSearchButton}) {
    if (searchable) {
      host.EnableDialogItem(pane, item);
    } else {
      host.DisableDialogItem(pane, item);
    }
  }
}

void DrawRow(DialogWindow* pane, int32_t item, const ListRowDrawRecord& record) {
  if (item != kSearchGrid && item != kSharedGrid && item != kFriendsGrid) return;
  if (Host().GetListRowData(pane, item, record.row) == 0) return;
  FixedRect cell{};
  Host().ShortRectToFixedRect(&record.rect, &cell);
  Host().InsetFixedRect(&cell, IntToFixed(2), IntToFixed(2));
  cell.bottom -= IntToFixed(1);
  cell.right -= IntToFixed(1);
  if (item == kSearchGrid) DrawSearchCell(pane, record.target, cell, record.row);
  if (item == kSharedGrid) DrawSharedCell(pane, record.target, cell, record.row);
  if (item == kFriendsGrid) DrawFriendCell(pane, record.target, cell, record.row);
}

void DrawItem(DialogWindow* pane, int32_t item, const DialogDrawItemRecord& record) {
  if (item == kActivityBar) DrawActivityBar(pane, record, item);
}

// A list view asks for the text of a row's column.
void AnswerListText(int32_t item, const WindowMessageRecord& message) {
  if (message.message != platform::WM_NOTIFY || (item != kDownloadList && item != kUploadList)) return;
  auto* info = reinterpret_cast<platform::NMLVDISPINFOA*>(message.lParam);
  if (info == nullptr || info->hdr.code != platform::LVN_GETDISPINFOA) return;
  const TransferKind kind = item == kDownloadList ? TransferKind::kDownload : TransferKind::kUpload;
  TransferJob job{};
  if (!GetTransferJob(kind, info->item.iItem, &job)) return;
  const std::string text = TransferColumnText(job, kind, info->item.iSubItem);
  CopyFixedText(gListText, sizeof gListText, text.c_str());
  info->item.pszText = gListText;
  info->item.cchTextMax = int(std::strlen(gListText));
}

// A double click on a folder of the Shared grid opens it; on the path row of
// a folder below the root, goes up.
void OpenSharedFolderRow(DialogWindow* pane, int32_t row) {
  std::optional<RowEntry> found = FindRowEntry(pane, kSharedGrid, row, kTagSharedEntry);
  std::optional<SharedEntry> entry = found ? ReadSharedEntry(found->payload) : std::nullopt;
  if (!entry || entry->kind != 0) {
    if (row == 1 && GridFolderPath(pane, kSharedGrid)) SharedFolderUp(pane, kSharedGrid);
    return;
  }
  if (entry->id == 0) return;
  PaletteGlobals& globals = Globals();
  // The folder and its separator must fit the field: a longer name is refused.
  if (entry->path.size() + 2 > sizeof globals.sharedViewFolder) return;
  std::memset(globals.sharedViewFolder, 0, sizeof globals.sharedViewFolder);
  std::memcpy(globals.sharedViewFolder, entry->path.data(), entry->path.size());
  globals.sharedViewFolder[entry->path.size()] = '/';
  OpenSharedFolder(pane, kSharedGrid, uint64_t(entry->id), true);
}

// A double click on a friend lists the friend's folder; on a folder while
// browsing, opens it, asking for the password of a locked one, which is kept
// in memory only; on the path row, goes up.
void OpenFriendFolderRow(DialogWindow* pane, int32_t row) {
  PaletteGlobals& globals = Globals();
  uint64_t user = 0;
  uint64_t folder = 0;
  bool unlocked = true;
  if (globals.browsingFriend != 0) {
    std::optional<RowEntry> found = FindRowEntry(pane, kFriendsGrid, row, kTagFriendEntry);
    std::optional<FriendEntry> entry = found ? ReadFriendEntry(found->payload) : std::nullopt;
    if (!entry || entry->kind != 0) {
      if (row == 1) BrowseFriendUp(pane, kFriendsGrid);
      return;
    }
    user = uint64_t(entry->ownerId);
    folder = uint64_t(entry->entryId);
    unlocked = entry->locked == 0;
  } else {
    // The friends list: the friend is the number the record starts with.
    std::optional<RowEntry> record = FindRowEntry(pane, kFriendsGrid, row, kTagFriendRecord);
    if (!record) return;
    record->payload.push_back(0);
    user = uint64_t(int64_t(std::atoi(reinterpret_cast<const char*>(record->payload.data()))));
    globals.browseUserId = user;
  }
  if (user == 0) return;
  if (unlocked) {
    BrowseFriendFolder(pane, user, folder, kFriendsGrid, true);
    explicit_bzero(globals.browseText, sizeof globals.browseText);
    return;
  }
  char password[kFolderPasswordLength + 1] = {};
  if (FindFolderPassword(user, folder, password, sizeof password) == 0) {
    if (Host().ShowTextPrompt(Text(kStrFolderPassword), Text(kStrOk), Text(kStrCancel), password,
                              kFolderPasswordLength) != 1) {
      explicit_bzero(password, sizeof password);
      return;
    }
    for (char* c = password; *c != '\0'; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
    RememberFolderPassword(user, folder, password);
  }
  std::memset(globals.browseText, 0, sizeof globals.browseText);
  std::memcpy(globals.browseText, password, std::strlen(password));
  explicit_bzero(password, sizeof password);
  BrowseFriendFolder(pane, user, folder, kFriendsGrid, true);
}

void ShowTip(DialogWindow* pane, ListTipRecord& record) {
  if (CurrentShareTab(pane) != kTabSearch || Host().GetListRowCount(pane, kSearchGrid) == 0) return;
  const int32_t row = Host().GetListWindowEntryAt(ItemWindow(pane, kSearchGrid), record.h, record.v);
  if (row == 0) return;
  std::optional<RowEntry> result = FindRowEntry(pane, kSearchGrid, row, kTagSearchResult);
  std::optional<RowEntry> preview = FindRowEntry(pane, kSearchGrid, row, kTagSearchPreview);
  std::optional<SearchResultEntry> entry = result ? ReadSearchResult(result->payload) : std::nullopt;
  if (!entry || !preview) return;
  const std::string name = entry->name.substr(0, kTipNameLength);
  const std::string size = FormatSize(entry->size);
  double ping = 60.0;
  // The entry's second and third words: the ping, and whether it was measured.
  uint32_t words[3] = {};
  if (preview->payload.size() >= sizeof words) std::memcpy(words, preview->payload.data(), sizeof words);
  if (words[2] != 0 && words[1] != 0) ping = words[1];
  char pingText[64];
  std::snprintf(pingText, sizeof pingText, "%.2f msec", ping);
  record.row = row;
  record.width = kTipWidth;
  record.shown = 1;
  const std::string text = std::string(Text(kStrTipFileName).Text()) + name + "\r\n" + Text(kStrTipFileSize).Text() +
                           size + "\r\n" + Text(kStrTipUser).Text() + entry->user + "\r\n" + Text(kStrTipPing).Text() +
                           pingText + "\r\n";
  auto* block = static_cast<char*>(Host().AllocMemBlock(uint32_t(text.size() + 80), kZeroFilledBlock));
  if (block == nullptr) return;
  std::memcpy(block, text.c_str(), text.size() + 1);
  record.text = block;
  record.length = int16_t(std::min<size_t>(text.size() + 1, INT16_MAX));
}

void ContextClick(DialogWindow* pane, const ListContextClickRecord& record) {
  MenuHandle menu = Host().NewMenu("test", int32_t(kMacrosOwner), kSharePopupMenuId);
  if (menu == nullptr) return;
  if (record.row != 0) {
    BuildSharePopup(pane, menu, record.row);
    if (MenuHandle chosen = Host().PopUpMenuAt(menu, record.point, 0)) {
      RunSharePaneCommand(pane, chosen, Host().GetMenuItemCommand(chosen), record.row);
    }
  }
  Host().DisposeMenu(menu);
}

void PickSearchResult(DialogWindow* pane, int32_t row) {
  PaletteGlobals& globals = Globals();
  globals.placeMode = kPlaceSearchResult;
  if (PaletteTool* tool = Host().FindPaletteTool(kMacrosOwner)) Host().SelectPaletteTool(tool);
  Host().SetStatusText(Text(kStrDownloadFromShare).Text(), 1, 1);
  PickGridEntry(pane, row, kSearchGrid, kTagSearchResult);
}

}  // namespace

namespace {

int32_t RunPaneMenuCommand(DialogWindow* pane, int32_t, const PaletteMenuCommandRecord& record) {
  const int32_t tab = CurrentShareTab(pane);
  const int32_t row = tab != 0 ? int32_t(Host().GetDialogItemValue(pane, ListOfTab(tab))) : 0;
  RunSharePaneCommand(pane, record.item, record.command, row);
  return 1;
}

int32_t BuildPaneMenu(DialogWindow* pane, int32_t, PaletteMenuRecord& record) {
  const int32_t tab = CurrentShareTab(pane);
  int32_t row = tab != 0 ? int32_t(Host().GetDialogItemValue(pane, ListOfTab(tab))) : 0;
  const int32_t count = tab != 0 ? Host().GetListRowCount(pane, ListOfTab(tab)) : 0;
  if (count < row) row = 0;
  record.menu = BuildSharePopup(pane, record.menu, row);
  return 1;
}

void FillPaletteInfo(PaletteInfoRecord& info) {
  CopyFixedText(info.title, sizeof info.title, Text(kStrShareTitle).Text());
  info.owner = kMacrosOwner;
  info.id = kSharePaneDialog;
  info.one = 1;
}

int32_t SearchKey(DialogWindow* pane, int32_t, const DialogKeyRecord& key) {
  if (key.key < kSearchKeyFirst || key.key > kSearchKeyLast) return 0;
  StartSearch(pane);
  return 1;
}

// Every event the pane takes answers 1, but a key it does not search on.
const DialogEvents kSharePaneEvents =
    DialogEvents{}
        .On<TM_TICK>([] {
          OpenSharedItem();
          return 1;
        })
        .On<TM_DIALOG_INIT>([](DialogWindow* pane, int32_t) {
          // The pane is the sharing palette from its set-up on: the rows its
          // opening lists (the friends) go into it.
          Globals().share.sharingPalette = pane;
          Initialise(pane);
          return 1;
        })
        .On<TM_DIALOG_OPENED>([](DialogWindow* pane, int32_t) {
          Globals().serverCheckPending = 1;
          ReloadFriendsGrid(pane);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* pane, int32_t item) {
          if (item == kSearchButton) StartSearch(pane);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow* pane, int32_t item, const DialogDrawItemRecord& record) {
          DrawItem(pane, item, record);
          return 1;
        })
        .On<TM_DIALOG_MOUSE_DOWN>([] {
          platform::SetCursor(platform::LoadCursorA(ModuleHostGlobals->appInstance, platform::MAKEINTRESOURCEA(1)));
          return 1;
        })
        .On<TM_DIALOG_LIST_DOUBLE_CLICK>([](DialogWindow* pane, int32_t item, const ListRowRecord& record) {
          // A search result is fetched into the download folder and opened once it is in.
          if (item == kSearchGrid) DownloadSearchResult(pane, record.row, kActionOpen, {}, 0);
          if (item == kSharedGrid) OpenSharedFolderRow(pane, record.row);
          if (item == kFriendsGrid) OpenFriendFolderRow(pane, record.row);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* pane, int32_t) {
          Close(pane);
          return 1;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow* pane, int32_t item, const ListRowDrawRecord& record) {
          DrawRow(pane, item, record);
          return 1;
        })
        .On<TM_DIALOG_LIST_ROW_PICKED>([](DialogWindow* pane, int32_t item, const int32_t& row) {
          if (item == kSearchGrid) PickSearchResult(pane, row);
          return 1;
        })
        .On<TM_DIALOG_WINDOW_MESSAGE>([](DialogWindow*, int32_t item, const WindowMessageRecord& message) {
          AnswerListText(item, message);
          return 1;
        })
        .On<TM_PALETTE_MENU_BUILD>(&BuildPaneMenu)
        .On<TM_PALETTE_MENU_COMMAND>(&RunPaneMenuCommand)
        .On<TM_PALETTE_DROP_QUERY>([](DialogWindow* pane, int32_t, PaletteDropQueryRecord& query) {
          query.accept = CurrentShareTab(pane) == kTabFriends ? 0 : 1;
          return 1;
        })
        .On<TM_PALETTE_DROP>([](DialogWindow* pane, int32_t, const PaletteDropRecord& drop) {
          if (const std::string folder = DropDestination(pane, drop.h, drop.v); !folder.empty()) {
            ShareObjects(kSelectionObject, folder);
          }
          return 1;
        })
        .On<TM_DIALOG_LIST_DRAG_START>([](DialogWindow* pane, int32_t item, const ListDragRecord& drag) {
          if (RowStartsDrag(pane, item, drag.row)) DragRowOut(pane, drag.row, item);
          return 1;
        })
        .On<TM_DIALOG_LIST_DROP_ON_PAGE>([](DialogWindow* pane, int32_t, const ListPageDropRecord& drop) {
          DropRowOnPage(pane, drop);
          return 1;
        })
        .On<TM_DIALOG_LIST_TIP>([](DialogWindow* pane, int32_t, ListTipRecord& tip) {
          ShowTip(pane, tip);
          return 1;
        })
        .On<TM_DIALOG_TAB_CHANGED>([](DialogWindow* pane, int32_t) {
          SwitchTab(pane);
          return 1;
        })
        .On<TM_DIALOG_DRAW_BEGIN>([](DialogWindow*, int32_t, const DrawPassRecord& pass) {
          Host().BeginDrawToDC(pass.target, 0, 1);
          return 1;
        })
        .On<TM_DIALOG_DRAW_END>([] {
          Host().EndDrawToDC(0);
          return 1;
        })
        .On<TM_DIALOG_LIST_CONTEXT_CLICK>([](DialogWindow* pane, int32_t, const ListContextClickRecord& click) {
          ContextClick(pane, click);
          return 1;
        })
        .On<TM_GET_PALETTE_INFO>([](DialogWindow*, int32_t, PaletteInfoRecord& info) {
          FillPaletteInfo(info);
          return 1;
        })
        .On<TM_DIALOG_KEY_DOWN>(&SearchKey);

}  // namespace

int32_t SharePaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* data) {
  if (ModuleGlobals() == nullptr) return 0;
  return kSharePaneEvents.Dispatch(code, data, 0, pane, item);
}

}  // namespace lm::macros
