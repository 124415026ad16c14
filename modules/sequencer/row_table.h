// The Sequences list's rows: a flattened copy of the visible outline (or one
// button row per sequence), rebuilt by one walk over the model after every
// change, read by number by the drawing, tip and click code; the row and
// cell geometry with its hit tests, and the selection of paths.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/geometry.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

struct SequenceRow {
  char name[256];
  uint32_t selected;
  uint32_t expandState;
  uint32_t lineFlags[5];  // per ancestor level: 1 later siblings follow, 2 last child
  uint32_t isLast;
  uint32_t isFirst;
  uint32_t dialogState;
  uint32_t enableState;
  ItemRef ref;
  ItemPath path;
};

inline constexpr uint32_t kLineSiblingsFollow = 1, kLineLastChild = 2;

// Makes the rows and the list match the model; only rows whose content
// changed, appeared or went are redrawn. A walk that fails leaves the list
// with the rows it wrote and answers the failure.
int32_t RebuildRows(DialogWindow* dialog);
// RebuildRows, then the list is drawn again at once.
void RowsChanged(DialogWindow* dialog);
uint32_t RowCount(DialogWindow* dialog);
// 0, or -1 for row 0 or one past the table.
int32_t GetRow(DialogWindow* dialog, uint32_t row, SequenceRow* out);
int32_t PutRow(DialogWindow* dialog, uint32_t row, const SequenceRow& in);
void MarkRowSelected(DialogWindow* dialog, uint32_t row);
void MarkRowUnselected(DialogWindow* dialog, uint32_t row);

// Column 1 name, 2 dialog, 3 enable; cells of the name column 1 box,
// 2 icon, 3 text. Edges belong to the rectangle.
void GetColumnRect(int32_t column, const Rect16& row, Rect16* out);
void GetCellRect(int32_t cell, const Rect16& column, Rect16* out, const ItemRef& ref);
int32_t HitTestRowColumns(const Rect16& row, Point16 point);
int32_t HitTestRowCells(DialogWindow* dialog, uint32_t row, Point16 point);

int32_t SelectPath(DialogWindow* dialog, const ItemPath& path);
int32_t DeselectPath(DialogWindow* dialog, const ItemPath& path);
void ClearSelection(DialogWindow* dialog);
uint32_t CountSelected(DialogWindow* dialog);
int32_t GetSelectedPath(DialogWindow* dialog, uint32_t index, ItemPath* out);
bool IsPathSelected(DialogWindow* dialog, const ItemPath& path);
int32_t CopySelection(DialogWindow* dialog, RecordArray<ItemPath>* out);
int32_t GetSelectedRefs(DialogWindow* dialog, RecordArray<ItemRef>* out);
ItemLevel SelectionLevel(DialogWindow* dialog);
void SelectRowRange(DialogWindow* dialog, uint32_t from, uint32_t to);
int32_t ApplyClickSelection(DialogWindow* dialog, uint32_t action, uint32_t row);
// The tree row of the path; past a collapsed ancestor the number of rows shown.
int32_t FindRowOfPath(DialogWindow* dialog, const ItemPath& path, uint32_t* row);

}  // namespace lm::sequencer
