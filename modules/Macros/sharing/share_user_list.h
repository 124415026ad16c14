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

// Makes the item's list view anew: the six columns and no rows.
void SetupUserList(DialogWindow* dialog, int32_t item);
// Lists the records, one row each.
void FillUserList(DialogWindow* dialog, int32_t item, const std::vector<UserRecord>& users);
// The index of the first selected row's record; -1 for none.
int32_t SelectedUser(DialogWindow* dialog, int32_t item);
// Takes the row of the record `index` out and renumbers the rows after it.
void RemoveUserRow(DialogWindow* dialog, int32_t item, int32_t index);
// Answers a list view's request for a column's text from the records;
// false for any other message.
bool AnswerUserListText(const WindowMessageRecord& message, const std::vector<UserRecord>& users);
// The records of a host block of them (none for a null block).
std::vector<UserRecord> UserRecordsOf(MemBlock block, int32_t count);

}  // namespace lm::macros
