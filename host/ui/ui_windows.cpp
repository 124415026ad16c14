// Item controls under a host procedure: before a control handles a message it
// is brought up to the item model, and after it handled one that changes its
// state the model takes the change. A click a control reports is the user
// pressing the item.
#include "ui_windows.h"
#include "ui_frame_procs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/host.h"
#include "host/platform_dialogs.h"
#include "host/ui.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/menu_items.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/procs/list_highlight_events.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

using namespace platform;

// While the host itself writes to a control, the control's echoes are not news.
bool gPushing = false;

struct PushScope {
  bool was = gPushing;
  PushScope() { gPushing = true; }
  ~PushScope() { gPushing = was; }
};

DialogWindow* DialogOf(HWND dialog) {
  auto* window = reinterpret_cast<DialogWindow*>(GetWindowLongPtrA(dialog, DWLP_USER));
  Host* host = Host::Current();
  return host != nullptr ? host->ui().Live(window) : nullptr;
}

DialogItem* ItemOf(HWND control, DialogWindow** owner) {
  DialogWindow* window = DialogOf(GetParent(control));
  if (window == nullptr) return nullptr;
  // By its window: labels share the id -1, and each is drawn as its own item.
  for (DialogItem& item : window->items) {
    if (item.window != control || item.id == kRemovedItem) continue;
    *owner = window;
    return &item;
  }
  return nullptr;
}

bool IsChoice(DialogItemKind kind) { return kind == DialogItemKind::kPopup || kind == DialogItemKind::kCombo; }
bool IsCheck(DialogItemKind kind) { return kind == DialogItemKind::kCheckBox || kind == DialogItemKind::kRadio; }

std::string WindowText(HWND control) {
  std::vector<char> text(size_t(GetWindowTextLengthA(control)) + 1);
  GetWindowTextA(control, text.data(), int(text.size()));
  return text.data();
}

// The control's state after it handled `message`, into the model. Reading the
// control must not bring it back to the model first.
void Pull(DialogItem& item, UINT message, WPARAM wParam) {
  PushScope reading;
  switch (message) {
    case WM_SETTEXT:
      // Module code set the control's text: nothing the user typed.
      if (item.kind != DialogItemKind::kPopup) TypeIntoItem(item, WindowText(item.window));
      item.typed = false;
      break;
    case BM_SETCHECK:
      if (IsCheck(item.kind)) item.value = CallWindowProcA(item.controlProc, item.window, BM_GETCHECK, 0, 0) != 0;
      break;
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
      if (IsChoice(item.kind)) {
        const LRESULT selected = CallWindowProcA(item.controlProc, item.window, CB_GETCURSEL, 0, 0);
        if (selected == CB_ERR) break;
        if (item.kind == DialogItemKind::kPopup)
          item.value = item.strokeChooser ? StrokeAtEntry(item, double(selected + 1)) : double(selected + 1);
        if (item.kind == DialogItemKind::kCombo) item.text = WindowText(item.window);
      }
      break;
    case TCM_SETCURSEL:
      if (item.kind == DialogItemKind::kTab) {
        const LRESULT selected = CallWindowProcA(item.controlProc, item.window, TCM_GETCURSEL, 0, 0);
        if (selected >= 0) item.value = double(selected + 1);
      }
      break;
    case LB_SETCURSEL:
      if (item.kind == DialogItemKind::kDrawnList) {
        item.value = double(CallWindowProcA(item.controlProc, item.window, LB_GETCURSEL, 0, 0) + 1);
      }
      break;
    case WM_ENABLE: item.enabled = wParam != 0; break;
    case WM_SHOWWINDOW: item.visible = wParam != 0; break;
    default: break;
  }
}

// The row of a drawn list under a point of the list's window, from 1; 0 none.
int32_t ListRowAt(DialogItem& item, LPARAM at) {
  PushScope reading;
  const LRESULT found = CallWindowProcA(item.controlProc, item.window, LB_ITEMFROMPOINT, 0, at);
  return HIWORD(found) != 0 ? 0 : int32_t(LOWORD(found)) + 1;
}

