// Window classes, the window tree, window procedures and window data.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/controls.h"
#include "window_internal.h"

namespace platform::detail {

UserState& User() {
  static UserState state;
  return state;
}

Window* Find(HWND window) {
  auto& windows = User().windows;
  auto found = windows.find(reinterpret_cast<uintptr_t>(window));
  return found == windows.end() ? nullptr : found->second.get();
}

HWND EnclosingDialog(HWND window) {
  for (Window* w = Find(window); w != nullptr; w = Find(w->parent)) {
    if (w->isDialog) return HandleOf(*w);
  }
  return nullptr;
}

bool IsShown(HWND window) {
  Window* w = Find(window);
  if (w == nullptr) return false;
  for (; w != nullptr; w = Find(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0) return false;
  }
  return true;
}

void NotifyCommand(HWND control, UINT code) {
  Window* w = Find(control);
  if (w == nullptr || w->parent == nullptr) return;
  SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(int(w->id), int(code)), LPARAM(control));
}

}  // namespace platform::detail

namespace platform {
namespace {

using detail::Find;
using detail::User;
using detail::Window;
using detail::WindowClass;

bool SameName(const std::string& a, LPCSTR b) { return ::strcasecmp(a.c_str(), b) == 0; }

void AddBuiltIn(const char* name, WNDPROC proc, int extra) {
  WindowClass c;
  c.name = name;
  c.builtIn = true;
  c.record.lpfnWndProc = proc;
  c.record.cbWndExtra = extra;
  User().classes.push_back(c);
}

void EnsureBuiltIns() {
  auto& classes = User().classes;
  if (std::any_of(classes.begin(), classes.end(), [](const WindowClass& c) { return c.builtIn; })) return;
  AddBuiltIn(kDialogClassName, DefDlgProcA, DLGWINDOWEXTRA);
  AddBuiltIn(kButtonClass, detail::ButtonProc, 0);
  AddBuiltIn(kEditClass, detail::EditProc, 0);
  AddBuiltIn(kStaticClass, detail::StaticProc, 0);
  AddBuiltIn(kComboBoxClass, detail::ComboBoxProc, 0);
  AddBuiltIn(kListViewClass, detail::ListViewProc, 0);
  AddBuiltIn(kListBoxClass, detail::ListBoxProc, 0);
  AddBuiltIn(kToolbarClass, detail::ToolbarProc, 0);
  AddBuiltIn(kTabControlClass, detail::TabControlProc, 0);
  AddBuiltIn(kTooltipClass, detail::TooltipProc, 0);
}

// The class a window of `name` made by `instance` gets: the instance's own
// class first, then one any instance may use.
const WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  EnsureBuiltIns();
  const WindowClass* shared = nullptr;
  for (const WindowClass& c : User().classes) {
    if (!SameName(c.name, name)) continue;
    if (!c.builtIn && c.record.hInstance == instance) return &c;
    if (shared == nullptr) shared = &c;
  }
  return shared;
}

bool ExtraIndexValid(const Window& w, int index) {
  int bytes = w.windowClass.record.cbWndExtra;
  if (w.isDialog) bytes = std::max(bytes, DLGWINDOWEXTRA);
  return index >= 0 && index + 4 <= bytes;
}

void Unlink(Window& w) {
  auto& state = User();
  if (Window* parent = Find(w.parent)) {
    std::erase(parent->children, detail::HandleOf(w));
  } else {
    std::erase(state.topLevel, detail::HandleOf(w));
  }
}

}  // namespace

