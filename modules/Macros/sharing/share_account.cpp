#include "sharing/share_account.h"

#include <cstdint>
#include <cstring>

#include "platform/registry.h"
#include "platform/secret_store.h"

namespace lm::macros {

std::optional<std::string> ReadAccountValue(const char* name) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyExA(platform::HKEY_CURRENT_USER, kAccountKey, 0, platform::KEY_READ, &key) !=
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

int32_t HasStoredCredentials() {
  if (!ReadAccountValue(kLoginIdValue)) return 0;
  std::optional<std::string> password = platform::ReadSecret(kPasswordSecret);
  if (!password) return 0;
  // Only whether it is there counts; the text goes at once.
  if (!password->empty()) explicit_bzero(password->data(), password->size());
  return 1;
}

}  // namespace lm::macros
