// A menu item's text as the user reads it: without the mnemonic mark
// ("E&xtrude..." reads "Extrude...", "&&" reads "&") and without the
// shortcut after a tab. Header-only, for the host and the modules alike.
#pragma once

#include <string>

namespace lm {

inline std::string MenuLabel(const std::string& text) {
  std::string label;
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    // "&x" marks x as the mnemonic; "&&" is one ampersand.
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '\t') ++i;
    label += text[i];
  }
  return label;
}

}  // namespace lm
