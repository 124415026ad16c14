#include "show_settings.h"

#include <algorithm>
#include <cstring>

#include "presenter_ids.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::presenter {
namespace {

// Byte offsets of the stored fields; the cursor handle (0), the panel window
// (24) and the reserved bytes are run-time words, stored as zeros.
constexpr size_t kPanelOpenAt = 12;
constexpr size_t kValuesAt = 14;
constexpr size_t kPointerChoiceAt = 28;
constexpr size_t kFlagsAt = 30;
constexpr size_t kSecondsAt = 32;

PrefBlock FindBlock() { return Host().FindPrefBlock(kOwner, kSettingsBlockId, int32_t(kShowSettingsSize)); }

}  // namespace

ShowSettingsBytes EncodeShowSettings(const ShowSettings& settings) {
  ShowSettingsBytes bytes{};
  bytes[kPanelOpenAt] = settings.panelOpen;
  for (int i = 0; i < 3; ++i) StoreLE16(&bytes[kValuesAt + 2 * i], uint16_t(settings.values[i]));
  StoreLE16(&bytes[kPointerChoiceAt], uint16_t(settings.pointerChoice));
  StoreLE16(&bytes[kFlagsAt], settings.flags);
  StoreLE16(&bytes[kSecondsAt], uint16_t(settings.advanceSeconds));
  return bytes;
}

ShowSettings DecodeShowSettings(const ShowSettingsBytes& bytes) {
  ShowSettings settings;
  settings.panelOpen = bytes[kPanelOpenAt];
  for (int i = 0; i < 3; ++i) settings.values[i] = int16_t(LoadLE16(&bytes[kValuesAt + 2 * i]));
  settings.pointerChoice = std::clamp<int16_t>(int16_t(LoadLE16(&bytes[kPointerChoiceAt])), 1, 12);
  settings.flags = LoadLE16(&bytes[kFlagsAt]);
  settings.advanceSeconds = std::clamp<int16_t>(int16_t(LoadLE16(&bytes[kSecondsAt])), 0, 120);
  return settings;
}

bool EnsureShowSettings() {
  if (FindBlock() != 0) return true;
  PrefBlock block = Host().NewPrefBlock(kOwner, kSettingsBlockId);
  if (block == 0) return false;
  if (Host().SetPrefBlockSize(block, int32_t(kShowSettingsSize)) == 0) {
    Host().DeletePrefBlock(block);
    return false;
  }
  StoreShowSettings(ShowSettings{});
  return FindBlock() != 0;
}

ShowSettings LoadShowSettings() {
  ShowSettingsBytes bytes = EncodeShowSettings(ShowSettings{});
  if (PrefBlock block = FindBlock(); block != 0) {
    if (const void* data = Host().GetPrefBlockData(block)) std::memcpy(bytes.data(), data, bytes.size());
  }
  return DecodeShowSettings(bytes);
}

void StoreShowSettings(const ShowSettings& settings) {
  PrefBlock block = FindBlock();
  if (block == 0) return;
  void* data = Host().GetPrefBlockData(block);
  if (data == nullptr) return;
  const ShowSettingsBytes bytes = EncodeShowSettings(settings);
  std::memcpy(data, bytes.data(), bytes.size());
}

}  // namespace lm::presenter