ListRowRecord PressRecord(DialogItem& item, int32_t row) {
  ListRowRecord record{};
  record.row = row;
  record.modifiers = item.list.pressModifiers;
  record.point = item.list.pressPoint;
  record.rect = ListRowRect(item, row);
  return record;
}

// The row under the pointer of a drawn list whose button is held, 0 off
// the list.
int32_t TrackedRowAt(DialogItem& item, LPARAM at) {
  const int32_t x = GET_X_LPARAM(at), y = GET_Y_LPARAM(at);
  if (x < 0 || y < 0 || x >= item.rect.right - item.rect.left || y >= item.rect.bottom - item.rect.top) return 0;
  return ListRowAt(item, at);
}

// The held button moved over a drawn list: the highlight follows it from
// row to row, taken off the row it leaves.
LRESULT ListTracking(DialogWindow* window, DialogItem* item, LPARAM lParam) {
  ListRows& rows = item->list;
  if (rows.pressedRow <= 0) return 0;
  const int32_t over = TrackedRowAt(*item, lParam);
  if (over == rows.hilitedRow) return 0;
  const HWND control = item->window;
  const int32_t left = rows.hilitedRow;
  rows.hilitedRow = over;
  rows.tracked = true;
  Ui& ui = Host::Current()->ui();
  if (left > 0) {
    ListRowRecord record = PressRecord(*item, left);
    ui.ListEvent(*window, *item, TM_DIALOG_LIST_UNHILITE_ROW, &record);
  }
  if (over > 0 && ItemOf(control, &window) == item) {
    ListRowRecord record = PressRecord(*item, over);
    ui.ListEvent(*window, *item, TM_DIALOG_LIST_HILITE_ROW, &record);
  }
  return 0;
}

// The button pressed or let go in a drawn list. The press is told as a
// selection also when it lands on the row already selected (the list itself
// reports only changes), and the release after a press is told with its row.
// A release after the pointer went over other rows chooses the row it ends
// on; let go off the list, the highlight goes back to the pressed row.
LRESULT ListPointer(DialogWindow* window, DialogItem* item, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = item->window;
  const WNDPROC base = item->controlProc;
  const int32_t row = ListRowAt(*item, lParam);
  if (message == WM_LBUTTONUP) {
    const int32_t pressed = item->list.pressedRow;
    const int32_t hilited = item->list.hilitedRow;
    const bool tracked = item->list.tracked;
    item->list.pressedRow = item->list.hilitedRow = 0;
    item->list.tracked = false;
    const LRESULT answer = CallWindowProcA(base, control, message, wParam, lParam);
    if (pressed > 0 && tracked && ItemOf(control, &window) == item) {
      const bool chosen = hilited > 0 && hilited != pressed;
      ListRowRecord record = PressRecord(*item, chosen ? hilited : pressed);
      if (chosen || hilited == 0)
        Host::Current()->ui().ListEvent(*window, *item, chosen ? TM_DIALOG_LIST_ROW_CHOSEN : TM_DIALOG_LIST_HILITE_ROW,
                                        &record);
    }
    if (pressed > 0 && ItemOf(control, &window) == item) {
      ListRowRecord record = PressRecord(*item, row > 0 ? row : pressed);
      Host::Current()->ui().ListEvent(*window, *item, TM_DIALOG_LIST_MOUSE_UP, &record);
    }
    return answer;
  }
  item->list.pressModifiers = ((wParam & MK_SHIFT) != 0 ? kListClickRange : 0) |
                              ((wParam & MK_CONTROL) != 0 ? kListClickToggle : 0) |
                              ((Host::Current()->ui().modifiers() & kModifierAlt) != 0 ? kListClickOption : 0);
  item->list.pressPoint =
      Point16{int16_t(item->rect.top + GET_Y_LPARAM(lParam)), int16_t(item->rect.left + GET_X_LPARAM(lParam))};
  if (message == WM_LBUTTONDBLCLK) return CallWindowProcA(base, control, message, wParam, lParam);
  item->list.pressedRow = item->list.hilitedRow = row;
  item->list.tracked = false;
  LRESULT selected = 0;
  {
    PushScope reading;
    selected = CallWindowProcA(base, control, LB_GETCURSEL, 0, 0);
  }
  PushItem(*window, *item);
  const LRESULT answer = CallWindowProcA(base, control, message, wParam, lParam);
  if (row > 0 && LRESULT(row - 1) == selected && ItemOf(control, &window) == item && IsWindowEnabled(control)) {
    ListRowRecord record = PressRecord(*item, row);
    Host::Current()->ui().ListEvent(*window, *item, TM_DIALOG_LIST_SELECT, &record);
  }
  return answer;
}

