// The stored form of a descriptor, for recorded steps kept in files:
//
//   u32 magic 'LMds', u32 version 2, u32 item count,
//   per item: u32 key, u32 type, u32 value size, the value's bytes
//
// Version 2 adds the items of a fill or stroke of a module's kind that its
// owner wrote ('inkp', 'strp'); version 1, which holds none, still reads.
// little-endian throughout; the value bytes are those of descriptor_format.h,
// so the stored form holds no pointer and no session handle.
#include "descriptor_format.h"

#include "host/actions.h"
#include "sdk/fourcc.h"

namespace lm::host {
namespace {
constexpr uint32_t kMagic = FourCC("LMds");
constexpr uint32_t kVersion = 2;
constexpr uint32_t kFirstVersion = 1;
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
    if (r.U32() != kMagic) return nullptr;
    const uint32_t version = r.U32();
    if (version != kVersion && version != kFirstVersion) return nullptr;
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
      if (version == kFirstVersion && (item.type == kTypeOwnerInk || item.type == kTypeOwnerStroke)) return nullptr;
      descriptor->items.push_back(std::move(item));
    }
    if (r.remaining() != 0) return nullptr;
    return descriptor;
  } catch (const ShortRecordError&) {
    return nullptr;
  }
}

}  // namespace lm::host
