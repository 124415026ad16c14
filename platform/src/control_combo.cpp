// Combo boxes: a list of rows with data, one selected, its text shown.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "window_internal.h"

namespace platform {
namespace {

constexpr DWORD kSorted = 0x0100;  // CBS_SORT

// A menu button's face: raised, with a down arrow in its middle (grey
// while disabled).
void PaintMenuButton(HWND window, HDC dc, RECT r) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2 - 1;
  for (int row = 0; row < 4; ++row) {
    MoveToEx(dc, x - 3 + row, y + row, nullptr);
    LineTo(dc, x + 4 - row, y + row);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

struct ComboRow {
  std::string text;
  LPARAM data = 0;
};

struct ComboData : detail::ControlData {
  std::vector<ComboRow> rows;
  LRESULT selected = CB_ERR;
};

ComboData& ComboDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<ComboData>();
  return static_cast<ComboData&>(*w->control);
}

void ShowSelection(HWND window) {
  ComboData& d = ComboDataOf(window);
  detail::Find(window)->text = d.selected >= 0 ? d.rows[size_t(d.selected)].text : std::string();
  InvalidateRect(window, nullptr, TRUE);
}

bool Valid(const ComboData& d, WPARAM index) { return index < d.rows.size(); }

// Searches after `start` and wraps, as the list box does.
LRESULT Search(const ComboData& d, WPARAM start, LPCSTR text, bool exact) {
  if (text == nullptr || d.rows.empty()) return CB_ERR;
  const size_t count = d.rows.size();
  const size_t first = int32_t(start) < 0 || start >= count ? 0 : size_t(start) + 1;
  const size_t length = std::strlen(text);
  for (size_t k = 0; k < count; ++k) {
    const size_t i = (first + k) % count;
    const std::string& row = d.rows[i].text;
    const bool hit = exact ? ::strcasecmp(row.c_str(), text) == 0 : ::strncasecmp(row.c_str(), text, length) == 0;
    if (hit) return LRESULT(i);
  }
  return CB_ERR;
}

LRESULT Insert(HWND window, size_t at, LPCSTR text) {
  ComboData& d = ComboDataOf(window);
  at = std::min(at, d.rows.size());
  d.rows.insert(d.rows.begin() + ptrdiff_t(at), ComboRow{text != nullptr ? text : "", 0});
  if (d.selected >= LRESULT(at)) ++d.selected;
  return LRESULT(at);
}

}  // namespace

bool IsMenuButtonCombo(HWND combo) {
  if (!IsWindow(combo) || (DWORD(GetWindowLongPtrA(combo, GWL_STYLE)) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST)
    return false;
  RECT r;
  GetClientRect(combo, &r);
  return r.right - r.left < kMenuButtonWidth;
}

namespace detail {

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboData& d = ComboDataOf(window);
  switch (message) {
    case CB_ADDSTRING: {
      const auto* text = reinterpret_cast<LPCSTR>(lParam);
      size_t at = d.rows.size();
      if ((GetWindowLongA(window, GWL_STYLE) & kSorted) != 0 && text != nullptr) {
        at = size_t(std::find_if(d.rows.begin(), d.rows.end(),
                                 [text](const ComboRow& r) { return ::strcasecmp(r.text.c_str(), text) > 0; }) -
                    d.rows.begin());
      }
      return Insert(window, at, text);
    }
    case CB_INSERTSTRING:
      return Insert(window, int32_t(wParam) < 0 ? d.rows.size() : size_t(wParam), reinterpret_cast<LPCSTR>(lParam));
    case CB_DELETESTRING:
      if (!Valid(d, wParam)) return CB_ERR;
      d.rows.erase(d.rows.begin() + ptrdiff_t(wParam));
      if (d.selected == LRESULT(wParam)) {
        d.selected = CB_ERR;
        ShowSelection(window);
      } else if (d.selected > LRESULT(wParam)) {
        --d.selected;
      }
      return LRESULT(d.rows.size());
    case CB_RESETCONTENT:
      d.rows.clear();
      d.selected = CB_ERR;
      ShowSelection(window);
      return 0;
    case CB_GETCOUNT: return LRESULT(d.rows.size());
    case CB_GETCURSEL: return d.selected;
    case CB_SETCURSEL:
      if (!Valid(d, wParam)) {
        d.selected = CB_ERR;
        ShowSelection(window);
        return CB_ERR;
      }
      d.selected = LRESULT(wParam);
      ShowSelection(window);
      return d.selected;
    case CB_GETLBTEXT: {
      if (!Valid(d, wParam) || lParam == 0) return CB_ERR;
      const std::string& text = d.rows[wParam].text;
      std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return LRESULT(text.size());
    }
    case CB_GETLBTEXTLEN: return Valid(d, wParam) ? LRESULT(d.rows[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA: return Valid(d, wParam) ? d.rows[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (!Valid(d, wParam)) return CB_ERR;
      d.rows[wParam].data = lParam;
      return TRUE;
    case CB_FINDSTRING: return Search(d, wParam, reinterpret_cast<LPCSTR>(lParam), false);
    case CB_FINDSTRINGEXACT: return Search(d, wParam, reinterpret_cast<LPCSTR>(lParam), true);
    case CB_SELECTSTRING: {
      const LRESULT found = Search(d, wParam, reinterpret_cast<LPCSTR>(lParam), false);
      if (found != CB_ERR) {
        d.selected = found;
        ShowSelection(window);
      }
      return found;
    }
    case CB_LIMITTEXT: return TRUE;
    case WM_LBUTTONDOWN: SetFocus(window); return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT r;
      GetClientRect(window, &r);
      if (IsMenuButtonCombo(window)) {
        PaintMenuButton(window, dc, r);
        EndPaint(window, &paint);
        return 0;
      }
      FillRect(dc, &r, GetSysColorBrush(IsWindowEnabled(window) ? COLOR_WINDOW : COLOR_BTNFACE));
      DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      detail::DrawFieldText(dc, r, Find(window)->text.c_str(), 0);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail
}  // namespace platform
