#include "palette/palette_selection.h"

#include <cstring>

#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_queries.h"
#include "palette/expansion_store.h"
#include "palette/palette_state.h"
#include "palette/row_cells.h"
#include "palette/row_list.h"
#include "palettekit/shapes.h"
#include "palettekit/tracker.h"
#include "sdk/services/action_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kItemListFrames = kItemListFollowers;

LayoutSelection* SelectionOf(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  return state != nullptr ? state->selection : nullptr;
}

uint32_t ModeOf(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  return state != nullptr ? state->mode : 0;
}

bool OnlyKind(DialogWindow* dialog, uint32_t kind) {
  if (ModeOf(dialog) == kind) return true;
  const LayoutSelection* list = SelectionOf(dialog);
  return list != nullptr && list->kindMask != 0 && (list->kindMask & ~kind) == 0;
}

bool IsFreeObject(ObjectRef object) {
  return Host().GetLinkedObject(object, kFieldGroup) == -1 || GetGroupKind(object) == 3;
}

// The row's item when the row is up to date.
bool CurrentRowItem(DialogWindow* dialog, int32_t row, LayoutItem* item) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  const LayoutRow copy = GetRow(dialog, row);
  if (state == nullptr || copy.stamp != state->layoutStamp) return false;
  *item = copy.item;
  return true;
}

void RedrawNameCell(DialogWindow* dialog, int32_t row) { InvalidateNameCell(dialog, row, GetRow(dialog, row).item); }

// The item a host-selected object has in the tree.
LayoutItem HostObjectItem(ObjectRef object) {
  const PageRef current = Pages().GetCurrentPage();
  PageRef page = kNoRef;
  LayerRef layer = kNoRef;
  FindPageOfObject(object, &page, &layer);
  if (PageHasLayer(current, layer) && (IsMasterPage(current) || Pages().IsLayerShared(layer) == 0))
    return {current, layer, 0, object};
  return {GetMasterPage(), layer, current, object};
}

template <typename Bits>
uint32_t CommonBits(int32_t count, Bits bits) {
  uint32_t common = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const uint32_t value = bits(i);
    if (i > 1 && value != common) return 0;
    common = value;
  }
  return common;
}

}  // namespace

uint32_t ItemKindBit(const LayoutItem& item) {
  if (item.page != 0 && IsPageItem(item)) return kKindPage;
  if (IsLayerItem(item)) return kKindLayer;
  if (IsObjectItem(item)) return kKindObject;
  return 0;
}

int32_t NewSelection(LayoutSelection** out) {
  *out = nullptr;
  MemBlock block = nullptr;
  if (const int16_t status = Host().NewMemBlock(&block, sizeof(LayoutSelection)); status != 0) return status;
  MemBlock items = nullptr;
  if (const int16_t status = Host().NewMemBlock(&items, 0); status != 0) {
    Host().FreeMemBlock(block);
    return status;
  }
  *out = static_cast<LayoutSelection*>(block);
  **out = {0, 0, static_cast<LayoutItem*>(items)};
  return 0;
}

void DisposeSelection(LayoutSelection** selection) {
  if (selection == nullptr || *selection == nullptr) return;
  MemBlock items = (*selection)->items;
  palettekit::FreeAndClear(&items);
  MemBlock block = *selection;
  palettekit::FreeAndClear(&block);
  *selection = nullptr;
}

bool FindSelectedItem(const LayoutSelection* list, const LayoutItem& item, int32_t* index) {
  if (index != nullptr) *index = -1;
  if (list == nullptr) return false;
  for (int32_t k = 0; k < list->count; ++k) {
    if (list->items[k] == item) {
      if (index != nullptr) *index = k;
      return true;
    }
  }
  return false;
}

