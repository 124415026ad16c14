#include "sharing/share_notifications.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros_ids.h"
#include "palette_globals.h"
#include "sdk/byte_order.h"
#include "sharing/share_actions.h"
#include "sharing/share_chat.h"
#include "sharing/share_folder_passwords.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_link.h"
#include "sharing/share_preview_limits.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_transfers.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using sharelink::Notification;

// The server's answer to a search that found nothing.
constexpr int32_t kCodeNoItems = 51;
// A friend's folder opened with a wrong password.
constexpr int32_t kCodeWrongPassword = 100;
// A listing request the server counted.
constexpr int32_t kCodeListingCounted = 6012;
// A transfer's or shared path's name and its NUL fill this many bytes at most.
constexpr size_t kNameBuffer = 2056;
// The own shared files are listed again at most once in this many seconds.
constexpr double kRefreshSeconds = 5.0;

// When the Shared grid was last refreshed for a change (host seconds).
double gLastSharedRefresh = -kRefreshSeconds;

// Every text and byte block the payload claims is there: a count or length
// without its bytes is a lying record.
struct PayloadCheck {
  bool sound = true;
  void Int32(const char*, int32_t&) {}
  void Int64(const char*, int64_t&) {}
  void Text(const char*, sharelink::ShareString& text) {
    if ((text.length > 0 && text.text == nullptr) || text.length > text.size) sound = false;
  }
  void Bytes(const char*, sharelink::ShareBytes& bytes) {
    if (bytes.count > 0 && bytes.data == nullptr) sound = false;
  }
};

uint64_t Id(int64_t id) { return uint64_t(id); }

void Report(const char* what, uint32_t kind) {
  std::fprintf(stderr, "lumaro: sharing server: notification of kind %u refused: %s\n", unsigned(kind), what);
}

// A length-prefixed text of a payload.
ByteWriter& PutText(ByteWriter& out, const sharelink::ShareString& text) {
  const std::string_view view = sharelink::View(text);
  return out.U32(uint32_t(view.size())).Bytes(view.data(), view.size());
}

// Adds an entry under the row of `rowId` in `item` of the open pane.
void AddEntry(int32_t item, int64_t rowId, uint32_t tag, const ByteWriter& payload) {
  const std::vector<uint8_t>& data = payload.bytes();
  const std::vector<uint8_t> entry = RowEntryBytes(uint32_t(uint64_t(rowId)), uint32_t(uint64_t(rowId) >> 32), tag,
                                                   data.data(), uint32_t(data.size()));
  AddRowData(item, uint32_t(uint64_t(rowId)), uint32_t(uint64_t(rowId) >> 32), entry.data(), uint32_t(entry.size()));
}

void SearchAcknowledged(DialogWindow* pane, const ShareState& share, const Notification& n) {
  if (n.id1 == SearchIdOf(share) && n.code == kCodeNoItems) {
    Host().ShowAlert(Text(kStrNoItemsFound), Text(kStrOk), ToolString(), ToolString());
  } else if (n.code == sharelink::kStatusOk) {
    ClearShareList(pane, kSearchGrid);
    Host().SetListRowCount(pane, kSearchGrid, 0);
    Host().InvalidateDialogItem(pane, kSearchGrid);
  }
}

// The first result of a search started away from the Search tab brings it forward.
void ShowSearchTab(DialogWindow* pane) {
  HostProcs& host = Host();
  host.SelectTab(static_cast<PanelWindow>(host.GetDialogItemWindow(pane, kShareTabs)), 0, 0);
  host.ShowDialogItem(pane, kSearchGrid);
  for (const int32_t list : {kUploadList, kDownloadList, kSharedGrid, kFriendsGrid}) host.HideDialogItem(pane, list);
  for (const int32_t item : {kSearchText, kSearchButton}) host.EnableDialogItem(pane, item);
}

void SearchResultArrived(DialogWindow* pane, PaletteGlobals& globals, const Notification& n) {
  if (n.id1 != SearchIdOf(globals.share) || n.code != sharelink::kStatusOk) return;
  const sharelink::SearchResult& result = n.payload.searchResult;
  ByteWriter payload(kNative);
  PutText(payload, result.name).I32(result.size);
  PutText(payload, result.ownerName).U64(uint64_t(result.ownerId));
  AddEntry(kSearchGrid, n.id2, kTagSearchResult, payload);
  if (globals.searchSwitchPending != 0) {
    globals.searchSwitchPending = 0;
    ShowSearchTab(pane);
  }
}

