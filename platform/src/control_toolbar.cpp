// Toolbars: buttons laid out left to right, each showing one image of the
// toolbar's image list. Bitmaps added with TB_ADDBITMAP go into an image list
// the toolbar owns. With TBSTYLE_TOOLTIPS a button's tip shows while the
// pointer is on it.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/strings.h"
#include "platform/windows.h"
#include "window_internal.h"

namespace platform {
namespace {

constexpr int kSeparatorWidth = 8;

struct Button {
  TBBUTTON record{};
  std::string text;
  int width = 0;  // TBIF_SIZE; 0 takes the toolbar's button width
};

struct ToolbarData : detail::ControlData {
  std::vector<Button> buttons;
  std::vector<std::string> strings;
  SIZE bitmapSize{16, 15};
  SIZE buttonSize{23, 22};
  DWORD extendedStyle = 0;
  HIMAGELIST images = nullptr;
  HIMAGELIST hotImages = nullptr;
  HIMAGELIST ownImages = nullptr;  // made for TB_ADDBITMAP
  int pressed = -1;                // the button under a held mouse button
  int rows = 1;                    // TB_SETROWS: more than one lays the buttons in rows of equal length
  HWND tip = nullptr;              // TBSTYLE_TOOLTIPS: the tooltip, once it showed
  int tipButton = -1;              // the button the pointer rests on
  ~ToolbarData() override { ImageList_Destroy(ownImages); }
};

ToolbarData& ToolbarDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<ToolbarData>();
  return static_cast<ToolbarData&>(*w->control);
}

int IndexOf(const ToolbarData& d, WPARAM command) {
  for (size_t i = 0; i < d.buttons.size(); ++i) {
    if (d.buttons[i].record.idCommand == int(command)) return int(i);
  }
  return -1;
}

bool HasArrow(const ToolbarData& d, const TBBUTTON& b) {
  return (b.fsStyle & BTNS_WHOLEDROPDOWN) != 0 ||
         ((b.fsStyle & BTNS_DROPDOWN) != 0 && (d.extendedStyle & TBSTYLE_EX_DRAWDDARROWS) != 0);
}

RECT ButtonRect(const ToolbarData& d, int index) {
  if (d.rows > 1) {
    const int perRow = (int(d.buttons.size()) + d.rows - 1) / d.rows;
    const int column = index % perRow, row = index / perRow;
    const SIZE b = d.buttonSize;
    return RECT{column * b.cx, row * b.cy, (column + 1) * b.cx, (row + 1) * b.cy};
  }
  int left = 0, top = 0;
  for (int i = 0; i <= index; ++i) {
    const TBBUTTON& b = d.buttons[size_t(i)].record;
    if ((b.fsState & TBSTATE_HIDDEN) != 0) {
      if (i == index) return RECT{left, top, left, top};
      continue;
    }
    const int given = d.buttons[size_t(i)].width;
    const int width = (b.fsStyle & BTNS_SEP) != 0 ? kSeparatorWidth
                      : given > 0                 ? given
                                                  : d.buttonSize.cx + (HasArrow(d, b) ? kToolbarArrowWidth : 0);
    if (i == index) return RECT{left, top, left + width, top + d.buttonSize.cy};
    left += width;
    // A button that wraps ends its row.
    if ((b.fsState & TBSTATE_WRAP) != 0) left = 0, top += d.buttonSize.cy;
  }
  return RECT{};
}

int HitTest(const ToolbarData& d, POINT point) {
  for (size_t i = 0; i < d.buttons.size(); ++i) {
    const RECT r = ButtonRect(d, int(i));
    if ((d.buttons[i].record.fsStyle & BTNS_SEP) == 0 && PtInRect(&r, point)) return int(i);
  }
  return -1;
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, TRUE); }

BOOL SetStateBit(HWND window, WPARAM command, BYTE bit, bool on) {
  ToolbarData& d = ToolbarDataOf(window);
  const int index = IndexOf(d, command);
  if (index < 0) return FALSE;
  BYTE& state = d.buttons[size_t(index)].record.fsState;
  state = on ? BYTE(state | bit) : BYTE(state & ~bit);
  Redraw(window);
  return TRUE;
}

LRESULT StateBit(HWND window, WPARAM command, BYTE bit) {
  ToolbarData& d = ToolbarDataOf(window);
  const int index = IndexOf(d, command);
  return index < 0 ? -1 : (d.buttons[size_t(index)].record.fsState & bit) != 0;
}

