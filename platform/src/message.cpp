// Sending, posting, the queue and the pump.
#include "platform/accelerators.h"
#include "platform/timers.h"
#include "window_internal.h"

namespace platform {
namespace {

using detail::Find;
using detail::User;
using detail::Window;

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter != nullptr && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

// The first window of the tree (parents before children) waiting for paint.
HWND FindPaintWindow(HWND root, HWND filter) {
  Window* w = Find(root);
  if (w == nullptr || (w->style & WS_VISIBLE) == 0) return nullptr;
  if (w->updatePending && (filter == nullptr || root == filter || IsChild(filter, root))) return root;
  for (HWND child : w->children) {
    if (HWND found = FindPaintWindow(child, filter)) return found;
  }
  return nullptr;
}

MSG Stamp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{window, message, wParam, lParam, DWORD(Now()), User().cursor};
  return m;
}

}  // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(window, message, wParam, lParam);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr && !IsWindow(window)) return FALSE;
  User().queue.push_back(Stamp(window, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) { User().queue.push_back(Stamp(nullptr, WM_QUIT, WPARAM(exitCode), 0)); }

BOOL PeekMessageA(MSG* out, HWND window, UINT first, UINT last, UINT remove) {
  auto& state = User();
  const bool take = (remove & PM_REMOVE) != 0;
  for (auto it = state.queue.begin(); it != state.queue.end(); ++it) {
    if (!Matches(*it, window, first, last)) continue;
    const MSG m = *it;
    if (take) state.queue.erase(it);
    if (out != nullptr) *out = m;
    state.last = m;
    return TRUE;
  }
  const bool wantsPaint = (first == 0 && last == 0) || (first <= WM_PAINT && WM_PAINT <= last);
  if (wantsPaint) {
    for (HWND top : state.topLevel) {
      if (HWND paint = FindPaintWindow(top, window)) {
        const MSG m = Stamp(paint, WM_PAINT, 0, 0);
        if (out != nullptr) *out = m;
        state.last = m;
        return TRUE;
      }
    }
  }
  const bool wantsTimer = (first == 0 && last == 0) || (first <= WM_TIMER && WM_TIMER <= last);
  MSG timer;
  if (wantsTimer && detail::TakeDueTimer(window, take, &timer)) {
    if (out != nullptr) *out = timer;
    state.last = timer;
    return TRUE;
  }
  return FALSE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    reinterpret_cast<TIMERPROC>(uintptr_t(message->lParam))(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  if (message->message == WM_PAINT) {
    detail::PaintNow(message->hwnd);
    return 0;
  }
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN) return FALSE;
  const UINT key = UINT(message->wParam);
  char c = 0;
  if (key >= 'A' && key <= 'Z') c = char(key - 'A' + 'a');
  if (key >= '0' && key <= '9') c = char(key);
  if (key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB) c = char(key);
  if (c == 0) return FALSE;
  // The character comes before anything the user did after the key went down.
  User().queue.push_front(Stamp(message->hwnd, WM_CHAR, WPARAM(uint8_t(c)), message->lParam));
  return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, MSG* message) {
  if (message == nullptr || !IsWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (message->message == WM_KEYDOWN && (message->wParam == VK_ESCAPE || message->wParam == VK_RETURN)) {
    constexpr LRESULT kWantsAllKeys = 0x0004;
    if ((SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam, LPARAM(message)) & kWantsAllKeys) == 0) {
      const int id = message->wParam == VK_ESCAPE ? IDCANCEL : IDOK;
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), LPARAM(GetDlgItem(dialog, id)));
      return TRUE;
    }
  }
  if (message->message == WM_CHAR && (message->wParam == VK_ESCAPE || message->wParam == VK_RETURN)) return TRUE;
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}

int PumpMessages() {
  int count = 0;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      User().quitPosted = true;
      User().quitCode = int(m.wParam);
      break;
    }
    ++count;
    if (PreTranslate(&m)) continue;
    const HWND dialog = detail::EnclosingDialog(m.hwnd);
    if (dialog != nullptr && IsDialogMessageA(dialog, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return count;
}

bool QuitPosted(int* exitCode) {
  if (exitCode != nullptr) *exitCode = User().quitCode;
  return User().quitPosted;
}

LONG GetMessageTime() { return LONG(User().last.time); }
DWORD GetMessagePos() { return DWORD(MAKELPARAM(User().last.pt.x, User().last.pt.y)); }

}  // namespace platform
