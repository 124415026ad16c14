// Texts and bytes as plain printable words, for the platform's line-based
// files (the registry, the secret store) and the hex of tokens.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Percent-escapes everything but printable ASCII, so that a line splits at
// blanks; PercentUnescape is false on a broken escape.
std::string PercentEscape(std::string_view text);
bool PercentUnescape(std::string_view text, std::string& out);

// Lower-case hex, two digits a byte; FromHex takes either case and is false on
// an odd length or a character that is not a digit.
std::string ToHex(std::string_view bytes);
bool FromHex(std::string_view text, std::string& out);

}  // namespace platform
