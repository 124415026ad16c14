#include "sharing/share_actions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/drag_start.h"
#include "place_items.h"
#include "platform/files.h"
#include "platform/recorded.h"
#include "platform/registry.h"
#include "sdk/byte_order.h"
#include "sdk/services/undo_service.h"
#include "sharing/share_account.h"
#include "sharing/share_confine.h"
#include "sharing/share_folder_passwords.h"
#include "sharing/share_ids.h"
#include "sharing/share_indicator.h"
#include "sharing/share_link.h"
#include "sharing/share_pane.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using sharelink::ServerStatus;

constexpr size_t kLongestJobName = 1023;
constexpr int32_t kLockedNameLength = 1024;
constexpr int32_t kFolderNameLength = 255;

PaletteGlobals& Globals() { return *ModuleGlobals(); }

void RefuseName() { Host().ShowAlert(Text(kStrNameOutsideFolders), Text(kStrOk), ToolString(), ToolString()); }

// The path of a file the server named in the download folder; none, after
// one alert, for a name that is no plain file name or leads out of it.
std::optional<std::string> DownloadPath(const std::string& name) {
  const std::string folder = FieldString(Globals().share.downloadFolder);
  const std::string path = folder + "/" + name;
  if (!IsPlainFileName(name) || !LiesInside(path, folder)) {
    RefuseName();
    return std::nullopt;
  }
  return path;
}

// A path of the own shared tree the server listed; none, after one alert,
// when it leads out of the shared folder.
std::optional<std::string> SharedPath(const std::string& path) {
  if (!LiesInside(path, FieldString(Globals().share.sharedFolder))) {
    RefuseName();
    return std::nullopt;
  }
  return path;
}

std::string Native(const std::string& hostPath) { return platform::HostPathFor(hostPath.c_str()); }

bool Exists(const std::string& hostPath) {
  std::error_code error;
  return std::filesystem::exists(Native(hostPath), error);
}

// Something there that cannot be opened for writing.
bool Locked(const std::string& hostPath) {
  if (!Exists(hostPath)) return false;
  const int fd = open(Native(hostPath).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  close(fd);
  return false;
}

void SetPathRow(DialogWindow* pane, int32_t item, const std::vector<uint64_t>& ids) {
  ByteWriter payload(kNative);
  for (const uint64_t id : ids) payload.U64(id);
  const std::vector<uint8_t>& data = payload.bytes();
  const std::vector<uint8_t> entry = RowEntryBytes(kFillerIdLow, 0, kTagFolderPath, data.data(), uint32_t(data.size()));
  MemBlock block = Host().AllocMemBlock(uint32_t(entry.size()), kZeroFilledBlock);
  if (block == nullptr) return;
  std::memcpy(block, entry.data(), entry.size());
  Host().SetListRowCount(pane, item, 1);
  Host().SetListRowData(pane, item, 1, reinterpret_cast<uintptr_t>(block));
}

// Row 1's path shortened by its last id, stored back; the shortened path.
std::optional<std::vector<uint64_t>> ShortenPath(DialogWindow* pane, int32_t item) {
  std::optional<std::vector<uint64_t>> path = GridFolderPath(pane, item);
  if (!path) return std::nullopt;
  if (path->size() > 1) path->pop_back();
  ClearShareList(pane, item);
  SetPathRow(pane, item, *path);
  return path;
}

ServerStatus Browse(uint64_t id) {
  return CallShareServer([id](ServerStatus* s) { return ShareServer()->SrvBrowseUser({int64_t(id)}, s); });
}

void AddDownload(uint64_t user, uint64_t id, uint64_t key, double size, const std::string& name, int32_t action,
                 const PlaceRect& rect, uint32_t target) {
  AddOrUpdateDownload(user, id, key, {size, 0, 1.0}, name.c_str(), action, rect, target);
}

template <typename Find, typename Remove>
void RemoveAll(Find find, Remove remove) {
  int32_t number = -1;
  while (find(&number, nullptr)) remove(number);
}

std::optional<SharedEntry> SharedRow(DialogWindow* pane, int32_t row) {
  std::optional<RowEntry> found = FindRowEntry(pane, kSharedGrid, row, kTagSharedEntry);
  return found ? ReadSharedEntry(found->payload) : std::nullopt;
}

// The own shared file of a row (no folder), confined.
std::optional<std::string> SharedFileOfRow(DialogWindow* pane, int32_t row) {
  std::optional<SharedEntry> entry = SharedRow(pane, row);
  if (!entry || entry->kind == 0) return std::nullopt;
  return SharedPath(entry->path);
}

void OpenFile(const std::string& path) { Host().OpenDocumentFile(path.c_str(), 0, 0, 1); }

}  // namespace