void SearchPreviewArrived(const ShareState& share, const Notification& n) {
  if (n.id1 != SearchIdOf(share)) return;
  const sharelink::SearchPreview& preview = n.payload.searchPreview;
  ByteWriter payload(kNative);
  if (n.code == sharelink::kStatusOk && preview.bytes.count > kMostPreviewBytes) {
    payload.U32(0).U32(uint32_t(preview.word)).U32(0).U32(0).U32(kPreviewTooLarge);  // not kept
  } else if (n.code == sharelink::kStatusOk) {
    payload.U32(0).U32(uint32_t(preview.word)).U32(0).U32(preview.bytes.count).U32(0);
    payload.Bytes(preview.bytes.data, preview.bytes.count);
  } else {
    payload.U32(0).U32(0).U32(0).U32(0).U32(uint32_t(n.code));
  }
  AddEntry(kSearchGrid, n.id2, kTagSearchPreview, payload);
}

void OwnFolderEntryArrived(DialogWindow* pane, PaletteGlobals& globals, const Notification& n) {
  const sharelink::OwnFolderEntry& entry = n.payload.ownFolderEntry;
  const std::string_view path = sharelink::View(entry.path);
  // The entry's folder becomes the view's: a path that does not fit it,
  // with its end, is no place the grid can stand for.
  if (path.size() >= sizeof globals.sharedViewFolder || path.find('\0') != std::string_view::npos) {
    Report("its path does not fit the shared view's folder", n.kind);
    return;
  }
  if (entry.word == 0) Host().SetDialogItemValue(pane, kSharedGrid, 0);
  const ShareState& share = globals.share;
  const int64_t shown = int64_t(uint64_t(share.sharedViewFolderIdHigh) << 32 | share.sharedViewFolderIdLow);
  if (n.code != sharelink::kStatusOk || n.id1 != shown) return;
  const uint64_t id = uint64_t(entry.entryId);
  if (const int32_t row = FindRowById(pane, kSharedGrid, uint32_t(id), uint32_t(id >> 32)); row != 0)
    Host().DeleteListRow(pane, kSharedGrid, row);
  ByteWriter payload(kNative);
  payload.U64(uint64_t(entry.entryId)).U32(uint32_t(entry.entryKind)).U32(uint32_t(entry.privateFlag));
  payload.U32(uint32_t(path.size())).I32(entry.size).Bytes(path.data(), path.size());
  AddEntry(kSharedGrid, entry.entryId, kTagSharedEntry, payload);
  std::memset(globals.sharedViewFolder, 0, sizeof globals.sharedViewFolder);
  std::memcpy(globals.sharedViewFolder, path.data(), path.size());
  // The folder of the entry: the path cut after its last separator.
  if (char* last = std::strrchr(globals.sharedViewFolder, '/'); last != nullptr && last != globals.sharedViewFolder)
    std::memset(last + 1, 0, size_t(globals.sharedViewFolder + sizeof globals.sharedViewFolder - (last + 1)));
}

// A name the server sent, as the zero-filled buffer takes it: a name that does
// not fit with its NUL is cut.
std::string BufferedName(const sharelink::ShareString& text) {
  const std::string_view view = sharelink::View(text);
  const std::string_view kept = view.substr(0, std::min(view.size(), kNameBuffer - 1));
  return std::string(kept.substr(0, std::min(kept.find('\0'), kept.size())));
}

void DownloadProgressArrived(const Notification& n) {
  const sharelink::DownloadProgress& progress = n.payload.downloadProgress;
  if (n.code == sharelink::kStatusOk) {
    const std::string name = BufferedName(progress.name);
    AddOrUpdateDownload(0, Id(n.id2), Id(n.id1),
                        {double(progress.total), double(progress.done), double(progress.elapsed)}, name.c_str(),
                        kActionProgress, {}, 0);
    return;
  }
  const int32_t number = FindDownloadJob(Id(n.id2), Id(n.id1));
  TransferJob job{};
  if (!GetDownloadJob(&job, number)) return;
  job.status = n.code;
  PutDownloadJob(job, number);
}

