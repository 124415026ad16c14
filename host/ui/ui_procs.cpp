// The user-interface operations of HostProcs, the status service and the
// progress suite. Every window, menu and tool pointer a module passes in is
// checked against the live ones; a stale one does nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/messages.h"
#include "host/printer_page.h"
#include "host/text.h"
#include "host/tool_entry.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/windows.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/menu_template.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/status_service.h"
#include "ui_frame_procs.h"
#include "ui_internal.h"
#include "ui_palette_placement.h"
#include "ui_panel_procs.h"
#include "ui_play_documents.h"
#include "ui_status_units.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

using platform::HIWORD;
using platform::LB_GETITEMRECT;
using platform::LB_GETTOPINDEX;
using platform::LB_ITEMFROMPOINT;
using platform::LB_SETTOPINDEX;
using platform::LOWORD;
using platform::LPARAM;
using platform::LRESULT;
using platform::MAKELPARAM;
using platform::RECT;
using platform::TRUE;
using platform::WPARAM;

Status& StatusState() { return CurrentHost().ui().status(); }

DialogItem* ItemOf(DialogWindow* window, int32_t item) {
  DialogWindow* live = CurrentUi().Live(window);
  return live ? live->Item(item) : nullptr;
}

// The item's control shows what the host just changed.
void Changed(DialogWindow* window, DialogItem* item) {
  if (item != nullptr) PushItem(*window, *item);
}

// An item that changes kind gets the control of its new kind.
void SetKind(DialogWindow* window, DialogItem& item, DialogItemKind kind) {
  if (item.kind == kind) return;
  item.kind = kind;
  RemakeItemWindow(*window, item);
}

void CopyText(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  const size_t length = std::min(text.size(), size_t(size) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

bool HasRange(const DialogItem& item) { return item.maximum > item.minimum; }

std::string FormatNumber(const DialogItem& item, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", int(std::clamp<int16_t>(item.decimals, 0, 15)), value);
  return text;
}

// Dialogs.

int8_t RunModalDialog(const DialogRecord* record) { return record ? CurrentUi().RunModal(*record) : int8_t(0); }

void CloseDialog(DialogWindow* window, int32_t result) { CurrentUi().Close(window, result); }

int32_t DefaultDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr) return 0;
  if (code == TM_DIALOG_ITEM_HIT && (item == live->okItem || item == live->cancelItem)) {
    CurrentUi().Close(live, item == live->okItem ? 1 : 0);
    return 1;
  }
  (void)extra;
  return 0;
}

DialogWindow* CreateChildDialog(DialogWindow* parent, const DialogRecord* record) {
  if (record == nullptr || CurrentUi().Live(parent) == nullptr) return nullptr;
  return CurrentUi().Open(*record, parent, false);
}

DialogWindow* CreateChildPane(DialogWindow* parent, const DialogRecord* record, const ChildPaneRecord* pane) {
  if (record == nullptr || pane == nullptr || CurrentUi().Live(parent) == nullptr) return nullptr;
  return CurrentUi().Open(*record, parent, false, pane);
}

void* GetDialogUserData(DialogWindow* window) {
  DialogWindow* live = CurrentUi().Live(window);
  return live ? live->userData : nullptr;
}

uint8_t SetDialogPrivateDataSize(DialogWindow* window, uint32_t size) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr) return 0;
  // Growth must fit in what the memory's limit leaves, as any allocation.
  const Memory& memory = CurrentMemory();
  const uint64_t more = size > live->privateData.size() ? size - live->privateData.size() : 0;
  if (more > memory.limit() || memory.liveBytes() > memory.limit() - more) return 0;
  live->privateData.resize(size);
  return 1;
}

void* GetDialogPrivateData(DialogWindow* window) {
  DialogWindow* live = CurrentUi().Live(window);
  return live && !live->privateData.empty() ? live->privateData.data() : nullptr;
}

uint32_t GetDialogPrivateDataSize(DialogWindow* window) {
  DialogWindow* live = CurrentUi().Live(window);
  return live ? uint32_t(live->privateData.size()) : 0;
}

uint8_t CommitDialogEdits(DialogWindow* window, int32_t /*mode*/) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr) return 0;
  bool allNumbers = true, allInRange = true;
  std::string refusal;
  for (DialogItem& item : live->items) {
    if (!item.numeric) continue;
    const bool typedByUser = std::exchange(item.typed, false);
    if (item.mayBeEmpty && item.text.empty()) {
      item.value = 0;
      continue;
    }
    char* end = nullptr;
    const double typed = std::strtod(item.text.c_str(), &end);
    if (end == item.text.c_str() || !std::isfinite(typed)) {
      // Not a number: the field goes back to its value, as a user would see it.
      allNumbers = false;
      item.text = FormatNumber(item, item.value);
      continue;
    }
    item.value = HasRange(item) ? std::clamp(typed, item.minimum, item.maximum) : typed;
    if (item.value == typed) continue;
    const std::string typedText = item.text;
    item.text = FormatNumber(item, item.value);
    // A value the module put there (its settings, a descriptor's) is only
    // brought into range: the user did not type it.
    if (!typedByUser || !item.visible || !item.enabled) continue;
    // A number out of the field's range is refused with the range, as an
    // answer given on the command line is, and the nearest value it takes
    // is put in its place for the user to confirm or change.
    if (allInRange) refusal = ValueRefusal(*live, item, typedText);
    allInRange = false;
  }
  if (!allInRange) CurrentHost().alerts().ShowRefusal(refusal, {"OK", "", ""});
  return allNumbers && allInRange ? 1 : 0;
}

// Item set-up.

uint8_t Convert(DialogWindow* window, int32_t item, DialogItemKind kind) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return 0;
  SetKind(window, *target, kind);
  return 1;
}

