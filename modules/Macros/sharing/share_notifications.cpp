#include "sharing/share_notifications.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "macros_ids.h"
#include "palette_globals.h"
#include "sdk/byte_order.h"
#include "sharing/share_ids.h"
#include "sharing/share_preview_limits.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using sharelink::Notification;

// The server's answer to a search that found nothing.
constexpr int32_t kCodeNoItems = 51;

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

}  // namespace

bool ShareRequestDispatch(const Notification& notification) {
  if (!sharelink::IsNotificationKind(notification.kind)) {
    Report("no such kind", notification.kind);
    return false;
  }
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return false;
  DialogWindow* pane = globals->share.sharingPalette;
  // Transfers, listings counted, friends and chat are looked after elsewhere.
  if (pane == nullptr) return false;
  switch (notification.kind) {
    case sharelink::kNotifySearchAck: SearchAcknowledged(pane, globals->share, notification); return true;
    case sharelink::kNotifySearchResult: SearchResultArrived(pane, *globals, notification); return true;
    case sharelink::kNotifySearchPreview: SearchPreviewArrived(globals->share, notification); return true;
    case sharelink::kNotifyOwnFolderEntry: OwnFolderEntryArrived(pane, *globals, notification); return true;
    default: return false;
  }
}

}  // namespace lm::macros
