// Single-line edit controls: text, selection, the length limit and typing.
#include <algorithm>

#include "gdi_internal.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "window_internal.h"

namespace platform {
namespace {

constexpr size_t kDefaultLimit = 30000;
constexpr size_t kLargestLimit = 0x7FFFFFFE;

struct EditData : detail::ControlData {
  size_t limit = kDefaultLimit;
  size_t selStart = 0;
  size_t selEnd = 0;
};

EditData& EditDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<EditData>();
  return static_cast<EditData&>(*w->control);
}

std::string& Text(HWND window) { return detail::Find(window)->text; }

void ClampSelection(HWND window) {
  EditData& d = EditDataOf(window);
  const size_t length = Text(window).size();
  d.selStart = std::min(d.selStart, length);
  d.selEnd = std::min(d.selEnd, length);
  if (d.selStart > d.selEnd) std::swap(d.selStart, d.selEnd);
}

// Replaces the selection with as much of `text` as the limit lets in; false
// when some of it did not fit.
bool ReplaceSelection(HWND window, const std::string& text) {
  ClampSelection(window);
  EditData& d = EditDataOf(window);
  std::string& current = Text(window);
  const size_t kept = current.size() - (d.selEnd - d.selStart);
  const size_t room = d.limit > kept ? d.limit - kept : 0;
  const std::string inserted = text.substr(0, std::min(room, text.size()));
  current.replace(d.selStart, d.selEnd - d.selStart, inserted);
  d.selStart += inserted.size();
  d.selEnd = d.selStart;
  InvalidateRect(window, nullptr, TRUE);
  if (!inserted.empty() || kept != current.size()) detail::NotifyCommand(window, EN_CHANGE);
  return inserted.size() == text.size();
}

void Type(HWND window, char c) {
  const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
  if ((style & ES_READONLY) != 0) return;
  EditData& d = EditDataOf(window);
  ClampSelection(window);
  if (c == char(VK_BACK)) {
    if (d.selStart == d.selEnd && d.selStart > 0) --d.selStart;
    ReplaceSelection(window, "");
    return;
  }
  if (uint8_t(c) < 0x20) return;
  if ((style & ES_NUMBER) != 0 && (c < '0' || c > '9')) return;
  if (!ReplaceSelection(window, std::string(1, c))) detail::NotifyCommand(window, EN_MAXTEXT);
}

void PaintEdit(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, GetSysColorBrush(IsWindowEnabled(window) ? COLOR_WINDOW : COLOR_BTNFACE));
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  detail::DrawFieldText(dc, r, Text(window).c_str(), DT_NOPREFIX);
  EndPaint(window, &paint);
}

}  // namespace

namespace detail {

void DrawFieldText(HDC dc, const RECT& field, const char* text, UINT format) {
  RECT inside = field;
  InflateRect(&inside, -3, -2);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  RECT line{inside.left, field.top, inside.right, field.bottom};
  DrawTextA(dc, text, -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | format);
  RestoreDC(dc, saved);
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      DefWindowProcA(window, message, wParam, lParam);
      EditDataOf(window).selStart = EditDataOf(window).selEnd = 0;
      InvalidateRect(window, nullptr, TRUE);
      NotifyCommand(window, EN_CHANGE);
      return TRUE;
    }
    case EM_GETSEL: {
      ClampSelection(window);
      const EditData& d = EditDataOf(window);
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = DWORD(d.selStart);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = DWORD(d.selEnd);
      return LRESULT(MAKELPARAM(int(std::min<size_t>(d.selStart, 0xFFFF)), int(std::min<size_t>(d.selEnd, 0xFFFF))));
    }
    case EM_SETSEL: {
      EditData& d = EditDataOf(window);
      const size_t length = Text(window).size();
      const auto start = intptr_t(wParam);
      const auto end = intptr_t(lParam);
      if (int32_t(start) == -1) {
        d.selStart = d.selEnd = std::min(d.selEnd, length);
      } else {
        d.selStart = std::min(size_t(std::max<intptr_t>(int32_t(start), 0)), length);
        d.selEnd = int32_t(end) < 0 ? length : std::min(size_t(int32_t(end)), length);
        if (d.selStart > d.selEnd) std::swap(d.selStart, d.selEnd);
      }
      return 0;
    }
    case EM_REPLACESEL: ReplaceSelection(window, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
    case EM_LIMITTEXT:
      EditDataOf(window).limit = wParam == 0 ? kLargestLimit : std::min<size_t>(wParam, kLargestLimit);
      return 0;
    case EM_GETLIMITTEXT: return LRESULT(EditDataOf(window).limit);
    case EM_SETREADONLY: {
      const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
      SetWindowLongA(window, GWL_STYLE, LONG(wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case WM_CHAR: Type(window, char(wParam)); return 0;
    case WM_GETDLGCODE: return 0x0080 | 0x0008;  // wants characters, has a selection
    case WM_LBUTTONDOWN: SetFocus(window); return 0;
    case WM_SETFOCUS: NotifyCommand(window, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyCommand(window, EN_KILLFOCUS); return 0;
    case WM_PAINT: PaintEdit(window); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT r;
      GetClientRect(window, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      // On the dialog's face, as the dialog's colour answer gives it.
      SetBkMode(dc, TRANSPARENT);
      // A static text breaks between words to the lines its item holds.
      DrawTextA(dc, Find(window)->text.c_str(), -1, &r, DT_LEFT | detail::DT_WORDBREAK);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail
}  // namespace platform
