// The list of users the ban list and the friends dialog show: a list view
// with the user id, nick, name, company, e-mail and last-seen columns, one
// row a record, its row parameter the record's index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk.h"
#include "sharing/share_web.h"

namespace lm::macros {

// The column the rows are sorted by, and which way.
struct UserListSort {
  bool ascending = true;
  int32_t column = 0;
};
// The text colour of online users' rows (0x00BBGGRR).
inline constexpr uint32_t kOnlineUserColour = 0x408000;  // red 0, green 128, blue 64

// Makes the item's list view anew: the six columns and no rows.
void SetupUserList(DialogWindow* dialog, int32_t item);
// Lists the records, one row each, with the online or offline icon.
void FillUserList(DialogWindow* dialog, int32_t item, const std::vector<UserRecord>& users);
// Lets go of the icons of the item's list; when its dialog closes.
void ReleaseUserList(DialogWindow* dialog, int32_t item);
// Online unless the field is empty or starts with "0".
bool IsUserOnline(const UserRecord& user);
// The index of the first selected row's record; -1 for none.
int32_t SelectedUser(DialogWindow* dialog, int32_t item);
// Takes the row of the record `index` out and renumbers the rows after it.
void RemoveUserRow(DialogWindow* dialog, int32_t item, int32_t index);
// Answers a list view's notices: a column's text from the records, a click
// on a column header (the same column again turns the order round, another
// sorts ascending by it), and the colour of online users' rows; false for
// any other message.
bool AnswerUserListMessage(DialogWindow* dialog, int32_t item, WindowMessageRecord& message,
                           const std::vector<UserRecord>& users, UserListSort& sort);
// The records of a host block of them (none for a null block).
std::vector<UserRecord> UserRecordsOf(MemBlock block, int32_t count);

}  // namespace lm::macros
