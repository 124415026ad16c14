// The file types the sharing client offers others: one row per bit of the
// settings' file-type mask, each with up to two file-name extensions.
#pragma once

#include <cstdint>
#include <string>

namespace lm::macros {

struct SupportedFileType {
  int32_t checkItem;  // its check box in the Supported Files dialog
  const char* label;
  const char* extensions[2];  // "" for none
};
inline constexpr int32_t kSupportedFileTypeCount = 19;
extern const SupportedFileType kSupportedFileTypes[kSupportedFileTypeCount];

// The extensions of the rows whose bits are set, each followed by ";", the
// last ";" taken off; empty when no row's bit is set.
std::string FileTypesText(uint32_t mask);

}  // namespace lm::macros