std::optional<std::vector<uint64_t>> GridFolderPath(DialogWindow* pane, int32_t item) {
  std::optional<RowEntry> entry = FindRowEntry(pane, item, 1, kTagFolderPath);
  if (!entry || entry->payload.size() < 8) return std::nullopt;
  std::vector<uint64_t> ids(entry->payload.size() / 8);
  std::memcpy(ids.data(), entry->payload.data(), ids.size() * 8);
  return ids;
}

void OpenSharedFolder(DialogWindow* pane, int32_t item, uint64_t id, bool append) {
  std::optional<std::vector<uint64_t>> copy;
  if (id != 0) copy = GridFolderPath(pane, item);
  if (copy && append) copy->push_back(id);
  if (item == kSharedGrid) {
    ClearShareList(pane, item);
    Host().SetListRowCount(pane, item, 0);
  }
  if (copy) {
    ClearShareList(pane, item);
    SetPathRow(pane, item, *copy);
  } else if (id != 0) {
    SetPathRow(pane, item, {0, id});
  }
  if (item == kSharedGrid) {
    ShareState& share = Globals().share;
    share.sharedViewFolderIdLow = uint32_t(id);
    share.sharedViewFolderIdHigh = uint32_t(id >> 32);
    Browse(id);
    StartBusyIndicator(pane);
  }
  Host().InvalidateDialogItem(pane, item);
}

void SharedFolderUp(DialogWindow* pane, int32_t item) {
  std::optional<std::vector<uint64_t>> path = ShortenPath(pane, item);
  OpenSharedFolder(pane, item, path ? path->back() : 0, false);
}

bool IsBrowsingFolder(uint64_t owner, uint64_t folder) {
  const PaletteGlobals& globals = Globals();
  return globals.browseUserId == owner && globals.browseFolderId == folder;
}

void BrowseFriendFolder(DialogWindow* pane, uint64_t user, uint64_t folder, int32_t item, bool append) {
  PaletteGlobals& globals = Globals();
  globals.browseFolderId = folder;
  std::optional<std::vector<uint64_t>> copy;
  if (globals.browsingFriend != 0) copy = GridFolderPath(pane, item);
  if (copy && append) copy->push_back(folder);
  ClearShareList(pane, item);
  Host().SetListRowCount(pane, item, 0);
  if (copy) {
    SetPathRow(pane, item, *copy);
  } else if (globals.browsingFriend == 0) {
    SetPathRow(pane, item, {0, 0});
  }
  char password[80] = {};
  FindFolderPassword(user, folder, password, sizeof password);
  const sharelink::FolderRequest request{int64_t(folder), int64_t(user), sharelink::ShareText(password), 0};
  CallShareServer([&request](ServerStatus* s) { return ShareServer()->SrvBrowseFolder(request, s); });
  explicit_bzero(password, sizeof password);
  StartBusyIndicator(pane);
  globals.browsingFriend = 1;
  Host().InvalidateDialogItem(pane, item);
}

void BrowseFriendUp(DialogWindow* pane, int32_t item) {
  PaletteGlobals& globals = Globals();
  explicit_bzero(globals.browseText, sizeof globals.browseText);
  std::optional<std::vector<uint64_t>> path = ShortenPath(pane, item);
  if (!path) return;
  if (path->size() == 1) {
    globals.browsingFriend = 0;
    ReloadFriendsGrid(pane);
    return;
  }
  BrowseFriendFolder(pane, globals.browseUserId, path->back(), item, false);
}

