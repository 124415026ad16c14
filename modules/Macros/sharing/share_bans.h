// The users the account has banned: the ban command sent to the web
// service, and the client's list of banned user ids reloaded from it.
#pragma once

#include <optional>
#include <string>

#include <cstdint>
#include <string>

#include "sdk/sdk.h"

namespace lm::macros {

// Bans the user of that id text through the web service; with no stored
// account nothing is sent. The service's status (7 when nothing was sent).
int32_t BanUser(const std::string& userIdText);
// The ban list (8 bytes an id in the module's banList block) as the service
// has it; emptied on an error or when no one is banned.
void RefreshBanList();
// The list made from the service's banlist answer (WsBanListAnswer), so
// that the request may run on the launch thread while host memory is
// touched only on the user-interface thread: emptied for no answer, an
// error or no one banned; the old list stays when no memory is left.
void InstallBanList(const std::optional<std::string>& answer);
// The Edit Ban List dialog over the service's list: Remove From List lifts
// the selected user's ban, Remove All every ban; after Ok the client's list
// is reloaded. Nothing shows when the list cannot be had.
void ShowBanList();
int32_t BanListProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);

}  // namespace lm::macros