int32_t InsertSelectedItem(LayoutSelection* list, const LayoutItem& item, int32_t position) {
  if (list == nullptr || position < 0 || position > list->count) return kResultRefused;
  MemBlock block = list->items;
  if (const int16_t status = Host().ResizeMemBlock(&block, uint32_t(list->count + 1) * sizeof(LayoutItem)); status != 0)
    return status;
  list->items = static_cast<LayoutItem*>(block);
  std::memmove(list->items + position + 1, list->items + position, size_t(list->count - position) * sizeof(LayoutItem));
  list->items[position] = item;
  ++list->count;
  list->kindMask |= ItemKindBit(item);
  return 0;
}

bool RemoveSelectedItemAt(LayoutSelection* list, int32_t position, LayoutItem* item) {
  if (list == nullptr || position < 0 || position >= list->count) return false;
  const LayoutItem removed = list->items[position];
  if (item != nullptr) *item = removed;
  std::memmove(list->items + position, list->items + position + 1,
               size_t(list->count - position - 1) * sizeof(LayoutItem));
  --list->count;
  MemBlock block = list->items;
  // Shrinking never fails in a way that matters: the block keeps its room.
  if (Host().ResizeMemBlock(&block, uint32_t(list->count) * sizeof(LayoutItem)) == 0)
    list->items = static_cast<LayoutItem*>(block);
  const uint32_t bit = ItemKindBit(removed);
  bool kept = false;
  for (int32_t k = 0; k < list->count && !kept; ++k) kept = ItemKindBit(list->items[k]) == bit;
  if (!kept) list->kindMask &= ~bit;
  return true;
}

bool RemoveSelectedItem(LayoutSelection* list, const LayoutItem& item) {
  int32_t index = -1;
  return FindSelectedItem(list, item, &index) && RemoveSelectedItemAt(list, index, nullptr);
}

int32_t SelectionCount(DialogWindow* dialog) {
  const LayoutSelection* list = SelectionOf(dialog);
  return list != nullptr ? list->count : 0;
}

bool OnlyLayersSelected(DialogWindow* dialog) { return OnlyKind(dialog, kKindLayer); }
bool OnlyPagesSelected(DialogWindow* dialog) { return OnlyKind(dialog, kKindPage); }
bool OnlyObjectsSelected(DialogWindow* dialog) { return OnlyKind(dialog, kKindObject); }

int32_t GetSelectedItem(DialogWindow* dialog, int32_t n, LayoutItem* item) {
  const LayoutSelection* list = SelectionOf(dialog);
  if (list == nullptr || n < 1 || n > list->count) {
    if (item != nullptr) *item = kNullItem;
    return 0;
  }
  const LayoutItem at = list->items[n - 1];
  if (item != nullptr) *item = at;
  const StoreStates states(GetExpansionStore(dialog));
  int32_t row = 0;
  RowOfItem(states, &row, at);
  return row;
}

bool FindSelectedIndex(DialogWindow* dialog, const LayoutItem& item, int32_t* index) {
  int32_t at = -1;
  const bool found = FindSelectedItem(SelectionOf(dialog), item, &at);
  if (index != nullptr) *index = found ? at + 1 : 0;
  return found;
}

bool IsItemSelected(DialogWindow* dialog, const LayoutItem& item) {
  return FindSelectedItem(SelectionOf(dialog), item, nullptr);
}

bool IsRowSelected(DialogWindow* dialog, int32_t row) {
  return dialog != nullptr && IsItemSelected(dialog, GetRow(dialog, row).item);
}

PageRef FirstSelectedPage(DialogWindow* dialog) {
  LayoutItem item{};
  GetSelectedItem(dialog, 1, &item);
  return item.contextPage != 0 ? item.contextPage : item.page;
}

bool CanSelectItem(DialogWindow* dialog, const LayoutItem& item) {
  const uint32_t mode = ModeOf(dialog);
  const uint32_t bit = ItemKindBit(item);
  if (mode != kPaletteMode) return bit != 0 && (mode & bit) != 0;
  if (bit == kKindObject) return !IsGuideOrSectionObject(item.object) && IsFreeObject(item.object);
  return bit != 0;
}