uint8_t InitEditItem(DialogWindow* window, const EditItemSetup* setup) {
  if (setup == nullptr) return 0;
  DialogItem* item = ItemOf(window, setup->itemId);
  if (item == nullptr) return 0;
  SetKind(window, *item, DialogItemKind::kEdit);
  item->numeric = setup->kind != kEditKindText;
  item->minimum = FixedToDouble(setup->minimum);
  item->maximum = FixedToDouble(setup->maximum);
  item->step = FixedToDouble(setup->step);
  item->decimals = setup->decimals;
  item->readOnly = setup->readOnly != 0;
  item->mayBeEmpty = setup->mayBeEmpty != 0;
  item->masked = setup->masked != 0;
  if (item->numeric && !item->text.empty()) item->value = std::strtod(item->text.c_str(), nullptr);
  Changed(window, item);
  return 1;
}

uint8_t InitSliderItem(DialogWindow* window, int32_t item, const SliderItemSetup* setup) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return 0;
  SetKind(window, *target, DialogItemKind::kSlider);
  if (setup != nullptr) {
    target->minimum = FixedToDouble(setup->minimum);
    target->maximum = FixedToDouble(setup->maximum);
  }
  return 1;
}

}  // namespace

void ApplyItemSource(DialogItem& item, const ItemSource* source) {
  MenuNode* menu = source ? CurrentUi().Live(source->menu) : nullptr;
  if (item.ownsSource && item.source != menu) CurrentUi().DisposeNode(item.source);
  item.source = menu;
  item.ownsSource = menu != nullptr && source->ownsMenu != 0;
  if (source != nullptr && source->numeric) {
    item.numeric = true;
    item.minimum = source->minimum;
    item.maximum = source->maximum;
  }
  const bool pictured = source != nullptr && source->pictures != nullptr && source->firstPicture > 0 &&
                        source->lastPicture >= source->firstPicture;
  if (pictured) item.pictureModule = source->pictures;
  item.firstEntryPicture = pictured ? source->firstPicture : 0;
  item.lastEntryPicture = pictured ? source->lastPicture : 0;
}

namespace {

uint8_t InitPopupItem(DialogWindow* window, int32_t item, const ItemSource* source) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return 0;
  SetKind(window, *target, DialogItemKind::kPopup);
  target->strokeChooser = false;
  ApplyItemSource(*target, source);
  if (target->value < 1.0) target->value = 1.0;
  Changed(window, target);
  return 1;
}

uint8_t InitComboItem(DialogWindow* window, int32_t item, const ItemSource* source) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return 0;
  SetKind(window, *target, DialogItemKind::kCombo);
  ApplyItemSource(*target, source);
  Changed(window, target);
  return 1;
}

uint8_t InitTabItem(DialogWindow* window, int32_t item, const ItemSource* source) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return 0;
  SetKind(window, *target, DialogItemKind::kTab);
  ApplyItemSource(*target, source);
  if (target->value < 1.0) target->value = 1.0;
  Changed(window, target);
  return 1;
}

uint8_t SetTabItemIcon(DialogWindow* window, int32_t item, int32_t tab, InstanceHandle instance, int32_t bitmap) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr || target->kind != DialogItemKind::kTab || target->source == nullptr || tab < 1 ||
      size_t(tab) > target->source->items.size()) {
    return 0;
  }
  target->tabImages.resize(target->source->items.size(), -1);
  int32_t& image = target->tabImages[size_t(tab - 1)];
  if (bitmap == 0) {
    image = -1;
    Changed(window, target);
    return 1;
  }
  const platform::HBITMAP picture = LoadBitmapResource(instance, bitmap);
  if (picture == nullptr) return 0;
  platform::BITMAP size{};
  platform::GetObjectA(picture, sizeof size, &size);
  // One list of one size per item: the pictures of its tabs.
  if (target->tabPictures == nullptr) {
    target->tabPictures.reset(
        platform::ImageList_Create(size.bmWidth, size.bmHeight, platform::ILC_COLOR24 | platform::ILC_MASK, 1, 1),
        platform::ImageList_Destroy);
  }
  int width = 0;
  int height = 0;
  platform::ImageList_GetIconSize(target->tabPictures.get(), &width, &height);
  const int added = width == size.bmWidth && height == size.bmHeight
                        ? platform::ImageList_AddMasked(target->tabPictures.get(), picture, platform::RGB(255, 0, 255))
                        : -1;
  platform::DeleteObject(picture);
  if (added < 0) return 0;
  image = added;
  Changed(window, target);
  return 1;
}

uint8_t InitPushButtonItem(DialogWindow* w, int32_t item) { return Convert(w, item, DialogItemKind::kButton); }
uint8_t InitCheckBoxItem(DialogWindow* w, int32_t item) { return Convert(w, item, DialogItemKind::kCheckBox); }
uint8_t InitRadioButtonItem(DialogWindow* w, int32_t item) { return Convert(w, item, DialogItemKind::kRadio); }
uint8_t InitGroupBoxItem(DialogWindow* w, int32_t item) { return Convert(w, item, DialogItemKind::kGroupBox); }
uint8_t InitTextItem(DialogWindow* w, int32_t item) { return Convert(w, item, DialogItemKind::kText); }
uint8_t InitUserDrawnItem(DialogWindow* w, int32_t item) { return Convert(w, item, DialogItemKind::kUserDrawn); }
uint8_t InitPictureButtonItem(DialogWindow* w, int32_t item, int32_t bitmap) {
  DialogItem* target = ItemOf(w, item);
  if (target == nullptr) return 0;
  // The bitmap is the calling module's, as its own dialogs are.
  Host& host = CurrentHost();
  const int16_t caller = host.tools().caller() >= 0 ? host.tools().caller() : w->ownerTool;
  target->pictureModule = caller >= 0 ? host.tools().Get(caller)->resources : nullptr;
  target->picture = bitmap;
  SetKind(w, *target, DialogItemKind::kPicture);
  Changed(w, target);
  return 1;
}
}  // namespace

