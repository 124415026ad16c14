#include "lexiconkit/string255.h"

#include <cstring>

namespace lm::lexiconkit {
namespace {

bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE); }

}  // namespace

void String255::Assign(const char* text) {
  std::memset(bytes_, 0, sizeof bytes_);
  if (text == nullptr) return;
  const size_t length = strnlen(text, kCapacity);
  std::memcpy(bytes_ + 1, text, length);
}

size_t String255::size() const { return strnlen(c_str(), kCapacity); }

void String255::ReplaceAll(const char* pattern, const char* replacement, bool doubleByte) {
  const size_t patternLength = pattern != nullptr ? std::strlen(pattern) : 0;
  if (patternLength == 0 || replacement == nullptr || std::strstr(replacement, pattern) != nullptr) return;
  const size_t replacementLength = std::strlen(replacement);
  for (;;) {
    std::string text(c_str(), size());
    size_t found = std::string::npos;
    for (size_t at = 0; at + patternLength <= text.size();) {
      if (std::memcmp(text.data() + at, pattern, patternLength) == 0) {
        found = at;
        break;
      }
      at += doubleByte && IsLeadByte(uint8_t(text[at])) ? 2 : 1;
    }
    if (found == std::string::npos) return;
    text.replace(found, patternLength, replacement, replacementLength);
    Assign(text.c_str());
  }
}

}  // namespace lm::lexiconkit
