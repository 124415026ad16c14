// The properties typed for a shared document (title, author, keywords, ...),
// kept with the document in a block of the module's own, so that the saved
// document carries them. The record, little-endian:
//   "LMSP", u16 version (1), u16 count, then `count` properties:
//   u8 set (0 summary, 1 document summary), u8 0, u16 0, u32 property id,
//   u32 length, `length` bytes of text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lm::macros {

inline constexpr int32_t kSharedPropertiesBlock = 1039;
inline constexpr uint16_t kSharedPropertiesVersion = 1;
// No text longer than this is kept (the dialog's fields hold 499).
inline constexpr uint32_t kLongestSharedProperty = 4096;

struct SharedProperty {
  uint8_t set = 0;
  uint32_t id = 0;
  std::string text;
  bool operator==(const SharedProperty&) const = default;
};

std::vector<uint8_t> EncodeSharedProperties(const std::vector<SharedProperty>& properties);
// None for bytes that are not such a record: another mark or version, a
// count or length past the bytes, a text too long, or bytes left over.
std::optional<std::vector<SharedProperty>> DecodeSharedProperties(std::span<const uint8_t> bytes);
// The current document's record, made anew; false when no block could be made.
bool StoreSharedProperties(const std::vector<SharedProperty>& properties);
// The current document's record; none without a readable one.
std::optional<std::vector<SharedProperty>> LoadSharedProperties();

}  // namespace lm::macros
