// List boxes: rows with text and data, one selected, scrolled by a top row.
// Owner-drawn boxes ask their parent to draw each row they paint, so a parent
// that invalidates one row gets exactly that row drawn again.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "window_internal.h"

namespace platform {
namespace {

struct ListBoxRow {
  std::string text;
  LPARAM data = 0;
};

struct ListBoxData : detail::ControlData {
  std::vector<ListBoxRow> rows;
  LRESULT selected = LB_ERR;
  int top = 0;
  int rowHeight = 16;
  int columnWidth = 0;
  bool measured = false;
};

DWORD Style(HWND window) { return detail::Find(window)->style; }
bool OwnerDrawn(HWND window) { return (Style(window) & LBS_OWNERDRAWFIXED) != 0; }

ListBoxData& ListBoxDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<ListBoxData>();
  return static_cast<ListBoxData&>(*w->control);
}

// An owner-drawn box asks its parent for the row height the first time it needs it.
void Measure(HWND window, ListBoxData& d) {
  if (d.measured || !OwnerDrawn(window)) return;
  d.measured = true;
  MEASUREITEMSTRUCT measure{ODT_LISTBOX, UINT(GetDlgCtrlID(window)), 0, 0, UINT(d.rowHeight), 0};
  SendMessageA(GetParent(window), WM_MEASUREITEM, WPARAM(measure.CtlID), LPARAM(&measure));
  if (measure.itemHeight > 0) d.rowHeight = int(measure.itemHeight);
}

int Columns(HWND window, const ListBoxData& d) {
  if ((Style(window) & LBS_MULTICOLUMN) == 0 || d.columnWidth <= 0) return 1;
  RECT client;
  GetClientRect(window, &client);
  return std::max(1, int(client.right) / d.columnWidth);
}

int RowWidth(HWND window, const ListBoxData& d) {
  if (Columns(window, d) > 1 || ((Style(window) & LBS_MULTICOLUMN) != 0 && d.columnWidth > 0)) return d.columnWidth;
  RECT client;
  GetClientRect(window, &client);
  return client.right;
}

RECT RowRect(HWND window, ListBoxData& d, int index) {
  Measure(window, d);
  const int columns = Columns(window, d);
  const int line = index / columns - d.top / columns;
  const int column = index % columns;
  const int width = RowWidth(window, d);
  return RECT{column * width, line * d.rowHeight, (column + 1) * width, (line + 1) * d.rowHeight};
}

// The row under a client point, or -1.
int RowAt(HWND window, ListBoxData& d, POINT point) {
  Measure(window, d);
  RECT client;
  GetClientRect(window, &client);
  if (!PtInRect(&client, point) || d.rowHeight <= 0) return -1;
  const int columns = Columns(window, d);
  const int column = point.x / std::max(1, RowWidth(window, d));
  if (column >= columns) return -1;
  const int index = (d.top / columns + point.y / d.rowHeight) * columns + column;
  return index < int(d.rows.size()) ? index : -1;
}

void InvalidateRow(HWND window, ListBoxData& d, LRESULT index) {
  if (index < 0 || size_t(index) >= d.rows.size()) return;
  const RECT r = RowRect(window, d, int(index));
  InvalidateRect(window, &r, TRUE);
}

// The first row shown is always the first of a line of cells.
void SetTop(HWND window, ListBoxData& d, int top) {
  const int columns = Columns(window, d);
  const int last = d.rows.empty() ? 0 : int(d.rows.size()) - 1;
  top = std::clamp(top, 0, last) / columns * columns;
  if (top == d.top) return;
  d.top = top;
  InvalidateRect(window, nullptr, TRUE);
}

void Select(HWND window, ListBoxData& d, LRESULT index) {
  if (index == d.selected) return;
  InvalidateRow(window, d, d.selected);
  d.selected = index;
  InvalidateRow(window, d, d.selected);
}

void PaintListBox(HWND window, ListBoxData& d) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
  RECT client;
  GetClientRect(window, &client);
  for (size_t i = size_t(d.top); i < d.rows.size(); ++i) {
    const RECT r = RowRect(window, d, int(i));
    if (r.top >= client.bottom) break;
    RECT visible;
    if (!IntersectRect(&visible, &r, &paint.rcPaint)) continue;
    const bool selected = LRESULT(i) == d.selected;
    if (OwnerDrawn(window)) {
      UINT state = selected ? ODS_SELECTED : 0;
      if (!IsWindowEnabled(window)) state |= ODS_DISABLED;
      DRAWITEMSTRUCT item{ODT_LISTBOX, UINT(GetDlgCtrlID(window)), UINT(i), ODA_DRAWENTIRE, state, window, dc,
                          r,           UINT_PTR(d.rows[i].data)};
      SendMessageA(GetParent(window), WM_DRAWITEM, WPARAM(item.CtlID), LPARAM(&item));
      continue;
    }
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = r;
    text.left += 2;
    DrawTextA(dc, d.rows[i].text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(window, &paint);
}

void Notify(HWND window, UINT code) {
  if ((Style(window) & LBS_NOTIFY) != 0) detail::NotifyCommand(window, code);
}

LRESULT Insert(HWND window, ListBoxData& d, WPARAM at, LPCSTR text) {
  const size_t index = int32_t(at) < 0 ? d.rows.size() : std::min(size_t(at), d.rows.size());
  ListBoxRow row;
  if ((Style(window) & LBS_NODATA) == 0 && text != nullptr) row.text = text;
  d.rows.insert(d.rows.begin() + ptrdiff_t(index), std::move(row));
  if (d.selected >= LRESULT(index)) ++d.selected;
  InvalidateRect(window, nullptr, TRUE);
  return LRESULT(index);
}

}  // namespace

namespace detail {

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxData& d = ListBoxDataOf(window);
  const bool valid = wParam < d.rows.size();
  switch (message) {
    case LB_ADDSTRING: return Insert(window, d, WPARAM(-1), reinterpret_cast<LPCSTR>(lParam));
    case LB_INSERTSTRING: return Insert(window, d, wParam, reinterpret_cast<LPCSTR>(lParam));
    case LB_DELETESTRING:
      if (!valid) return LB_ERR;
      d.rows.erase(d.rows.begin() + ptrdiff_t(wParam));
      if (d.selected == LRESULT(wParam)) d.selected = LB_ERR;
      if (d.selected > LRESULT(wParam)) --d.selected;
      InvalidateRect(window, nullptr, TRUE);
      return LRESULT(d.rows.size());
    case LB_RESETCONTENT:
      d.rows.clear();
      d.selected = LB_ERR;
      d.top = 0;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case LB_SETCOUNT: {
      // Rows without data: the parent knows what each shows.
      if ((Style(window) & LBS_NODATA) == 0) return LB_ERR;
      const size_t old = d.rows.size();
      d.rows.resize(wParam);
      if (d.selected >= LRESULT(wParam)) d.selected = LB_ERR;
      if (d.top >= int(wParam)) SetTop(window, d, int(wParam) - 1);
      // Rows that appear or go are painted again; the others keep their pixels.
      const size_t from = std::min(old, d.rows.size());
      if (from < std::max(old, d.rows.size())) {
        RECT r = RowRect(window, d, int(from));
        RECT client;
        GetClientRect(window, &client);
        r = RECT{0, r.top, client.right, client.bottom};
        InvalidateRect(window, &r, TRUE);
      }
      return 0;
    }
    case LB_GETCOUNT: return LRESULT(d.rows.size());
    case LB_SETCURSEL:
      if (int32_t(wParam) < 0) {
        Select(window, d, LB_ERR);
        return LB_ERR;
      }
      if (!valid) return LB_ERR;
      Select(window, d, LRESULT(wParam));
      return LRESULT(wParam);
    case LB_GETCURSEL: return d.selected;
    case LB_GETTEXTLEN: return valid ? LRESULT(d.rows[wParam].text.size()) : LB_ERR;
    case LB_GETTEXT: {
      if (!valid || lParam == 0) return LB_ERR;
      const std::string& text = d.rows[wParam].text;
      std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return LRESULT(text.size());
    }
    case LB_SETITEMDATA:
      if (!valid) return LB_ERR;
      d.rows[wParam].data = lParam;
      return TRUE;
    case LB_GETITEMDATA: return valid ? d.rows[wParam].data : LB_ERR;
    case LB_GETTOPINDEX: return d.top;
    case LB_SETTOPINDEX:
      if (!valid && !d.rows.empty()) return LB_ERR;
      SetTop(window, d, int(wParam));
      return 0;
    case LB_SETITEMHEIGHT:
      if (int(lParam & 0xFFFF) <= 0) return LB_ERR;
      d.measured = true;
      if (d.rowHeight == int(lParam & 0xFFFF)) return 0;
      d.rowHeight = int(lParam & 0xFFFF);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case LB_GETITEMHEIGHT: Measure(window, d); return d.rowHeight;
    case LB_SETCOLUMNWIDTH:
      if (d.columnWidth == int(wParam)) return 0;
      d.columnWidth = int(wParam);
      SetTop(window, d, d.top);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case LB_GETITEMRECT:
      if (!valid || lParam == 0) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = RowRect(window, d, int(wParam));
      return TRUE;
    case LB_ITEMFROMPOINT: {
      const int row = RowAt(window, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return row < 0 ? MAKELPARAM(0, 1) : MAKELPARAM(row, 0);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(window)) return 0;
      const int row = RowAt(window, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (row < 0) return 0;
      if (message == WM_LBUTTONDBLCLK) {
        Notify(window, LBN_DBLCLK);
        return 0;
      }
      if (LRESULT(row) == d.selected) return 0;
      Select(window, d, row);
      Notify(window, LBN_SELCHANGE);
      return 0;
    }
    case WM_PAINT: PaintListBox(window, d); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail
}  // namespace platform