// The right button pressed in a drawn list: the module hears the row under
// the pointer (0 none) and the point on the screen, where its menu opens.
// The list's selection stays as it was.
LRESULT ListContextPointer(DialogWindow* window, DialogItem* item, LPARAM lParam) {
  ListContextClickRecord record{};
  record.row = ListRowAt(*item, lParam);
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(item->window, &at);
  record.point = Point16{int16_t(at.y), int16_t(at.x)};
  Host::Current()->ui().ListEvent(*window, *item, TM_DIALOG_LIST_CONTEXT_CLICK, &record);
  return 0;
}

LRESULT ItemControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogWindow* window = nullptr;
  DialogItem* item = ItemOf(control, &window);
  if (item == nullptr) return DefWindowProcA(control, message, wParam, lParam);
  const WNDPROC base = item->controlProc;
  if (message == WM_PAINT && PaintHostDrawnItem(*item)) return 0;
  if (TakeItemPicture(*item, message, wParam, lParam)) {
    InvalidateRect(control, nullptr, TRUE);
    return 1;
  }
  if (gPushing) return CallWindowProcA(base, control, message, wParam, lParam);
  if (item->kind == DialogItemKind::kDrawnList &&
      (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_LBUTTONUP)) {
    return ListPointer(window, item, message, wParam, lParam);
  }
  if (item->kind == DialogItemKind::kDrawnList && message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) != 0)
    return ListTracking(window, item, lParam);
  if (item->kind == DialogItemKind::kDrawnList && message == WM_RBUTTONDOWN)
    return ListContextPointer(window, item, lParam);
  // These report a change the caller has already made to the control.
  if (message == WM_ENABLE || message == WM_SHOWWINDOW) {
    Pull(*item, message, wParam);
    return CallWindowProcA(base, control, message, wParam, lParam);
  }
  PushItem(*window, *item);
  LRESULT answer = 0;
  if (message == WM_SETTEXT) {
    // Text the module sets is not the user typing: its EN_CHANGE is no event.
    PushScope quiet;
    answer = CallWindowProcA(base, control, message, wParam, lParam);
  } else {
    answer = CallWindowProcA(base, control, message, wParam, lParam);
  }
  // The control may be gone, or the item remade, by what it just did.
  if (ItemOf(control, &window) == item) Pull(*item, message, wParam);
  return answer;
}

// A tab control's selection, into the model.
void PullTab(DialogItem& item) {
  PushScope reading;
  const LRESULT selected = CallWindowProcA(item.controlProc, item.window, TCM_GETCURSEL, 0, 0);
  if (selected >= 0) item.value = double(selected + 1);
}

// A drawn list's row, drawn by the module into the list's paint context.
LONG_PTR DrawListRow(DialogWindow& window, const DRAWITEMSTRUCT& draw) {
  DialogItem* item = window.Item(int32_t(draw.CtlID));
  if (item == nullptr || item->window != draw.hwndItem || item->kind != DialogItemKind::kDrawnList) return FALSE;
  ListRowDrawRecord record{};
  record.target = draw.hDC;
  record.rect = Rect16{int16_t(draw.rcItem.top), int16_t(draw.rcItem.left), int16_t(draw.rcItem.bottom),
                       int16_t(draw.rcItem.right)};
  record.row = int32_t(draw.itemID) + 1;
  Host::Current()->ui().ListEvent(window, *item, TM_DIALOG_DRAW_LIST_ROW, &record);
  return TRUE;
}

