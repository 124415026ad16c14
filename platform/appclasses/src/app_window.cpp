// CWnd and CWinApp of the class layer: windows whose messages reach C++
// objects, and the wrappers of windows made elsewhere.
#include <memory>

#include "platform/app_classes.h"
#include "platform/recorded.h"

namespace platform {
namespace {

struct AppWindows {
  std::map<HWND, CWnd*> attached;
  std::map<HWND, std::unique_ptr<CWnd>> temporary;
  std::map<std::string, std::string> classes;  // by style, cursor and background
  HINSTANCE instance = nullptr;
};

AppWindows& TheAppWindows() {
  static AppWindows windows;
  return windows;
}

}  // namespace

LRESULT AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  AppWindows& windows = TheAppWindows();
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (auto* object = static_cast<CWnd*>(create->lpCreateParams)) object->Attach(window);
  }
  const auto found = windows.attached.find(window);
  if (found == windows.attached.end()) return DefWindowProcA(window, message, wParam, lParam);
  CWnd* object = found->second;
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) object->Detach();
  return result;
}

CWinApp::CWinApp(HINSTANCE instance) : m_hInstance(instance) { TheAppWindows().instance = instance; }
CWinApp::~CWinApp() {
  if (TheAppWindows().instance == m_hInstance) TheAppWindows().instance = nullptr;
}
HINSTANCE AfxGetResourceHandle() { return TheAppWindows().instance; }

CWnd::~CWnd() {
  if (m_hWnd != nullptr && TheAppWindows().attached.count(m_hWnd) != 0 && !temporary_) {
    const HWND window = m_hWnd;
    Detach();
    platform::DestroyWindow(window);
  }
}

void CWnd::Attach(HWND window) {
  m_hWnd = window;
  TheAppWindows().attached[window] = this;
}

void CWnd::Detach() {
  TheAppWindows().attached.erase(m_hWnd);
  m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  AppWindows& windows = TheAppWindows();
  if (const auto found = windows.attached.find(window); found != windows.attached.end()) return found->second;
  std::unique_ptr<CWnd>& wrapper = windows.temporary[window];
  if (!wrapper) {
    wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = window;
    wrapper->temporary_ = true;
  }
  return wrapper.get();
}

LPCSTR CWnd::RegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background) {
  const std::string key = std::to_string(style) + ":" + std::to_string(reinterpret_cast<uintptr_t>(cursor)) + ":" +
                          std::to_string(reinterpret_cast<uintptr_t>(background));
  std::string& name = TheAppWindows().classes[key];
  if (name.empty()) {
    name = "AppWnd:" + key;
    WNDCLASSA windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = &AppWindowProc;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name.c_str();
    RegisterClassA(&windowClass);
  }
  return name.c_str();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id) {
  const HWND window = CreateWindowExA(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                                      rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                                      reinterpret_cast<HMENU>(uintptr_t(id)), AfxGetResourceHandle(), this);
  if (window != nullptr && m_hWnd == nullptr) Attach(window);
  return window != nullptr;
}

BOOL CWnd::DestroyWindow() { return m_hWnd != nullptr ? platform::DestroyWindow(m_hWnd) : FALSE; }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(platform::GetDlgItem(m_hWnd, id)); }

void CWnd::ScreenToClient(RECT* rect) const {
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  platform::ScreenToClient(m_hWnd, &corners[0]);
  platform::ScreenToClient(m_hWnd, &corners[1]);
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  return platform::SetWindowPos(m_hWnd, after != nullptr ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

CWnd* CWnd::SetFocus() { return FromHandle(platform::SetFocus(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(platform::SetCapture(m_hWnd)); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) { return MessageBoxA(m_hWnd, text, caption, type); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
  const DWORD style = DWORD(GetWindowLongA(m_hWnd, GWL_STYLE));
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongA(m_hWnd, GWL_STYLE, LONG(changed));
  return TRUE;
}

LRESULT CWnd::Default() { return DefWindowProcA(m_hWnd, current_.message, current_.wParam, current_.lParam); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const Current saved = current_;
  current_ = {message, wParam, lParam};
  const POINT at{LONG(int16_t(LOWORD(lParam))), LONG(int16_t(HIWORD(lParam)))};
  const UINT flags = UINT(wParam);
  LRESULT result = 0;
  switch (message) {
    case WM_PAINT: OnPaint(); break;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, at); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, at); break;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, at); break;
    case WM_RBUTTONUP: OnRButtonUp(flags, at); break;
    case WM_MOUSEMOVE: OnMouseMove(flags, at); break;
    case WM_SETCURSOR:
      result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_COMMAND:
      if (!OnCommand(wParam, lParam)) result = Default();
      break;
    case WM_NOTIFY:
      if (!OnNotify(wParam, lParam, &result)) result = Default();
      break;
    default: result = Default(); break;
  }
  current_ = saved;
  return result;
}

}  // namespace platform