void DownloadSearchResult(DialogWindow* pane, int32_t row, int32_t action, const PlaceRect& rect, uint32_t target) {
  PaletteGlobals& globals = Globals();
  std::optional<SearchResultEntry> result;
  uint64_t id = 0;
  if (row != 0) {
    if (std::optional<RowEntry> found = FindRowEntry(pane, kSearchGrid, row, kTagSearchResult)) {
      result = ReadSearchResult(found->payload);
      // The row's id: the first entry's two id words.
      auto* block = reinterpret_cast<uint8_t*>(Host().GetListRowData(pane, kSearchGrid, row));
      if (block != nullptr && Host().GetBlockSize(block) >= 8) {
        uint32_t words[2];
        std::memcpy(words, block, sizeof words);
        id = uint64_t(words[1]) << 32 | words[0];
      }
    }
  } else if (globals.pickedResult != nullptr) {
    // The picked entry's payload, then its item and the result's id.
    const auto* block = static_cast<const uint8_t*>(globals.pickedResult);
    const uint32_t size = Host().GetBlockSize(globals.pickedResult);
    if (size >= 12) {
      result = ReadSearchResult(std::vector<uint8_t>(block, block + size - 12));
      uint32_t words[2];
      std::memcpy(words, block + size - 8, sizeof words);
      id = uint64_t(words[1]) << 32 | words[0];
    }
  }
  if (!result) return;
  std::string name = result->name.substr(0, kLongestJobName);
  std::optional<std::string> path = DownloadPath(name);
  if (!path) return;
  const uint64_t key = uint64_t(SearchIdOf(globals.share));
  const double size = double(result->size);
  const bool listed = FindDownloadJob(id, key) >= 0;
  if (!(listed && Exists(*path))) {
    bool openExisting = false;
    if (Exists(*path)) {
      const int16_t answer =
          Host().ShowAlert(Text(kStrFileExists), Text(kStrOpenFile), Text(kStrOverwrite), Text(kStrCancel));
      if (answer != 1 && answer != 2) return;
      openExisting = answer == 1;
    }
    if (openExisting) {
      // Listed complete, to be opened at the next check whatever the caller asked.
      AddOrUpdateDownload(uint64_t(result->userId), id, key, {size, size, 1.0}, name.c_str(), kActionOpen, rect,
                          target);
      return;
    }
    {
      while (Locked(*path)) {
        char typed[kLockedNameLength + 1] = {};
        if (Host().PromptForText(Text(kStrFileLocked), Text(kStrOk), Text(kStrCancel), typed, kLockedNameLength, 0) !=
            1)
          return;
        std::string renamed = typed;
        // The old name's three-letter extension goes with the new name.
        if (name.size() > 4 && name[name.size() - 4] == '.') renamed += name.substr(name.size() - 4);
        path = DownloadPath(renamed);
        if (!path) return;
        name = renamed;
      }
      const sharelink::ItemRequest request{int64_t(key), int64_t(id), sharelink::ShareText(*path)};
      CallShareServer([&request](ServerStatus* s) { return ShareServer()->SrvDownloadFile(request, s); });
    }
  }
  AddDownload(uint64_t(result->userId), id, key, size, name, action, rect, target);
}

void PlaceSearchResultAt(FixedPoint point) {
  // A click places at its point; a drag spans the rectangle the file is to fill.
  PlaceRect rect{point.v, point.h, 0, 0};
  if (palettekit::WaitForDragStart() != 0) {
    FixedPoint start = point;
    FixedRect area{};
    TrackPlacementRect(&start, &area, 0);
    if (area.top != area.bottom && area.left != area.right)
      rect = PlaceRect{area.top, area.left, area.bottom, area.right};
  }
  DialogWindow* pane = Globals().share.sharingPalette;
  if (pane == nullptr) {
    DownloadSearchResult(nullptr, 0, kActionPlace, rect, 0);
    return;
  }
  const int32_t row = int32_t(Host().GetDialogItemValue(pane, kSearchGrid));
  if (row != 0) DownloadSearchResult(pane, row, kActionPlace, rect, 0);
}

void DownloadFriendFile(DialogWindow* pane, int32_t row, int32_t action, const PlaceRect& rect, uint32_t target) {
  if (row == 0) return;
  std::optional<RowEntry> found = FindRowEntry(pane, kFriendsGrid, row, kTagFriendEntry);
  std::optional<FriendEntry> entry = found ? ReadFriendEntry(found->payload) : std::nullopt;
  if (!entry) return;
  const uint64_t owner = uint64_t(entry->ownerId);
  const uint64_t id = uint64_t(entry->entryId);
  char password[50] = {};
  FindFolderPassword(owner, uint64_t(entry->folderId), password, sizeof password);
  std::string name = entry->name.substr(0, kLongestJobName);
  if (const size_t cut = name.find_last_of("\\/"); cut != std::string::npos) name = name.substr(cut + 1);
  std::optional<std::string> path = DownloadPath(name);
  if (path && FindDownloadJob(id, owner) < 0) {
    const sharelink::FriendFileRequest request{int64_t(owner),
                                               int64_t(id),
                                               entry->folderId,
                                               sharelink::ShareText(*path),
                                               sharelink::ShareText(entry->name),
                                               sharelink::ShareText(password)};
    CallShareServer([&request](ServerStatus* s) { return ShareServer()->SrvDownloadFound(request, s); });
  }
  explicit_bzero(password, sizeof password);
  if (path) AddDownload(owner, id, owner, double(entry->size), name, action, rect, target);
}

namespace {

// The file placed into the current document at the rectangle (document
// points; an empty one places at its top left in the file's own size).
// It is one step of the history, whatever event it came with.
void PlaceFileAt(const std::string& path, const PlaceRect& rect) {
  UndoService& undo = *Services().undo;
  const bool grouped = undo.BeginUndoGroup() == 0;
  const ObjectRef placed =
      ImportAndPlace(path.c_str(), WindowAreaOf(FixedRect{rect.top, rect.left, rect.bottom, rect.right}));
  if (grouped) undo.EndUndoGroup(placed == kNoObject ? 1 : 0);
}

}  // namespace

