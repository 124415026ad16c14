// The palette's own selection of rows: LayoutItems in the order they were
// selected, of one kind at a time, kept in step with the host's object
// selection in the floating palette; and the searches over the rows.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_items.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// kindMask bits of the listed items.
enum SelectionKind : uint32_t { kKindPage = 1, kKindLayer = 2, kKindObject = 4 };
uint32_t ItemKindBit(const LayoutItem& item);

// Kept in a host block; `items` is a host block of exactly `count` items.
struct LayoutSelection {
  uint32_t kindMask;
  int32_t count;
  LayoutItem* items;
};

// 0, or the host's block error with *out null.
int32_t NewSelection(LayoutSelection** out);
void DisposeSelection(LayoutSelection** selection);

// List operations; positions count from 0.
bool FindSelectedItem(const LayoutSelection* list, const LayoutItem& item, int32_t* index);
int32_t InsertSelectedItem(LayoutSelection* list, const LayoutItem& item, int32_t position);
bool RemoveSelectedItemAt(LayoutSelection* list, int32_t position, LayoutItem* item);
bool RemoveSelectedItem(LayoutSelection* list, const LayoutItem& item);

// Window operations; n and rows count from 1.
int32_t SelectionCount(DialogWindow* dialog);
bool OnlyLayersSelected(DialogWindow* dialog);
bool OnlyPagesSelected(DialogWindow* dialog);
bool OnlyObjectsSelected(DialogWindow* dialog);
// The row of the n-th selected item in the current tree, 0 when it has none;
// *item is the null item for n outside 1..count.
int32_t GetSelectedItem(DialogWindow* dialog, int32_t n, LayoutItem* item);
bool FindSelectedIndex(DialogWindow* dialog, const LayoutItem& item, int32_t* index);
bool IsItemSelected(DialogWindow* dialog, const LayoutItem& item);
bool IsRowSelected(DialogWindow* dialog, int32_t row);
PageRef FirstSelectedPage(DialogWindow* dialog);
bool CanSelectItem(DialogWindow* dialog, const LayoutItem& item);
int32_t SelectItemAt(DialogWindow* dialog, const LayoutItem& item, int32_t position, int32_t* selected);
int32_t SelectItemAtEnd(DialogWindow* dialog, const LayoutItem& item, int32_t* selected);
void SelectRow(DialogWindow* dialog, int32_t row, bool redraw);
bool DeselectAt(DialogWindow* dialog, int32_t n, int32_t* row, bool keepHostSelection);
bool DeselectItem(DialogWindow* dialog, const LayoutItem& item);
void DeselectItemAndRedraw(DialogWindow* dialog, const LayoutItem& item);
void DeselectRowIfCurrent(DialogWindow* dialog, int32_t row);
void DeselectAll(DialogWindow* dialog, bool keepHostSelection);
inline void ClearSelection(DialogWindow* dialog) { DeselectAll(dialog, false); }
// Whether the item still names something of the document: a selection can
// outlive what it held.
bool IsItemLive(const LayoutItem& item);
// The selected items that are still live, in selection order.
std::vector<LayoutItem> LiveSelectedItems(DialogWindow* dialog);
// A new host block holding a copy of the selected items (the caller's).
int32_t CopySelectedItems(DialogWindow* dialog, MemBlock* out);

// The first row from `start` (downwards, or upwards when !forward) whose
// item is `item`; 0 when none.
int32_t FindRowOfItem(DialogWindow* dialog, const LayoutItem& item, int32_t start, bool forward);
int32_t FindPreviousPageRow(DialogWindow* dialog, int32_t row);
// Finds a row whose name holds `text` in any letter case, from `start` on,
// wrapping round the list's ends.
bool SearchRows(DialogWindow* dialog, const char* text, int32_t start, bool forward, int32_t* found);

// Capability bits common to every item (0 when they differ or none is given).
uint32_t HostSelectionCapabilities();
uint32_t HostSelectionDropFlags(const LayoutItem& target);
uint32_t SelectionDropFlags(DialogWindow* dialog, const LayoutItem& target);

}  // namespace lm::sheetdeck