int32_t SelectItemAt(DialogWindow* dialog, const LayoutItem& item, int32_t position, int32_t* selected) {
  if (selected != nullptr) *selected = 0;
  LayoutSelection* list = SelectionOf(dialog);
  if (list == nullptr || !CanSelectItem(dialog, item)) return 0;
  const bool palette = ModeOf(dialog) == kPaletteMode;
  bool accepted = list->count == 0;
  if (!accepted && item.contextPage == 0) {
    const uint32_t bit = ItemKindBit(item);
    accepted = !palette || (bit == kKindLayer && OnlyLayersSelected(dialog)) ||
               (bit == kKindPage && OnlyPagesSelected(dialog)) ||
               (bit == kKindObject && OnlyObjectsSelected(dialog) && IsFreeObject(item.object));
  }
  if (!accepted) return 0;
  int32_t status = InsertSelectedItem(list, item, position - 1);
  if (status != 0) return status;
  if (selected != nullptr) *selected = 1;
  SelectionService& host = *Services().selection;
  if (palette && IsObjectItem(item) && item.page == Pages().GetCurrentPage() &&
      host.IsObjectSelected(item.object) == 0) {
    status = host.SelectObject(item.object, nullptr, 0, 1);
    if (status == 0 && StepActions().IsRecording() != 0) Host().RecordObjectSelection(item.object, 0);
  }
  return status;
}

int32_t SelectItemAtEnd(DialogWindow* dialog, const LayoutItem& item, int32_t* selected) {
  return SelectItemAt(dialog, item, SelectionCount(dialog) + 1, selected);
}

void SelectRow(DialogWindow* dialog, int32_t row, bool redraw) {
  LayoutItem item{};
  if (!CurrentRowItem(dialog, row, &item)) return;
  int32_t selected = 0;
  SelectItemAtEnd(dialog, item, &selected);
  if (selected != 0 && redraw) RedrawNameCell(dialog, row);
}

bool DeselectAt(DialogWindow* dialog, int32_t n, int32_t* row, bool keepHostSelection) {
  if (row != nullptr) *row = 0;
  LayoutItem item{};
  if (!RemoveSelectedItemAt(SelectionOf(dialog), n - 1, &item)) return false;
  if (const int32_t at = FindRowOfItem(dialog, item, 1, true); at != 0) {
    RedrawNameCell(dialog, at);
    if (row != nullptr) *row = at;
  }
  SelectionService& host = *Services().selection;
  if (ModeOf(dialog) == kPaletteMode && !keepHostSelection && IsObjectItem(item) &&
      host.IsObjectSelected(item.object) != 0) {
    host.DeselectObject(item.object);
    if (StepActions().IsRecording() != 0) Host().RecordObjectDeselection(item.object, 0);
  }
  return true;
}

bool DeselectItem(DialogWindow* dialog, const LayoutItem& item) {
  int32_t index = 0;
  return FindSelectedIndex(dialog, item, &index) && DeselectAt(dialog, index, nullptr, false);
}

void DeselectItemAndRedraw(DialogWindow* dialog, const LayoutItem& item) {
  if (!DeselectItem(dialog, item)) return;
  if (const int32_t row = FindRowOfItem(dialog, item, 1, true); row != 0) RedrawNameCell(dialog, row);
}

void DeselectRowIfCurrent(DialogWindow* dialog, int32_t row) {
  LayoutItem item{};
  if (!CurrentRowItem(dialog, row, &item)) return;
  if (DeselectItem(dialog, item)) RedrawNameCell(dialog, row);
}

void DeselectAll(DialogWindow* dialog, bool keepHostSelection) {
  for (int32_t k = SelectionCount(dialog); k > 0; --k) DeselectAt(dialog, 1, nullptr, keepHostSelection);
  if (LayoutPaletteState* state = GetPaletteState(dialog)) state->anchorRow = 0;
}