void SetColorItemValue(HostProcs& procs, DialogItem& item, uint32_t rgb) {
  item.value = double(rgb);
  if (item.color == nullptr) return;
  const auto wide = [&](int shift) { return uint16_t(((rgb >> shift) & 0xFF) * 257); };
  const RGBColor16 color{wide(16), wide(8), wide(0)};
  procs.SetColorRGB(&color, item.color);
}

namespace {

uint8_t InitColorItem(DialogWindow* window, int32_t item, ColorRecord* color) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr || color == nullptr) return 0;
  SetKind(window, *target, DialogItemKind::kColor);
  target->color = color;
  RGBColor16 rgb{};
  CurrentHost().procs().GetColorRGB(color, &rgb);
  target->value = double((uint32_t(rgb.red >> 8) << 16) | (uint32_t(rgb.green >> 8) << 8) | (rgb.blue >> 8));
  return 1;
}
uint8_t MakeDrawnList(DialogWindow* window, int32_t item, DialogProc rowProc, uint32_t style, int16_t cellWidth,
                      int16_t cellHeight, int32_t rowCount) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return 0;
  SetKind(window, *target, DialogItemKind::kDrawnList);
  ListRows& list = target->list;
  list.rowProc = rowProc;
  list.style = style;
  list.cellWidth = std::max<int16_t>(cellWidth, 0);
  if (cellHeight > 0) list.cellHeight = cellHeight;
  list.count = std::max(rowCount, 0);
  list.data.assign(size_t(list.count), 0);
  if (target->value < 0 || target->value > list.count) target->value = 0;
  Changed(window, target);
  return 1;
}

uint8_t InitListItem(DialogWindow* window, const ListItemSetup* setup) {
  if (setup == nullptr) return 0;
  return MakeDrawnList(window, setup->itemId, setup->rowProc, setup->style, setup->cellWidth, setup->cellHeight,
                       setup->rowCount);
}

uint8_t InitDrawnListItem(DialogWindow* window, int32_t item, DialogProc rowProc, int32_t style, int16_t cellWidth,
                          int16_t cellHeight, int32_t rowCount) {
  return MakeDrawnList(window, item, rowProc, uint32_t(style), cellWidth, cellHeight, rowCount);
}

// List items.

DialogItem* ListOf(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  return target != nullptr && target->kind == DialogItemKind::kDrawnList ? target : nullptr;
}

void SetListRowCount(DialogWindow* window, int32_t item, int32_t count) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr) return;
  list->list.count = std::max(count, 0);
  list->list.data.resize(size_t(list->list.count), 0);
  // A selection past the end is gone with its row.
  if (list->value > list->list.count) list->value = 0;
  Changed(window, list);
}

int32_t GetListRowCount(DialogWindow* window, int32_t item) {
  DialogItem* list = ListOf(window, item);
  return list ? list->list.count : 0;
}

void InvalidateListRow(DialogWindow* window, int32_t item, int32_t row) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr || list->window == nullptr || row < 1 || row > list->list.count) return;
  PushItem(*window, *list);
  RECT cell{};
  SendToList(*window, *list, LB_GETITEMRECT, WPARAM(row - 1), LPARAM(&cell));
  platform::InvalidateRect(list->window, &cell, TRUE);
}

void GetListRowRect(DialogWindow* window, int32_t item, int32_t row, Rect16* rect) {
  if (rect == nullptr) return;
  DialogItem* list = ListOf(window, item);
  *rect = list ? (PushItem(*window, *list), ListRowRect(*list, row)) : Rect16{};
}

int32_t GetListTopRow(DialogWindow* window, int32_t item) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr || list->list.count == 0) return 0;
  return int32_t(SendToList(*window, *list, LB_GETTOPINDEX, 0, 0)) + 1;
}

void SetListTopRow(DialogWindow* window, int32_t item, int32_t row) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr || row < 1 || row > list->list.count) return;
  SendToList(*window, *list, LB_SETTOPINDEX, WPARAM(row - 1), 0);
}

// Rows fully shown below the top row: the list's height in whole rows.
int32_t VisibleRows(const DialogItem& list) {
  const int32_t lines = std::max(1, (list.rect.bottom - list.rect.top) / std::max<int16_t>(list.list.cellHeight, 1));
  const int32_t width = list.rect.right - list.rect.left;
  const int32_t columns = list.list.cellWidth > 0 ? std::max(1, width / list.list.cellWidth) : 1;
  return lines * columns;
}

void ScrollToListRow(DialogWindow* window, int32_t item, int32_t row) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr || row < 1 || row > list->list.count) return;
  // A grid scrolls by whole lines of cells.
  const int32_t columns =
      list->list.cellWidth > 0 ? std::max(1, (list->rect.right - list->rect.left) / list->list.cellWidth) : 1;
  const int32_t lines = std::max<int32_t>(1, VisibleRows(*list) / columns);
  const int32_t topLine = (GetListTopRow(window, item) - 1) / columns, rowLine = (row - 1) / columns;
  if (rowLine < topLine) {
    SetListTopRow(window, item, rowLine * columns + 1);
  } else if (rowLine >= topLine + lines) {
    SetListTopRow(window, item, (rowLine - lines + 1) * columns + 1);
  }
}

void SetListCellSize(DialogWindow* window, int32_t item, int16_t height, int16_t width) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr) return;
  if (height > 0) list->list.cellHeight = height;
  list->list.cellWidth = std::max<int16_t>(width, 0);
  Changed(window, list);
}

int32_t GetListCellAtPoint(DialogWindow* window, int32_t item, int16_t h, int16_t v) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr) return 0;
  const LRESULT found =
      SendToList(*window, *list, LB_ITEMFROMPOINT, 0, MAKELPARAM(h - list->rect.left, v - list->rect.top));
  return HIWORD(found) != 0 ? 0 : int32_t(LOWORD(found)) + 1;
}

