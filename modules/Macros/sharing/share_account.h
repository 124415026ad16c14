// The sharing account: the login id and user name in the current user's
// registry, the password in the platform's secret store, never in the
// registry. An account an earlier release kept under its older key is moved
// here the first time the account is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sharing/share_link.h"

namespace lm::macros {

inline constexpr const char* kAccountKey = "Software\\Quarro\\Pelagon";
inline constexpr const char* kOlderAccountKey = "Software\\Quarro\\Corvane";
inline constexpr const char* kLoginIdValue = "LoginID";
inline constexpr const char* kUserNameValue = "UserName";
inline constexpr const char* kPasswordValue = "UserPass";
inline constexpr const char* kPasswordSecret = "Pelagon.UserPass";

// Login statuses beside the web service's.
inline constexpr int32_t kLoginWrongPassword = 100;
inline constexpr int32_t kLoginNoAccount = 1001;

// A text value of a key of the current user; none when the key or the value
// is missing or is not text.
std::optional<std::string> ReadRegistryText(const char* key, const char* name);
// A text value of the account key.
std::optional<std::string> ReadAccountValue(const char* name);
// Stores the login id and user name as texts and the password in the secret
// store; false when one of them could not be stored.
bool WriteAccount(const std::string& loginId, const std::string& userName, const std::string& password);
// Moves a complete account of the older key here unless the account here is
// complete; the older key is deleted in every case.
void MigrateAccountKey();

struct Credentials {
  std::string loginId;
  SecretText password;
};
// The stored login id and password (after MigrateAccountKey), each cut to
// `size` - 1 characters; none unless both are stored.
std::optional<Credentials> ReadCredentials(size_t size = 255);
// 1 when both a login id and a password are stored, else 0.
int32_t HasStoredCredentials();

// The web service's status for the id and password (0: they are right).
int32_t VerifyLogin(const std::string& loginId, const std::string& password);
// The stored account's status; kLoginNoAccount without one.
int32_t CheckStoredLogin();
// The alert for a wrong password or an unknown user; nothing for others.
void ShowLoginError(int32_t status);

}  // namespace lm::macros