BOOL Insert(HWND window, size_t at, const TBBUTTON* buttons, size_t count) {
  if (buttons == nullptr) return FALSE;
  ToolbarData& d = ToolbarDataOf(window);
  at = std::min(at, d.buttons.size());
  for (size_t i = 0; i < count; ++i) {
    Button b;
    b.record = buttons[i];
    // iString is an index into the added strings, or the text itself.
    const INT_PTR s = b.record.iString;
    if (s >= 0 && size_t(s) < d.strings.size()) {
      b.text = d.strings[size_t(s)];
    } else if (s != -1 && s > 0xFFFF) {
      b.text = reinterpret_cast<const char*>(s);
    }
    d.buttons.insert(d.buttons.begin() + ptrdiff_t(at + i), b);
  }
  Redraw(window);
  return TRUE;
}

// Strings arrive as NUL-separated texts ending with an empty one.
LRESULT AddStrings(ToolbarData& d, LPCSTR texts) {
  if (texts == nullptr) return -1;
  const LRESULT first = LRESULT(d.strings.size());
  for (const char* s = texts; *s != '\0'; s += std::char_traits<char>::length(s) + 1) d.strings.emplace_back(s);
  return first;
}

LRESULT ButtonInfo(HWND window, WPARAM id, TBBUTTONINFOA* info, bool set) {
  if (info == nullptr) return -1;
  ToolbarData& d = ToolbarDataOf(window);
  const int index = (info->dwMask & TBIF_BYINDEX) != 0 ? (id < d.buttons.size() ? int(id) : -1) : IndexOf(d, id);
  if (index < 0) return set ? FALSE : -1;
  Button& b = d.buttons[size_t(index)];
  if (set) {
    if (info->dwMask & TBIF_IMAGE) b.record.iBitmap = info->iImage;
    if (info->dwMask & TBIF_STATE) b.record.fsState = info->fsState;
    if (info->dwMask & TBIF_STYLE) b.record.fsStyle = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM) b.record.dwData = info->lParam;
    if (info->dwMask & TBIF_COMMAND) b.record.idCommand = info->idCommand;
    if (info->dwMask & TBIF_SIZE) b.width = info->cx;
    if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr) b.text = info->pszText;
    Redraw(window);
    return TRUE;
  }
  if (info->dwMask & TBIF_IMAGE) info->iImage = b.record.iBitmap;
  if (info->dwMask & TBIF_STATE) info->fsState = b.record.fsState;
  if (info->dwMask & TBIF_STYLE) info->fsStyle = b.record.fsStyle;
  if (info->dwMask & TBIF_LPARAM) info->lParam = b.record.dwData;
  if (info->dwMask & TBIF_COMMAND) info->idCommand = b.record.idCommand;
  if (info->dwMask & TBIF_SIZE) {
    const RECT r = ButtonRect(d, index);
    info->cx = WORD(r.right - r.left);
  }
  if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr && info->cchText > 0) {
    const size_t n = std::min(b.text.size(), size_t(info->cchText - 1));
    b.text.copy(info->pszText, n);
    info->pszText[n] = '\0';
  }
  return index;
}

// The arrow part of a drop-down button asks the parent first.
bool DropDown(HWND window, int index) {
  ToolbarData& d = ToolbarDataOf(window);
  NMTOOLBARA note{};
  note.hdr.hwndFrom = window;
  note.hdr.idFrom = UINT_PTR(GetDlgCtrlID(window));
  note.hdr.code = TBN_DROPDOWN;
  note.iItem = d.buttons[size_t(index)].record.idCommand;
  note.tbButton = d.buttons[size_t(index)].record;
  note.rcButton = ButtonRect(d, index);
  const LRESULT answer = SendMessageA(GetParent(window), WM_NOTIFY, note.hdr.idFrom, LPARAM(&note));
  return answer == TBDDRET_TREATPRESSED;
}

void Click(HWND window, int index) {
  ToolbarData& d = ToolbarDataOf(window);
  TBBUTTON& b = d.buttons[size_t(index)].record;
  if ((b.fsStyle & BTNS_CHECK) != 0) {
    if ((b.fsStyle & BTNS_GROUP) != 0) {
      // One button of a group stays checked: its neighbours in the group let go.
      for (int i = index - 1; i >= 0 && (d.buttons[size_t(i)].record.fsStyle & BTNS_GROUP) != 0; --i)
        d.buttons[size_t(i)].record.fsState &= BYTE(~TBSTATE_CHECKED);
      for (size_t i = size_t(index) + 1; i < d.buttons.size() && (d.buttons[i].record.fsStyle & BTNS_GROUP) != 0; ++i)
        d.buttons[i].record.fsState &= BYTE(~TBSTATE_CHECKED);
      b.fsState |= TBSTATE_CHECKED;
    } else {
      b.fsState ^= TBSTATE_CHECKED;
    }
  }
  const int command = b.idCommand;
  Redraw(window);
  SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(command, 0), LPARAM(window));
}

