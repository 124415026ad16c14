#include "sharing/share_pane.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "macros_ids.h"
#include "palettekit/menus.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "search_type_popup.h"
#include "sharing/share_actions.h"
#include "sharing/share_confine.h"
#include "sharing/share_friends.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_launch.h"
#include "sharing/share_link.h"
#include "sharing/share_network.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_transfers.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::HWND;

// The grids' cells: 120 by 140 units, twice that while Alt was held as the pane opened.
constexpr int16_t kCellWidth = 120;
constexpr int16_t kCellHeight = 140;
constexpr uint32_t kGridStyle = 0x2400;
constexpr int32_t kTransferColumnWidths[] = {55, 90, 80, 55, 90};
constexpr int32_t kDragCursor = 666;
constexpr const char* kViewClass = "ViewClass";

// The cell scale the pane was opened with.
int32_t gCellScale = 1;

void MakeGrid(DialogWindow* pane, int32_t item) {
  ListItemSetup setup{};
  setup.itemId = int16_t(item);
  setup.rowProc = &SharePaneProc;
  setup.style = kGridStyle;
  setup.cellHeight = int16_t(kCellHeight * gCellScale);
  setup.cellWidth = int16_t(kCellWidth * gCellScale);
  Host().InitListItem(pane, &setup);
}

void MakeTransferList(DialogWindow* pane, int32_t item, TransferKind kind) {
  HWND list = Host().GetListViewWindow(pane, item, 1, 1);
  if (list == nullptr) return;
  for (int32_t column = 0; column < 5; ++column) {
    std::string title = Text(kStrColumnUser + column).Text();
    platform::LVCOLUMNA entry{0, 0, kTransferColumnWidths[column], title.data(), 0, column};
    platform::SendMessageA(list, platform::LVM_INSERTCOLUMNA, platform::WPARAM(column), platform::LPARAM(&entry));
  }
  // One row per job; its texts beyond the user come from the pane on demand.
  for (int32_t number = 0; number < TransferCount(kind); ++number) {
    TransferJob job{};
    GetTransferJob(kind, number, &job);
    platform::LVITEMA row{};
    row.mask = platform::LVIF_TEXT | platform::LVIF_PARAM;
    row.iItem = number;
    row.pszText = job.userText;
    row.lParam = platform::LPARAM(uint32_t(job.fileId));
    platform::SendMessageA(list, platform::LVM_INSERTITEMA, 0, platform::LPARAM(&row));
  }
}

// The search field's pop-up: the search types, whose choice the pane does not read.
void MakeSearchPopup(DialogWindow* pane) { InitSearchTypePopup(pane, kSearchPopup); }

void AddCommand(MenuHandle menu, int32_t command) {
  palettekit::AddPopupItem(menu, Text(kStrCommandBase + command).Text(), kMacrosOwner, command, nullptr);
}

// Shared rows (2008) and friends' rows (2011): is the row a folder, is it
// private or locked.
struct RowKind {
  bool entry = false;
  bool folder = false;
  bool flagged = false;
};
RowKind SharedRowKind(DialogWindow* pane, int32_t row) {
  RowKind kind;
  if (std::optional<RowEntry> found = FindRowEntry(pane, kSharedGrid, row, kTagSharedEntry)) {
    if (std::optional<SharedEntry> entry = ReadSharedEntry(found->payload)) {
      kind = RowKind{true, entry->kind == 0, entry->privateFlag != 0};
    }
  }
  return kind;
}
RowKind FriendRowKind(DialogWindow* pane, int32_t row) {
  RowKind kind;
  if (std::optional<RowEntry> found = FindRowEntry(pane, kFriendsGrid, row, kTagFriendEntry)) {
    if (std::optional<FriendEntry> entry = ReadFriendEntry(found->payload)) {
      kind = RowKind{true, entry->kind == 0, entry->locked != 0};
    }
  }
  return kind;
}

}  // namespace