void SetListRowData(DialogWindow* window, int32_t item, int32_t row, uintptr_t data) {
  DialogItem* list = ListOf(window, item);
  if (list != nullptr && row >= 1 && row <= list->list.count) list->list.data[size_t(row - 1)] = data;
}

uintptr_t GetListRowData(DialogWindow* window, int32_t item, int32_t row) {
  DialogItem* list = ListOf(window, item);
  return list != nullptr && row >= 1 && row <= list->list.count ? list->list.data[size_t(row - 1)] : 0;
}

void DeleteListRow(DialogWindow* window, int32_t item, int32_t row) {
  DialogItem* list = ListOf(window, item);
  if (list == nullptr || row < 1 || row > list->list.count) return;
  const uintptr_t data = list->list.data[size_t(row - 1)];
  // ListOf answers drawn lists only: a row's data is the module's block.
  if (data != 0) CurrentHost().procs().FreeMemBlock(reinterpret_cast<MemBlock>(data));
  list->list.data.erase(list->list.data.begin() + (row - 1));
  list->list.count -= 1;
  if (list->value == row) {
    list->value = 0;
  } else if (list->value > row) {
    list->value -= 1;
  }
  Changed(window, list);
}

// Item values and texts.

void SetDialogItemValue(DialogWindow* window, int32_t item, double value) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr || !std::isfinite(value)) return;
  if (target->kind == DialogItemKind::kRadio && value != 0.0) {
    CheckRadio(*window, *target);
    return;
  }
  target->value = value;
  target->typed = false;
  if (target->numeric) target->text = FormatNumber(*target, value);
  if (target->strokeChooser) RefreshStrokeEntries(*target);
  Changed(window, target);
}

double GetDialogItemValue(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  return target ? target->value : 0.0;
}

void SetDialogItemMinValue(DialogWindow* window, int32_t item, double value) {
  if (DialogItem* target = ItemOf(window, item)) target->minimum = value;
}

void SetDialogItemMaxValue(DialogWindow* window, int32_t item, double value) {
  if (DialogItem* target = ItemOf(window, item)) target->maximum = value;
}

void SetDialogItemRange(DialogWindow* window, int32_t item, double minimum, double maximum) {
  if (DialogItem* target = ItemOf(window, item)) {
    target->minimum = minimum;
    target->maximum = maximum;
  }
}

void SetDialogItemText(DialogWindow* window, int32_t item, const char* text) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr) return;
  if (item == 0) {
    live->title = text ? text : "";
    PushDialog(*live);
    return;
  }
  if (DialogItem* target = live->Item(item)) {
    target->text = text ? text : "";
    target->typed = false;
    target->caret = target->selectionAnchor = -1;
    Changed(live, target);
  }
}

void GetDialogItemText(DialogWindow* window, int32_t item, char* buffer, int32_t size) {
  DialogWindow* live = CurrentUi().Live(window);
  const DialogItem* target = live ? live->Item(item) : nullptr;
  CopyText(item == 0 && live ? live->title : target ? target->text : std::string(), buffer, size);
}

void GetDialogItemTextLength(DialogWindow* window, int32_t item, int32_t* length) {
  if (length == nullptr) return;
  const DialogItem* target = ItemOf(window, item);
  *length = target ? int32_t(target->text.size()) : 0;
}

uint8_t SetDialogItemSource(DialogWindow* window, int32_t item, const ItemSource* source) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return 0;
  ApplyItemSource(*target, source);
  Changed(window, target);
  return 1;
}

MenuHandle GetDialogItemMenu(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  return target ? target->source : nullptr;
}

void EnableDialogItem(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return;
  target->enabled = true;
  Changed(window, target);
}

void DisableDialogItem(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return;
  target->enabled = false;
  Changed(window, target);
}

uint8_t IsDialogItemEnabled(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  return target && target->enabled ? 1 : 0;
}

void ShowDialogItem(DialogWindow* window, int32_t item) {
  if (item == 0) {
    if (DialogWindow* live = CurrentUi().Live(window)) ShowPane(*live, true);
    return;
  }
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return;
  target->visible = true;
  Changed(window, target);
}

void HideDialogItem(DialogWindow* window, int32_t item) {
  if (item == 0) {
    if (DialogWindow* live = CurrentUi().Live(window)) ShowPane(*live, false);
    return;
  }
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return;
  target->visible = false;
  Changed(window, target);
}

void GetDialogItemRect(DialogWindow* window, int32_t item, Rect16* rect) {
  if (rect == nullptr) return;
  if (item == 0) {
    const DialogWindow* live = CurrentUi().Live(window);
    *rect = live ? Rect16{live->top, live->left, int16_t(live->top + live->height), int16_t(live->left + live->width)}
                 : Rect16{};
    return;
  }
  const DialogItem* target = ItemOf(window, item);
  *rect = target ? target->rect : Rect16{};
}

void MoveDialogItem(DialogWindow* window, int32_t item, const Rect16* rect) {
  if (item == 0) {
    DialogWindow* live = CurrentUi().Live(window);
    if (live == nullptr || rect == nullptr) return;
    live->top = rect->top;
    live->left = rect->left;
    live->height = int16_t(rect->bottom - rect->top);
    live->width = int16_t(rect->right - rect->left);
    // The window shows the new size: a dialog that fits itself to what it
    // offers is drawn, and its items clipped, at that size.
    if (live->window != nullptr)
      platform::MoveWindow(live->window, live->left, live->top, live->width, live->height, platform::TRUE);
    return;
  }
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr || rect == nullptr) return;
  target->rect = *rect;
  MoveItemWindow(*target);
}

void InvalidateDialogItem(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return;
  ++target->invalidations;
  if (target->window != nullptr) platform::InvalidateRect(target->window, nullptr, TRUE);
}