void UploadProgressArrived(const Notification& n) {
  const sharelink::UploadProgress& progress = n.payload.uploadProgress;
  if (n.code == sharelink::kStatusOk) {
    const std::string name = BufferedName(progress.name);
    AddOrUpdateUpload(Id(progress.userId), Id(n.id2), Id(n.id1),
                      {double(progress.total), double(progress.done), double(progress.elapsed)}, name.c_str());
    return;
  }
  const int32_t number = FindUploadJob(int32_t(uint32_t(n.id2)), int32_t(uint32_t(n.id1)));
  TransferJob job{};
  if (!GetUploadJob(&job, number)) return;
  job.status = n.code;
  PutUploadJob(job, number);
}

void SharedFilesChanged(DialogWindow* pane, PaletteGlobals& globals) {
  const double now = Host().GetTimeSeconds();
  if (now - gLastSharedRefresh < kRefreshSeconds) return;
  gLastSharedRefresh = now;
  HostProcs& host = Host();
  const ShareState& share = globals.share;
  const uint64_t shown = uint64_t(share.sharedViewFolderIdHigh) << 32 | share.sharedViewFolderIdLow;
  std::optional<std::vector<uint64_t>> path = shown != 0 ? GridFolderPath(pane, kSharedGrid) : std::nullopt;
  ClearShareList(pane, kSharedGrid);
  if (!path) {
    host.SetListRowCount(pane, kSharedGrid, 0);
    StartBusyIndicator(pane);
    globals.serverCheckPending = 1;
  } else {
    // The folder path row stays; the listing comes again.
    OpenSharedFolder(pane, kSharedGrid, shown, false);
  }
  host.InvalidateDialogItem(pane, kSharedGrid);
}

void FriendOnlineArrived(DialogWindow* pane, const PaletteGlobals& globals, const Notification& n) {
  if (n.code != sharelink::kStatusOk || globals.browsingFriend != 0) return;
  const sharelink::FriendOnline& online = n.payload.friendOnline;
  const uint64_t user = Id(online.userId);
  int32_t row = FindRowById(pane, kFriendsGrid, uint32_t(user), uint32_t(user >> 32));
  if (row != 0 && !FindRowEntry(pane, kFriendsGrid, row, kTagFriendOnline)) row = 0;
  const uint32_t flag = uint32_t(online.online);
  if (row == 0) {
    ByteWriter payload(kNative);
    payload.U32(flag);
    AddEntry(kFriendsGrid, online.userId, kTagFriendOnline, payload);
    return;
  }
  WriteRowEntry(pane, kFriendsGrid, row, kTagFriendOnline, &flag, sizeof flag);
  Host().InvalidateListRow(pane, kFriendsGrid, row);
}

void FriendEntryArrived(DialogWindow* pane, PaletteGlobals& globals, const Notification& n) {
  const sharelink::FriendFolderEntry& entry = n.payload.friendFolderEntry;
  const uint64_t owner = Id(entry.ownerId);
  if (n.code == kCodeWrongPassword) {
    ForgetFolderPassword(owner, Id(n.id2));
    Host().ShowAlert(Text(kStrWrongFolderPassword), Text(kStrOkSmall), ToolString(), ToolString());
    BrowseFriendUp(pane, kFriendsGrid);
    return;
  }
  if (n.code != sharelink::kStatusOk || entry.word != 0 || !IsBrowsingFolder(owner, Id(n.id2))) return;
  const uint64_t id = Id(entry.entryId);
  if (const int32_t row = FindRowById(pane, kFriendsGrid, uint32_t(id), uint32_t(id >> 32)); row != 0) {
    Host().DeleteListRow(pane, kFriendsGrid, row);
    return;
  }
  const std::string_view name = sharelink::View(entry.name);
  ByteWriter payload(kNative);
  payload.U64(Id(n.id2)).U64(id).U32(uint32_t(entry.entryKind)).U32(uint32_t(entry.lockedFlag));
  payload.U32(uint32_t(name.size())).I32(entry.size).Bytes(name.data(), name.size()).U64(owner);
  AddEntry(kFriendsGrid, entry.entryId, kTagFriendEntry, payload);
  if (entry.entryKind == 0 && globals.browseText[0] != '\0') RememberFolderPassword(owner, id, globals.browseText);
}

