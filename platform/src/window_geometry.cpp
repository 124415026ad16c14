// Geometry, painting, focus and capture, system values, and the default
// window procedure.
#include <algorithm>
#include <cstring>

#include "platform/cursors.h"
#include "platform/gdi.h"
#include "window_internal.h"

namespace platform::detail {

POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  for (Window* w = Find(window); w != nullptr; w = Find(w->parent)) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

void PaintNow(HWND window) {
  Window* w = Find(window);
  if (w == nullptr || !w->updatePending || !IsShown(window)) return;
  SendMessageA(window, WM_PAINT, 0, 0);
  // A procedure that takes WM_PAINT without BeginPaint would be asked again
  // for ever; its update is dropped instead.
  if ((w = Find(window)) != nullptr) w->updatePending = false;
}

}  // namespace platform::detail

namespace platform {
namespace {

using detail::Find;
using detail::User;
using detail::Window;

RECT ClientRectOf(const Window& w) { return {0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

}  // namespace

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0u : 0x0008u));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  const RECT old = w->rect;
  RECT next = old;
  if ((flags & SWP_NOMOVE) == 0) OffsetRect(&next, x - old.left, y - old.top);
  if ((flags & SWP_NOSIZE) == 0) {
    next.right = next.left + std::max(width, 0);
    next.bottom = next.top + std::max(height, 0);
  }
  const bool sized = next.right - next.left != old.right - old.left || next.bottom - next.top != old.bottom - old.top;
  const bool moved = next.left != old.left || next.top != old.top;
  w->rect = next;
  if ((flags & SWP_NOZORDER) == 0) {
    Window* p = Find(w->parent);
    std::vector<HWND>& siblings = p != nullptr ? p->children : User().topLevel;
    std::erase(siblings, window);
    // HWND_TOP is 0; HWND_BOTTOM is 1.
    if (insertAfter == reinterpret_cast<HWND>(uintptr_t(1))) {
      siblings.insert(p != nullptr ? siblings.end() : siblings.begin(), window);
    } else if (auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
               insertAfter != nullptr && at != siblings.end()) {
      siblings.insert(p != nullptr ? at + 1 : at, window);
    } else {
      siblings.insert(p != nullptr ? siblings.begin() : siblings.end(), window);
    }
  }
  if (sized) detail::ResizeWindowSurface(window, next.right - next.left, next.bottom - next.top);
  if (moved) SendMessageA(window, WM_MOVE, 0, MAKELPARAM(next.left, next.top));
  if (sized) SendMessageA(window, WM_SIZE, 0, MAKELPARAM(next.right - next.left, next.bottom - next.top));
  if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(window, SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(window, SW_HIDE);
  if ((flags & 0x0008u) == 0 && (sized || moved) && (w = Find(window)) != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    if (w->parent != nullptr) InvalidateRect(w->parent, &old, TRUE);
  }
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* out) {
  Window* w = Find(window);
  if (w == nullptr || out == nullptr) return FALSE;
  const POINT origin = detail::ClientOrigin(window);
  *out = {origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* out) {
  Window* w = Find(window);
  if (w == nullptr || out == nullptr) return FALSE;
  *out = ClientRectOf(*w);
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  if ((from != nullptr && !IsWindow(from)) || (to != nullptr && !IsWindow(to))) return 0;
  const POINT a = from != nullptr ? detail::ClientOrigin(from) : POINT{0, 0};
  const POINT b = to != nullptr ? detail::ClientOrigin(to) : POINT{0, 0};
  const int dx = a.x - b.x;
  const int dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return int(uint32_t(uint16_t(dx)) | (uint32_t(uint16_t(dy)) << 16));
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (!IsWindow(window) || point == nullptr) return FALSE;
  MapWindowPoints(window, nullptr, point, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (!IsWindow(window) || point == nullptr) return FALSE;
  MapWindowPoints(nullptr, window, point, 1);
  return TRUE;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* w = Find(parent);
  if (w == nullptr) return nullptr;
  const RECT client = ClientRectOf(*w);
  if (!PtInRect(&client, clientPoint)) return nullptr;
  for (HWND child : w->children) {
    Window* c = Find(child);
    if ((c->style & WS_VISIBLE) != 0 && PtInRect(&c->rect, clientPoint)) return child;
  }
  return parent;
}

HWND WindowFromPoint(POINT screenPoint) {
  const auto& top = User().topLevel;
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    Window* w = Find(*it);
    if ((w->style & WS_VISIBLE) == 0 || (w->exStyle & WS_EX_TRANSPARENT) != 0 || !PtInRect(&w->rect, screenPoint))
      continue;
    HWND found = *it;
    for (;;) {
      POINT local = screenPoint;
      ScreenToClient(found, &local);
      const HWND deeper = ChildWindowFromPoint(found, local);
      if (deeper == nullptr || deeper == found) break;
      found = deeper;
    }
    return found;
  }
  return nullptr;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  const RECT client = ClientRectOf(*w);
  RECT area = client;
  if (rect != nullptr && !IntersectRect(&area, rect, &client)) return TRUE;
  if (w->updatePending) {
    UnionRect(&w->update, &w->update, &area);
  } else {
    w->update = area;
    w->updatePending = true;
  }
  if (erase) w->erasePending = true;
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  if (rect == nullptr) {
    w->updatePending = false;
    w->erasePending = false;
    return TRUE;
  }
  // Only a cover of the whole update clears it: the update stays one rectangle.
  RECT covered;
  if (IntersectRect(&covered, rect, &w->update) && EqualRect(&covered, &w->update)) w->updatePending = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* out, BOOL erase) {
  Window* w = Find(window);
  if (w == nullptr || !w->updatePending) {
    if (out != nullptr) SetRectEmpty(out);
    return FALSE;
  }
  if (out != nullptr) *out = w->update;
  if (erase && w->erasePending) {
    HDC dc = GetDC(window);
    w->erasePending = SendMessageA(window, WM_ERASEBKGND, WPARAM(dc), 0) == 0;
    ReleaseDC(window, dc);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  detail::PaintNow(window);
  Window* w = Find(window);
  if (w == nullptr) return TRUE;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) UpdateWindow(child);
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* w = Find(window);
  if (w == nullptr || paint == nullptr) return nullptr;
  std::memset(paint, 0, sizeof *paint);
  paint->rcPaint = w->updatePending ? w->update : RECT{0, 0, 0, 0};
  const bool erase = w->erasePending;
  w->updatePending = false;
  w->erasePending = false;
  HDC dc = GetDC(window);
  IntersectClipRect(dc, paint->rcPaint.left, paint->rcPaint.top, paint->rcPaint.right, paint->rcPaint.bottom);
  paint->hdc = dc;
  paint->fErase = erase ? SendMessageA(window, WM_ERASEBKGND, WPARAM(dc), 0) == 0 : FALSE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  ReleaseDC(window, paint->hdc);
  return TRUE;
}

HWND SetFocus(HWND window) {
  auto& state = User();
  if (window != nullptr && (!IsWindow(window) || !IsWindowEnabled(window))) return nullptr;
  const HWND old = state.focus;
  if (old == window) return old;
  state.focus = window;
  if (old != nullptr) SendMessageA(old, WM_KILLFOCUS, WPARAM(window), 0);
  if (window != nullptr && state.focus == window) SendMessageA(window, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

HWND GetFocus() { return User().focus; }

HWND SetCapture(HWND window) {
  auto& state = User();
  const HWND old = state.capture;
  if (window != nullptr && !IsWindow(window)) return old;
  state.capture = window;
  if (old != nullptr && old != window) SendMessageA(old, WM_CAPTURECHANGED, 0, LPARAM(window));
  return old;
}

BOOL ReleaseCapture() {
  auto& state = User();
  const HWND old = state.capture;
  state.capture = nullptr;
  if (old != nullptr) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return User().capture; }

HWND SetActiveWindow(HWND window) {
  const HWND old = User().active;
  if (window != nullptr && !IsWindow(window)) return nullptr;
  User().active = window;
  return old;
}

HWND GetActiveWindow() { return User().active; }

BOOL GetCursorPos(POINT* out) {
  if (out == nullptr) return FALSE;
  *out = User().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  User().cursor = {x, y};
  return TRUE;
}

namespace {
int gScreenWidth = 1280;
int gScreenHeight = 1024;
}  // namespace

void SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) width = 1280, height = 1024;
  gScreenWidth = width;
  gScreenHeight = height;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return gScreenWidth;
    case SM_CYSCREEN: return gScreenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
  }
}

DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return RGB(224, 224, 224);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return 0;
  }
}

UINT GetCaretBlinkTime() { return 530; }
UINT GetDoubleClickTime() { return 500; }

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create != nullptr && create->lpszName != nullptr) w->text = create->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: w->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""; return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const size_t count = std::min(w->text.size(), size_t(wParam - 1));
      std::memcpy(buffer, w->text.data(), count);
      buffer[count] = '\0';
      return LRESULT(count);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush = w->windowClass.record.hbrBackground;
      if (brush == nullptr) return 0;
      const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
      if (value <= 31) brush = GetSysColorBrush(int(value) - 1);  // a system colour index + 1
      RECT client = ClientRectOf(*w);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETCURSOR: {
      if (w->parent != nullptr && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam) != 0) return TRUE;
      if (LOWORD(WPARAM(lParam)) == 1 && w->windowClass.record.hCursor != nullptr) {  // HTCLIENT
        SetCursor(w->windowClass.record.hCursor);
        return TRUE;
      }
      return FALSE;
    }
    default: return 0;
  }
}

}  // namespace platform
