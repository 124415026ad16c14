// The pane's commands on folders: a folder of the Shared grid made private
// under a password or public again, a new password for a friend's folder,
// the friend's folder shown listed afresh, and the service's pages opened.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// A folder password typed for making a folder private keeps at most this
// many characters; one typed for a friend's folder at most kFriendFolderPasswordLength.
inline constexpr int32_t kPrivatePasswordLength = 19;
inline constexpr int32_t kFriendFolderPasswordLength = 79;

// The Shared grid's row made private under a typed password (in upper
// case) or public; the row's flag changes only when the server took it.
void SetSharedFolderPrivacy(DialogWindow* pane, int32_t row, bool makePrivate);
// A new password for the friend's folder of the row: the one remembered is
// replaced by the one typed (in upper case).
void ChangeFriendFolderPassword(DialogWindow* pane, int32_t row);
// The friend's folder browsed listed anew; the path row stays.
void RefreshBrowsedFolder(DialogWindow* pane);
// The service's gateway page, or the user's own page under it ("/users/"
// and the stored login id).
void OpenServicePage(bool ownPage);

}  // namespace lm::macros
