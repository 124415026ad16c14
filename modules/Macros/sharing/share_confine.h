// Where names the sharing server hands over may lead: only into the
// download and shared folders, with links and ".." resolved.
#pragma once

#include <string>

namespace lm::macros {

// True when the host path, once resolved, lies in `folder` (a host path) or is it.
bool LiesInside(const std::string& hostPath, const std::string& folder);
// True for a name of one file in a folder: not empty, not "." or "..", no
// separator, drive colon or control character, at most 255 bytes.
bool IsPlainFileName(const std::string& name);
// The text of a fixed text field up to its NUL.
template <size_t N>
std::string FieldString(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return std::string(field, length);
}
// Puts a text into a fixed text field, cut to fit, the rest zero-filled.
template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
  const size_t length = text.size() < N ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : '\0';
}

}  // namespace lm::macros
