// The calls of the web library that the platform reaches through its one
// entry (web_library.h): curl's requests and libsecret's keyring calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "keyring.h"
#include "platform/web_requests.h"

namespace platform::web_backend {

WebAnswer Transfer(const WebAddress& address, const std::string& path, const std::string* body,
                   const std::string& agent, long timeoutSeconds, size_t limit);

detail::KeyringLookup LookUpInKeyring(const std::string& folder, std::string_view name);
bool StoreInKeyring(const std::string& folder, std::string_view name, std::string_view value);
bool ClearFromKeyring(const std::string& folder, std::string_view name);

}  // namespace platform::web_backend
