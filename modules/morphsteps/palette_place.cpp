#include "palette_place.h"

#include "blend_palette.h"
#include "module_state.h"
#include "platform/windows.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr size_t kValidOffset = 16;

uint8_t* PrefBytes() {
  PrefBlock block = Host().FindPrefBlock(kBlendOwner, kPaletteRectPref, kPaletteRectSize);
  return block != 0 ? static_cast<uint8_t*>(Host().GetPrefBlockData(block)) : nullptr;
}

void Write(uint8_t* bytes, const BlendPaletteRect& rect) {
  StoreLE32(bytes, uint32_t(rect.left));
  StoreLE32(bytes + 4, uint32_t(rect.top));
  StoreLE32(bytes + 8, uint32_t(rect.right));
  StoreLE32(bytes + 12, uint32_t(rect.bottom));
  bytes[kValidOffset] = rect.valid;
}

}  // namespace

void EnsureBlendPrefs() {
  if (PrefBytes() != nullptr) return;
  PrefBlock block = Host().NewPrefBlock(kBlendOwner, kPaletteRectPref);
  if (block == 0 || Host().SetPrefBlockSize(block, kPaletteRectSize) == 0) return;
  if (auto* bytes = static_cast<uint8_t*>(Host().GetPrefBlockData(block))) Write(bytes, BlendPaletteRect{});
}

void SavePaletteRect(DialogWindow* palette) {
  uint8_t* bytes = PrefBytes();
  if (bytes == nullptr) return;
  // The frame's own window is the one the palette's items sit in.
  void* frame = Host().GetFrameWindow(palette);
  auto* item = static_cast<platform::HWND>(Host().GetDialogItemWindow(palette, kApplyItem));
  platform::RECT rect{};
  if (frame == nullptr || item == nullptr || !platform::GetWindowRect(platform::GetParent(item), &rect)) {
    bytes[kValidOffset] = 0;
    return;
  }
  Write(bytes, BlendPaletteRect{rect.left, rect.top, rect.right, rect.bottom, 1});
}

void PalettePlace(int16_t* left, int16_t* top) {
  const uint8_t* bytes = PrefBytes();
  if (bytes == nullptr || bytes[kValidOffset] == 0) return;
  const auto l = int32_t(LoadLE32(bytes)), t = int32_t(LoadLE32(bytes + 4));
  const auto r = int32_t(LoadLE32(bytes + 8)), b = int32_t(LoadLE32(bytes + 12));
  const int32_t screenWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
  const int32_t screenHeight = platform::GetSystemMetrics(platform::SM_CYSCREEN);
  // A frame that no longer meets the screen would open where nobody sees it.
  if (r <= l || b <= t || r <= 0 || b <= 0 || l >= screenWidth || t >= screenHeight) return;
  *left = int16_t(l);
  *top = int16_t(t);
}

}  // namespace lm::morphsteps
