// What the rows of the sharing pane's grids lead to: fetching files, opening
// received ones, moving through the Shared and a friend's folders, creating,
// deleting and annotating shared files, and cancelling and clearing jobs.
//
// Every name the server handed over is confined to the download or shared
// folder before a file is written, opened, spawned or deleted: a name that
// leads elsewhere is refused with one alert and nothing happens.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/sdk.h"
#include "sharing/share_transfers.h"

namespace lm::macros {

// The folder ids of row 1's path entry (the root's 0 first), none without one.
std::optional<std::vector<uint64_t>> GridFolderPath(DialogWindow* pane, int32_t item);

// Shows folder `id` of the own shared tree (0: its root) and asks for its listing.
void OpenSharedFolder(DialogWindow* pane, int32_t item, uint64_t id, bool append);
void SharedFolderUp(DialogWindow* pane, int32_t item);
// Lists `folder` of the friend `user` (0: the friend's root).
void BrowseFriendFolder(DialogWindow* pane, uint64_t user, uint64_t folder, int32_t item, bool append);
void BrowseFriendUp(DialogWindow* pane, int32_t item);
bool IsBrowsingFolder(uint64_t owner, uint64_t folder);

// Fetches a search result (row of grid 101, or the picked result for row 0)
// into the download folder; what happens when it is in is `action`.
void DownloadSearchResult(DialogWindow* pane, int32_t row, int32_t action, const PlaceRect& rect, uint32_t target);
// A Macro tool click while a search result is picked: the result selected in
// the open pane's Search grid (the picked one without the pane) is fetched to
// be placed with its top left at the document point.
void PlaceSearchResultAt(FixedPoint point);
// Fetches a file of the friend being browsed (row of grid 340).
void DownloadFriendFile(DialogWindow* pane, int32_t row, int32_t action, const PlaceRect& rect, uint32_t target);
// Opens (place 0) or places (place 1) a file of the Shared grid.
void PlaceSharedFile(DialogWindow* pane, int32_t row, const PlaceRect& rect, int32_t place);
// Carries out the action of the last completed download that has one.
void OpenSharedItem();
void OpenDownloadWhenDone(DialogWindow* pane, int32_t row);

void CancelDownload(DialogWindow* pane, int32_t row);
void CancelUpload(DialogWindow* pane, int32_t row);
void RemoveFinishedDownloads(DialogWindow* pane);
void RemoveFinishedUploads(DialogWindow* pane);
void RemoveFailedDownloads(DialogWindow* pane);
void RemoveFailedUploads(DialogWindow* pane);

void CreateSharedSubfolder();
// The shared file's keyword text (its path with ".txt") in the text editor
// the registry's "TextEditor" value names (the platform's stand-in when none),
// started with the path as one argument.
void EditKeywordFile(DialogWindow* pane, int32_t row);
void DeleteSharedFile(DialogWindow* pane, int32_t row);

// The editor's registry value, beside the account.
inline constexpr const char* kTextEditorValue = "TextEditor";

}  // namespace lm::macros
