// The secret store: where values that must not lie in the registry file (the
// sharing password) are kept instead, by name.
//
// NOT ENCRYPTED. This stands in for the per-user data protection of the
// platform the modules were made for, and it protects nothing by cryptography:
// the values lie in plain text in one file, "secrets" in the state folder
// (platform/system.h), which is written with mode 0600 so that only its owner
// may read it, inside a folder made with mode 0700. The file's first lines say
// so. Without a state folder the values live in memory only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Stores `value` under `name`, replacing an older one. False when the file
// could not be written (the old file is then left whole).
bool WriteSecret(std::string_view name, std::string_view value);
// The value stored under `name`; none when there is none.
std::optional<std::string> ReadSecret(std::string_view name);
// Removes the value; false when the file could not be written.
bool DeleteSecret(std::string_view name);
// The store's file; empty without a state folder.
std::string SecretStorePath();

}  // namespace platform
