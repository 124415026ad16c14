// Layer passwords as the host keeps them: a salted hash (a crypt string made
// by libxcrypt's yescrypt), never the text.
#pragma once

#include <string>
#include <string_view>

namespace lm::host {

// The crypt string of `password`; empty when none could be made.
std::string HashPassword(std::string_view password);
// True when `hash` is a crypt string and `password` is its password.
bool VerifyPassword(std::string_view password, const std::string& hash);
// True when `text` is a crypt string of a method the host can check.
bool IsCryptString(const std::string& text);

}  // namespace lm::host
