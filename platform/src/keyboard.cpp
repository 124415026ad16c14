// The scripted keyboard.
#include "platform/keyboard.h"

#include <bitset>
#include <mutex>

namespace platform {
namespace {

struct Keyboard {
  std::mutex mutex;
  std::bitset<256> down;
  std::bitset<256> toggled;
  std::vector<KeyEvent> events;
};

Keyboard& SharedKeyboard() {
  static Keyboard keyboard;
  return keyboard;
}

}  // namespace

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  Keyboard& keyboard = SharedKeyboard();
  std::lock_guard lock(keyboard.mutex);
  return SHORT((keyboard.down[size_t(virtualKey)] ? 0x8000 : 0) | (keyboard.toggled[size_t(virtualKey)] ? 1 : 0));
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  Keyboard& keyboard = SharedKeyboard();
  std::lock_guard lock(keyboard.mutex);
  return SHORT(keyboard.down[size_t(virtualKey)] ? 0x8000 : 0);
}

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, uintptr_t) {
  Keyboard& keyboard = SharedKeyboard();
  std::lock_guard lock(keyboard.mutex);
  keyboard.events.push_back({virtualKey, scanCode, flags});
  const bool up = (flags & KEYEVENTF_KEYUP) != 0;
  if (!up && !keyboard.down[virtualKey]) keyboard.toggled.flip(virtualKey);
  keyboard.down[virtualKey] = !up;
}

void SetKeyDown(int virtualKey, bool down) {
  Keyboard& keyboard = SharedKeyboard();
  std::lock_guard lock(keyboard.mutex);
  keyboard.down[size_t(virtualKey & 0xFF)] = down;
}

void SetKeyToggled(int virtualKey, bool toggled) {
  Keyboard& keyboard = SharedKeyboard();
  std::lock_guard lock(keyboard.mutex);
  keyboard.toggled[size_t(virtualKey & 0xFF)] = toggled;
}

std::vector<KeyEvent> SynthesizedKeyEvents() {
  Keyboard& keyboard = SharedKeyboard();
  std::lock_guard lock(keyboard.mutex);
  return keyboard.events;
}

void ResetKeyboard() {
  Keyboard& keyboard = SharedKeyboard();
  std::lock_guard lock(keyboard.mutex);
  keyboard.down.reset();
  keyboard.toggled.reset();
  keyboard.events.clear();
}

}  // namespace platform