// The user picked or opened a row of a drawn list.
LONG_PTR ListNotification(DialogWindow& window, DialogItem& item, UINT code) {
  int32_t row = 0;
  {
    PushScope reading;
    row = int32_t(CallWindowProcA(item.controlProc, item.window, LB_GETCURSEL, 0, 0)) + 1;
    // A double click opens the row under the pointer, also when the click
    // before it left no row chosen.
    if (code == LBN_DBLCLK) {
      const Point16 press = item.list.pressPoint;
      const LRESULT at = CallWindowProcA(item.controlProc, item.window, LB_ITEMFROMPOINT, 0,
                                         MAKELPARAM(press.h - item.rect.left, press.v - item.rect.top));
      if (HIWORD(at) == 0) row = int32_t(LOWORD(at)) + 1;
    }
  }
  if (row <= 0) return TRUE;
  ListRowRecord record = PressRecord(item, row);
  Ui& ui = Host::Current()->ui();
  if (code == LBN_SELCHANGE) {
    item.value = row;
    ui.ListEvent(window, item, TM_DIALOG_LIST_SELECT, &record);
  } else if (code == LBN_DBLCLK) {
    ui.ListEvent(window, item, TM_DIALOG_LIST_DOUBLE_CLICK, &record);
  }
  return TRUE;
}

// A user-drawn item, drawn by the module in the dialog's coordinates.
LONG_PTR DrawUserItem(DialogWindow& window, const DRAWITEMSTRUCT& draw) {
  DialogItem* item = window.Item(int32_t(draw.CtlID));
  if (item == nullptr || item->window != draw.hwndItem || item->kind != DialogItemKind::kUserDrawn) return FALSE;
  POINT origin{};
  OffsetViewportOrgEx(draw.hDC, -item->rect.left, -item->rect.top, &origin);
  DialogDrawItemRecord record{draw.hDC, item->rect};
  Host::Current()->ui().Event(window, item->id, TM_DIALOG_DRAW_ITEM, &record);
  SetViewportOrgEx(draw.hDC, origin.x, origin.y, nullptr);
  return TRUE;
}

// A child dialog (a page of a tabbed dialog) draws on its own background: the
// module is handed the whole page as the draw of item 0, between the page's
// erase and its items. Other dialogs paint as before.
// A palette is told of every drawing of its window as the window message
// itself, before its items draw over what it drew; a pane is asked to draw
// itself whole as its own item 0.
LONG_PTR PaintPalette(HWND dialog, DialogWindow& window) {
  PAINTSTRUCT paint{};
  HDC target = BeginPaint(dialog, &paint);
  WindowMessageRecord record{dialog, WM_PAINT, WPARAM(target), LPARAM(&paint.rcPaint), 0};
  Host::Current()->ui().Event(window, 0, TM_DIALOG_WINDOW_MESSAGE, &record);
  if (IsWindow(dialog)) EndPaint(dialog, &paint);
  return TRUE;
}

LONG_PTR PaintChildDialog(HWND dialog) {
  DialogWindow* window = DialogOf(dialog);
  if (window != nullptr && window->parent == nullptr && window->palette) return PaintPalette(dialog, *window);
  if (window == nullptr || window->parent == nullptr) return FALSE;
  PAINTSTRUCT paint{};
  HDC target = BeginPaint(dialog, &paint);
  DialogDrawItemRecord record{target, Rect16{0, 0, window->height, window->width}};
  Host::Current()->ui().Event(*window, 0, TM_DIALOG_DRAW_ITEM, &record);
  if (IsWindow(dialog)) EndPaint(dialog, &paint);
  return TRUE;
}

