// Push buttons, check boxes, radio buttons and owner-drawn buttons.
#include <algorithm>
#include <cstring>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "window_internal.h"

namespace platform {
namespace {

struct ButtonData : detail::ControlData {
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;
};

ButtonData& ButtonDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<ButtonData>();
  return static_cast<ButtonData&>(*w->control);
}

DWORD Kind(HWND window) { return DWORD(GetWindowLongA(window, GWL_STYLE)) & BS_TYPEMASK; }

void Click(HWND window) {
  switch (Kind(window)) {
    case BS_AUTOCHECKBOX:
      ButtonDataOf(window).check = ButtonDataOf(window).check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      break;
    case BS_AUTO3STATE: ButtonDataOf(window).check = (ButtonDataOf(window).check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: {
      for (HWND s = GetWindow(GetParent(window), GW_CHILD); s != nullptr; s = GetWindow(s, GW_HWNDNEXT)) {
        if (s != window && detail::Find(s)->proc == detail::ButtonProc && Kind(s) == BS_AUTORADIOBUTTON)
          ButtonDataOf(s).check = BST_UNCHECKED;
      }
      ButtonDataOf(window).check = BST_CHECKED;
      break;
    }
    default: break;
  }
  InvalidateRect(window, nullptr, TRUE);
  detail::NotifyCommand(window, BN_CLICKED);
}

void PaintButton(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT r;
  GetClientRect(window, &r);
  ButtonData& data = ButtonDataOf(window);
  // Labels on the button's face, not on boxes of their own; a drawn button
  // is its owner's to draw.
  if (Kind(window) != BS_OWNERDRAW) SetBkMode(dc, TRANSPARENT);
  if (Kind(window) == BS_OWNERDRAW) {
    UINT state = 0;
    if (data.pushed) state |= ODS_SELECTED;
    if (!IsWindowEnabled(window)) state |= ODS_DISABLED;
    DRAWITEMSTRUCT item{ODT_BUTTON, UINT(GetDlgCtrlID(window)), 0, ODA_DRAWENTIRE, state, window, dc, r, 0};
    SendMessageA(GetParent(window), WM_DRAWITEM, WPARAM(item.CtlID), LPARAM(&item));
  } else if (Kind(window) == BS_PUSHBUTTON || Kind(window) == BS_DEFPUSHBUTTON) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, data.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else if (Kind(window) == BS_GROUPBOX) {
    // A frame with its caption on the top edge, drawn behind the items it
    // groups (see Compose).
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &extent);
    const int middle = extent.cy / 2;
    RECT frame{0, middle, r.right, r.bottom};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_GRAYTEXT));
    RECT label{6, 0, std::min<int>(r.right, 10 + extent.cx), extent.cy};
    FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
    label.left += 2;
    DrawTextA(dc, text, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  } else {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const int box = 13;
    const int top = (r.bottom - box) / 2;
    RECT boxRect{0, top, box, top + box};
    FillRect(dc, &boxRect, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &boxRect, GetSysColorBrush(COLOR_WINDOWTEXT));
    if (data.check != BST_UNCHECKED) {
      RECT mark = boxRect;
      InflateRect(&mark, -3, -3);
      FillRect(dc, &mark, GetSysColorBrush(data.check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    RECT label{box + 4, 0, r.right, r.bottom};
    DrawTextA(dc, text, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(window, &paint);
}

}  // namespace

namespace detail {

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK: return LRESULT(ButtonDataOf(window).check);
    case BM_SETCHECK:
      ButtonDataOf(window).check = wParam > BST_INDETERMINATE ? BST_CHECKED : wParam;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case BM_GETSTATE: return LRESULT(ButtonDataOf(window).check | (ButtonDataOf(window).pushed ? BST_PUSHED : 0));
    case BM_SETSTATE:
      ButtonDataOf(window).pushed = wParam != 0;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(window)) Click(window);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      SetCapture(window);
      ButtonDataOf(window).pushed = true;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != window) return 0;
      ReleaseCapture();
      ButtonDataOf(window).pushed = false;
      RECT r;
      GetClientRect(window, &r);
      if (PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        Click(window);
      } else {
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_SPACE) Click(window);
      return 0;
    case WM_PAINT: PaintButton(window); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0)); }

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    if (HWND item = GetDlgItem(dialog, id)) SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : 0, 0);
  }
  return TRUE;
}

}  // namespace platform
