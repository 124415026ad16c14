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
constexpr int kPictureGap = 3;     // between a tab's picture and its text
constexpr int kScrollButton = 16;  // the width of each of the two scroll buttons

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
  int firstShown = 0;  // the tab at the row's left end while the tabs scroll
};

TabData& TabDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<TabData>();
  return static_cast<TabData&>(*w->control);
}

// The width a tab's picture takes before its text, 0 for a tab without one.
int PictureWidth(const TabData& d, const Tab& tab) {
  int width = 0;
  int height = 0;
  if (tab.image < 0 || tab.image >= ImageList_GetImageCount(d.images)) return 0;
  ImageList_GetIconSize(d.images, &width, &height);
  return width + kPictureGap;
}

// Tabs are as wide as their picture and text, or all as wide as a fixed width.
int TabWidth(HWND window, int index) {
  TabData& d = TabDataOf(window);
  if (d.fixedWidth > 0) return d.fixedWidth;
  HDC dc = GetDC(window);
  SIZE size{};
  const Tab& tab = d.tabs[size_t(index)];
  GetTextExtentPoint32A(dc, tab.text.c_str(), int(tab.text.size()), &size);
  ReleaseDC(window, dc);
  return size.cx + PictureWidth(d, tab) + 2 * kTabPadding;
}

// Where the tab starts in the row of all tabs, the first at 0.
int RowLeft(HWND window, int index) {
  int left = 0;
  for (int i = 0; i < index; ++i) left += TabWidth(window, i);
  return left;
}

// Tabs that do not fit the control's width scroll: two arrow buttons at its
// right end show the tabs before or after; the tabs end where they begin.
bool Scrolls(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return RowLeft(window, int(TabDataOf(window).tabs.size())) > client.right;
}
int TabsRight(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return Scrolls(window) ? std::max<int>(0, client.right - 2 * kScrollButton) : client.right;
}
RECT ScrollButton(HWND window, bool forward) {
  RECT client{};
  GetClientRect(window, &client);
  const int left = client.right - (forward ? 1 : 2) * kScrollButton;
  return RECT{left, 0, left + kScrollButton, kTabRowHeight};
}

// The tab's place in the control: tabs before the first shown lie left of it.
RECT TabRect(HWND window, int index) {
  const int left = RowLeft(window, index) - RowLeft(window, TabDataOf(window).firstShown);
  return RECT{left, 0, left + TabWidth(window, index), kTabRowHeight};
}

bool TabShown(HWND window, int index) {
  const RECT r = TabRect(window, index);
  return r.left >= 0 && r.left < TabsRight(window);
}

// Scrolls the row so that the tab lies wholly within the tabs' part.
void ScrollIntoView(HWND window, int index) {
  TabData& d = TabDataOf(window);
  if (index < 0 || index >= int(d.tabs.size())) return;
  if (index < d.firstShown) d.firstShown = index;
  while (d.firstShown < index && TabRect(window, index).right > TabsRight(window)) ++d.firstShown;
}

void DrawScrollButton(HDC dc, const RECT& place, bool forward) {
  RECT face = place;
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
  const int middle = (place.left + place.right) / 2;
  const int centre = (place.top + place.bottom) / 2;
  const POINT tip = {forward ? middle + 2 : middle - 2, centre};
  const POINT back[2] = {{forward ? middle - 2 : middle + 2, centre - 4},
                         {forward ? middle - 2 : middle + 2, centre + 4}};
  const POINT arrow[3] = {tip, back[0], back[1]};
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, arrow, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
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
    if (!TabShown(window, int(i))) continue;
    RECT r = TabRect(window, int(i));
    const bool selected = int(i) == d.selected;
    if (!selected) r.top += 2;  // the selected tab stands out of the row
    DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    if (selected) {
      RECT join{r.left + 1, r.bottom - 2, r.right - 1, r.bottom + 1};
      FillRect(dc, &join, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (const int picture = PictureWidth(d, d.tabs[i]); picture > 0) {
      int width = 0;
      int height = 0;
      ImageList_GetIconSize(d.images, &width, &height);
      ImageList_Draw(d.images, d.tabs[i].image, dc, r.left + kTabPadding, r.top + (r.bottom - r.top - height) / 2,
                     ILD_TRANSPARENT);
      r.left += kTabPadding + picture;
      DrawTextA(dc, d.tabs[i].text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      continue;
    }
    DrawTextA(dc, d.tabs[i].text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (Scrolls(window)) {
    DrawScrollButton(dc, ScrollButton(window, false), false);
    DrawScrollButton(dc, ScrollButton(window, true), true);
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
      d.firstShown =
          std::clamp(d.firstShown - (int(wParam) < d.firstShown ? 1 : 0), 0, std::max(0, int(d.tabs.size()) - 1));
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS:
      d.tabs.clear();
      d.selected = -1;
      d.firstShown = 0;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL: return d.selected;
    case TCM_SETCURSEL: {
      // Set by the program: no notifications.
      if (wParam >= d.tabs.size()) return -1;
      const int old = d.selected;
      d.selected = int(wParam);
      ScrollIntoView(window, d.selected);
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
      if (old != d.images) InvalidateRect(window, nullptr, TRUE);
      return LRESULT(reinterpret_cast<uintptr_t>(old));
    }
    case WM_LBUTTONDOWN: {
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (Scrolls(window)) {
        const RECT back = ScrollButton(window, false);
        const RECT forward = ScrollButton(window, true);
        const bool atEnd = TabRect(window, int(d.tabs.size()) - 1).right <= TabsRight(window);
        if (PtInRect(&back, point) || PtInRect(&forward, point)) {
          if (PtInRect(&back, point) && d.firstShown > 0) --d.firstShown;
          if (PtInRect(&forward, point) && !atEnd) ++d.firstShown;
          InvalidateRect(window, nullptr, TRUE);
          return 0;
        }
      }
      for (size_t i = 0; i < d.tabs.size(); ++i) {
        const RECT r = TabRect(window, int(i));
        if (!TabShown(window, int(i)) || !PtInRect(&r, point)) continue;
        if (int(i) == d.selected) return 0;
        if (TabNotify(window, TCN_SELCHANGING) != 0) return 0;  // the parent keeps the page
        if (!IsWindow(window) || i >= TabDataOf(window).tabs.size()) return 0;
        TabDataOf(window).selected = int(i);
        ScrollIntoView(window, int(i));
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