// What is marked for drawing is drawn now.
void UpdateDialogItem(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  if (target == nullptr) return;
  ++target->invalidations;
  if (target->window == nullptr) return;
  PushItem(*window, *target);
  platform::UpdateWindow(target->window);
}

void SetDialogItemFocus(DialogWindow* window, int32_t item) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live != nullptr && live->Item(item) != nullptr) live->focus = item;
}

int32_t GetDialogItemFocus(DialogWindow* window) {
  DialogWindow* live = CurrentUi().Live(window);
  return live ? live->focus : 0;
}

void SetDialogItemUserData(DialogWindow* window, int32_t item, uintptr_t data) {
  if (DialogItem* target = ItemOf(window, item)) target->userData = data;
}

uintptr_t GetDialogItemUserData(DialogWindow* window, int32_t item) {
  DialogItem* target = ItemOf(window, item);
  return target ? target->userData : 0;
}

// The item's platform control: module code may send it the platform's messages.
// Item 0 is the dialog's own window, which holds the controls.
void* GetDialogItemWindow(DialogWindow* window, int32_t item) {
  if (item == 0) {
    const DialogWindow* live = CurrentUi().Live(window);
    return live ? static_cast<void*>(live->window) : nullptr;
  }
  const DialogItem* target = ItemOf(window, item);
  return target ? static_cast<void*>(target->window) : nullptr;
}

// Menus.

MenuHandle NewMenu(const char* name, int32_t, int32_t) { return CurrentUi().NewNode(name ? name : "", true); }
MenuHandle NewPopUpMenu(const PopUpMenuRecord* record) {
  if (record == nullptr || record->name == nullptr) return nullptr;
  return CurrentUi().NewNode(record->name, true);
}
// An item of an object's menu names its owner and command (0 for others).
MenuHandle NewMenuItem(const char* text, int32_t owner, int32_t command) {
  MenuHandle item = CurrentUi().NewNode(text ? text : "", false);
  item->owner = uint32_t(owner);
  item->number = command;
  return item;
}

uint8_t InsertItemIntoMenu(MenuHandle menu, MenuHandle item, int32_t position) {
  Ui& ui = CurrentUi();
  if (!ui.Live(menu) || !ui.Live(item) || !menu->isMenu || item == menu || item->parent != nullptr ||
      item->hostMenu != 0) {
    return 0;
  }
  const size_t at = position >= 1 ? std::min(size_t(position - 1), menu->items.size()) : menu->items.size();
  menu->items.insert(menu->items.begin() + ptrdiff_t(at), item);
  item->parent = menu;
  return 1;
}

void DisposeMenu(MenuHandle menu) { CurrentUi().DisposeNode(menu); }

int32_t CountMenuItems(MenuHandle menu) { return CurrentUi().Live(menu) ? int32_t(menu->items.size()) : 0; }

MenuHandle GetMenuItem(MenuHandle menu, int32_t index) {
  if (!CurrentUi().Live(menu) || index < 1 || size_t(index) > menu->items.size()) return nullptr;
  return menu->items[size_t(index - 1)];
}

void GetMenuItemText(MenuHandle item, char* buffer, int32_t size) {
  CopyText(CurrentUi().Live(item) ? item->text : std::string(), buffer, size);
}

int32_t GetMenuItemCommand(MenuHandle item) { return CurrentUi().Live(item) ? item->number : 0; }

void SetMenuItemEnabled(MenuHandle item, int32_t enabled) {
  if (CurrentUi().Live(item)) item->enabled = enabled != 0;
}

void DisableMenuItem(MenuHandle item) { SetMenuItemEnabled(item, 0); }

void SetMenuItemMark(MenuHandle item, int32_t mark) {
  if (CurrentUi().Live(item)) item->checked = mark != 0;
}

MenuHandle NewCommandItem(const CommandItemRecord* record) {
  if (record == nullptr || record->text == nullptr) return nullptr;
  MenuNode* item = CurrentUi().NewNode(record->text, false);
  item->command = true;
  item->owner = record->owner;
  item->number = int32_t(record->number);
  item->hostCommand = int32_t(record->command);
  return item;
}

void SetCommandItemText(MenuHandle item, const char* text) {
  if (CurrentUi().Live(item)) item->text = text ? text : "";
}

void SetMenuItemText(MenuHandle item, const char* text) { SetCommandItemText(item, text); }

// A menu of command items from a template; separators are items that are no
// command, and submenus are built from their own templates (a few levels).
MenuNode* BuildTemplateMenu(const MenuTemplate& menuTemplate, uint32_t owner, int depth) {
  Ui& ui = CurrentUi();
  MenuNode* menu = ui.NewNode(menuTemplate.title ? menuTemplate.title : "", true);
  for (const MenuItemTemplate& entry : menuTemplate.items) {
    MenuNode* item = nullptr;
    if (entry.submenu != nullptr && depth < 4) {
      item = BuildTemplateMenu(*entry.submenu, owner, depth + 1);
      if (entry.text != nullptr) item->text = entry.text;
    } else {
      item = ui.NewNode(entry.text ? entry.text : "", false);
      const bool separator = entry.number == 0 && entry.text != nullptr && std::strcmp(entry.text, kMenuSeparator) == 0;
      item->command = !separator;
      item->enabled = !separator;
      item->owner = owner;
      item->number = entry.number;
    }
    item->parent = menu;
    menu->items.push_back(item);
  }
  return menu;
}

MenuHandle LoadMenuResource(InstanceHandle instance, int32_t id, uint32_t owner) {
  if (instance == nullptr) return nullptr;
  for (const BlobResource& blob : instance->blobs) {
    if (blob.type == nullptr || std::strcmp(blob.type, kMenuTemplateType) != 0 || blob.id != uint32_t(uint16_t(id)) ||
        blob.size != sizeof(MenuTemplate)) {
      continue;
    }
    return BuildTemplateMenu(*static_cast<const MenuTemplate*>(blob.data), owner, 0);
  }
  return nullptr;
}

