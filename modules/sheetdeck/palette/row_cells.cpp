#include "palette/row_cells.h"

#include <iterator>
#include <utility>

#include "layout_ids.h"
#include "layout_queries.h"
#include "palette/palette_state.h"
#include "platform/windows.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr LayoutColumn kNoColumn{0, 0, 1};
constexpr int16_t kHeaderTop = 17;

int32_t LayoutType() { return Host().HasActiveDocument() != 0 ? Services().document->GetLayoutType() : 0; }

bool Counts(const LayoutColumn& column, int32_t layoutType) {
  return column.shown != 0 && IsColumnApplicable(layoutType, column.itemId);
}

const LayoutColumn* WindowColumns(DialogWindow* dialog) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  return state != nullptr ? state->columns : nullptr;
}

Rect16 RowRect(DialogWindow* dialog, int32_t row) {
  Rect16 rect{};
  Host().GetListRowRect(dialog, kPaletteListItem, row, &rect);
  return rect;
}

}  // namespace

void InvalidateListRect(DialogWindow* dialog, const Rect16& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  auto window = static_cast<platform::HWND>(Host().GetDialogItemWindow(dialog, kPaletteListItem));
  if (window == nullptr) return;
  Rect16 list{};
  Host().GetDialogItemRect(dialog, kPaletteListItem, &list);
  const platform::RECT area{rect.left - list.left, rect.top - list.top, rect.right - list.left, rect.bottom - list.top};
  platform::InvalidateRect(window, &area, 1);
}

int32_t FindColumn(int32_t itemId, LayoutColumn* entry) {
  const LayoutToolData* data = ToolData();
  for (int32_t k = 0; data != nullptr && k < kColumnCount; ++k) {
    if (data->columns[k].itemId != itemId) continue;
    if (entry != nullptr) *entry = data->columns[k];
    return k;
  }
  return 0;
}

LayoutColumn GetColumnAt(int32_t index) {
  const LayoutToolData* data = ToolData();
  return data != nullptr && index >= 0 && index < kColumnCount ? data->columns[index] : kNoColumn;
}

int32_t IsColumnShown(int32_t itemId) {
  LayoutColumn entry{};
  const int32_t index = FindColumn(itemId, &entry);
  return GetColumnAt(index).itemId == itemId ? entry.shown : 0;
}

void SetColumnShown(int32_t itemId, int32_t shown) {
  LayoutToolData* data = ToolData();
  for (int32_t k = 0; data != nullptr && k < kColumnCount; ++k) {
    if (data->columns[k].itemId == itemId) data->columns[k].shown = shown;
  }
}

bool IsColumnApplicable(int32_t layoutType, int32_t itemId) {
  switch (itemId) {
    case kNameCellId:
    case kEyeColumn:
    case kLockedColumn:
    case kPrintableColumn:
    case kColorOverrideColumn: return true;
    case kMasterColumn: return layoutType != kLayoutSheets;
    case kFrameDurationColumn:
      return layoutType == kLayoutSlides && Host().HasActiveDocument() != 0 &&
             Services().document->IsAnimationDocument() != 0;
    default: return false;
  }
}

int32_t FindWindowColumn(const LayoutColumn* list, int32_t itemId, LayoutColumn* entry) {
  for (int32_t k = 0; list != nullptr && k < kColumnCount; ++k) {
    if (list[k].itemId != itemId) continue;
    if (entry != nullptr) *entry = list[k];
    return k;
  }
  return 0;
}

bool IsNameColumnAfter(const LayoutColumn* list, int32_t itemId) {
  if (list == nullptr) return false;
  bool seen = false;
  for (int32_t k = 0; k < kColumnCount; ++k) {
    if (seen && list[k].itemId == kNameCellId) return true;
    seen = seen || list[k].itemId == itemId;
  }
  return false;
}

LayoutColumn GetWindowColumnAt(const LayoutColumn* list, int32_t index) {
  return list != nullptr && index >= 0 && index < kColumnCount ? list[index] : kNoColumn;
}

LayoutColumn GetNthShownWindowColumn(const LayoutColumn* list, int32_t n) {
  for (int32_t k = 0; list != nullptr && k < kColumnCount; ++k) {
    if (list[k].shown != 0 && n-- == 0) return list[k];
  }
  return kNoColumn;
}

void SetWindowColumnShown(LayoutColumn* list, int32_t itemId, int32_t shown) {
  for (int32_t k = 0; list != nullptr && k < kColumnCount; ++k) {
    if (list[k].itemId == itemId) list[k].shown = shown;
  }
}

void SwapWindowColumns(LayoutColumn* list, int32_t i, int32_t j) {
  if (list == nullptr || i < 0 || j < 0 || i >= kColumnCount || j >= kColumnCount) return;
  std::swap(list[i], list[j]);
}

