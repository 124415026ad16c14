#include "palettekit/text_data.h"

#include <cstring>

#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

uint32_t WordAt(const void* record, size_t offset) {
  uint32_t value;
  std::memcpy(&value, static_cast<const std::byte*>(record) + offset, sizeof value);
  return value;
}

uint64_t HeaderLength(const void* record) {
  const uint32_t name = WordAt(record, 20);
  return 40 + (name & 1) + uint64_t(name) + WordAt(record, 28) + WordAt(record, 36) + WordAt(record, 32);
}

}  // namespace

const void* TextDataBehindHeader(const void* record) {
  return static_cast<const std::byte*>(record) + HeaderLength(record);
}

TextObjectData* GetTextObjectData(ObjectRef object) {
  void* record = Host().GetObjectRecord(object);
  const uint64_t size = record != nullptr ? Host().GetPluginObjectDataSize(object) : 0;
  if (size >= 40) {
    uint16_t tag;
    std::memcpy(&tag, static_cast<const std::byte*>(record) + 14, sizeof tag);
    // A header whose lengths reach past the record names no text data.
    if (tag == kTextRecordTag) {
      return HeaderLength(record) + sizeof(TextObjectData) <= size
                 ? static_cast<TextObjectData*>(const_cast<void*>(TextDataBehindHeader(record)))
                 : nullptr;
    }
  }
  return static_cast<TextObjectData*>(Host().GetTextObjectData(object));
}

}  // namespace lm::palettekit