void FriendPreviewArrived(DialogWindow* pane, const PaletteGlobals& globals, const Notification& n) {
  const uint64_t row = Id(n.id2);
  if (FindRowById(pane, kFriendsGrid, uint32_t(row), uint32_t(row >> 32)) == 0 || globals.browseUserId != Id(n.id1))
    return;
  const sharelink::FriendPreview& preview = n.payload.friendPreview;
  ByteWriter payload(kNative);
  if (n.code == sharelink::kStatusOk && preview.bytes.count > kMostPreviewBytes) {
    payload.U32(0).U32(uint32_t(preview.word)).U32(0).U32(0).U32(kPreviewTooLarge);
  } else if (n.code == sharelink::kStatusOk) {
    payload.U32(0).U32(uint32_t(preview.word)).U32(0).U32(preview.bytes.count).U32(0);
    payload.Bytes(preview.bytes.data, preview.bytes.count);
  } else {
    payload.U32(0).U32(0).U32(0).U32(0).U32(uint32_t(n.code));
  }
  AddEntry(kFriendsGrid, n.id2, kTagFriendPreview, payload);
}

}  // namespace

bool ShareRequestDispatch(const Notification& notification) {
  if (!sharelink::IsNotificationKind(notification.kind)) {
    Report("no such kind", notification.kind);
    return false;
  }
  PayloadCheck check;
  Notification copy = notification;
  sharelink::VisitPayload(copy.kind, copy.payload, check);
  if (!check.sound) {
    Report("a count or length runs past its block", notification.kind);
    return false;
  }
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return false;
  // Transfers need no pane: their jobs are listed while it is closed.
  switch (notification.kind) {
    case sharelink::kNotifyDownloadProgress: DownloadProgressArrived(notification); return true;
    case sharelink::kNotifyUploadProgress: UploadProgressArrived(notification); return true;
    default: break;
  }
  if (notification.kind == sharelink::kNotifyChatLine) {
    // A line needs no pane either: it opens its own window.
    const sharelink::ShareString& text = notification.payload.chatLine.text;
    const std::string line = text.text != nullptr ? std::string(text.text, text.length) : std::string();
    DeliverChatLine(std::to_string(notification.payload.chatLine.senderId), line.c_str(), 1);
    return true;
  }
  if (notification.kind == sharelink::kNotifyChatFailed) {
    // A chat that could not be started says so in that user's window.
    if (notification.code != 0) {
      DeliverChatLine(std::to_string(uint64_t(notification.payload.chatFailed.userId)),
                      Text(kStrChatStartFailed).Text(), 1);
    }
    return true;
  }
  DialogWindow* pane = globals->share.sharingPalette;
  if (pane == nullptr) return false;
  switch (notification.kind) {
    case sharelink::kNotifySearchAck: SearchAcknowledged(pane, globals->share, notification); return true;
    case sharelink::kNotifySearchResult: SearchResultArrived(pane, *globals, notification); return true;
    case sharelink::kNotifySearchPreview: SearchPreviewArrived(globals->share, notification); return true;
    case sharelink::kNotifyListingCounted:
      if (notification.code == kCodeListingCounted) globals->share.listingRequests += 1;
      return true;
    case sharelink::kNotifyOwnFolderEntry: OwnFolderEntryArrived(pane, *globals, notification); return true;
    case sharelink::kNotifySharedFilesChanged: SharedFilesChanged(pane, *globals); return true;
    case sharelink::kNotifyFriendOnline: FriendOnlineArrived(pane, *globals, notification); return true;
    case sharelink::kNotifyFriendFolderEntry: FriendEntryArrived(pane, *globals, notification); return true;
    case sharelink::kNotifyFriendPreview: FriendPreviewArrived(pane, *globals, notification); return true;
    default: return false;
  }
}

}  // namespace lm::macros
