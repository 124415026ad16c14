// List views in their basic form: rows with text (stored or asked of the
// parent through LVN_GETDISPINFOA), a selection state, a row count, an image
// a row from a small-icon list, sorting by the caller's comparison, and the
// parent's custom drawing of the rows' text colour.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages_input.h"
#include "window_internal.h"

namespace platform {
namespace {

struct ListViewRow {
  std::string text;
  std::vector<std::string> subItems;  // columns 1 and on, set with LVM_SETITEMA
  bool callback = false;
  LPARAM data = 0;
  UINT state = 0;
  int image = -1;
};

struct ListData : detail::ControlData {
  std::vector<ListViewRow> rows;
  std::vector<int> columnWidths;
  HIMAGELIST smallImages = nullptr;
};

ListData& ListDataOf(HWND window) {
  detail::Window* w = detail::Find(window);
  if (w->control == nullptr) w->control = std::make_unique<ListData>();
  return static_cast<ListData&>(*w->control);
}

LRESULT ListviewNotify(HWND window, NMHDR* header) {
  header->hwndFrom = window;
  header->idFrom = UINT_PTR(GetDlgCtrlID(window));
  return SendMessageA(GetParent(window), WM_NOTIFY, header->idFrom, LPARAM(header));
}

int ItemText(HWND window, int index, LVITEMA* item) {
  ListData& d = ListDataOf(window);
  if (item == nullptr || item->pszText == nullptr || item->cchTextMax <= 0) return 0;
  if (index < 0 || size_t(index) >= d.rows.size()) return 0;
  std::string text;
  const ListViewRow& row = d.rows[size_t(index)];
  const size_t sub = size_t(std::max(item->iSubItem, 0));
  if (sub > 0 && sub <= row.subItems.size()) {
    text = row.subItems[sub - 1];
  } else if (row.callback || sub > 0) {
    NMLVDISPINFOA info{};
    info.hdr.code = LVN_GETDISPINFOA;
    info.item = *item;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    info.item.lParam = d.rows[size_t(index)].data;  // the row's own, as the parent set it
    info.item.pszText[0] = '\0';
    ListviewNotify(window, &info.hdr);
    // The parent may fill the buffer or point at its own text.
    if (info.item.pszText != nullptr && info.item.pszText != LPSTR_TEXTCALLBACKA()) text = info.item.pszText;
  } else {
    text = row.text;
  }
  const size_t count = std::min(text.size(), size_t(item->cchTextMax - 1));
  std::memmove(item->pszText, text.data(), count);
  item->pszText[count] = '\0';
  return int(count);
}

void SetState(HWND window, int index, UINT state, UINT mask) {
  ListData& d = ListDataOf(window);
  ListViewRow& row = d.rows[size_t(index)];
  const UINT old = row.state;
  row.state = (row.state & ~mask) | (state & mask);
  if (row.state == old) return;
  NMLISTVIEW change{};
  change.hdr.code = LVN_ITEMCHANGED;
  change.iItem = index;
  change.uNewState = row.state;
  change.uOldState = old;
  change.uChanged = LVIF_STATE;
  change.lParam = row.data;
  ListviewNotify(window, &change.hdr);
}

// Each row in its band, each column's text in its width from the left.
void PaintListView(HWND window, ListData& d) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
  RECT client;
  GetClientRect(window, &client);
  SetBkMode(dc, TRANSPARENT);
  const size_t columns = std::max<size_t>(d.columnWidths.size(), 1);
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = client;
  const bool askEachRow = (ListviewNotify(window, &draw.nmcd.hdr) & CDRF_NOTIFYITEMDRAW) != 0;
  int imageWidth = 0;
  int imageHeight = 0;
  ImageList_GetIconSize(d.smallImages, &imageWidth, &imageHeight);
  for (size_t i = 0; i < d.rows.size(); ++i) {
    const int top = int(i) * kListViewRowHeight;
    if (top >= client.bottom) break;
    const bool selected = (d.rows[i].state & LVIS_SELECTED) != 0;
    RECT band{0, top, client.right, top + kListViewRowHeight};
    RECT visible;
    if (!IntersectRect(&visible, &band, &paint.rcPaint)) continue;
    FillRect(dc, &band, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    COLORREF textColour = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    if (askEachRow) {
      draw = NMLVCUSTOMDRAW{};
      draw.nmcd.hdr.code = NM_CUSTOMDRAW;
      draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      draw.nmcd.hdc = dc;
      draw.nmcd.rc = band;
      draw.nmcd.dwItemSpec = i;
      draw.nmcd.uItemState = d.rows[i].state;
      draw.nmcd.lItemlParam = d.rows[i].data;
      draw.clrText = textColour;
      draw.clrTextBk = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
      ListviewNotify(window, &draw.nmcd.hdr);
      if (i >= d.rows.size()) break;  // the parent changed the rows
      textColour = draw.clrText;
    }
    SetTextColor(dc, textColour);
    int left = 0;
    if (d.smallImages != nullptr) {
      if (d.rows[i].image >= 0)
        ImageList_Draw(d.smallImages, d.rows[i].image, dc, 1, top + (kListViewRowHeight - imageHeight) / 2,
                       ILD_TRANSPARENT);
      left = imageWidth + 2;
    }
    for (size_t column = 0; column < columns; ++column) {
      int width = column < d.columnWidths.size() ? d.columnWidths[column] : client.right;
      if (column == 0 && d.smallImages != nullptr) width -= imageWidth + 2;  // the image takes the first column's room
      char text[1100] = {};
      LVITEMA item{};
      item.iSubItem = int(column);
      item.pszText = text;
      item.cchTextMax = sizeof text;
      ItemText(window, int(i), &item);
      RECT cell{left + 2, top, left + width - 2, top + kListViewRowHeight};
      if (text[0] != '\0') DrawTextA(dc, text, -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      left += width;
    }
  }
  EndPaint(window, &paint);
}

}  // namespace

namespace detail {

LRESULT ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListData& d = ListDataOf(window);
  auto* item = reinterpret_cast<LVITEMA*>(lParam);
  switch (message) {
    case LVM_GETITEMCOUNT: return LRESULT(d.rows.size());
    case LVM_SETITEMCOUNT: d.rows.resize(wParam, ListViewRow{"", {}, true, 0, 0}); return TRUE;
    case LVM_INSERTITEMA: {
      if (item == nullptr) return -1;
      ListViewRow row;
      if ((item->mask & LVIF_TEXT) != 0) {
        row.callback = item->pszText == LPSTR_TEXTCALLBACKA();
        if (!row.callback && item->pszText != nullptr) row.text = item->pszText;
      }
      if ((item->mask & LVIF_PARAM) != 0) row.data = item->lParam;
      if ((item->mask & LVIF_STATE) != 0) row.state = item->state & item->stateMask;
      if ((item->mask & LVIF_IMAGE) != 0) row.image = item->iImage;
      const size_t at = item->iItem < 0 ? d.rows.size() : std::min(size_t(item->iItem), d.rows.size());
      d.rows.insert(d.rows.begin() + ptrdiff_t(at), row);
      InvalidateRect(window, nullptr, TRUE);
      return LRESULT(at);
    }
    case LVM_SETITEMA: {
      if (item == nullptr || item->iItem < 0 || size_t(item->iItem) >= d.rows.size() || item->iSubItem < 0)
        return FALSE;
      ListViewRow& row = d.rows[size_t(item->iItem)];
      if ((item->mask & LVIF_TEXT) != 0) {
        if (item->iSubItem == 0) {
          row.callback = item->pszText == LPSTR_TEXTCALLBACKA();
          row.text = !row.callback && item->pszText != nullptr ? item->pszText : "";
        } else if (item->pszText != LPSTR_TEXTCALLBACKA()) {
          // A column's own text; columns without one ask the parent.
          if (row.subItems.size() < size_t(item->iSubItem)) row.subItems.resize(size_t(item->iSubItem));
          row.subItems[size_t(item->iSubItem) - 1] = item->pszText != nullptr ? item->pszText : "";
        }
      }
      if ((item->mask & LVIF_PARAM) != 0) row.data = item->lParam;
      if ((item->mask & LVIF_IMAGE) != 0) row.image = item->iImage;
      if ((item->mask & LVIF_STATE) != 0) SetState(window, item->iItem, item->state, item->stateMask);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case LVM_DELETEITEM:
      if (wParam >= d.rows.size()) return FALSE;
      d.rows.erase(d.rows.begin() + ptrdiff_t(wParam));
      return TRUE;
    case LVM_DELETEALLITEMS: d.rows.clear(); return TRUE;
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr || wParam >= d.rows.size() || rect->left != LVIR_BOUNDS) return FALSE;
      RECT client{};
      GetClientRect(window, &client);
      const int top = int(wParam) * kListViewRowHeight;
      *rect = RECT{0, top, client.right, top + kListViewRowHeight};
      return TRUE;
    }
    case LVM_INSERTCOLUMNA: {
      const auto* column = reinterpret_cast<const LVCOLUMNA*>(lParam);
      d.columnWidths.push_back(column != nullptr ? std::max(column->cx, 0) : 0);
      return LRESULT(d.columnWidths.size() - 1);
    }
    case WM_PAINT: PaintListView(window, d); return 0;
    case WM_ERASEBKGND: return 1;
    case LVM_GETITEMTEXTA: return ItemText(window, int(wParam), item);
    case LVM_GETITEMA: {
      if (item == nullptr || item->iItem < 0 || size_t(item->iItem) >= d.rows.size()) return FALSE;
      const ListViewRow& row = d.rows[size_t(item->iItem)];
      if ((item->mask & LVIF_TEXT) != 0) ItemText(window, item->iItem, item);
      if ((item->mask & LVIF_PARAM) != 0) item->lParam = row.data;
      if ((item->mask & LVIF_STATE) != 0) item->state = row.state & item->stateMask;
      if ((item->mask & LVIF_IMAGE) != 0) item->iImage = row.image;
      return TRUE;
    }
    case LVM_SORTITEMS: {
      const auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (compare == nullptr) return FALSE;
      std::stable_sort(d.rows.begin(), d.rows.end(), [compare, wParam](const ListViewRow& a, const ListViewRow& b) {
        return compare(a.data, b.data, LPARAM(wParam)) < 0;
      });
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETIMAGELIST: return wParam == LVSIL_SMALL ? LRESULT(d.smallImages) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam != LVSIL_SMALL) return 0;
      HIMAGELIST before = d.smallImages;
      d.smallImages = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return LRESULT(before);
    }
    case LVM_SETITEMSTATE: {
      if (item == nullptr) return FALSE;
      const int index = int(intptr_t(wParam));
      if (index == -1) {
        for (size_t i = 0; i < d.rows.size(); ++i) SetState(window, int(i), item->state, item->stateMask);
      } else if (index >= 0 && size_t(index) < d.rows.size()) {
        SetState(window, index, item->state, item->stateMask);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case LVM_GETNEXTITEM: {
      const int start = int(intptr_t(wParam));
      const UINT flags = UINT(lParam);
      for (size_t i = size_t(std::max(start + 1, 0)); i < d.rows.size(); ++i) {
        if ((flags & LVNI_SELECTED) == 0 || (d.rows[i].state & LVIS_SELECTED) != 0) return LRESULT(i);
      }
      return -1;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace detail

void ClickListViewColumn(HWND list, int column) {
  if (detail::Find(list) == nullptr) return;
  NMLISTVIEW click{};
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = column;
  ListviewNotify(list, &click.hdr);
}

}  // namespace platform