void InitSharePane(DialogWindow* pane) {
  HostProcs& host = Host();
  gCellScale = host.IsAltKeyDown() != 0 ? 2 : 1;
  for (const int32_t grid : {kSearchGrid, kSharedGrid, kFriendsGrid}) MakeGrid(pane, grid);
  MakeTransferList(pane, kDownloadList, TransferKind::kDownload);
  MakeTransferList(pane, kUploadList, TransferKind::kUpload);
  for (const int32_t item : {kDownloadList, kUploadList, kSharedGrid, kFriendsGrid}) host.HideDialogItem(pane, item);
  host.InitUserDrawnItem(pane, kActivityBar);
  // The busy indicator, standing still until a request goes out.
  int32_t frames[kIndicatorFrames];
  for (int32_t i = 0; i < kIndicatorFrames; ++i) frames[i] = kIndicatorFrameFirst + i;
  if (HWND indicator = CreateActivityIndicator(pane, 0, 0, kIndicatorSize, kIndicatorSize, kIndicatorFrames, frames,
                                               kBusyIndicator, ModuleInstance))
    ShowActivityIndicator(indicator);
  host.InitPushButtonItem(pane, kSearchButton);
  MakeSearchPopup(pane);
  EditItemSetup text{};
  text.kind = kEditKindText;
  text.itemId = int16_t(kSearchText);
  host.InitEditItem(pane, &text);
  Rect16 bounds{};
  host.GetDialogItemRect(pane, 0, &bounds);
  PanelWindow tabs = host.CreateTabControl(pane, kShareTabs, bounds.right - bounds.left, 0, 0);
  for (int32_t tab = 0; tab < 5; ++tab) host.AddTab(tabs, Text(kStrTabSearch + tab).Text(), 0, 10, 1);
  host.SelectTab(tabs, 0, 0);
}

void ShowSharePane(int32_t show) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  ShareState& share = globals->share;
  HostProcs& host = Host();
  if (show == 0) show = globals->paneRequested;
  if (share.sharingDisabled != 0) {
    if (show == 0) return;
    // Enabling launches first; the pane opens when the launch has ended.
    if (host.ShowAlert(Text(kStrSharingDisabled), Text(kStrNo), Text(kStrYes), ToolString()) == 2) {
      share.sharingDisabled = 0;
      StartShownLaunch();
      globals->paneRequested = 1;
    }
    return;
  }
  if (globals->serverStartState == -1 && globals->serverStartThread == nullptr && show != 0) {
    // No launch has run yet (the host restores no palettes at its start, or
    // no thread could be made): the launch starts now and the pane opens;
    // nothing is known about the gateway to warn of.
    StartShownLaunch();
  } else if (globals->serverStartState < 1 && show != 0) {
    if (host.ShowAlert(Text(kStrNoGateway), Text(kStrNo), Text(kStrYes), ToolString()) == 2) {
      RunNetworkSettingsDialog();
    } else {
      globals->paneRequested = 0;
    }
    // A launch still running (-1) is not started twice.
    if (globals->serverStartState == 0) StartLaunchThread();
  } else {
    EnsureShareSession(show);
  }
  OpenSharePaneWindow(show);
}

