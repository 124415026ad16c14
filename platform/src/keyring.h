// The user's keyring through the Secret Service (libsecret): values kept by
// the name of the state folder they belong to and their own name. Every
// call is bounded in time, and none starts a message bus: without a session
// bus address the keyring is unreachable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

struct KeyringLookup {
  bool reached = false;              // the keyring answered
  std::optional<std::string> value;  // what it holds under the name
  std::string why;                   // set when the calls themselves could not be loaded
};

KeyringLookup LookUpInKeyring(const std::string& folder, std::string_view name);
// False when the keyring did not take it.
bool StoreInKeyring(const std::string& folder, std::string_view name, std::string_view value);
// False when the keyring did not answer.
bool ClearFromKeyring(const std::string& folder, std::string_view name);

}  // namespace platform::detail
