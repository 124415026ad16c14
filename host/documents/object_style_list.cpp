#include "object_style_list.h"

#include <cstring>

namespace lm::host {
namespace {

void PutWord(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(char((value >> shift) & 0xFF));
}

// Reads from the front of a block; every read checks what is left first.
class StyleBlockReader {
 public:
  explicit StyleBlockReader(std::string_view block) : rest_(block) {}
  bool Word(uint32_t& value) {
    if (rest_.size() < 4) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(rest_[size_t(i)]);
    rest_.remove_prefix(4);
    return true;
  }
  bool Bytes(size_t count, std::string_view& bytes) {
    if (rest_.size() < count) return false;
    bytes = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return true;
  }
  size_t Left() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

// The bytes of one style after its name.
constexpr size_t kStyleFixedBytes = 5 * 4;

}  // namespace

std::string EncodeObjectStyles(const std::vector<ObjectStyleRecord>& styles) {
  std::string out;
  PutWord(out, uint32_t(styles.size()));
  for (const ObjectStyleRecord& style : styles) {
    const size_t length = strnlen(style.name, kStyleNameField - 1);
    out.push_back(char(length));
    out.append(style.name, length);
    for (uint32_t word : {style.penInk, style.fillInk, style.stroke, style.attributes, uint32_t(style.deleted)})
      PutWord(out, word);
  }
  return out;
}

std::optional<std::vector<ObjectStyleRecord>> DecodeObjectStyles(std::string_view block, std::string& why) {
  StyleBlockReader reader(block);
  uint32_t count = 0;
  if (!reader.Word(count)) {
    why = "no style count";
    return std::nullopt;
  }
  // Each style takes at least its length byte and its words.
  if (count > reader.Left() / (1 + kStyleFixedBytes)) {
    why = std::to_string(count) + " styles counted past the block";
    return std::nullopt;
  }
  std::vector<ObjectStyleRecord> styles(count);
  for (uint32_t i = 0; i < count; ++i) {
    ObjectStyleRecord& style = styles[i];
    std::memset(&style, 0, sizeof style);
    const std::string at = "style " + std::to_string(i + 1);
    std::string_view length, name;
    if (!reader.Bytes(1, length) || !reader.Bytes(uint8_t(length[0]), name)) {
      why = at + ": its name runs past the block";
      return std::nullopt;
    }
    if (name.size() >= kStyleNameField || name.find('\0') != std::string_view::npos) {
      why = at + ": a name longer than 31 characters or with a NUL";
      return std::nullopt;
    }
    name.copy(style.name, name.size());
    uint32_t deleted = 0;
    if (!reader.Word(style.penInk) || !reader.Word(style.fillInk) || !reader.Word(style.stroke) ||
        !reader.Word(style.attributes) || !reader.Word(deleted)) {
      why = at + ": its values run past the block";
      return std::nullopt;
    }
    if (style.attributes == 0 || (style.attributes & ~kStyleKnownAttributes) != 0) {
      why = at + ": attribute bits " + std::to_string(style.attributes) + " are none or unknown";
      return std::nullopt;
    }
    style.deleted = int32_t(deleted);
  }
  if (reader.Left() != 0) {
    why = std::to_string(reader.Left()) + " bytes after the last style";
    return std::nullopt;
  }
  return styles;
}

bool IsObjectStyleNameFree(const std::vector<ObjectStyleRecord>& styles, std::string_view name, size_t except) {
  for (size_t i = 0; i < styles.size(); ++i)
    if (i != except && styles[i].deleted == 0 && std::string_view(styles[i].name) == name) return false;
  return true;
}

bool FreeObjectStyleName(std::vector<ObjectStyleRecord>& styles, size_t index) {
  ObjectStyleRecord& style = styles[index];
  // The stem leaves room for the suffix and the NUL in the name field.
  std::string name(style.name, strnlen(style.name, kStyleNameField - 2));
  for (char suffix = '1'; suffix <= 'y'; ++suffix) {
    const std::string candidate = name + suffix;
    if (!IsObjectStyleNameFree(styles, candidate, index)) continue;
    std::memset(style.name, 0, sizeof style.name);
    candidate.copy(style.name, candidate.size());
    return true;
  }
  return false;
}

}  // namespace lm::host
