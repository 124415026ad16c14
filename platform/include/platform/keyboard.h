// A keyboard that tests script: keys held and toggled, and the key events a
// module synthesizes.
#pragma once

#include <vector>

#include "platform/system_types.h"

namespace platform {

inline constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x1;
inline constexpr DWORD KEYEVENTF_KEYUP = 0x2;

// 0x8000 set while the key is down, bit 0 while it is toggled on.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
// A key down flips the key's toggle, as pressing Caps Lock does.
void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, uintptr_t extraInfo);

// The test's side.
void SetKeyDown(int virtualKey, bool down);
void SetKeyToggled(int virtualKey, bool toggled);
struct KeyEvent {
  BYTE virtualKey;
  BYTE scanCode;
  DWORD flags;
};
std::vector<KeyEvent> SynthesizedKeyEvents();
// Every key up and untoggled, no events.
void ResetKeyboard();

}  // namespace platform
