// The bitmaps of a host picture item, sent to the item's window as the host
// takes them.
#include "shell/item_pictures.h"

#include "platform/messages.h"
#include "shell/module_globals.h"

namespace lm {

void SetItemPictures(DialogWindow* window, int32_t item, int32_t off, int32_t on, int32_t disabled) {
  const auto control = static_cast<platform::HWND>(Host().GetDialogItemWindow(window, item));
  if (control == nullptr) return;
  const auto instance = platform::WPARAM(reinterpret_cast<uintptr_t>(ModuleInstance));
  platform::SendMessageA(control, HCM_SET_IMAGE_OFF, instance, platform::LPARAM(off));
  platform::SendMessageA(control, HCM_SET_IMAGE_ON, instance, platform::LPARAM(on));
  if (disabled != 0) platform::SendMessageA(control, HCM_SET_IMAGE_DISABLED, instance, platform::LPARAM(disabled));
}

}  // namespace lm
