#include "sharing/share_bans.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/secret_store.h"
#include "sharing/share_account.h"
#include "sharing/share_confine.h"
#include "sharing/share_link.h"
#include "sharing/share_web.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

std::string ServerName() {
  PaletteGlobals* globals = ModuleGlobals();
  return globals != nullptr ? FieldString(globals->share.serverName) : std::string();
}

void FreeBanList(PaletteGlobals& globals) {
  if (globals.banList != nullptr) Host().FreeMemBlock(globals.banList);
  globals.banList = nullptr;
}

}  // namespace

int32_t BanUser(const std::string& userIdText) {
  std::optional<Credentials> account = ReadCredentials(100);
  if (!account) return kWebMalformed;
  const int32_t status =
      WsBanUser(nullptr, nullptr, ServerName(), account->loginId, std::string(account->password.view()), userIdText);
  if (status == 0) RefreshBanList();
  return status;
}

void RefreshBanList() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  std::optional<Credentials> account = ReadCredentials(100);
  if (!account) return;
  MemBlock records = nullptr;
  int32_t count = 0;
  const int32_t status =
      WsBanList(&records, &count, ServerName(), account->loginId, std::string(account->password.view()));
  if (status != 0 || count <= 0 || records == nullptr) {
    if (records != nullptr) Host().FreeMemBlock(records);
    FreeBanList(*globals);
    return;
  }
  if (MemBlock ids = Host().AllocMemBlock(uint32_t(count) * 8, kZeroFilledBlock)) {
    FreeBanList(*globals);
    const auto* users = static_cast<const UserRecord*>(records);
    for (int32_t i = 0; i < count; ++i) {
      // The record's first field, the user id, as a number.
      const int64_t id = std::strtoll(FieldString(users[i].fields[0]).c_str(), nullptr, 10);
      std::memcpy(static_cast<uint8_t*>(ids) + 8 * i, &id, sizeof id);
    }
    globals->banList = ids;
  }
  Host().FreeMemBlock(records);
}

}  // namespace lm::macros