void OpenSharePaneWindow(int32_t show) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  ShareState& share = globals->share;
  HostProcs& host = Host();
  if (share.sharingPalette != nullptr) {
    if (show != 0) host.BringWindowToFront(share.sharingPalette);
    return;
  }
  WindowState state{};
  state.version = 1;
  host.GetWindowState(kMacrosOwner, kSharePaneStateId, &state);
  // Asked for, the pane opens; otherwise as it was when last saved.
  if (show != 0) state.open = 1;
  if (state.open == 0) return;
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kSharePaneDialog;
  record.dialog.proc = &SharePaneProc;
  CopyFixedText(record.dialog.title, sizeof record.dialog.title, Text(kStrShareTitle).Text());
  // With Alt held the pane opens large, its cells twice the size.
  const int32_t scale = host.IsAltKeyDown() != 0 ? 2 : 1;
  const int16_t width = int16_t(scale == 2 ? 240 * scale + 32 : 386);   // 512 large
  const int16_t height = int16_t(scale == 2 ? 140 * scale + 98 : 330);  // 378 large
  record.dialog.placement1 = 1;
  record.dialog.sizes[0] = 2048;
  record.dialog.sizes[1] = width;
  record.dialog.sizes[2] = 2000;
  record.dialog.sizes[3] = height;
  record.dialog.reserved = int32_t(uint32_t(280 * scale + 50) << 16 | uint32_t(360 * scale + 26));
  record.dialog.flags[1] = 1024 >> 8;
  record.owner = kMacrosOwner;
  record.stateId = kSharePaneStateId;
  DialogWindow* pane = host.OpenPaletteDialog(&record, int16_t(state.left), int16_t(state.top));
  if (pane == nullptr) return;
  share.sharingPalette = pane;
  // The large pane takes its own size, whatever size was saved.
  if (scale == 2) {
    if (auto frame = static_cast<platform::HWND>(host.GetDialogItemWindow(pane, 0)))
      platform::MoveWindow(frame, state.left, state.top, width, height, platform::FALSE);
  }
}

int32_t CurrentShareTab(DialogWindow* pane) {
  const int32_t tab = int32_t(Host().GetDialogItemValue(pane, kShareTabs));
  return tab >= kTabSearch && tab <= kTabFriends ? tab : 0;
}

int32_t ListOfTab(int32_t tab) {
  switch (tab) {
    case kTabSearch: return kSearchGrid;
    case kTabDownloads: return kDownloadList;
    case kTabUploads: return kUploadList;
    case kTabShared: return kSharedGrid;
    default: return kFriendsGrid;
  }
}

int32_t GetCurrentListRow(DialogWindow* pane) {
  const int32_t tab = CurrentShareTab(pane);
  return tab == 0 ? 0 : int32_t(Host().GetDialogItemValue(pane, ListOfTab(tab)));
}

MenuHandle BuildSharePopup(DialogWindow* pane, MenuHandle menu, int32_t row) {
  HostProcs& host = Host();
  if (menu != nullptr) {
    while (host.CountMenuItems(menu) > 0) host.DisposeMenu(host.GetMenuItem(menu, 1));
  } else {
    menu = host.NewMenu("palPopup", int32_t(kMacrosOwner), kSharePopupMenuId);
    if (menu == nullptr) return nullptr;
  }
  PaletteGlobals* globals = ModuleGlobals();
  const ShareState& share = globals->share;
  for (const int32_t command : {kCmdSettings, kCmdNetworkSettings, kCmdChangeLogin, kCmdSupportedFiles})
    AddCommand(menu, command);
  if (share.allowBrowserAccess != 0) AddCommand(menu, kCmdHomepage);
  AddCommand(menu, kCmdGateway);
  if (globals->banList != nullptr) AddCommand(menu, kCmdShowBanList);
  const bool isRow = row != 0;
  const bool browsing = globals->browsingFriend != 0;
  auto add = [&](bool shown, int32_t command) {
    if (shown) AddCommand(menu, command);
  };
  switch (CurrentShareTab(pane)) {
    case kTabSearch:
      add(isRow, kCmdDownloadFile);
      add(true, kCmdSearchOptions);
      add(isRow, kCmdBanUser);
      add(isRow, kCmdAddToFriends);
      add(isRow, kCmdOpenSearchResult);
      break;
    case kTabDownloads:
      add(isRow, kCmdCancelDownload);
      add(true, kCmdRemoveFinished);
      add(true, kCmdRemoveErrors);
      add(isRow, kCmdOpenDownload);
      break;
    case kTabUploads:
      add(isRow, kCmdCancelUpload);
      add(true, kCmdRemoveFinished);
      add(true, kCmdRemoveErrors);
      break;
    case kTabShared: {
      const RowKind kind = isRow ? SharedRowKind(pane, row) : RowKind{};
      add(true, kCmdCreateFolder);
      add(isRow && !kind.folder, kCmdDeleteFile);
      add(isRow && !kind.folder, kCmdOpenSharedFile);
      add(isRow && kind.folder && !kind.flagged, kCmdMakePrivate);
      add(isRow && kind.folder && kind.flagged, kCmdMakePublic);
      add(isRow && !kind.folder, kCmdEditKeywords);
      break;
    }
    case kTabFriends: {
      const RowKind kind = isRow ? FriendRowKind(pane, row) : RowKind{};
      add(true, kCmdAddFriend);
      add(isRow && !browsing, kCmdRemoveFriend);
      add(isRow && browsing && !kind.folder, kCmdDownloadFriendFile);
      add(isRow && browsing && !kind.folder, kCmdOpenFriendFile);
      add(isRow && kind.folder && kind.flagged, kCmdChangePassword);
      add(browsing, kCmdRefreshView);
      add(isRow && !browsing, kCmdSendMessage);
      break;
    }
    default: break;
  }
  return menu;
}