void PlaceSharedFile(DialogWindow* pane, int32_t row, const PlaceRect& rect, int32_t place) {
  std::optional<std::string> path = SharedFileOfRow(pane, row);
  if (!path) return;
  if (place == 0) {
    OpenFile(*path);
  } else {
    PlaceFileAt(*path, rect);
  }
}

void OpenSharedItem() {
  if (ModuleGlobals() == nullptr) return;
  int32_t number = -1;
  TransferJob job{};
  if (!FindCompletedDownloadWithAction(&number, &job)) return;
  const int32_t action = job.action;
  job.action = kActionDone;
  PutDownloadJob(job, number);
  if (action != kActionOpen && action != kActionPlace) return;
  std::optional<std::string> path = DownloadPath(FieldString(job.name));
  if (!path) return;
  if (action == kActionOpen) {
    OpenFile(*path);
  } else {
    PlaceFileAt(*path, PlaceRect{job.placeRect[0], job.placeRect[1], job.placeRect[2], job.placeRect[3]});
  }
}

void OpenDownloadWhenDone(DialogWindow*, int32_t row) {
  TransferJob job{};
  if (!GetDownloadJob(&job, row - 1)) return;
  job.action = kActionOpen;
  PutDownloadJob(job, row - 1);
}

void CancelDownload(DialogWindow*, int32_t row) {
  TransferJob job{};
  if (!GetDownloadJob(&job, row - 1)) return;
  const sharelink::JobRef ref{int64_t(job.jobKey), int64_t(job.fileId)};
  CallShareServer([&ref](ServerStatus* s) { return ShareServer()->SrvCancelDownload(ref, s); });
  job.status = kTransferCancelled;
  PutDownloadJob(job, row - 1);
}

void CancelUpload(DialogWindow*, int32_t row) {
  TransferJob job{};
  if (!GetUploadJob(&job, row - 1)) return;
  const sharelink::JobRef ref{int64_t(job.jobKey), int64_t(job.fileId)};
  CallShareServer([&ref](ServerStatus* s) { return ShareServer()->SrvCancelUpload(ref, s); });
  job.status = kTransferCancelled;
  PutUploadJob(job, row - 1);
}

void RemoveFinishedDownloads(DialogWindow*) { RemoveAll(FindNoActionDownload, RemoveDownloadJob); }
void RemoveFinishedUploads(DialogWindow*) { RemoveAll(FindCompletedUpload, RemoveUploadJob); }
void RemoveFailedDownloads(DialogWindow*) { RemoveAll(FindFailedDownload, RemoveDownloadJob); }
void RemoveFailedUploads(DialogWindow*) { RemoveAll(FindFailedUpload, RemoveUploadJob); }

void CreateSharedSubfolder() {
  PaletteGlobals& globals = Globals();
  char name[kFolderNameLength + 1] = {};
  if (Host().PromptForText(Text(kStrFolderToCreate), Text(kStrOk), Text(kStrCancel), name, kFolderNameLength, 0) != 1)
    return;
  // The top level of the Shared grid is the shared folder itself.
  std::string folder = FieldString(globals.sharedViewFolder);
  if (folder.empty()) folder = FieldString(globals.share.sharedFolder) + "/";
  const std::string path = folder + name;
  if (!IsPlainFileName(name) || !SharedPath(path)) return;
  std::error_code error;
  std::filesystem::create_directory(Native(path), error);
}

void EditKeywordFile(DialogWindow* pane, int32_t row) {
  std::optional<std::string> path = SharedFileOfRow(pane, row);
  if (!path) return;
  std::string program = platform::kTextEditorStandIn;
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExA(platform::HKEY_CURRENT_USER, kAccountKey, 0, platform::KEY_READ, &key) ==
      platform::ERROR_SUCCESS) {
    char value[1024] = {};
    platform::DWORD size = sizeof value - 1;
    if (platform::RegQueryValueExA(key, kTextEditorValue, nullptr, nullptr, reinterpret_cast<platform::BYTE*>(value),
                                   &size) == platform::ERROR_SUCCESS &&
        value[0] != '\0')
      program = value;
    platform::RegCloseKey(key);
  }
  const std::string keywords = Native(*path + ".txt");
  platform::SpawnProgram(program, {program, keywords});
}

void DeleteSharedFile(DialogWindow* pane, int32_t row) {
  std::optional<std::string> path = SharedFileOfRow(pane, row);
  if (!path) return;
  std::error_code error;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(Native(*path), error)))
    std::filesystem::remove(Native(*path), error);
}

}  // namespace lm::macros
