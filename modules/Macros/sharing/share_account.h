// The sharing account as the client keeps it until the account dialogs
// look after it: the login id and user name in the current user's registry,
// the password in the platform's secret store, never in the registry.
#pragma once

#include <optional>
#include <string>

namespace lm::macros {

inline constexpr const char* kAccountKey = "Software\\Quarro\\Pelagon";
inline constexpr const char* kLoginIdValue = "LoginID";
inline constexpr const char* kUserNameValue = "UserName";
inline constexpr const char* kPasswordSecret = "Pelagon.UserPass";

// A text value of the account key; none when the key or the value is
// missing or is not text.
std::optional<std::string> ReadAccountValue(const char* name);
// 1 when both a login id and a password are stored, else 0.
int32_t HasStoredCredentials();

}  // namespace lm::macros
