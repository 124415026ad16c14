// Case folding of names (registry keys, font families): ASCII letters only,
// whatever the locale, so that the same name always folds the same way.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

inline std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
  return out;
}

}  // namespace platform::detail