uint8_t AddToHostMenu(int32_t menuId, MenuHandle item) { return CurrentUi().PlaceInHostMenu(menuId, item) ? 1 : 0; }

uint8_t AddFormatCommand(int32_t menuId, const char* text, uint32_t owner, int32_t command, int32_t helpId) {
  if (text == nullptr) return 0;
  Ui& ui = CurrentUi();
  MenuNode* item = ui.NewNode(text, false);
  item->command = true;
  item->owner = owner;
  item->number = command;
  item->helpId = helpId;
  if (ui.PlaceInHostMenu(menuId, item)) return 1;
  ui.DisposeNode(item);
  return 0;
}

uint8_t AddAcquireMenuCommand(const char* text, uint32_t owner, int32_t command, int32_t helpId) {
  return AddFormatCommand(kAcquireHostMenu, text, owner, command, helpId);
}

uint8_t AddExportMenuCommand(const char* text, uint32_t owner, int32_t command, int32_t helpId) {
  return AddFormatCommand(kExportHostMenu, text, owner, command, helpId);
}

// Palettes.

DialogWindow* OpenPaletteDialog(const PaletteRecord* record, int16_t left, int16_t top) {
  if (record == nullptr) return nullptr;
  Ui& ui = CurrentUi();
  // One palette per owner and state id: opening it again brings back the one there is.
  if (DialogWindow* open = ui.FindPalette(record->owner, record->stateId)) return open;
  DialogWindow* palette = ui.Open(record->dialog, nullptr, true);
  if (palette == nullptr) return nullptr;
  palette->paletteOwner = record->owner;
  palette->paletteStateId = record->stateId;
  palette->left = left;
  palette->top = top;
  // The frame's window stands where the palette is, for those who ask it.
  if (palette->window != nullptr)
    platform::SetWindowPos(palette->window, nullptr, left, top, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
  RestorePaletteSize(*palette);
  return ui.Live(palette);
}

DialogWindow* FindPalette(uint32_t owner, int32_t stateId) { return CurrentUi().FindPalette(owner, stateId); }

void BringWindowToFront(DialogWindow* window) {
  if (DialogWindow* live = CurrentUi().Live(window)) {
    live->visible = true;
    CurrentUi().RaisePalette(live);
  }
}

platform::HWND GetActiveDialog() {
  const DialogWindow* front = CurrentUi().ModalTop();
  return front != nullptr ? front->window : nullptr;
}

void ClosePalette(DialogWindow* palette) {
  DialogWindow* live = CurrentUi().Live(palette);
  if (live != nullptr && live->palette) CurrentUi().Dispose(live);
}

// The toolbox.

PaletteTool* RegisterPaletteTool(int32_t, int32_t, int32_t icon, int32_t kind, int16_t ownerTool, uint32_t code,
                                 uint32_t group, int32_t position, PaletteToolProc proc) {
  PaletteToolData data{};
  data.id = int32_t(CurrentUi().toolCount()) + 1;
  data.code = code;
  data.kind = kind;
  data.group = group;
  data.position = position;
  data.ownerTool = ownerTool;
  return CurrentUi().RegisterTool(data, icon, proc);
}

PaletteTool* FindPaletteTool(uint32_t code) { return CurrentUi().FindTool(code); }

void SelectPaletteTool(PaletteTool* tool) {
  Ui& ui = CurrentUi();
  if (tool != nullptr && ui.LiveTool(tool) == nullptr) return;
  // The tool put down hears it first.
  if (ui.currentTool() != nullptr && ui.currentTool() != tool) ui.SendToolEvent(TM_TOOL_DESELECT, nullptr);
  ui.SelectTool(tool);
  if (tool != nullptr) ui.SendToolEvent(TM_TOOL_SELECTED, nullptr);
}

int32_t AddPaletteToolGroup(uint32_t group, uint32_t parent, const char* title) {
  return CurrentUi().AddToolGroup(group, parent, title ? title : "") ? kResultOk : kResultRefused;
}

void BeginToolChange() { ++CurrentUi().toolChangeDepth(); }
void EndToolChange() {
  if (CurrentUi().toolChangeDepth() > 0) --CurrentUi().toolChangeDepth();
}

PaletteTool* GetCurrentPaletteTool() { return CurrentUi().currentTool(); }

const PaletteToolData* GetPaletteToolData(PaletteTool* tool) {
  return CurrentUi().LiveTool(tool) ? &tool->data : nullptr;
}

int32_t QueryToolKind(PaletteTool* tool, uint32_t kind) {
  Ui& ui = CurrentUi();
  if (ui.LiveTool(tool) == nullptr || kind != FourCC("pntg")) return 0;
  // Up through the groups; a group is met at most once on a sound path.
  uint32_t group = tool->data.group;
  for (size_t hops = 0; hops <= ui.toolGroups().size(); ++hops) {
    if (group == FourCC("bitm")) return 1;
    const auto& groups = ui.toolGroups();
    const auto parent = std::find_if(groups.begin(), groups.end(), [group](const auto& g) { return g.group == group; });
    if (parent == groups.end()) return 0;
    group = parent->parent;
  }
  return 0;
}

int32_t DeliverMessage(PaletteTool* tool, uint32_t code, void* data) {
  PaletteTool* live = CurrentUi().LiveTool(tool);
  // A press a module makes in the user's place puts the pointer at its point.
  if (live != nullptr && code == TM_TOOL_MOUSE_DOWN && data != nullptr && CurrentUi().toolEntry().simulating())
    CurrentUi().mouse().MoveUp(static_cast<const ToolMouseEvent*>(data)->point);
  return live != nullptr && live->proc != nullptr ? live->proc(live, code, data) : 0;
}

PanelWindow GetMainWindow() { return CurrentUi().MainWindow(); }

// The view fills the main window, so its window is the main one.
void* GetDocumentViewWindow() { return CurrentDocuments().current() != nullptr ? CurrentUi().MainWindow() : nullptr; }
int32_t ShowDocumentRulers(int32_t show) { return CurrentUi().ShowDocumentRulers(show); }
int32_t ScrollViewToPoint(const FixedPoint* point) {
  return point != nullptr ? CurrentUi().ScrollViewToPoint(*point) : -1;
}

void ShowToolInGroup(PaletteTool* tool) {
  PaletteTool* live = CurrentUi().LiveTool(tool);
  if (live != nullptr && live->data.group != 0) CurrentUi().shownInGroup()[live->data.group] = live;
}

PaletteTool* GetShownToolInGroup(uint32_t group) {
  const auto& shown = CurrentUi().shownInGroup();
  const auto found = shown.find(group);
  return found == shown.end() ? nullptr : CurrentUi().LiveTool(found->second);
}

int16_t GetBrushPointerPreference() { return CurrentUi().brushPointerPreference(); }
void SetBrushPointerPreference(int16_t mode) { CurrentUi().SetBrushPointerPreference(mode); }

uint8_t IsDialogItemVisible(DialogWindow* window, int32_t item) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr) return 0;
  if (item == 0) return live->visible ? 1 : 0;
  const DialogItem* found = live->Item(item);
  return found != nullptr && found->visible ? 1 : 0;
}