LONG_PTR HostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) return PaintChildDialog(dialog);
  if (message == WM_SIZE) {
    // A module that moves a palette's or a modal dialog's window to another
    // size resizes it: its anchored items follow and its lists draw again.
    DialogWindow* window = DialogOf(dialog);
    if (window != nullptr && (window->palette || window->parent == nullptr) &&
        (LOWORD(lParam) != window->width || HIWORD(lParam) != window->height))
      ResizeDialog(*window, LOWORD(lParam), HIWORD(lParam));
    return FALSE;
  }
  if ((message == WM_MEASUREITEM || message == WM_DRAWITEM) && lParam != 0 &&
      *reinterpret_cast<const UINT*>(lParam) == ODT_MENU) {
    // A menu item the module draws (its own pop-up shown for this window):
    // the module measures or draws it as a plain window message.
    DialogWindow* window = DialogOf(dialog);
    if (window == nullptr) return FALSE;
    WindowMessageRecord record{dialog, message, wParam, lParam, 0};
    return Host::Current()->ui().Event(*window, 0, TM_DIALOG_WINDOW_MESSAGE, &record) != 0 ? TRUE : FALSE;
  }
  if (message == WM_DRAWITEM) {
    DialogWindow* window = DialogOf(dialog);
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (window == nullptr || draw == nullptr) return FALSE;
    if (draw->CtlType == ODT_BUTTON) return DrawUserItem(*window, *draw);
    return draw->CtlType == ODT_LISTBOX ? DrawListRow(*window, *draw) : FALSE;
  }
  if ((message != WM_COMMAND && message != WM_NOTIFY) || gPushing) return FALSE;
  DialogWindow* window = DialogOf(dialog);
  if (window == nullptr) return FALSE;
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    DialogItem* item = header ? window->Item(int32_t(header->idFrom)) : nullptr;
    if (item != nullptr && item->window == header->hwndFrom && item->kind == DialogItemKind::kToolbar &&
        header->code == TBN_DROPDOWN) {
      // The arrow of a drop-down button: the module shows the button's menu.
      const auto& note = *reinterpret_cast<const NMTOOLBARA*>(lParam);
      const RECT& r = note.rcButton;
      ToolbarDropDownRecord record{note.iItem,
                                   Rect16{int16_t(item->rect.top + r.top), int16_t(item->rect.left + r.left),
                                          int16_t(item->rect.top + r.bottom), int16_t(item->rect.left + r.right)}};
      Host::Current()->ui().Event(*window, item->id, TM_DIALOG_TOOLBAR_DROPDOWN, &record);
      return FALSE;  // TBDDRET_DEFAULT
    }
    if (item != nullptr && item->window == header->hwndFrom && item->kind == DialogItemKind::kList) {
      // A list view's notices are the module's to answer.
      WindowMessageRecord record{dialog, message, wParam, lParam, 0};
      Host::Current()->ui().Event(*window, item->id, TM_DIALOG_WINDOW_MESSAGE, &record);
      // The module's answer is the notice's result, as a dialog procedure's
      // message result is (a custom-draw stage's wishes, above all).
      if (!IsWindow(dialog)) return FALSE;
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, record.result);
      return TRUE;
    }
    if (item == nullptr || item->window != header->hwndFrom || item->kind != DialogItemKind::kTab) return FALSE;
    if (header->code == TCN_SELCHANGE) {
      PullTab(*item);
      Host::Current()->ui().Event(*window, item->id, TM_DIALOG_TAB_CHANGED);
    }
    return TRUE;
  }
  // A toolbar reports the button's command id, not its own: the item is found by its window.
  for (DialogItem& bar : window->items) {
    if (bar.kind != DialogItemKind::kToolbar || bar.window == nullptr || LPARAM(bar.window) != lParam) continue;
    int32_t command = LOWORD(wParam);
    Host::Current()->ui().Event(*window, bar.id, TM_DIALOG_ITEM_HIT, &command);
    return TRUE;
  }
  DialogItem* item = window->Item(LOWORD(wParam));
  if (item == nullptr || item->window == nullptr) return FALSE;
  if (HIWORD(wParam) == EN_CHANGE && item->kind == DialogItemKind::kEdit) {
    // The user typed into the field's window.
    if (item->readOnly) return TRUE;
    TypeIntoItem(*item, WindowText(item->window));
    Host::Current()->ui().Event(*window, item->id, TM_DIALOG_CHANGED);
    return TRUE;
  }
  if (item->kind == DialogItemKind::kDrawnList) return ListNotification(*window, *item, HIWORD(wParam));
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  if (IsCheck(item->kind)) {
    item->value = CallWindowProcA(item->controlProc, item->window, BM_GETCHECK, 0, 0) != 0;
    if (item->kind == DialogItemKind::kRadio && item->value != 0.0) CheckRadio(*window, *item);
  }
  if (item->kind == DialogItemKind::kButton || IsCheck(item->kind)) {
    Host::Current()->ui().Event(*window, item->id, TM_DIALOG_ITEM_HIT);
  }
  return TRUE;
}