void PaintToolbar(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  ToolbarData& d = ToolbarDataOf(window);
  for (size_t i = 0; i < d.buttons.size(); ++i) {
    const TBBUTTON& b = d.buttons[i].record;
    RECT r = ButtonRect(d, int(i));
    if ((b.fsState & TBSTATE_HIDDEN) != 0) continue;
    if ((b.fsStyle & BTNS_SEP) != 0) {
      const int x = (r.left + r.right) / 2;
      RECT line{x, r.top + 2, x + 1, r.bottom - 2};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      continue;
    }
    const bool down = (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0 || d.pressed == int(i);
    if (down) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    const int face = r.right - r.left - (HasArrow(d, b) ? kToolbarArrowWidth : 0);
    const int x = r.left + (face - d.bitmapSize.cx) / 2 + (down ? 1 : 0);
    const int y = r.top + (r.bottom - r.top - d.bitmapSize.cy) / 2 + (down ? 1 : 0);
    if (enabled && (b.fsState & TBSTATE_INDETERMINATE) == 0) {
      ImageList_Draw(d.images, b.iBitmap, dc, x, y, ILD_TRANSPARENT);
    } else {
      ImageListDrawDisabled(d.images, b.iBitmap, dc, x, y);
    }
    if (HasArrow(d, b)) {
      // A small downward triangle in the arrow part.
      const int ax = r.right - kToolbarArrowWidth / 2 - 3;
      const int ay = (r.top + r.bottom) / 2 - 1;
      for (int row = 0; row < 3; ++row) {
        RECT tip{ax + row, ay + row, ax + 6 - row + 1, ay + row + 1};
        FillRect(dc, &tip, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      }
    }
  }
  EndPaint(window, &paint);
}

// The pointer over the toolbar: with TBSTYLE_TOOLTIPS the tip of the button
// it came onto shows below it, and leaves with it.
void FollowPointer(HWND window, POINT point) {
  ToolbarData& d = ToolbarDataOf(window);
  if ((DWORD(GetWindowLongA(window, GWL_STYLE)) & TBSTYLE_TOOLTIPS) == 0) return;
  int index = HitTest(d, point);
  if (index >= 0 && (d.buttons[size_t(index)].record.fsState & TBSTATE_ENABLED) == 0) index = -1;
  if (index == d.tipButton) return;
  d.tipButton = index;
  ClientToScreen(window, &point);
  const std::string text = index >= 0 ? ToolbarButtonTip(window, d.buttons[size_t(index)].record.idCommand) : "";
  detail::ShowTooltip(&d.tip, window, text, point);
}

void HideTip(ToolbarData& d) {
  if (d.tip != nullptr && IsWindow(d.tip)) ShowWindow(d.tip, SW_HIDE);
}

}  // namespace

namespace detail {

LRESULT ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolbarData& d = ToolbarDataOf(window);
  switch (message) {
    case TB_BUTTONSTRUCTSIZE: return 0;  // every caller's record is this layer's TBBUTTON
    case TB_SETBITMAPSIZE: d.bitmapSize = SIZE{LOWORD(LPARAM(lParam)), HIWORD(LPARAM(lParam))}; return TRUE;
    case TB_SETBUTTONSIZE:
      d.buttonSize = SIZE{LOWORD(LPARAM(lParam)), HIWORD(LPARAM(lParam))};
      Redraw(window);
      return TRUE;
    case TB_SETPADDING: return 0;
    case TB_SETEXTENDEDSTYLE: {
      const DWORD old = d.extendedStyle;
      d.extendedStyle = DWORD(lParam);
      return LRESULT(old);
    }
    case TB_GETEXTENDEDSTYLE: return LRESULT(d.extendedStyle);
    case TB_SETIMAGELIST: {
      HIMAGELIST old = d.images;
      d.images = reinterpret_cast<HIMAGELIST>(lParam);
      Redraw(window);
      return LRESULT(reinterpret_cast<uintptr_t>(old));
    }
    case TB_GETIMAGELIST: return LRESULT(reinterpret_cast<uintptr_t>(d.images));
    case TB_SETHOTIMAGELIST: {
      HIMAGELIST old = d.hotImages;
      d.hotImages = reinterpret_cast<HIMAGELIST>(lParam);
      return LRESULT(reinterpret_cast<uintptr_t>(old));
    }
    case TB_GETHOTIMAGELIST: return LRESULT(reinterpret_cast<uintptr_t>(d.hotImages));
    case TB_ADDBITMAP: {
      const auto* add = reinterpret_cast<const TBADDBITMAP*>(lParam);
      // Only bitmaps handed over as handles: resources are loaded by the caller.
      if (add == nullptr || add->hInst != nullptr) return -1;
      if (d.ownImages == nullptr) {
        d.ownImages = ImageList_Create(d.bitmapSize.cx, d.bitmapSize.cy, ILC_COLOR32, 0, 0);
        if (d.images == nullptr) d.images = d.ownImages;
      }
      return ImageList_Add(d.ownImages, reinterpret_cast<HBITMAP>(add->nID), nullptr);
    }
    case TB_ADDSTRINGA:
      if (wParam != 0) return -1;  // string resources are loaded by the caller
      return AddStrings(d, reinterpret_cast<LPCSTR>(lParam));
    case TB_ADDBUTTONSA: return Insert(window, d.buttons.size(), reinterpret_cast<const TBBUTTON*>(lParam), wParam);
    case TB_INSERTBUTTONA: return Insert(window, wParam, reinterpret_cast<const TBBUTTON*>(lParam), 1);
    case TB_DELETEBUTTON:
      if (wParam >= d.buttons.size()) return FALSE;
      d.buttons.erase(d.buttons.begin() + ptrdiff_t(wParam));
      Redraw(window);
      return TRUE;
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (out == nullptr || wParam >= d.buttons.size()) return FALSE;
      *out = d.buttons[wParam].record;
      return TRUE;
    }
    case TB_BUTTONCOUNT: return LRESULT(d.buttons.size());
    case TB_SETROWS: {
      d.rows = std::max(1, int(LOWORD(wParam)));
      const int perRow = (int(d.buttons.size()) + d.rows - 1) / d.rows;
      if (auto* out = reinterpret_cast<RECT*>(lParam))
        *out = RECT{0, 0, perRow * d.buttonSize.cx, d.rows * d.buttonSize.cy};
      Redraw(window);
      return 0;
    }
    case TB_GETROWS: return d.rows;
    case TB_COMMANDTOINDEX: return IndexOf(d, wParam);
    case TB_ENABLEBUTTON: return SetStateBit(window, wParam, TBSTATE_ENABLED, LOWORD(LPARAM(lParam)) != 0);
    case TB_CHECKBUTTON: return SetStateBit(window, wParam, TBSTATE_CHECKED, LOWORD(LPARAM(lParam)) != 0);
    case TB_PRESSBUTTON: return SetStateBit(window, wParam, TBSTATE_PRESSED, LOWORD(LPARAM(lParam)) != 0);
    case TB_HIDEBUTTON: return SetStateBit(window, wParam, TBSTATE_HIDDEN, LOWORD(LPARAM(lParam)) != 0);
    case TB_INDETERMINATE: return SetStateBit(window, wParam, TBSTATE_INDETERMINATE, LOWORD(LPARAM(lParam)) != 0);
    case TB_ISBUTTONENABLED: return StateBit(window, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return StateBit(window, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return StateBit(window, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return StateBit(window, wParam, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE: return StateBit(window, wParam, TBSTATE_INDETERMINATE);
    case TB_GETSTATE: {
      const int index = IndexOf(d, wParam);
      return index < 0 ? -1 : d.buttons[size_t(index)].record.fsState;
    }
    case TB_SETSTATE: {
      const int index = IndexOf(d, wParam);
      if (index < 0) return FALSE;
      d.buttons[size_t(index)].record.fsState = BYTE(LOWORD(LPARAM(lParam)));
      Redraw(window);
      return TRUE;
    }
    case TB_GETRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      const int index = IndexOf(d, wParam);
      if (out == nullptr || index < 0) return FALSE;
      *out = ButtonRect(d, index);
      return TRUE;
    }
    case TB_GETBUTTONINFOA: return ButtonInfo(window, wParam, reinterpret_cast<TBBUTTONINFOA*>(lParam), false);
    case TB_SETBUTTONINFOA: return ButtonInfo(window, wParam, reinterpret_cast<TBBUTTONINFOA*>(lParam), true);
    case TB_AUTOSIZE: {
      // The toolbar keeps its width and takes the buttons' height.
      RECT r;
      GetWindowRect(window, &r);
      SetWindowPos(window, nullptr, 0, 0, r.right - r.left, d.buttonSize.cy, SWP_NOMOVE | SWP_NOZORDER);
      return 0;
    }
    case TB_GETTOOLTIPS: return LRESULT(reinterpret_cast<uintptr_t>(d.tip));
    case WM_MOUSEMOVE:
      if (d.pressed < 0) FollowPointer(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONDOWN: {
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int index = HitTest(d, point);
      HideTip(d);
      if (index < 0 || (d.buttons[size_t(index)].record.fsState & TBSTATE_ENABLED) == 0) return 0;
      const TBBUTTON& b = d.buttons[size_t(index)].record;
      const RECT r = ButtonRect(d, index);
      const bool onArrow =
          (b.fsStyle & BTNS_WHOLEDROPDOWN) != 0 || (HasArrow(d, b) && point.x >= r.right - kToolbarArrowWidth);
      if (onArrow || ((b.fsStyle & BTNS_DROPDOWN) != 0 && !HasArrow(d, b))) {
        // The parent shows its menu now; "treat as pressed" makes it a click as well.
        if (DropDown(window, index) && IsWindow(window)) Click(window, index);
        return 0;
      }
      d.pressed = index;
      SetCapture(window);
      Redraw(window);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (d.pressed < 0) return 0;
      const int index = d.pressed;
      d.pressed = -1;
      if (GetCapture() == window) ReleaseCapture();
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (size_t(index) < d.buttons.size() && HitTest(d, point) == index) {
        Click(window, index);
      } else {
        Redraw(window);
      }
      return 0;
    }
    case WM_PAINT: PaintToolbar(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
      if (d.tip != nullptr && IsWindow(d.tip)) DestroyWindow(d.tip);
      d.tip = nullptr;
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail

// --- tooltips: a small window of the info colours that shows one line of
// text below the pointer, and the question a toolbar asks its parent for a
// button's tip.

namespace {

constexpr int kTipPadding = 3;
// Below the pointer's hot spot, clear of the cursor's picture.
constexpr int kTipBelowPointer = 20;

void PaintTip(HWND tip) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(tip, &paint);
  RECT client;
  GetClientRect(tip, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
  char text[256] = "";
  GetWindowTextA(tip, text, int(sizeof text));
  const HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  RECT inner{client.left + kTipPadding, client.top, client.right - kTipPadding, client.bottom};
  DrawTextA(dc, text, -1, &inner, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  SelectObject(dc, font);
  EndPaint(tip, &paint);
}

}  // namespace

std::string ToolbarButtonTip(HWND toolbar, int command) {
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = HWND(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0));
  info.hdr.idFrom = UINT_PTR(command);
  info.hdr.code = TTN_NEEDTEXTA;
  SendMessageA(GetParent(toolbar), WM_NOTIFY, WPARAM(GetDlgCtrlID(toolbar)), LPARAM(&info));
  if (info.lpszText != nullptr && IS_INTRESOURCE(info.lpszText)) {
    char loaded[256] = "";
    LoadStringA(info.hinst, UINT(reinterpret_cast<UINT_PTR>(info.lpszText)), loaded, int(sizeof loaded));
    return loaded;
  }
  if (info.lpszText != nullptr) return info.lpszText;
  info.szText[sizeof info.szText - 1] = '\0';
  return info.szText;
}

namespace detail {

void ShowTooltip(HWND* tip, HWND owner, const std::string& text, POINT screen) {
  if (text.empty()) {
    if (*tip != nullptr) ShowWindow(*tip, SW_HIDE);
    return;
  }
  if (*tip == nullptr || !IsWindow(*tip)) {
    *tip =
        CreateWindowExA(WS_EX_TRANSPARENT, kTooltipClass, "", WS_POPUP, 0, 0, 1, 1, owner, nullptr, nullptr, nullptr);
    if (*tip == nullptr) return;
  }
  SetWindowTextA(*tip, text.c_str());
  SIZE size{};
  const HDC dc = GetDC(*tip);
  const HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, font);
  ReleaseDC(*tip, dc);
  SetWindowPos(*tip, nullptr, screen.x, screen.y + kTipBelowPointer, size.cx + 2 * kTipPadding, size.cy + 4,
               SWP_NOZORDER);
  ShowWindow(*tip, SW_SHOW);
  InvalidateRect(*tip, nullptr, TRUE);
}

LRESULT TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintTip(window); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail
}  // namespace platform