Rect16 CellRect(DialogWindow* dialog, const Rect16& row, int32_t itemId, const LayoutItem* item) {
  const int32_t column = itemId == kNameTextId ? kNameCellId : itemId;
  LayoutColumn entry{};
  const int32_t index = FindColumn(column, &entry);
  // A column that does not apply to the document has no cell either.
  const int32_t type = LayoutType();
  if (entry.itemId != column || !Counts(entry, type)) return {row.top, 0, row.bottom, 0};
  int32_t before = 0, after = 0;
  for (int32_t k = 0; k < kColumnCount; ++k) {
    const LayoutColumn other = GetColumnAt(k);
    if (k == index || !Counts(other, type)) continue;
    (k < index ? before : after) += other.width;
  }
  int32_t left = row.left, right = row.right;
  if (column == kNameCellId) {
    left += before;
    right -= after;
    if (itemId == kNameTextId && item != nullptr) left += ItemIndent(*item) + kNameTextInset;
  } else if (!IsNameColumnAfter(WindowColumns(dialog), column)) {
    right -= after;
    left = right - entry.width;
  } else {
    left += before;
    right = left + entry.width;
  }
  return {row.top, int16_t(left), row.bottom, int16_t(right)};
}

Rect16 ExpandBoxRect(DialogWindow* dialog, const Rect16& row, const LayoutItem& item) {
  const Rect16 text = CellRect(dialog, row, kNameTextId, &item);
  return {text.top, int16_t(text.left - kNameTextInset), text.bottom, int16_t(text.left - kBoxWidth)};
}

Rect16 IconRect(DialogWindow* dialog, const Rect16& row, const LayoutItem& item) {
  const Rect16 text = CellRect(dialog, row, kNameTextId, &item);
  return {text.top, int16_t(text.left - kBoxWidth), text.bottom, text.left};
}

Rect16 FrameDurationRect(DialogWindow* dialog, const Rect16& row, const LayoutItem& item) {
  return CellRect(dialog, row, kFrameDurationColumn, &item);
}

void InvalidateNameCell(DialogWindow* dialog, int32_t row, const LayoutItem& item) {
  InvalidateListRect(dialog, CellRect(dialog, RowRect(dialog, row), kNameTextId, &item));
}
void InvalidateIconCell(DialogWindow* dialog, int32_t row, const LayoutItem& item) {
  InvalidateListRect(dialog, IconRect(dialog, RowRect(dialog, row), item));
}
void InvalidateExpandBox(DialogWindow* dialog, int32_t row, const LayoutItem& item) {
  InvalidateListRect(dialog, ExpandBoxRect(dialog, RowRect(dialog, row), item));
}
void InvalidateFrameDurationCell(DialogWindow* dialog, int32_t row, const LayoutItem& item) {
  InvalidateListRect(dialog, FrameDurationRect(dialog, RowRect(dialog, row), item));
}
void InvalidateColumnCell(DialogWindow* dialog, int32_t row, int32_t itemId) {
  InvalidateListRect(dialog, CellRect(dialog, RowRect(dialog, row), itemId, nullptr));
}

int16_t HitTestRowCells(DialogWindow* dialog, int32_t row, int32_t h, int32_t v) {
  const Rect16 rect = RowRect(dialog, row);
  const LayoutItem item = GetRow(dialog, row).item;
  const Rect16 cells[] = {
      ExpandBoxRect(dialog, rect, item),
      CellRect(dialog, rect, kNameTextId, &item),
      CellRect(dialog, rect, kMasterColumn, &item),
      CellRect(dialog, rect, kEyeColumn, &item),
      CellRect(dialog, rect, kLockedColumn, &item),
      CellRect(dialog, rect, kPrintableColumn, &item),
      CellRect(dialog, rect, kColorOverrideColumn, &item),
      IconRect(dialog, rect, item),
  };
  for (int16_t k = 0; k < int16_t(std::size(cells)); ++k) {
    if (cells[k].left < cells[k].right && PointInShortRect(cells[k], h, v)) return int16_t(k + 1);
  }
  return kPartNone;
}

void LayoutColumnHeaders(DialogWindow* dialog) {
  Rect16 list{};
  Host().GetDialogItemRect(dialog, kPaletteListItem, &list);
  int32_t x = list.right - 2;
  if (list.left == x) return;
  const int32_t type = LayoutType();
  for (int32_t k = kColumnCount - 1; k >= 0; --k) {
    const LayoutColumn column = GetColumnAt(k);
    if (column.itemId == kNameCellId) continue;
    if (!Counts(column, type)) {
      Host().HideDialogItem(dialog, column.itemId);
      continue;
    }
    x -= column.width;
    Rect16 header{};
    Host().GetDialogItemRect(dialog, column.itemId, &header);
    if (header.left != x) Host().HideDialogItem(dialog, column.itemId);
    const Rect16 moved{kHeaderTop, int16_t(x), int16_t(kHeaderTop + header.bottom - header.top),
                       int16_t(x + header.right - header.left)};
    Host().MoveDialogItem(dialog, column.itemId, &moved);
    Host().ShowDialogItem(dialog, column.itemId);
  }
}

}  // namespace lm::sheetdeck