// The tabs come from the item's source menu; the value picks the one shown.
void PushTabs(DialogItem& item) {
  const HWND control = item.window;
  std::vector<std::string> names;
  if (item.source != nullptr) {
    for (const MenuNode* entry : item.source->items) names.push_back(entry->text);
  }
  bool same = LRESULT(names.size()) == SendMessageA(control, TCM_GETITEMCOUNT, 0, 0);
  char text[256];
  for (size_t i = 0; same && i < names.size(); ++i) {
    TCITEMA tab{TCIF_TEXT, 0, 0, text, int(sizeof text), 0, 0};
    SendMessageA(control, TCM_GETITEMA, i, LPARAM(&tab));
    same = names[i] == text;
  }
  if (!same) {
    SendMessageA(control, TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < names.size(); ++i) {
      TCITEMA tab{TCIF_TEXT, 0, 0, names[i].data(), 0, 0, 0};
      SendMessageA(control, TCM_INSERTITEMA, i, LPARAM(&tab));
    }
  }
  if (item.tabPictures != nullptr) {
    SendMessageA(control, TCM_SETIMAGELIST, 0, LPARAM(item.tabPictures.get()));
    for (size_t i = 0; i < names.size(); ++i) {
      const int wanted = i < item.tabImages.size() ? item.tabImages[i] : -1;
      TCITEMA tab{TCIF_IMAGE, 0, 0, nullptr, 0, -1, 0};
      SendMessageA(control, TCM_GETITEMA, i, LPARAM(&tab));
      if (tab.iImage == wanted) continue;
      tab.iImage = wanted;
      SendMessageA(control, TCM_SETITEMA, i, LPARAM(&tab));
    }
  }
  const double shown = std::round(item.value);
  if (shown >= 1 && shown <= double(names.size())) SendMessageA(control, TCM_SETCURSEL, WPARAM(shown - 1), 0);
}

// The list's rows, cell and selection; the control keeps its top row. Each
// message changes only what differs, so unchanged rows keep their pixels.
void PushList(DialogItem& item) {
  const HWND control = item.window;
  const ListRows& list = item.list;
  SendMessageA(control, LB_SETITEMHEIGHT, 0, std::max<int16_t>(list.cellHeight, 1));
  SendMessageA(control, LB_SETCOLUMNWIDTH, WPARAM(std::max<int16_t>(list.cellWidth, 0)), 0);
  if (SendMessageA(control, LB_GETCOUNT, 0, 0) != list.count) SendMessageA(control, LB_SETCOUNT, WPARAM(list.count), 0);
  const double row = std::round(item.value);
  const LRESULT selected = row >= 1 && row <= list.count ? LRESULT(row - 1) : LB_ERR;
  if (SendMessageA(control, LB_GETCURSEL, 0, 0) != selected) SendMessageA(control, LB_SETCURSEL, WPARAM(selected), 0);
}

