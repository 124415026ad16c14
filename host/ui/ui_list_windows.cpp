// Dialog items that modules reach through their windows: list views filled
// through the dialog's procedure, tab rows made at run time, drawn lists
// named by their window (the row under a point, their rows moved into a
// block and back, the blocks their rows keep), and drop targets.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/documents.h"
#include "host/host.h"
#include "host/ui.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "ui_internal.h"
#include "ui_panel_procs.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

using namespace platform;

constexpr const char* kDropTargetProperty = "LumaroDropTarget";

// The dialog and item a control window belongs to.
DialogItem* ItemOfWindow(HWND control, DialogWindow** owner) {
  if (control == nullptr || !IsWindow(control)) return nullptr;
  auto* window = reinterpret_cast<DialogWindow*>(GetWindowLongPtrA(GetParent(control), DWLP_USER));
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr) return nullptr;
  DialogItem* item = live->Item(GetDlgCtrlID(control));
  if (item == nullptr || item->window != control) return nullptr;
  *owner = live;
  return item;
}

DialogItem* DrawnListOfWindow(HWND control, DialogWindow** owner) {
  DialogItem* item = ItemOfWindow(control, owner);
  return item != nullptr && item->kind == DialogItemKind::kDrawnList ? item : nullptr;
}

}  // namespace

PanelWindow GetListViewWindow(DialogWindow* window, int32_t item, int32_t, int32_t) {
  DialogWindow* live = CurrentUi().Live(window);
  DialogItem* target = live ? live->Item(item) : nullptr;
  if (target == nullptr) return nullptr;
  if (target->kind != DialogItemKind::kList) {
    target->kind = DialogItemKind::kList;
    target->text.clear();
    RemakeItemWindow(*live, *target);
  }
  return target->window;
}

PanelWindow CreateTabControl(DialogWindow* window, int32_t item, int32_t width, int32_t, int32_t) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr) return nullptr;
  const Rect16 rect{0, 0, int16_t(kTabRowHeight), int16_t(std::clamp<int32_t>(width, 0, INT16_MAX))};
  DialogItem* target = live->Item(item);
  if (target == nullptr) target = AddDialogItem(live, item, DialogItemKind::kTab, rect, "");
  if (target == nullptr) return nullptr;
  target->rect = rect;
  if (target->kind != DialogItemKind::kTab) {
    target->kind = DialogItemKind::kTab;
    RemakeItemWindow(*live, *target);
  }
  // The tabs are the items of a menu the item owns.
  if (target->source == nullptr) {
    target->source = CurrentUi().NewNode("tabs", true);
    target->ownsSource = true;
  }
  target->value = 0.0;
  MoveItemWindow(*target);
  PushItem(*live, *target);
  return target->window;
}

int32_t AddTab(PanelWindow tabs, const char* text, int32_t, int32_t, int32_t) {
  DialogWindow* owner = nullptr;
  DialogItem* item = ItemOfWindow(tabs, &owner);
  if (item == nullptr || item->kind != DialogItemKind::kTab || item->source == nullptr) return -1;
  MenuNode* tab = CurrentUi().NewNode(text != nullptr ? text : "", false);
  tab->parent = item->source;
  item->source->items.push_back(tab);
  if (item->value < 1.0) item->value = 1.0;
  PushItem(*owner, *item);
  return int32_t(item->source->items.size()) - 1;
}

void SelectTab(PanelWindow tabs, int32_t index, int32_t) {
  DialogWindow* owner = nullptr;
  DialogItem* item = ItemOfWindow(tabs, &owner);
  if (item == nullptr || item->kind != DialogItemKind::kTab || item->source == nullptr) return;
  if (index < 0 || index >= int32_t(item->source->items.size())) return;
  item->value = double(index + 1);
  PushItem(*owner, *item);
}