WORD RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) return 0;
  if (windowClass->cbWndExtra < 0 || windowClass->cbClsExtra < 0) return 0;
  EnsureBuiltIns();
  for (const WindowClass& c : User().classes) {
    if (!c.builtIn && c.record.hInstance == windowClass->hInstance && SameName(c.name, windowClass->lpszClassName))
      return 0;
  }
  WindowClass c;
  c.name = windowClass->lpszClassName;
  c.record = *windowClass;
  c.record.lpszClassName = nullptr;  // the caller's text need not outlive the call
  c.record.lpszMenuName = nullptr;
  User().classes.push_back(c);
  return User().nextAtom++;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (className == nullptr) return FALSE;
  auto& classes = User().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (it->builtIn || it->record.hInstance != instance || !SameName(it->name, className)) continue;
    for (auto& [handle, w] : User().windows) {
      if (SameName(w->windowClass.name, className) && w->windowClass.record.hInstance == instance) return FALSE;
    }
    classes.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out) {
  const WindowClass* c = FindClass(className, instance);
  if (c == nullptr || out == nullptr) return FALSE;
  *out = c->record;
  out->lpszClassName = className;
  return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int bufferMax) {
  Window* w = Find(window);
  if (w == nullptr || buffer == nullptr || bufferMax <= 0) return 0;
  const size_t count = std::min(w->windowClass.name.size(), size_t(bufferMax - 1));
  std::memcpy(buffer, w->windowClass.name.data(), count);
  buffer[count] = '\0';
  return int(count);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const WindowClass* c = FindClass(className, instance);
  if (c == nullptr) return nullptr;
  if (parent != nullptr && Find(parent) == nullptr) return nullptr;
  if ((style & WS_CHILD) != 0 && parent == nullptr) return nullptr;
  auto& state = User();
  auto owned = std::make_unique<Window>();
  Window& w = *owned;
  w.handle = state.nextHandle;
  state.nextHandle += 4;
  w.windowClass = *c;
  w.style = style & ~WS_VISIBLE;  // shown once created
  w.exStyle = exStyle;
  w.proc = c->record.lpfnWndProc;
  w.instance = instance;
  w.isDialog = c->record.lpfnWndProc == DefDlgProcA;
  if ((style & WS_CHILD) != 0) {
    w.parent = parent;
    w.id = LONG_PTR(reinterpret_cast<uintptr_t>(menu));
  } else {
    w.owner = parent;
  }
  w.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  const HWND handle = detail::HandleOf(w);
  state.windows.emplace(w.handle, std::move(owned));
  if (Window* p = Find(w.parent)) {
    p->children.push_back(handle);
  } else {
    state.topLevel.push_back(handle);
  }
  detail::ResizeWindowSurface(handle, width, height);

  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, LONG(style), title, className, exStyle};
  if (SendMessageA(handle, WM_NCCREATE, 0, LPARAM(&create)) == 0 || !IsWindow(handle) ||
      SendMessageA(handle, WM_CREATE, 0, LPARAM(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND window) {
  Window* w = Find(window);
  if (w == nullptr || w->destroying) return FALSE;
  w->destroying = true;
  auto& state = User();
  if (state.focus == window || IsChild(window, state.focus)) state.focus = nullptr;
  if (state.capture == window || IsChild(window, state.capture)) state.capture = nullptr;
  if (state.active == window) state.active = nullptr;
  SendMessageA(window, WM_DESTROY, 0, 0);
  // Owned windows and children go too.
  std::vector<HWND> owned;
  for (auto& [handle, other] : state.windows) {
    if (other->owner == window) owned.push_back(detail::HandleOf(*other));
  }
  for (HWND o : owned) DestroyWindow(o);
  if ((w = Find(window)) == nullptr) return TRUE;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) DestroyWindow(child);
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  if ((w = Find(window)) == nullptr) return TRUE;
  Unlink(*w);
  detail::ForgetWindowTimers(window);
  detail::ForgetWindowSurface(window);
  std::erase_if(state.queue, [window](const MSG& m) { return m.hwnd == window; });
  state.windows.erase(w->handle);
  return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc == nullptr ? 0 : proc(window, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  Window* w = Find(window);
  if (w == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC: return LONG_PTR(reinterpret_cast<uintptr_t>(w->proc));
    case GWLP_HINSTANCE: return LONG_PTR(reinterpret_cast<uintptr_t>(w->instance));
    case GWLP_HWNDPARENT: return LONG_PTR(reinterpret_cast<uintptr_t>(w->parent ? w->parent : w->owner));
    case GWLP_ID: return w->id;
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    default: break;
  }
  if (!ExtraIndexValid(*w, index)) return 0;
  auto found = w->extra.find(index);
  return found == w->extra.end() ? 0 : found->second;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  Window* w = Find(window);
  if (w == nullptr) return 0;
  const LONG_PTR old = GetWindowLongPtrA(window, index);
  switch (index) {
    case GWLP_WNDPROC:
      if (value == 0) return 0;
      w->proc = reinterpret_cast<WNDPROC>(uintptr_t(value));
      return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(uintptr_t(value)); return old;
    case GWLP_HWNDPARENT:
      if (w->parent == nullptr) w->owner = reinterpret_cast<HWND>(uintptr_t(value));
      return old;
    case GWLP_ID: w->id = value; return old;
    case GWL_STYLE: w->style = DWORD(value); return old;
    case GWL_EXSTYLE: w->exStyle = DWORD(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    default: break;
  }
  if (!ExtraIndexValid(*w, index)) return 0;
  w->extra[index] = value;
  return old;
}

namespace {

std::string PropertyKey(LPCSTR name) {
  std::string key = name != nullptr ? name : "";
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

BOOL SetPropA(HWND window, LPCSTR name, void* value) {
  Window* w = Find(window);
  if (w == nullptr || name == nullptr) return FALSE;
  w->properties[PropertyKey(name)] = value;
  return TRUE;
}

void* GetPropA(HWND window, LPCSTR name) {
  Window* w = Find(window);
  if (w == nullptr) return nullptr;
  auto found = w->properties.find(PropertyKey(name));
  return found == w->properties.end() ? nullptr : found->second;
}

void* RemovePropA(HWND window, LPCSTR name) {
  Window* w = Find(window);
  if (w == nullptr) return nullptr;
  auto found = w->properties.find(PropertyKey(name));
  if (found == w->properties.end()) return nullptr;
  void* const value = found->second;
  w->properties.erase(found);
  return value;
}

LONG GetWindowLongA(HWND window, int index) { return LONG(GetWindowLongPtrA(window, index)); }
LONG SetWindowLongA(HWND window, int index, LONG value) {
  // The procedure slot keeps its full width whichever call sets it.
  return LONG(SetWindowLongPtrA(window, index, LONG_PTR(value)));
}

HWND GetParent(HWND window) {
  Window* w = Find(window);
  if (w == nullptr) return nullptr;
  return w->parent != nullptr ? w->parent : w->owner;
}

HWND SetParent(HWND window, HWND parent) {
  Window* w = Find(window);
  if (w == nullptr || (parent != nullptr && Find(parent) == nullptr) || parent == window || IsChild(window, parent))
    return nullptr;
  const HWND old = w->parent;
  Unlink(*w);
  w->parent = parent;
  if (Window* p = Find(parent)) {
    p->children.push_back(window);
    w->style |= WS_CHILD;
  } else {
    User().topLevel.push_back(window);
    w->style &= ~WS_CHILD;
  }
  return old;
}

HWND GetWindow(HWND window, UINT relation) {
  Window* w = Find(window);
  if (w == nullptr) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  Window* p = Find(w->parent);
  const std::vector<HWND>& siblings = p != nullptr ? p->children : User().topLevel;
  auto at = std::find(siblings.begin(), siblings.end(), window);
  if (at == siblings.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() ? nullptr : *(at - 1);
    default: return nullptr;
  }
}

BOOL IsChild(HWND parent, HWND window) {
  if (parent == nullptr) return FALSE;
  Window* w = Find(window);
  for (w = w ? Find(w->parent) : nullptr; w != nullptr; w = Find(w->parent)) {
    if (detail::HandleOf(*w) == parent) return TRUE;
  }
  return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = Find(dialog);
  if (w == nullptr) return nullptr;
  for (HWND child : w->children) {
    if (Find(child)->id == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  Window* w = Find(window);
  return w == nullptr ? 0 : int(w->id);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  Window* w = Find(parent);
  if (w == nullptr || proc == nullptr) return FALSE;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) {
    if (!IsWindow(child)) continue;
    if (!proc(child, param)) return FALSE;
    if (!EnumChildWindows(child, proc, param) && !Find(child)->children.empty()) return FALSE;
  }
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsWindow(window)) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, LPARAM(text == nullptr ? "" : text)) != 0;
}

int GetWindowTextA(HWND window, LPSTR buffer, int bufferMax) {
  if (!IsWindow(window) || buffer == nullptr || bufferMax <= 0) return 0;
  return int(SendMessageA(window, WM_GETTEXT, WPARAM(bufferMax), LPARAM(buffer)));
}

int GetWindowTextLengthA(HWND window) { return int(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) { return SetWindowTextA(GetDlgItem(dialog, id), text); }

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferMax) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    if (buffer != nullptr && bufferMax > 0) buffer[0] = '\0';
    return 0;
  }
  return UINT(GetWindowTextA(item, buffer, bufferMax));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  const std::string text = isSigned ? std::to_string(int32_t(value)) : std::to_string(value);
  return SetDlgItemTextA(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  char text[64];
  if (GetDlgItemTextA(dialog, id, text, sizeof text) == 0) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + uint64_t(*p - '0');
    if (value > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;  // out of range: not translated
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return 0;
  if (isSigned && !negative && value > 0x7FFFFFFF) return 0;
  if (translated != nullptr) *translated = TRUE;
  return negative ? UINT(-int64_t(value)) : UINT(value);
}

BOOL ShowWindow(HWND window, int command) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  const bool was = (w->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  if (was == show) return was;
  SendMessageA(window, WM_SHOWWINDOW, show, 0);
  if ((w = Find(window)) == nullptr) return was;
  if (show) {
    w->style |= WS_VISIBLE;
    InvalidateRect(window, nullptr, TRUE);
  } else {
    w->style &= ~WS_VISIBLE;
    if (w->parent != nullptr) {
      RECT r = w->rect;
      InvalidateRect(w->parent, &r, TRUE);
    }
  }
  return was;
}

BOOL IsWindowVisible(HWND window) { return detail::IsShown(window); }

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (User().focus == window) User().focus = nullptr;
    if (User().capture == window) User().capture = nullptr;
  }
  SendMessageA(window, WM_ENABLE, enable, 0);
  InvalidateRect(window, nullptr, TRUE);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  Window* w = Find(window);
  return w != nullptr && (w->style & WS_DISABLED) == 0;
}

void ResetUserState() {
  auto& state = User();
  const std::vector<HWND> top = state.topLevel;
  for (HWND w : top) DestroyWindow(w);
  state = detail::UserState{};
  detail::ResetTimers();
  detail::ResetGdi();
  detail::ResetCursors();
  detail::ResetMenus();
}

}  // namespace platform
