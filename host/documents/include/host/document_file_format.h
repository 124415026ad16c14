// What the document file's reader and writer share: base64, the number forms
// and the names the file uses for kinds, flags and settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/procs/documents_types.h"

namespace lm::host::docfile {

inline constexpr const char* kFormatName = "lumaro-document";
inline constexpr int kFormatVersion = 1;

std::string EncodeBase64(const void* data, size_t size);
inline std::string EncodeBase64(const std::vector<std::byte>& bytes) {
  return EncodeBase64(bytes.data(), bytes.size());
}
// Strict: padded to a multiple of four, no other characters; nothing when
// the text is not base64.
std::optional<std::vector<std::byte>> DecodeBase64(std::string_view text);

// A four-character code as its text when all four are printable, else empty.
std::string CodeText(uint32_t code);
// The code of a four-character text; nothing when it is not four bytes.
std::optional<uint32_t> CodeFromText(std::string_view text);

struct NamedBit {
  uint32_t bit;
  const char* name;
};
// Object flag bits and layer flag bits with the names the file gives them.
const std::vector<NamedBit>& ObjectFlagNames();
const std::vector<NamedBit>& LayerFlagNames();

struct NamedValue {
  int32_t value;
  const char* name;
};
const std::vector<NamedValue>& DocumentKindNames();
const std::vector<NamedValue>& LayoutNames();
const std::vector<NamedValue>& UnitNames();
const std::vector<NamedValue>& CapNames();
const std::vector<NamedValue>& JoinNames();
const char* NameOf(const std::vector<NamedValue>& names, int32_t value);  // null when unnamed
std::optional<int32_t> ValueOf(const std::vector<NamedValue>& names, std::string_view name);

// Kinds a document may hold, and those whose content only a codec can keep.
bool IsKnownKind(int32_t kind);
bool KindNeedsCodec(int32_t kind);
bool IsGroupKind(int32_t kind);

}  // namespace lm::host::docfile
