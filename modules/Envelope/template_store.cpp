#include "template_store.h"

#include <cstring>
#include <vector>

#include "sdk/envelope_records.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::envelope {

int16_t TemplateCount() {
  const PrefBlock block = Host().FindPrefBlock(kEnvelopeOwner, 0, kAnyPrefBlockSize);
  const void* data = block != 0 ? Host().GetPrefBlockData(block) : nullptr;
  if (data == nullptr || Host().GetPrefBlockSize(block) < 2) {
    const uint16_t none = 0;
    SavePrefBlock(kEnvelopeOwner, 0, &none, sizeof none);
    return 0;
  }
  uint16_t count = 0;
  std::memcpy(&count, data, sizeof count);
  return int16_t(count);
}

bool SetTemplateCount(int16_t count) {
  const uint16_t stored = uint16_t(count);
  return SavePrefBlock(kEnvelopeOwner, 0, &stored, sizeof stored);
}

bool DeleteTemplate(uint32_t code, int32_t number) {
  const int16_t count = TemplateCount();
  if (count <= 0) return false;
  if (count == 1) {
    if (const PrefBlock only = Host().FindPrefBlock(code, 1, kAnyPrefBlockSize)) Host().DeletePrefBlock(only);
    return SetTemplateCount(0);
  }
  // Every kept template is copied before any block goes, so that a failure
  // leaves the store as it was.
  std::vector<std::vector<uint8_t>> kept;
  for (int32_t i = 1; i <= count; ++i) {
    const PrefBlock block = Host().FindPrefBlock(code, i, kAnyPrefBlockSize);
    if (block == 0 || i == number) continue;
    const auto* data = static_cast<const uint8_t*>(Host().GetPrefBlockData(block));
    kept.emplace_back(data, data + Host().GetPrefBlockSize(block));
  }
  for (int32_t i = 1; i <= count; ++i) {
    if (const PrefBlock block = Host().FindPrefBlock(code, i, kAnyPrefBlockSize)) Host().DeletePrefBlock(block);
  }
  SetTemplateCount(int16_t(count - 1));
  for (size_t i = 0; i < kept.size(); ++i) {
    SavePrefBlock(code, int32_t(i + 1), kept[i].data(), int32_t(kept[i].size()));
  }
  return true;
}

}  // namespace lm::envelope
