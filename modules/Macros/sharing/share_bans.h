// The users the account has banned: the ban command sent to the web
// service, and the client's list of banned user ids reloaded from it.
#pragma once

#include <cstdint>
#include <string>

namespace lm::macros {

// Bans the user of that id text through the web service; with no stored
// account nothing is sent. The service's status (7 when nothing was sent).
int32_t BanUser(const std::string& userIdText);
// The ban list (8 bytes an id in the module's banList block) as the service
// has it; emptied on an error or when no one is banned.
void RefreshBanList();

}  // namespace lm::macros
