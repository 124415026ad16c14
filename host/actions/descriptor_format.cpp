// The stored form of a descriptor, for recorded steps kept in files:
//
//   u32 magic 'LMds', u32 version 1, u32 item count,
//   per item: u32 key, u32 type, u32 value size, the value's bytes
//
// little-endian throughout; the value bytes are those of descriptor_format.h,
// so the stored form holds no pointer and no session handle.
#include "descriptor_format.h"

#include "host/actions.h"
#include "sdk/fourcc.h"

namespace lm::host {
namespace {
constexpr uint32_t kMagic = FourCC("LMds");
constexpr uint32_t kVersion = 1;
constexpr size_t kItemHeader = 12;
}  // namespace

std::vector<uint8_t> SerializeDescriptor(const ActionDescriptor& descriptor) {
  ByteWriter w;
  w.U32(kMagic).U32(kVersion).U32(uint32_t(descriptor.items.size()));
  for (const DescriptorItem& item : descriptor.items) {
    w.U32(item.key).U32(item.type).U32(uint32_t(item.value.size()));
    w.Bytes(item.value.data(), item.value.size());
  }
  return w.Take();
}

std::unique_ptr<ActionDescriptor> ParseDescriptor(std::span<const uint8_t> bytes) {
  try {
    ByteReader r(bytes);
    if (r.U32() != kMagic || r.U32() != kVersion) return nullptr;
    const uint32_t count = r.U32();
    // A count the bytes cannot hold is refused before anything is reserved.
    if (count > r.remaining() / kItemHeader) return nullptr;
    auto descriptor = std::make_unique<ActionDescriptor>();
    descriptor->items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      DescriptorItem item;
      item.key = r.U32();
      item.type = r.U32();
      const auto value = r.Span(r.U32());
      item.value.assign(value.begin(), value.end());
      descriptor->items.push_back(std::move(item));
    }
    if (r.remaining() != 0) return nullptr;
    return descriptor;
  } catch (const ShortRecordError&) {
    return nullptr;
  }
}

}  // namespace lm::host
