// The cells of a palette row: the plus/minus box, the icon box and the name
// inside the name cell, and the picture columns (frame duration, master,
// eye, lock, printable, colour override). Widths and visibility come from
// the module-wide column table, the side of the name a column lies on from
// the window's own column order.
#pragma once

#include <cstdint>

#include "layout_items.h"
#include "layout_tool_data.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

enum ColumnId : int32_t {
  kNameCellId = 632,
  kNameTextId = 631,  // the text inside the name cell
  kFrameDurationColumn = 597,
  kMasterColumn = 590,
  kEyeColumn = 104,
  kLockedColumn = 330,
  kPrintableColumn = 340,
  kColorOverrideColumn = 350,
};
inline constexpr int32_t kBoxWidth = 15;       // the plus/minus box and the icon box
inline constexpr int32_t kNameTextInset = 30;  // both boxes lie left of the name text

// Part codes of HitTestRowCells.
enum RowPart : int16_t {
  kPartNone = 0,
  kPartExpandBox,
  kPartName,
  kPartMaster,
  kPartEye,
  kPartLocked,
  kPartPrintable,
  kPartColorOverride,
  kPartIcon,
};

// --- the module-wide table
int32_t FindColumn(int32_t itemId, LayoutColumn* entry);
LayoutColumn GetColumnAt(int32_t index);
int32_t IsColumnShown(int32_t itemId);
void SetColumnShown(int32_t itemId, int32_t shown);
bool IsColumnApplicable(int32_t layoutType, int32_t itemId);

// --- a window's list (kColumnCount entries, or null)
int32_t FindWindowColumn(const LayoutColumn* list, int32_t itemId, LayoutColumn* entry);
bool IsNameColumnAfter(const LayoutColumn* list, int32_t itemId);
LayoutColumn GetWindowColumnAt(const LayoutColumn* list, int32_t index);
LayoutColumn GetNthShownWindowColumn(const LayoutColumn* list, int32_t n);
void SetWindowColumnShown(LayoutColumn* list, int32_t itemId, int32_t shown);
void SwapWindowColumns(LayoutColumn* list, int32_t i, int32_t j);

// --- cells of a row rectangle; a hidden column gives an empty cell
Rect16 CellRect(DialogWindow* dialog, const Rect16& row, int32_t itemId, const LayoutItem* item);
Rect16 ExpandBoxRect(DialogWindow* dialog, const Rect16& row, const LayoutItem& item);
Rect16 IconRect(DialogWindow* dialog, const Rect16& row, const LayoutItem& item);
Rect16 FrameDurationRect(DialogWindow* dialog, const Rect16& row, const LayoutItem& item);

// Marks a rectangle of the list (dialog coordinates) for drawing again.
void InvalidateListRect(DialogWindow* dialog, const Rect16& rect);
// Each marks only its cell of the row for drawing again.
void InvalidateNameCell(DialogWindow* dialog, int32_t row, const LayoutItem& item);
void InvalidateIconCell(DialogWindow* dialog, int32_t row, const LayoutItem& item);
void InvalidateExpandBox(DialogWindow* dialog, int32_t row, const LayoutItem& item);
void InvalidateFrameDurationCell(DialogWindow* dialog, int32_t row, const LayoutItem& item);
void InvalidateColumnCell(DialogWindow* dialog, int32_t row, int32_t itemId);

int16_t HitTestRowCells(DialogWindow* dialog, int32_t row, int32_t h, int32_t v);
void LayoutColumnHeaders(DialogWindow* dialog);

}  // namespace lm::sheetdeck
