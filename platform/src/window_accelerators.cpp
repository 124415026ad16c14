// Accelerator tables from module resources, and the per-window hook that
// sees keyboard messages before the pump dispatches them.
#include "platform/accelerators.h"

#include <cstring>
#include <map>

#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/module_resources.h"
#include "sdk/procs/ui_types.h"

namespace platform {

struct AcceleratorTable {
  const lm::AcceleratorEntry* entries = nullptr;
  size_t count = 0;
};

namespace {

std::map<const void*, AcceleratorTable>& AcceleratorTables() {
  static std::map<const void*, AcceleratorTable> tables;
  return tables;
}

std::map<HWND, PreTranslateHook>& PreTranslateHooks() {
  static std::map<HWND, PreTranslateHook> hooks;
  return hooks;
}

uint32_t HeldAcceleratorModifiers() {
  uint32_t held = 0;
  if ((GetKeyState(int(VK_SHIFT)) & 0x8000) != 0) held |= lm::kModifierShift;
  if ((GetKeyState(int(VK_CONTROL)) & 0x8000) != 0) held |= lm::kModifierControl;
  if ((GetKeyState(int(VK_MENU)) & 0x8000) != 0) held |= lm::kModifierAlt;
  return held;
}

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  const auto* resources = static_cast<const lm::ModuleResources*>(instance);
  if (resources == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  const uint32_t id = uint32_t(reinterpret_cast<uintptr_t>(name));
  for (const lm::BlobResource& blob : resources->blobs) {
    if (blob.id != id || std::strcmp(blob.type, lm::kAcceleratorTableType) != 0) continue;
    if (blob.size % sizeof(lm::AcceleratorEntry) != 0) return nullptr;
    AcceleratorTable& table = AcceleratorTables()[blob.data];
    table.entries = static_cast<const lm::AcceleratorEntry*>(blob.data);
    table.count = blob.size / sizeof(lm::AcceleratorEntry);
    return &table;
  }
  return nullptr;
}

int TranslateAcceleratorA(HWND window, HACCEL table, const MSG* message) {
  if (table == nullptr || message == nullptr || message->message != WM_KEYDOWN) return 0;
  const uint32_t held = HeldAcceleratorModifiers();
  for (size_t i = 0; i < table->count; ++i) {
    const lm::AcceleratorEntry& entry = table->entries[i];
    if (entry.virtualKey != message->wParam || entry.modifiers != held) continue;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.command, 1), 0);
    return 1;
  }
  return 0;
}

void SetPreTranslateHook(HWND window, PreTranslateHook hook) {
  if (hook) {
    PreTranslateHooks()[window] = std::move(hook);
  } else {
    PreTranslateHooks().erase(window);
  }
}

bool PreTranslate(MSG* message) {
  if (PreTranslateHooks().empty() || message == nullptr) return false;
  for (HWND at = message->hwnd; at != nullptr; at = GetParent(at)) {
    const auto found = PreTranslateHooks().find(at);
    if (found == PreTranslateHooks().end()) continue;
    const PreTranslateHook hook = found->second;  // the hook may remove itself
    return hook(message);
  }
  return false;
}

}  // namespace platform
