// Tab controls: a row of tabs across the top, one of them selected; the page
// area below belongs to the parent's other windows.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "window_internal.h"

namespace platform {
namespace {

constexpr int kTabPadding = 8;

struct Tab {
  std::string text;
  int image = -1;
  LPARAM data = 0;
};

struct TabData : detail::ControlData {
  std::vector<Tab> tabs;
  int selected = -1;
  HIMAGELIST images = nullptr;
  int fixedWidth = 0;  // 0: each tab as wide as its text
};

TabData& TabDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<TabData>();
  return static_cast<TabData&>(*w->control);
}

// Tabs are as wide as their text, or all as wide as a fixed width.
RECT TabRect(HWND window, int index) {
  TabData& d = TabDataOf(window);
  HDC dc = GetDC(window);
  int left = 0;
  RECT out{};
  for (int i = 0; i <= index; ++i) {
    SIZE size{};
    const std::string& text = d.tabs[size_t(i)].text;
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    const int width = d.fixedWidth > 0 ? d.fixedWidth : size.cx + 2 * kTabPadding;
    out = RECT{left, 0, left + width, kTabRowHeight};
    left += width;
  }
  ReleaseDC(window, dc);
  return out;
}

LRESULT TabNotify(HWND window, UINT code) {
  NMHDR header{window, UINT_PTR(GetDlgCtrlID(window)), code};
  return SendMessageA(GetParent(window), WM_NOTIFY, header.idFrom, LPARAM(&header));
}

void CopyInto(const Tab& tab, TCITEMA* item) {
  if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
    const size_t n = std::min(tab.text.size(), size_t(item->cchTextMax - 1));
    tab.text.copy(item->pszText, n);
    item->pszText[n] = '\0';
  }
  if ((item->mask & TCIF_IMAGE) != 0) item->iImage = tab.image;
  if ((item->mask & TCIF_PARAM) != 0) item->lParam = tab.data;
}

void CopyFrom(const TCITEMA* item, Tab& tab) {
  if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr) tab.text = item->pszText;
  if ((item->mask & TCIF_IMAGE) != 0) tab.image = item->iImage;
  if ((item->mask & TCIF_PARAM) != 0) tab.data = item->lParam;
}

void PaintTab(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  TabData& d = TabDataOf(window);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT page{client.left, kTabRowHeight - 1, client.right, client.bottom};
  DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < d.tabs.size(); ++i) {
    RECT r = TabRect(window, int(i));
    const bool selected = int(i) == d.selected;
    if (!selected) r.top += 2;  // the selected tab stands out of the row
    DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    if (selected) {
      RECT join{r.left + 1, r.bottom - 2, r.right - 1, r.bottom + 1};
      FillRect(dc, &join, GetSysColorBrush(COLOR_BTNFACE));
    }
    DrawTextA(dc, d.tabs[i].text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(window, &paint);
}

}  // namespace

namespace detail {

LRESULT TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TabData& d = TabDataOf(window);
  auto* item = reinterpret_cast<TCITEMA*>(lParam);
  switch (message) {
    case TCM_GETITEMCOUNT: return LRESULT(d.tabs.size());
    case TCM_INSERTITEMA: {
      if (item == nullptr) return -1;
      Tab tab;
      CopyFrom(item, tab);
      const size_t at = std::min(wParam, d.tabs.size());
      d.tabs.insert(d.tabs.begin() + ptrdiff_t(at), tab);
      if (d.selected < 0) {
        d.selected = 0;
      } else if (int(at) <= d.selected) {
        ++d.selected;
      }
      InvalidateRect(window, nullptr, TRUE);
      return LRESULT(at);
    }
    case TCM_GETITEMA:
      if (item == nullptr || wParam >= d.tabs.size()) return FALSE;
      CopyInto(d.tabs[wParam], item);
      return TRUE;
    case TCM_SETITEMA:
      if (item == nullptr || wParam >= d.tabs.size()) return FALSE;
      CopyFrom(item, d.tabs[wParam]);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEITEM:
      if (wParam >= d.tabs.size()) return FALSE;
      d.tabs.erase(d.tabs.begin() + ptrdiff_t(wParam));
      if (d.selected >= int(d.tabs.size()) || int(wParam) < d.selected) --d.selected;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS:
      d.tabs.clear();
      d.selected = -1;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL: return d.selected;
    case TCM_SETCURSEL: {
      // Set by the program: no notifications.
      if (wParam >= d.tabs.size()) return -1;
      const int old = d.selected;
      d.selected = int(wParam);
      InvalidateRect(window, nullptr, TRUE);
      return old;
    }
    case TCM_GETITEMRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (out == nullptr || wParam >= d.tabs.size()) return FALSE;
      *out = TabRect(window, int(wParam));
      return TRUE;
    }
    case TCM_ADJUSTRECT: {
      // TRUE: display area to window area; FALSE: window area to display area.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr) return 0;
      r->top += wParam ? -kTabRowHeight : kTabRowHeight;
      InflateRect(r, wParam ? 2 : -2, wParam ? 2 : -2);
      return 0;
    }
    case TCM_SETITEMSIZE: {
      const LRESULT old = MAKELPARAM(d.fixedWidth, kTabRowHeight);
      d.fixedWidth = std::max(0, int(int16_t(LOWORD(lParam))));
      InvalidateRect(window, nullptr, TRUE);
      return old;
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = d.images;
      d.images = reinterpret_cast<HIMAGELIST>(lParam);
      return LRESULT(reinterpret_cast<uintptr_t>(old));
    }
    case WM_LBUTTONDOWN: {
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      for (size_t i = 0; i < d.tabs.size(); ++i) {
        const RECT r = TabRect(window, int(i));
        if (!PtInRect(&r, point)) continue;
        if (int(i) == d.selected) return 0;
        if (TabNotify(window, TCN_SELCHANGING) != 0) return 0;  // the parent keeps the page
        if (!IsWindow(window) || i >= TabDataOf(window).tabs.size()) return 0;
        TabDataOf(window).selected = int(i);
        InvalidateRect(window, nullptr, TRUE);
        TabNotify(window, TCN_SELCHANGE);
        return 0;
      }
      return 0;
    }
    case WM_PAINT: PaintTab(window); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail
}  // namespace platform
