#include "wrap_records.h"

#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

// The 32-bit count, the two bytes, the three 16-bit words and the five
// 32-bit words of the header.
constexpr SwapTemplateEntry kWrapRecordTemplate[] = {
    {kSwapLong, 1, 0}, {kSwapBytes, 2, 0}, {kSwapShort, 3, 0}, {kSwapLong, 5, 0}, {kSwapEnd, 1, 0},
};

}  // namespace

WrapRecord* CheckedWrapRecord(void* data, uint32_t size) {
  if (data == nullptr || size < sizeof(WrapRecord)) return nullptr;
  // An attachment's data is this module's record; its size was checked above.
  auto* record = static_cast<WrapRecord*>(data);
  const int32_t count = record->memberCount;
  if (count < 1 || uint64_t(count) * 5 + sizeof(WrapRecord) > size) return nullptr;
  return record;
}

WrapRecord* WrapRecordOf(AttachmentRef attachment) {
  return CheckedWrapRecord(Host().GetPluginObjectData(attachment), Host().GetPluginObjectDataSize(attachment));
}

bool SwapWrapRecord(WrapRecord* record, uint32_t size) {
  if (record == nullptr || size < sizeof(WrapRecord)) return false;
  Host().SwapRecordByTemplate(record, record, kWrapRecordTemplate, sizeof(WrapRecord));
  if (CheckedWrapRecord(record, size) == nullptr) return false;
  ObjectRef* members = WrapMembers(record);
  for (int32_t i = 0; i < record->memberCount; ++i) Host().SwapLong(reinterpret_cast<uint32_t*>(&members[i]));
  return true;
}

bool RemapWrapMembers(AttachmentRef attachment, const ObjectRefMap& map, bool disposeLost) {
  WrapRecord* record = WrapRecordOf(attachment);
  if (record == nullptr) return false;
  ObjectRef* members = WrapMembers(record);
  uint8_t* active = WrapActive(record);
  for (int32_t i = 0; i < record->memberCount; ++i) {
    if (active[i] == 0) {
      members[i] = kNoObject;
      continue;
    }
    ObjectRef mapped = kNoObject;
    for (int32_t k = 0; k < map.count && map.pairs != nullptr; ++k) {
      if (map.pairs[k].source == members[i]) {
        mapped = map.pairs[k].copy;
        break;
      }
    }
    members[i] = mapped;
    if (mapped == kNoObject) active[i] = 0;
  }
  if (disposeLost && members[0] == kNoObject) Host().DisposeAttachment(attachment);
  return true;
}

RepelRecord* GetRepelRecord(ObjectRef related) {
  if (Host().GetPluginObjectDataSize(related) < sizeof(RepelRecord)) return nullptr;
  auto* record = static_cast<RepelRecord*>(Host().GetPluginObjectData(related));
  if (record == nullptr) return nullptr;
  if (record->byteOrderMark != kNativeOrderMark) {
    auto* words = reinterpret_cast<uint32_t*>(record);
    for (size_t i = 0; i < sizeof(RepelRecord) / 4; ++i) Host().SwapLong(&words[i]);
    record->byteOrderMark = kNativeOrderMark;
  }
  return record;
}

}  // namespace lm::flowwrap