uint8_t InstallToolEventHook(ToolEventHook hook) { return CurrentUi().InstallHook(hook) ? 1 : 0; }
void RemoveToolEventHook(ToolEventHook hook) { CurrentUi().RemoveHook(hook); }
int32_t IsToolHookActive() { return CurrentUi().IsHookActive() ? 1 : 0; }

// An editing tool's context click: the host's popup for the word under the
// point (the speller's suggestions), as a right click on a text shows it.
int32_t HostContextClick(const FixedPoint* point, int32_t, ObjectRef, int32_t) {
  if (point == nullptr) return 0;
  WindowPoint window{};
  CurrentHost().procs().DocToWindowPoint(point, &window);
  return CurrentHost().text().SuggestAtPoint(window) ? 1 : 0;
}
int32_t IsEditingBlocked() { return CurrentUi().ModalTop() != nullptr || CurrentUi().IsHookActive() ? 1 : 0; }

// An edit forbids the operations of other modules: the module whose hook
// runs the edit knows what its own operations do to it (its palette's Apply
// may finish what the hook began). The reason is told as an error alert:
// in a played script it ends the step that asked, as any refusal does.
int32_t IsOperationBlocked(ToolString operation) {
  Ui& ui = CurrentUi();
  const char* why = ui.ModalTop() != nullptr                                   ? "a dialog box is open"
                    : ui.IsHookOfAnotherActive(CurrentHost().tools().caller()) ? "an object is being edited"
                                                                               : nullptr;
  if (why == nullptr) return 0;
  CurrentHost().procs().ShowErrorAlert(0, operation, why);
  return 1;
}

// Status and progress.

void SetStatusText(const char* text, int32_t field, int32_t) { StatusState().SetText(field, text ? text : ""); }

void SetProgressRange(int32_t minimum, int32_t maximum) { StatusState().SetRange(minimum, maximum); }

void BeginProgress(ToolString title) { StatusState().Begin(title.Text(), 0.0); }

int32_t UpdateProgress(int32_t steps) { return StatusState().Step(steps) ? 1 : 0; }

void EndProgress() { StatusState().End(); }

int32_t BeginBusyCursor() { return StatusState().BeginBusy(); }
void EndBusyCursor(int32_t token) { StatusState().EndBusy(token); }
void AnimateBusyCursor() { StatusState().AnimateBusy(); }
int32_t IsHostBusy() { return StatusState().busyDepth() > 0 || CurrentUi().ModalTop() != nullptr ? 1 : 0; }
void SetStandardCursor(int32_t cursor) { StatusState().SetCursor(cursor); }
void SetPointerHelp(InstanceHandle instance, int32_t id) {
  PointerHelp help;
  help.id = id;
  if (instance != nullptr) {
    help.module = instance->name;
    char text[512] = {};
    if (platform::LoadStringA(instance, platform::UINT(id), text, int(sizeof text)) > 0) help.text = text;
  }
  StatusState().SetPointerHelp(std::move(help));
}

// Input.

uint8_t IsShiftKeyDown() { return (CurrentUi().modifiers() & kModifierShift) ? 1 : 0; }
uint8_t IsAltKeyDown() { return (CurrentUi().modifiers() & kModifierAlt) ? 1 : 0; }
uint8_t IsControlKeyDown() { return (CurrentUi().modifiers() & kModifierControl) ? 1 : 0; }
uint32_t GetModifierKeys() { return CurrentUi().modifiers(); }
double GetTimeSeconds() { return double(CurrentHost().messages().Now()) / 1000.0; }
int32_t OpenDocumentFile(const char* path, int32_t, int32_t, int32_t) {
  return path != nullptr && PlayOpenDocument(CurrentHost(), path).empty() ? 0 : -1;
}
int32_t GetScreenResolution() { return CurrentHost().globals().screenResolution; }
int32_t GetUnattendedMode() { return CurrentUi().unattended() ? 1 : 0; }
int32_t TestClickRect(uint32_t time, const platform::POINT* point, const platform::RECT* rect) {
  if (point == nullptr || rect == nullptr) return 0;
  return CurrentUi().TestDoubleClick(time, point->x, point->y, rect->left, rect->top, rect->right, rect->bottom) ? 1
                                                                                                                 : 0;
}
int32_t IsToolPressBlocked() { return 0; }

