// The type module's 255-character string: a byte buffer whose first byte is
// not part of the text; the text starts at the second byte, NUL-terminated,
// at most 255 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lm::lexiconkit {

class String255 {
 public:
  static constexpr size_t kCapacity = 255;

  String255() = default;
  explicit String255(const char* text) { Assign(text); }

  // At most 255 bytes of `text` are kept.
  void Assign(const char* text);
  const char* c_str() const { return reinterpret_cast<const char*>(bytes_ + 1); }
  size_t size() const;
  const uint8_t* bytes() const { return bytes_; }

  // Replaces occurrences of `pattern` one by one, each time searching again
  // from the start, until none is left. With `doubleByte` a lead byte
  // (0x81-0x9F, 0xE0-0xFE) and the byte after it are one character, so a
  // match never starts on a trail byte. A replacement that holds its
  // pattern is refused (it would never end); the text is cut at 255 bytes.
  void ReplaceAll(const char* pattern, const char* replacement, bool doubleByte = false);

 private:
  uint8_t bytes_[kCapacity + 2] = {};
};

}  // namespace lm::lexiconkit