void PickGridEntry(DialogWindow* pane, int32_t row, int32_t item, uint32_t tag) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  if (globals->pickedResult != nullptr) {
    Host().FreeMemBlock(globals->pickedResult);
    globals->pickedResult = nullptr;
  }
  std::optional<RowEntry> entry = FindRowEntry(pane, item, row, tag);
  if (!entry) return;
  const uint32_t size = uint32_t(entry->payload.size());
  auto* block = static_cast<uint8_t*>(Host().AllocMemBlock(size + 12, kZeroFilledBlock));
  if (block == nullptr) return;
  std::memcpy(block, entry->payload.data(), size);
  const uint32_t words[3] = {uint32_t(item), uint32_t(entry->id), uint32_t(uint64_t(entry->id) >> 32)};
  std::memcpy(block + size, words, sizeof words);
  globals->pickedResult = block;
}

void ReloadFriendsGrid(DialogWindow* pane) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  const std::vector<UserRecord> friends = LoadFriendList();
  ClearShareList(pane, kFriendsGrid);
  Host().SetListRowCount(pane, kFriendsGrid, 0);
  globals->browsingFriend = 0;
  globals->browseUserId = 0;
  globals->browseFolderId = 0;
  for (const UserRecord& record : friends) {
    const int64_t id = std::strtoll(FieldString(record.fields[0]).c_str(), nullptr, 10);
    const std::vector<uint8_t> entry =
        RowEntryBytes(uint32_t(id), uint32_t(uint64_t(id) >> 32), kTagFriendRecord, &record, sizeof record);
    AddRowData(kFriendsGrid, uint32_t(id), uint32_t(uint64_t(id) >> 32), entry.data(), uint32_t(entry.size()));
  }
  if (!friends.empty()) SendFriendsToServer();
  globals->browseText[0] = '\0';
  Host().InvalidateDialogItem(pane, kFriendsGrid);
}

bool RowStartsDrag(DialogWindow* pane, int32_t item, int32_t row) {
  switch (item) {
    case kSearchGrid: return row != 0;
    case kSharedGrid: return row > 1 && !SharedRowKind(pane, row).folder;
    case kFriendsGrid: return row > 1 && ModuleGlobals()->browsingFriend != 0 && !FriendRowKind(pane, row).folder;
    default: return false;
  }
}

bool FindViewAtPoint(Point16 point, HWND* view) {
  HWND window = platform::WindowFromPoint(platform::POINT{point.h, point.v});
  char name[64] = {};
  if (window != nullptr) platform::GetClassNameA(window, name, sizeof name);
  if (window == nullptr || std::strcmp(name, kViewClass) != 0) return false;
  if (view != nullptr) *view = window;
  return true;
}

