// Items that a dialog gains and loses while it runs, and radio groups. A page
// that a module lays out from a file it reads is made of these; the user and
// the script reach them as they reach the template's items.
#include <algorithm>

#include "host/broker.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/dialog_items.h"
#include "ui_internal.h"
#include "ui_windows.h"

namespace lm::host {
namespace {

bool KnownKind(int32_t kind) { return kind >= 0 && kind <= int32_t(DialogItemKind::kDrawnList); }

}  // namespace

DialogItem* AddDialogItem(DialogWindow* window, int32_t id, DialogItemKind kind, const Rect16& rect, const char* text) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr || id == 0 || id < INT16_MIN + 1 || id > INT16_MAX || live->Item(id) != nullptr) return nullptr;
  DialogItem made;
  made.id = int16_t(id);
  made.kind = kind;
  made.rect = rect;
  made.text = text ? text : "";
  // A removed item's place is taken again, so pages shown one after another do not grow the dialog.
  auto slot = std::find_if(live->items.begin(), live->items.end(),
                           [](const DialogItem& item) { return item.id == kRemovedItem; });
  DialogItem& item = slot != live->items.end() ? (*slot = std::move(made)) : live->items.emplace_back(std::move(made));
  RemakeItemWindow(*live, item);
  return &item;
}

namespace {

uint8_t NewDialogItem(DialogWindow* window, int32_t item, int32_t kind, const Rect16* rect, const char* text) {
  if (rect == nullptr || !KnownKind(kind)) return 0;
  return AddDialogItem(window, item, DialogItemKind(kind), *rect, text) != nullptr ? 1 : 0;
}

uint8_t NewDialogPushButton(DialogWindow* window, int32_t item, const char* label, int16_t x, int16_t y, int16_t height,
                            int16_t width) {
  const Rect16 rect{y, x, int16_t(y + std::max<int16_t>(height, 0)), int16_t(x + std::max<int16_t>(width, 0))};
  return AddDialogItem(window, item, DialogItemKind::kButton, rect, label) != nullptr ? 1 : 0;
}

void DisposeDialogItem(DialogWindow* window, int32_t id) {
  DialogWindow* live = CurrentUi().Live(window);
  DialogItem* item = live ? live->Item(id) : nullptr;
  if (item == nullptr) return;
  if (item->ownsSource) CurrentUi().DisposeNode(item->source);
  if (item->window != nullptr) platform::DestroyWindow(item->window);
  *item = DialogItem{};
  item->id = kRemovedItem;
  item->visible = false;
  if (live->focus == id) live->focus = 0;
}

void SetRadioGroup(DialogWindow* window, int32_t first, int32_t last, int32_t checked) {
  DialogWindow* live = CurrentUi().Live(window);
  if (live == nullptr || first > last || first < INT16_MIN + 1 || last > INT16_MAX) return;
  // A button belongs to one group: a group given again replaces what overlaps it.
  std::erase_if(live->radioGroups,
                [&](const DialogWindow::RadioGroup& group) { return group.first <= last && group.last >= first; });
  live->radioGroups.push_back({int16_t(first), int16_t(last)});
  for (int32_t id = first; id <= last; ++id) {
    DialogItem* item = live->Item(id);
    if (item == nullptr || item->kind != DialogItemKind::kRadio) continue;
    item->value = id == checked ? 1.0 : 0.0;
    PushItem(*live, *item);
  }
}

DialogItemsSuite gDialogItemsSuite = {NewDialogItem, NewDialogPushButton, DisposeDialogItem, SetRadioGroup};

}  // namespace

void CheckRadio(DialogWindow& window, DialogItem& item) {
  item.value = 1.0;
  PushItem(window, item);
  for (const DialogWindow::RadioGroup& group : window.radioGroups) {
    if (item.id < group.first || item.id > group.last) continue;
    for (int32_t id = group.first; id <= group.last; ++id) {
      DialogItem* other = window.Item(id);
      if (other == nullptr || other == &item || other->kind != DialogItemKind::kRadio || other->value == 0.0) continue;
      other->value = 0.0;
      PushItem(window, *other);
    }
  }
}

void PublishDialogItemsSuite(Host& host) {
  host.broker().PublishHostSuite(kDialogItemsSuiteName, kDialogItemsSuiteVersion, &gDialogItemsSuite,
                                 sizeof(DialogItemsSuite) / sizeof(SuiteProc));
}

}  // namespace lm::host