int32_t CopySelectedItems(DialogWindow* dialog, MemBlock* out) {
  *out = nullptr;
  const LayoutSelection* list = SelectionOf(dialog);
  const uint32_t bytes = list != nullptr ? uint32_t(list->count) * sizeof(LayoutItem) : 0;
  if (const int16_t status = Host().NewMemBlock(out, bytes); status != 0) return status;
  if (bytes != 0) std::memcpy(*out, list->items, bytes);
  return 0;
}

int32_t FindRowOfItem(DialogWindow* dialog, const LayoutItem& item, int32_t start, bool forward) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return 0;
  for (int32_t row = start; row >= 1 && row <= state->rowCount; row += forward ? 1 : -1) {
    if (GetRow(dialog, row).item == item) return row;
  }
  return 0;
}

int32_t FindPreviousPageRow(DialogWindow* dialog, int32_t row) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state != nullptr && row >= 1 && row <= state->rowCount) {
    for (int32_t at = row - 1; at >= 1; --at) {
      const LayoutItem item = GetRow(dialog, at).item;
      if (!IsPageItem(item) || item.page == 0) continue;
      if (!IsMasterPage(item.page) || !IsMasterItem(item)) return at;
    }
  }
  return FindRowOfItem(dialog, {Pages().GetItem(kItemListFrames, 1), 0, 0, 0}, 1, true);
}

bool SearchRows(DialogWindow* dialog, const char* text, int32_t start, bool forward, int32_t* found) {
  if (text == nullptr || text[0] == '\0' || start == 0) return false;
  const int32_t n = Host().GetListRowCount(dialog, kPaletteListItem);
  int32_t row = start;
  for (int32_t k = 0; k < n; ++k) {
    const LayoutPaletteState* state = GetPaletteState(dialog);
    if (state == nullptr) return false;
    LayoutRow copy = GetRow(dialog, row);
    if (copy.stamp != state->layoutStamp) {
      LayoutItem item{};
      if (ItemAtRow(StoreStates(GetExpansionStore(dialog)), row, &item)) {
        RefreshRow(dialog, row, item, 0);
        copy = GetRow(dialog, row);
      }
    }
    if (copy.item != kNullItem && palettekit::FindTextInText(text, copy.name, false, false)) {
      if (found != nullptr) *found = row;
      return true;
    }
    row = forward ? (row >= n ? 1 : row + 1) : (row <= 1 ? n : row - 1);
  }
  return false;
}

uint32_t HostSelectionCapabilities() {
  SelectionService& host = *Services().selection;
  return CommonBits(host.GetSelectionCount(),
                    [&](int32_t i) { return ItemCapabilities(HostObjectItem(host.GetSelectedObject(i))); });
}

uint32_t HostSelectionDropFlags(const LayoutItem& target) {
  SelectionService& host = *Services().selection;
  return CommonBits(host.GetSelectionCount(),
                    [&](int32_t i) { return DropCapabilities(HostObjectItem(host.GetSelectedObject(i)), target); });
}

uint32_t SelectionDropFlags(DialogWindow* dialog, const LayoutItem& target) {
  const LayoutSelection* list = SelectionOf(dialog);
  if (list == nullptr) return 0;
  return CommonBits(list->count, [&](int32_t i) { return DropCapabilities(list->items[i - 1], target); });
}

bool IsItemLive(const LayoutItem& item) {
  PageService& pages = Pages();
  if (pages.GetPageIndex(item.page) == 0) return false;
  if (item.layer != 0 && !PageHasLayer(item.page, item.layer)) return false;
  int32_t index = 0;
  return item.object == 0 || pages.FindObjectIndex(item.layer, item.object, &index) != 0;
}

std::vector<LayoutItem> LiveSelectedItems(DialogWindow* dialog) {
  std::vector<LayoutItem> items;
  for (int32_t n = 1, count = SelectionCount(dialog); n <= count; ++n) {
    LayoutItem item{};
    GetSelectedItem(dialog, n, &item);
    if (IsItemLive(item)) items.push_back(item);
  }
  return items;
}

}  // namespace lm::sheetdeck