int32_t RegisterColorPicker(int32_t slot, const ColorPickerRegistration* registration) {
  if (registration == nullptr) return 0;
  ColorPickerRegistration kept = *registration;
  kept.name[sizeof kept.name - 1] = '\0';
  CurrentUi().colorPickers()[slot] = kept;
  return 1;
}

void SetTextEntryFocus(int32_t toDocument) { CurrentUi().SetTextEntryFocus(toDocument); }

void NotifyToolWindowOpened(uint32_t owner, int32_t window, int32_t kind) {
  std::vector<Ui::ToolWindow>& open = CurrentUi().toolWindows();
  const Ui::ToolWindow opened{owner, window, kind};
  if (std::find(open.begin(), open.end(), opened) == open.end()) open.push_back(opened);
}

void NotifyToolWindowClosed(uint32_t owner, int32_t window, int32_t kind) {
  std::erase(CurrentUi().toolWindows(), Ui::ToolWindow{owner, window, kind});
}

void GetViewRect(Rect16* rect) {
  if (rect == nullptr) return;
  const FixedRect page = ViewedPage();
  const double scale = ViewScale();
  rect->top = rect->left = 0;
  rect->bottom = int16_t(std::min(32767.0, FixedToDouble(page.bottom - page.top) * scale));
  rect->right = int16_t(std::min(32767.0, FixedToDouble(page.right - page.left) * scale));
}

void ViewRectToDocRect(const Rect16* view, FixedRect* document) {
  if (view == nullptr || document == nullptr) return;
  const FixedRect page = ViewedPage();
  const double scale = ViewScale();
  document->top = page.top + DoubleToFixed(view->top / scale);
  document->left = page.left + DoubleToFixed(view->left / scale);
  document->bottom = page.top + DoubleToFixed(view->bottom / scale);
  document->right = page.left + DoubleToFixed(view->right / scale);
}

void DocRectToViewRect(const FixedRect* document, Rect16* view) {
  if (view == nullptr || document == nullptr) return;
  const FixedRect page = ViewedPage();
  const double scale = ViewScale();
  auto pixels = [scale](Fixed value, Fixed origin, bool up) {
    const double p = FixedToDouble(value - origin) * scale;
    return int16_t(std::clamp(up ? std::ceil(p) : std::floor(p), -32768.0, 32767.0));
  };
  view->top = pixels(document->top, page.top, false);
  view->left = pixels(document->left, page.left, false);
  view->bottom = pixels(document->bottom, page.top, true);
  view->right = pixels(document->right, page.left, true);
}

// The status service and the progress suite: one display behind both.

int32_t ServiceBeginProgress(const ProgressRecord* record) {
  if (record == nullptr) return -1;
  StatusState().Begin(record->title ? record->title : "", record->total);
  if (record->current != 0.0) StatusState().Set(record->current, record->total);
  return 0;
}

int32_t ServiceBeginProgressText(const char* title) {
  StatusState().Begin(title ? title : "", 0.0);
  return 0;
}

void ServiceSetProgress(double value, double total) { StatusState().Set(value, total); }
void ServiceSetProgressText(const char* text) { StatusState().SetText(std::string(text ? text : "")); }
int32_t ServiceIsProgressCancelled() { return StatusState().cancelled() ? 1 : 0; }
void ServiceAcknowledgeCancel() { StatusState().AcknowledgeCancel(); }
void ServiceEndProgress() { StatusState().End(); }
void ServiceSetStatusField(int32_t field, const char* text) { StatusState().SetText(field, text ? text : ""); }
void ServiceRefreshStatus() { StatusState().Refresh(); }
int32_t ServiceHasStatusBar() { return StatusState().shown() ? 1 : 0; }

int32_t SuiteBegin() { return ServiceBeginProgressText(""); }
int32_t SuiteUpdate(double done, double total) { return StatusState().Set(done, total) ? 1 : 0; }

StatusService gStatusService = {
    ServiceBeginProgress,       ServiceBeginProgressText, ServiceSetProgress,    ServiceSetProgressText,
    ServiceIsProgressCancelled, ServiceAcknowledgeCancel, ServiceEndProgress,    ServiceSetStatusField,
    ServiceRefreshStatus,       ServiceHasStatusBar,      ServiceShowStatusRect, ServiceShowStatusPoint,
    ServiceFormatDistance,      ServiceFormatPoint,
};

ProgressSuite gProgressSuite = {
    SuiteBegin, ServiceSetProgressText, SuiteUpdate, SuiteUpdate, ServiceIsProgressCancelled, ServiceEndProgress,
};

}  // namespace

void InstallUiProcs(Host& host) {
  HostProcs& procs = host.procs();
#define LM_PROC(name, offset, result, args) procs.name = name;
#define LM_PROC_ALIAS(name, alias, offset, result, args) procs.name = name;
#include "sdk/procs/ui.def"
#undef LM_PROC
#undef LM_PROC_ALIAS
  procs.GetDocumentViewWindow = &GetDocumentViewWindow;
  procs.ShowDocumentRulers = &ShowDocumentRulers;
  procs.ScrollViewToPoint = &ScrollViewToPoint;
  PublishDialogItemsSuite(host);
  InstallPointerProcs(host);
  InstallTransitionProcs(procs);
  InstallEditSelectionProcs(procs);
  InstallPrinterProcs(procs);
  InstallClipboardService(host);
  PublishPaintToolUiSuite(host);
  PublishRegUserSuite(host);
  host.services().status = &gStatusService;
  // The documents' table asks the user interface whether an edit's hook runs.
  if (host.services().document != nullptr) host.services().document->IsToolHookActive = &IsToolHookActive;
  host.broker().PublishHostSuite("QZ Progress Suite", 1, &gProgressSuite, sizeof(ProgressSuite) / sizeof(SuiteProc));
}

}  // namespace lm::host
