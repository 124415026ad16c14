// The secret store: where values that must not lie in the registry file (the
// sharing password) are kept instead, by name.
//
// They go into the user's keyring through the Secret Service, filed under
// the state folder (platform/system.h) they belong to, so that each
// settings folder has its own. Where no keyring answers (no session bus, no
// Secret Service, a keyring that stays locked), or without a state folder,
// values are kept in memory for this run only, and one line on the standard
// error stream says so: a value is never written to a file.
//
// The earlier release kept the values as hex in the file "secrets" of the
// state folder. Such a file is read once, and only when it is a regular
// file of this user that nobody else may read or write; its values move into
// the keyring and the file is deleted. Without a keyring its values serve
// the run and the file is deleted all the same, with one line saying that
// they must be given again: a password in the clear does not stay on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Stores `value` under `name`, replacing an older one: in the keyring, or for
// this run where there is none (see SecretsOutliveThisRun).
bool WriteSecret(std::string_view name, std::string_view value);
// The value stored under `name`; none when there is none.
std::optional<std::string> ReadSecret(std::string_view name);
// Removes the value; false when the keyring did not answer.
bool DeleteSecret(std::string_view name);
// True when stored values outlive this run: a keyring answers.
bool SecretsOutliveThisRun();
// The earlier release's file of the state folder; empty without one.
std::string LegacySecretStorePath();

}  // namespace platform
