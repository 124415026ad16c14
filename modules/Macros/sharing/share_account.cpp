#include "sharing/share_account.h"

#include <cstdint>
#include <cstring>

#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/registry.h"
#include "platform/secret_store.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_web.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

bool WriteText(platform::HKEY key, const char* name, const std::string& text) {
  return platform::RegSetValueExA(key, name, 0, platform::REG_SZ, reinterpret_cast<const platform::BYTE*>(text.c_str()),
                                  platform::DWORD(text.size() + 1)) == platform::ERROR_SUCCESS;
}

// Cut to `size` - 1 characters, as a reader's buffer of that size takes it.
std::string Cut(std::string text, size_t size) {
  if (size == 0) return {};
  if (text.size() > size - 1) text.resize(size - 1);
  return text;
}

}  // namespace

std::optional<std::string> ReadRegistryText(const char* keyPath, const char* name) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExA(platform::HKEY_CURRENT_USER, keyPath, 0, platform::KEY_READ, &key) !=
      platform::ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::string> value;
  platform::DWORD size = 0;
  platform::DWORD type = 0;
  if (platform::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == platform::ERROR_SUCCESS &&
      type == platform::REG_SZ && size > 0) {
    std::string text(size, '\0');
    if (platform::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<platform::BYTE*>(text.data()), &size) ==
        platform::ERROR_SUCCESS) {
      text.resize(strnlen(text.data(), size));
      value = std::move(text);
    }
  }
  platform::RegCloseKey(key);
  return value;
}

std::optional<std::string> ReadAccountValue(const char* name) { return ReadRegistryText(kAccountKey, name); }

bool WriteAccount(const std::string& loginId, const std::string& userName, const std::string& password) {
  platform::HKEY key = nullptr;
  if (platform::RegCreateKeyExA(platform::HKEY_CURRENT_USER, kAccountKey, 0, nullptr, 0, platform::KEY_WRITE, nullptr,
                                &key, nullptr) != platform::ERROR_SUCCESS) {
    return false;
  }
  bool stored = WriteText(key, kLoginIdValue, loginId) && WriteText(key, kUserNameValue, userName);
  // The password has no place in the registry: one left there by an earlier
  // release goes.
  platform::RegDeleteValueA(key, kPasswordValue);
  platform::RegCloseKey(key);
  return platform::WriteSecret(kPasswordSecret, password) && stored;
}

void MigrateAccountKey() {
  std::optional<std::string> password = platform::ReadSecret(kPasswordSecret);
  const bool complete = ReadAccountValue(kLoginIdValue) && ReadAccountValue(kUserNameValue) && password;
  if (password) WipeText(*password);
  std::optional<std::string> login, name, older;
  if (!complete && (login = ReadRegistryText(kOlderAccountKey, kLoginIdValue)) &&
      (name = ReadRegistryText(kOlderAccountKey, kUserNameValue))) {
    older = ReadRegistryText(kOlderAccountKey, kPasswordValue);
  }
  platform::RegDeleteKeyA(platform::HKEY_CURRENT_USER, kOlderAccountKey);
  if (older) {
    WriteAccount(*login, *name, *older);
    WipeText(*older);
  }
}

std::optional<Credentials> ReadCredentials(size_t size) {
  MigrateAccountKey();
  std::optional<std::string> login = ReadAccountValue(kLoginIdValue);
  if (!login) return std::nullopt;
  std::optional<std::string> password = platform::ReadSecret(kPasswordSecret);
  if (!password) return std::nullopt;
  std::string kept = Cut(*password, size);
  WipeText(*password);
  return Credentials{Cut(std::move(*login), size), SecretText(std::move(kept))};
}

int32_t HasStoredCredentials() {
  MigrateAccountKey();
  if (!ReadAccountValue(kLoginIdValue)) return 0;
  std::optional<std::string> password = platform::ReadSecret(kPasswordSecret);
  if (!password) return 0;
  // Only whether it is there counts; the text goes at once.
  WipeText(*password);
  return 1;
}

int32_t VerifyLogin(const std::string& loginId, const std::string& password) {
  const ShareState* share = ModuleGlobals() != nullptr ? &ModuleGlobals()->share : nullptr;
  const std::string server = share != nullptr ? FieldString(share->serverName) : std::string();
  return WsFindUser(nullptr, nullptr, server, loginId, password);
}

int32_t CheckStoredLogin() {
  std::optional<Credentials> account = ReadCredentials();
  if (!account) return kLoginNoAccount;
  return VerifyLogin(account->loginId, std::string(account->password.view()));
}

void ShowLoginError(int32_t status) {
  const int32_t text = status == kLoginWrongPassword ? kStrInvalidPassword
                       : status == kLoginNoAccount   ? kStrUserNotFound
                                                     : 0;
  if (text != 0) Host().ShowAlert(Text(text), Text(kStrOk), ToolString(), ToolString());
}

}  // namespace lm::macros