void MakeControl(DialogWindow& window, DialogItem& item) {
  const std::string shown = ShownItemText(item);
  const platform::DialogItemTemplate shape = PlatformItem(item.kind, item.id, item.rect, shown.c_str());
  const RECT& r = shape.rect;
  PushScope pushing;
  item.window =
      CreateWindowExA(0, shape.className, shape.text, shape.style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      window.window, reinterpret_cast<HMENU>(uintptr_t(uint16_t(item.id))), nullptr, nullptr);
  if (item.window == nullptr) return;
  item.controlProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(item.window, GWLP_WNDPROC, LONG_PTR(reinterpret_cast<uintptr_t>(&ItemControlProc))));
}

}  // namespace

void MakeDialogWindows(DialogWindow& window) {
  platform::DialogTemplate shape;
  shape.title = window.title.c_str();
  HWND parent = nullptr;
  if (window.placement != 0 && window.parent != nullptr && window.parent->window != nullptr) {
    // A pane lies in its parent's window, where its placement puts it.
    const POINT place = PanePlace(window);
    shape.rect = RECT{place.x, place.y, place.x + window.width, place.y + window.height};
    shape.style = WS_CHILD | WS_VISIBLE;
    parent = window.parent->window;
  } else {
    shape.rect = RECT{0, 0, window.width, window.height};
    shape.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  }
  window.window = CreateDialogIndirectParamA(nullptr, &shape, parent, &HostDialogProc, 0);
  if (window.window == nullptr) return;
  SetWindowLongPtrA(window.window, DWLP_USER, LONG_PTR(reinterpret_cast<uintptr_t>(&window)));
  for (DialogItem& item : window.items) MakeControl(window, item);
  PushDialog(window);
}

void DestroyDialogWindows(DialogWindow& window) {
  if (window.window == nullptr) return;
  PushScope pushing;
  SetWindowLongPtrA(window.window, DWLP_USER, 0);
  DestroyWindow(window.window);
  window.window = nullptr;
  for (DialogItem& item : window.items) item.window = nullptr;
}

void RemakeItemWindow(DialogWindow& window, DialogItem& item) {
  if (window.window == nullptr) return;
  if (item.window != nullptr) {
    PushScope pushing;
    DestroyWindow(item.window);
    item.window = nullptr;
  }
  MakeControl(window, item);
  PushItem(window, item);
}

void PushItem(DialogWindow& /*window*/, DialogItem& item) {
  if (item.window == nullptr || !IsWindow(item.window)) return;
  PushScope pushing;
  const HWND control = item.window;
  if (IsChoice(item.kind)) {
    // The entries come from the item's source menu.
    std::vector<std::string> entries;
    if (item.source != nullptr) {
      for (const MenuNode* entry : item.source->items) entries.push_back(entry->text);
    }
    bool same = LRESULT(entries.size()) == SendMessageA(control, CB_GETCOUNT, 0, 0);
    std::vector<char> text;
    for (size_t i = 0; same && i < entries.size(); ++i) {
      text.assign(size_t(std::max<LRESULT>(SendMessageA(control, CB_GETLBTEXTLEN, i, 0), 0)) + 1, '\0');
      SendMessageA(control, CB_GETLBTEXT, i, LPARAM(text.data()));
      same = entries[i] == text.data();
    }
    if (!same) {
      SendMessageA(control, CB_RESETCONTENT, 0, 0);
      for (const std::string& entry : entries) SendMessageA(control, CB_ADDSTRING, 0, LPARAM(entry.c_str()));
    }
    if (item.kind == DialogItemKind::kPopup) {
      const double entry = item.strokeChooser ? EntryOfStroke(item) : std::round(item.value);
      SendMessageA(control, CB_SETCURSEL,
                   entry >= 1 && entry <= double(entries.size()) ? WPARAM(entry - 1) : WPARAM(-1), 0);
    }
  }
  if (item.kind == DialogItemKind::kTab) PushTabs(item);
  if (item.kind == DialogItemKind::kDrawnList) PushList(item);
  if (item.kind != DialogItemKind::kPopup && item.kind != DialogItemKind::kTab &&
      item.kind != DialogItemKind::kToolbar && item.kind != DialogItemKind::kDrawnList) {
    const std::string shown = ShownItemText(item);
    if (WindowText(control) != shown) SetWindowTextA(control, shown.c_str());
  }
  if (IsCheck(item.kind)) SendMessageA(control, BM_SETCHECK, item.value != 0.0 ? BST_CHECKED : BST_UNCHECKED, 0);
  // What the host draws itself shows the item's value: drawn again with it.
  if (item.kind == DialogItemKind::kSlider || item.kind == DialogItemKind::kColor ||
      (item.kind == DialogItemKind::kPicture && item.picture != 0))
    InvalidateRect(control, nullptr, FALSE);
  EnableWindow(control, item.enabled);
  ShowWindow(control, item.visible ? SW_SHOW : SW_HIDE);
}

