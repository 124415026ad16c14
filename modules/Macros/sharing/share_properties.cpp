#include "sharing/share_properties.h"

#include <cstring>

#include "macros_ids.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr uint8_t kMark[4] = {'L', 'M', 'S', 'P'};
constexpr size_t kHead = 8;
constexpr size_t kPropertyHead = 12;

}  // namespace

std::vector<uint8_t> EncodeSharedProperties(const std::vector<SharedProperty>& properties) {
  ByteWriter out;
  out.Bytes(kMark, sizeof kMark).U16(kSharedPropertiesVersion).U16(uint16_t(properties.size()));
  for (const SharedProperty& property : properties) {
    const uint32_t length = uint32_t(std::min<size_t>(property.text.size(), kLongestSharedProperty));
    out.U8(property.set).U8(0).U16(0).U32(property.id).U32(length).Bytes(property.text.data(), length);
  }
  return out.Take();
}

std::optional<std::vector<SharedProperty>> DecodeSharedProperties(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHead || std::memcmp(bytes.data(), kMark, sizeof kMark) != 0) return std::nullopt;
  if (LoadLE16(bytes.data() + 4) != kSharedPropertiesVersion) return std::nullopt;
  const uint16_t count = LoadLE16(bytes.data() + 6);
  std::vector<SharedProperty> properties;
  size_t at = kHead;
  for (uint16_t i = 0; i < count; ++i) {
    if (bytes.size() - at < kPropertyHead) return std::nullopt;
    const uint8_t* head = bytes.data() + at;
    const uint32_t length = LoadLE32(head + 8);
    if (head[0] > 1 || length > kLongestSharedProperty || bytes.size() - at - kPropertyHead < length) {
      return std::nullopt;
    }
    properties.push_back({head[0], LoadLE32(head + 4), std::string(reinterpret_cast<const char*>(head + 12), length)});
    at += kPropertyHead + length;
  }
  if (at != bytes.size()) return std::nullopt;
  return properties;
}

bool StoreSharedProperties(const std::vector<SharedProperty>& properties) {
  const std::vector<uint8_t> bytes = EncodeSharedProperties(properties);
  HostProcs& host = Host();
  DocBlock block = host.NewDocBlock(kMacrosOwner, kSharedPropertiesBlock);
  if (block == 0 || host.SetDocBlockSize(block, int32_t(bytes.size())) == 0) return false;
  void* data = host.LockDocBlock(block);
  if (data == nullptr) return false;
  std::memcpy(data, bytes.data(), bytes.size());
  host.UnlockDocBlock(block);
  return true;
}

std::optional<std::vector<SharedProperty>> LoadSharedProperties() {
  HostProcs& host = Host();
  DocBlock block = host.FindDocBlock(kMacrosOwner, kSharedPropertiesBlock);
  if (block == 0) return std::nullopt;
  const int32_t size = host.GetDocBlockSize(block);
  const auto* data = static_cast<const uint8_t*>(host.GetDocBlockData(block));
  if (size <= 0 || data == nullptr) return std::nullopt;
  return DecodeSharedProperties(std::span<const uint8_t>(data, size_t(size)));
}

}  // namespace lm::macros
