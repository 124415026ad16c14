// The state behind window handles, shared by the window, message, control and
// timer sources of the layer.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/windows.h"

namespace platform::detail {

struct WindowClass {
  std::string name;
  WNDCLASSA record{};
  bool builtIn = false;
};

// Per-control state a built-in control keeps beside its window.
struct ControlData {
  virtual ~ControlData() = default;
};

struct Window {
  uintptr_t handle = 0;
  WindowClass windowClass;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // the first is on top
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  std::string text;
  RECT rect{};  // in the parent's client coordinates; screen ones for top-level windows
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::map<int, LONG_PTR> extra;
  std::map<std::string, void*> properties;  // by lower-case name
  // Dialog state.
  bool isDialog = false;
  bool dialogEnded = false;
  LONG_PTR dialogResult = 0;
  // Paint state.
  bool updatePending = false;
  bool erasePending = false;
  RECT update{};
  bool destroying = false;
  std::unique_ptr<ControlData> control;
};

struct UserState {
  std::map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel;  // the last is on top
  uintptr_t nextHandle = 0x100000;
  std::vector<WindowClass> classes;
  WORD nextAtom = 0xC000;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  POINT cursor{};
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
  MSG last{};
};

UserState& User();
Window* Find(HWND window);
inline HWND HandleOf(const Window& window) { return reinterpret_cast<HWND>(window.handle); }
// Screen position of a window's client origin.
POINT ClientOrigin(HWND window);
// The nearest ancestor-or-self that is a dialog, null if none.
HWND EnclosingDialog(HWND window);
// True when the window and all its ancestors are visible.
bool IsShown(HWND window);
// Paints one window now if it needs it.
void PaintNow(HWND window);

// Built-in control procedures and their registration.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TooltipProc(HWND, UINT, WPARAM, LPARAM);
// Shows `text` in the tooltip `*tip` (made on first use, owned by `owner`)
// below the screen point; an empty text hides it.
void ShowTooltip(HWND* tip, HWND owner, const std::string& text, POINT screen);

// Notifications from a control to its parent.
void NotifyCommand(HWND control, UINT code);
// A field's one line of text (an edit's, a closed combo box's), centred down
// the whole field and clipped to what lies inside its sunken edge: centred
// inside the edge alone, a field a few pixels taller than the line cut the
// descenders off.
void DrawFieldText(HDC dc, const RECT& field, const char* text, UINT format);

// Pieces owned by the other sources, reset with the rest.
void ResetTimers();
void ResetGdi();
void ResetCursors();
void ResetMenus();
void ForgetWindowTimers(HWND window);
// The window's pixels: made on first use, resized with the window.
void ResizeWindowSurface(HWND window, int width, int height);
void ForgetWindowSurface(HWND window);
// Synthesises a WM_TIMER for a due timer matching the filter; true if one was.
bool TakeDueTimer(HWND filter, bool remove, MSG* out);

}  // namespace platform::detail
