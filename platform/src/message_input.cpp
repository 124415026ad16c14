// Scripted user input, posted as the real input would be.
#include "platform/messages_input.h"

#include "platform/controls.h"
#include "platform/messages.h"
#include "window_internal.h"

namespace platform {
namespace {

using detail::User;

WPARAM& ButtonsDown() {
  static WPARAM buttons = 0;
  return buttons;
}

constexpr WPARAM kButtonFlags[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr UINT kDownMessages[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kUpMessages[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};

// Sends the cursor question to the window under the pointer, then posts the
// mouse message in its client coordinates.
void PostMouse(POINT screen, UINT message) {
  auto& state = User();
  state.cursor = screen;
  HWND target = state.capture;
  if (target == nullptr) {
    target = WindowFromPoint(screen);
    if (target == nullptr || !IsWindowEnabled(target)) return;
    SendMessageA(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(1 /* HTCLIENT */, int(message)));
  }
  POINT local = screen;
  ScreenToClient(target, &local);
  PostMessageA(target, message, ButtonsDown(), MAKELPARAM(local.x, local.y));
}

int ValidButton(int button) { return button < 0 || button > 2 ? 0 : button; }

}  // namespace

void MoveMouseTo(POINT screen) { PostMouse(screen, WM_MOUSEMOVE); }

void MouseDown(POINT screen, int button) {
  button = ValidButton(button);
  ButtonsDown() |= kButtonFlags[button];
  PostMouse(screen, kDownMessages[button]);
}

void MouseUp(POINT screen, int button) {
  button = ValidButton(button);
  ButtonsDown() &= ~kButtonFlags[button];
  PostMouse(screen, kUpMessages[button]);
}

void ClickAt(POINT screen, int button) {
  MouseDown(screen, button);
  PumpMessages();
  MouseUp(screen, button);
  PumpMessages();
}

void ClickWindow(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void DragMouse(POINT from, POINT to, int steps) {
  if (steps < 1) steps = 1;
  MouseDown(from);
  PumpMessages();
  for (int i = 1; i <= steps; ++i) {
    MoveMouseTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    PumpMessages();
  }
  MouseUp(to);
  PumpMessages();
}

void PressKey(UINT virtualKey) {
  HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
  if (target == nullptr) return;
  PostMessageA(target, WM_KEYDOWN, virtualKey, 1);
  PostMessageA(target, WM_KEYUP, virtualKey, LPARAM(0xC0000001u));
  PumpMessages();
}

void TypeText(const char* text) {
  HWND target = GetFocus();
  if (target == nullptr || text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) PostMessageA(target, WM_CHAR, WPARAM(uint8_t(*p)), 1);
  PumpMessages();
}

void ChooseComboItem(HWND combo, int index) {
  if (SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0) == CB_ERR && index != -1) return;
  detail::NotifyCommand(combo, CBN_SELCHANGE);
  PumpMessages();
}

}  // namespace platform