void MoveItemWindow(DialogItem& item) {
  if (item.window == nullptr) return;
  PushScope pushing;
  const Rect16& r = item.rect;
  MoveWindow(item.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void PushDialog(DialogWindow& window) {
  if (window.window == nullptr) return;
  {
    PushScope pushing;
    if (WindowText(window.window) != window.title) SetWindowTextA(window.window, window.title.c_str());
  }
  for (DialogItem& item : window.items) PushItem(window, item);
}

void PaintDialog(DialogWindow& window) {
  if (window.window == nullptr) return;
  PushDialog(window);
  UpdateWindow(window.window);
}

Rect16 ListRowRect(DialogItem& item, int32_t row) {
  if (item.window == nullptr || row < 1 || row > item.list.count) return Rect16{};
  RECT cell{};
  {
    PushScope reading;
    CallWindowProcA(item.controlProc, item.window, LB_GETITEMRECT, WPARAM(row - 1), LPARAM(&cell));
  }
  return Rect16{int16_t(item.rect.top + cell.top), int16_t(item.rect.left + cell.left),
                int16_t(item.rect.top + cell.bottom), int16_t(item.rect.left + cell.right)};
}

namespace {

// The first row a drawn list shows (from 1).
int32_t ListTopRow(DialogItem& item) {
  PushScope reading;
  return int32_t(CallWindowProcA(item.controlProc, item.window, LB_GETTOPINDEX, 0, 0)) + 1;
}

}  // namespace

LRESULT SendToList(DialogWindow& window, DialogItem& item, UINT message, WPARAM wParam, LPARAM lParam) {
  if (item.window == nullptr) return LB_ERR;
  const bool scrolls = message == LB_SETTOPINDEX && item.kind == DialogItemKind::kDrawnList;
  const int32_t before = scrolls ? ListTopRow(item) : 0;
  LRESULT answer = 0;
  {
    PushItem(window, item);
    PushScope pushing;
    answer = CallWindowProcA(item.controlProc, item.window, message, wParam, lParam);
  }
  // A list that scrolled tells its row procedure the row it shows first.
  if (scrolls && item.window != nullptr) {
    ListRowRecord record{};
    record.row = ListTopRow(item);
    if (record.row != before) Host::Current()->ui().ListEvent(window, item, TM_DIALOG_LIST_TOP_ROW, &record);
  }
  return answer;
}

bool SaveDialogPng(DialogWindow& window, const std::string& path) {
  if (window.window == nullptr) return false;
  PushDialog(window);
  // A pane its parent does not show now (the page of another tab) is drawn
  // as it shows when it does.
  const bool hidden = window.placement != 0 && (GetWindowLongPtrA(window.window, GWL_STYLE) & WS_VISIBLE) == 0;
  if (hidden) ShowWindow(window.window, SW_SHOW);
  const bool saved = SaveWindowPng(window.window, path.c_str());
  if (hidden && IsWindow(window.window)) ShowWindow(window.window, SW_HIDE);
  return saved;
}

}  // namespace lm::host