int32_t GetListWindowEntryAt(PanelWindow list, int16_t h, int16_t v) {
  DialogWindow* owner = nullptr;
  DialogItem* item = DrawnListOfWindow(list, &owner);
  if (item == nullptr || h < 0 || v < 0) return 0;
  const LRESULT found = SendToList(*owner, *item, LB_ITEMFROMPOINT, 0, MAKELPARAM(h, v));
  return HIWORD(found) != 0 ? 0 : int32_t(LOWORD(found)) + 1;
}

uint8_t SaveListRows(PanelWindow list, MemBlock* block) {
  DialogWindow* owner = nullptr;
  DialogItem* item = DrawnListOfWindow(list, &owner);
  if (item == nullptr || block == nullptr) return 0;
  HostProcs& procs = CurrentHost().procs();
  const ListRows& rows = item->list;
  const uint32_t size = uint32_t(sizeof(int32_t) + rows.data.size() * sizeof(uintptr_t));
  auto* saved = static_cast<uint8_t*>(procs.AllocMemBlock(size, 0));
  if (saved == nullptr) return 0;
  const int32_t count = int32_t(rows.data.size());
  std::memcpy(saved, &count, sizeof count);
  if (!rows.data.empty()) std::memcpy(saved + sizeof count, rows.data.data(), rows.data.size() * sizeof(uintptr_t));
  *block = saved;
  // The rows' blocks now belong to the saved block.
  item->list.count = 0;
  item->list.data.clear();
  if (item->value > 0) item->value = 0;
  PushItem(*owner, *item);
  return 1;
}

uint8_t RestoreListRows(PanelWindow list, MemBlock block) {
  DialogWindow* owner = nullptr;
  DialogItem* item = DrawnListOfWindow(list, &owner);
  HostProcs& procs = CurrentHost().procs();
  if (item == nullptr || block == nullptr) return 0;
  const uint32_t size = procs.GetBlockSize(block);
  auto* saved = static_cast<uint8_t*>(block);
  int32_t count = 0;
  if (size < sizeof count) return 0;
  std::memcpy(&count, saved, sizeof count);
  if (count < 0 || uint64_t(count) > (size - sizeof count) / sizeof(uintptr_t)) return 0;
  item->list.data.resize(size_t(count));
  if (count > 0) std::memcpy(item->list.data.data(), saved + sizeof count, size_t(count) * sizeof(uintptr_t));
  item->list.count = count;
  // The block holds no rows any more: they are the list's again.
  const int32_t none = 0;
  std::memcpy(saved, &none, sizeof none);
  PushItem(*owner, *item);
  return 1;
}

void ClearListRows(DialogWindow* window, int32_t item) {
  DialogWindow* live = CurrentUi().Live(window);
  DialogItem* target = live ? live->Item(item) : nullptr;
  if (target == nullptr || target->kind != DialogItemKind::kDrawnList) return;
  HostProcs& procs = CurrentHost().procs();
  for (uintptr_t& data : target->list.data) {
    if (data != 0) procs.FreeMemBlock(reinterpret_cast<MemBlock>(data));
    data = 0;
  }
}

void* RegisterDropTarget(PanelWindow window) {
  if (window == nullptr || !IsWindow(window)) return nullptr;
  SetPropA(window, kDropTargetProperty, window);
  return window;
}

void RevokeDropTarget(void* registration, PanelWindow window) {
  if (registration == nullptr || registration != window || !IsWindow(window)) return;
  RemovePropA(window, kDropTargetProperty);
}

bool IsDropTarget(HWND window) { return window != nullptr && GetPropA(window, kDropTargetProperty) != nullptr; }

int32_t HasDraggedObjects(const DropRecord* record, uint32_t kind) {
  if (record == nullptr || record->kind != kind || kind != kDragDrawingObjects) return 0;
  ObjectList* list = record->objects;
  return list != nullptr && CurrentHost().documents().FindList(list) != nullptr && !list->items.empty() ? 1 : 0;
}

int32_t AcceptDroppedObjects(ObjectList* list, int32_t /*reserved*/) {
  return list != nullptr && list == CurrentUi().panels().dropping() ? kResultOk : kResultRefused;
}

}  // namespace lm::host