namespace {

// What a row dragged out of the pane carries to where it is let go.
struct RowDragData {
  uint32_t size;
  uint32_t kind;
  int32_t item;
  int32_t row;
};
constexpr uint32_t kShareRowDragKind = 0x5348;

// The file of the row fetched or placed with the rectangle p..p.
void ActOnRowDroppedAt(DialogWindow* pane, int32_t item, int32_t row, FixedPoint p) {
  const PlaceRect rect{p.v, p.h, p.v, p.h};
  switch (item) {
    case kSearchGrid: DownloadSearchResult(pane, row, kActionPlace, rect, 0); return;
    case kSharedGrid: PlaceSharedFile(pane, row, rect, 1); return;
    case kFriendsGrid: DownloadFriendFile(pane, row, kActionPlace, rect, 0); return;
    default: return;
  }
}

}  // namespace

void DragRowOut(DialogWindow* pane, int32_t row, int32_t item) {
  // The list the drag started on takes the mouse while it lasts.
  HWND window = static_cast<HWND>(Host().GetDialogItemWindow(pane, item));
  platform::HCURSOR no = platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_NO));
  platform::HCURSOR drag =
      platform::LoadCursorA(ModuleHostGlobals->appInstance, platform::MAKEINTRESOURCEA(kDragCursor));
  HWND previous = platform::SetCapture(window);
  platform::HCURSOR shown = platform::SetCursor(drag);
  // A drag the host runs itself ends with TM_DIALOG_LIST_DROP_ON_PAGE.
  const RowDragData data{sizeof(RowDragData), kShareRowDragKind, item, row};
  if (Host().RunListDrag(pane, item, nullptr, &data) != 0) {
    MouseState state{};
    while (Host().IsMouseButtonDown() != 0) {
      Host().GetMouseState(&state);
      platform::SetCursor(FindViewAtPoint(state.point, nullptr) ? drag : no);
    }
    Host().GetMouseState(&state);
    if (HWND view = nullptr; FindViewAtPoint(state.point, &view)) {
      platform::POINT client{state.point.h, state.point.v};
      platform::ScreenToClient(view, &client);
      const WindowPoint at{int16_t(client.y), int16_t(client.x)};
      FixedPoint p{};
      Host().WindowToDocPoint(&at, &p);
      ActOnRowDroppedAt(pane, item, row, p);
    }
  }
  platform::SetCursor(shown);
  if (previous != nullptr) {
    platform::SetCapture(previous);
  } else {
    platform::ReleaseCapture();
  }
}

void DropRowOnPage(DialogWindow* pane, const ListPageDropRecord& drop) {
  const auto* data = static_cast<const RowDragData*>(drop.data);
  if (data == nullptr || data->size != sizeof(RowDragData) || data->kind != kShareRowDragKind) return;
  ActOnRowDroppedAt(pane, data->item, data->row, FixedPoint{drop.v, drop.h});
}

std::string DropDestination(DialogWindow* pane, int16_t h, int16_t v) {
  PaletteGlobals* globals = ModuleGlobals();
  const ShareState& share = globals->share;
  const std::string sharedFolder = FieldString(share.sharedFolder);
  HWND shared = static_cast<HWND>(Host().GetDialogItemWindow(pane, kSharedGrid));
  const int32_t row = Host().GetListWindowEntryAt(shared, h, v);
  const int32_t tab = CurrentShareTab(pane);
  std::string destination;
  if (row != 0 && tab == kTabShared) {
    if (std::optional<RowEntry> found = FindRowEntry(pane, kSharedGrid, row, kTagSharedEntry)) {
      std::optional<SharedEntry> entry = ReadSharedEntry(found->payload);
      if (entry && entry->kind == 0) destination = entry->path + "/";
    }
  }
  if (destination.empty())
    destination = tab == kTabSearch ? sharedFolder + "/" : FieldString(globals->sharedViewFolder);
  // A place the server named must lie in the shared folder, links and ".." resolved.
  if (!LiesInside(destination, sharedFolder)) {
    Host().ShowAlert(Text(kStrDropOutsideShared), Text(kStrOk), ToolString(), ToolString());
    return {};
  }
  return destination;
}

}  // namespace lm::macros
