// The friends list, kept in the profile file beside the application
// ("lmcomprofile.ini", section "FriendList": "NumFriends" and per friend i
// its id, nick, name, company and e-mail), and what the pane does with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sharing/share_web.h"

namespace lm::macros {

// The friends as listed, at most "NumFriends" of them and only as far as
// their ids are in the file; only id, nick, name, company and e-mail filled.
std::vector<UserRecord> LoadFriendList();
// The 1-based index of the friend with this id, 0 when none.
int32_t FindFriendIndex(const std::string& userId);
// Appends the user (even when listed already); false when the file could
// not be written.
bool AddFriend(const UserRecord& record);
// Tells the service and takes the friend off the list, the last friend
// moving into the gap.
void RemoveFriend(const std::string& userId);
// Looks the id up with the service and adds the user when exactly one came
// back; the service's status.
int32_t AddFriendById(const std::string& userId);
// Hands the friends' ids to the local server, each followed by ";".
void SendFriendsToServer();

}  // namespace lm::macros
