#include "row_table.h"

#include <algorithm>
#include <cstring>

#include "outline.h"
#include "palette_state.h"
#include "palettekit/list_geometry.h"
#include "sdk/services/action_service.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "step_description.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

constexpr int16_t kDialogColumnWidth = 20, kCellSpan = 20, kTextRightMargin = 10;

SequenceRow* RowBlock(DialogWindow* dialog, uint32_t* count) {
  PaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->rows == nullptr) {
    *count = 0;
    return nullptr;
  }
  *count = Host().GetBlockSize(state->rows) / uint32_t(sizeof(SequenceRow));
  return static_cast<SequenceRow*>(state->rows);
}

bool IsCompoundType(uint32_t type) {
  return type == kTypeLayer || type == kTypePath || type == kTypeRect || type == kTypeArray;
}

bool InRect16(const Rect16& r, Point16 p) { return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right; }

// The parent path's last index cleared: the ancestor one level up.
ItemPath Ancestor(const ItemPath& path, uint32_t level) {
  ItemPath up{};
  uint32_t* to[] = {&up.set, &up.sequence, &up.step, &up.item, &up.line};
  const uint32_t from[] = {path.set, path.sequence, path.step, path.item, path.line};
  for (uint32_t i = 0; i < level; ++i) *to[i] = from[i];
  return up;
}

// The item row's key and type, and with a text its display line.
int32_t DescribeItemRow(DialogWindow* dialog, const ItemPath& path, Step step, uint32_t* key, uint32_t* type,
                        char* text, int32_t maxLength) {
  PaletteState* state = GetPaletteState(dialog);
  OutlineNode* node = nullptr;
  FindNode(*state->outline, ItemPath{path.set, path.sequence, path.step, 0, 0}, &node);
  if (node == nullptr || node->Kind() != kStepNodeKind) return kNotFound;
  const int32_t position = static_cast<OutlineStepNode*>(node)->ItemAt(path.item);
  if (position < 0) return kNotFound;
  const int32_t sub = path.line > 0 ? int32_t(path.line) : 0;
  return DescribeStepItem(step, position, sub, key, type, text, maxLength);
}

bool UpdateRowMarks(DialogWindow* dialog, SequenceRow& row, const ItemPath& path, const ItemRef& ref) {
  PaletteState& state = *GetPaletteState(dialog);
  OutlineNodeList& outline = *state.outline;
  SequenceRow marks = row;
  marks.expandState = GetNodeState(outline, path);
  marks.selected = IsPathSelected(dialog, path) ? 1 : 0;
  const uint32_t level = GetItemLevel(ref);
  for (uint32_t k = 0; k < 5; ++k) {
    marks.lineFlags[k] = 0;
    if (k + 1 >= level) continue;
    bool first = false, last = false;
    GetEdgeFlags(outline, Ancestor(path, k + 1), &first, &last);
    marks.lineFlags[k] = last ? kLineLastChild : kLineSiblingsFollow;
  }
  bool first = false, last = false;
  GetEdgeFlags(outline, path, &first, &last);
  marks.isFirst = first ? 1 : 0;
  marks.isLast = last ? 1 : 0;
  uint32_t dialogState = kStateNone, enableState = kStateNone;
  switch (GetItemLevel(ref)) {
    case LevelSet:
      GetSetDialogState(ref.set, &dialogState);
      GetSetEnableState(ref.set, &enableState);
      break;
    case LevelSequence:
      GetSequenceDialogState(ref.sequence, &dialogState);
      GetSequenceEnableState(ref.sequence, &enableState);
      break;
    case LevelStep:
      dialogState = uint32_t(S().GetStepDialogMode(ref.step));
      GetStepEnableState(ref.step, &enableState);
      break;
    default: break;
  }
  marks.dialogState = dialogState;
  marks.enableState = enableState;
  const bool changed = std::memcmp(&marks, &row, sizeof row) != 0;
  row = marks;
  return changed;
}

struct RowWalk {
  DialogWindow* dialog;
  bool tree;
  uint32_t written = 0;  // the last row written

  int32_t Row(const ItemRef& ref, const ItemPath& path, uint32_t r, uint32_t* last) {
    *last = r;
    uint32_t count = 0;
    SequenceRow* rows = RowBlock(dialog, &count);
    if (r > count || r == 0) return 0;
    SequenceRow row = rows[r - 1];
    bool changed = false;
    if (!ItemRefEquals(row.ref, ref)) {
      row.ref = ref;
      changed = true;
    }
    char text[256] = {};
    int32_t status = 0;
    const ItemLevel level = GetItemLevel(ref);
    if (level == LevelSet) S().GetSetName(ref.set, 255, text);
    if (level == LevelSequence) S().GetSequenceName(ref.sequence, 255, text);
    if (level == LevelStep) S().GetStepName(ref.step, 255, text);
    if (level == LevelParameter || level == LevelParameterLine) {
      uint32_t key = 0, type = 0;
      status = DescribeItemRow(dialog, path, ref.step, &key, &type, text, 255);
      // A step item that cannot be described keeps its row, without a value.
      if (status != 0) text[0] = 0;
    }
    text[255] = 0;
    if (std::strncmp(text, row.name, 255) != 0) {
      std::memcpy(row.name, text, sizeof text);
      changed = true;
    }
    changed = UpdateRowMarks(dialog, row, path, ref) || changed;
    if (!ItemPathEquals(row.path, path)) changed = true;
    row.path = path;
    rows[r - 1] = row;
    written = std::max(written, r);
    if (changed) Host().InvalidateListRow(dialog, kListItem, int32_t(r));
    if (status != 0 || !tree || row.expandState != kNodeOpen) return status;
    return Children(ref, path, r, last);
  }

  int32_t Children(const ItemRef& ref, const ItemPath& path, uint32_t r, uint32_t* last) {
    uint32_t children = 0;
    CountChildren(*GetPaletteState(dialog)->outline, path, &children);
    uint32_t next = r + 1;
    int32_t status = 0;
    const ItemLevel level = GetItemLevel(ref);
    for (uint32_t i = 1; i <= children && status == 0; ++i) {
      ItemRef child = ref;
      ItemPath at = path;
      if (level == LevelSet) {
        child.sequence = S().GetSequenceAt(ref.set, i);
        at.sequence = i;
      } else if (level == LevelSequence) {
        child.step = S().GetStepAt(ref.sequence, i);
        at.step = i;
      } else if (level == LevelStep) {
        at.item = i;
        uint32_t key = 0, type = 0;
        status = DescribeItemRow(dialog, at, ref.step, &key, &type, nullptr, 0);
        if (status != 0) break;
        child.itemKey = int32_t(key);
        child.itemType = type;
      } else if (level == LevelParameter) {
        if (!IsCompoundType(ref.itemType)) {
          if (!IsShownItemType(ref.itemType)) status = kNotFound;
          break;
        }
        child.isLine = 1;
        at.line = i;
      } else {
        break;
      }
      uint32_t end = next;
      status = Row(child, at, next, &end);
      *last = end;
      next = end + 1;
    }
    return status;
  }
};

uint32_t NeededRows(DialogWindow* dialog, bool tree) {
  uint32_t need = 0;
  if (tree) {
    OutlineNodeList& outline = *GetPaletteState(dialog)->outline;
    for (uint32_t i = 0; i < outline.Count(); ++i) {
      if (const OutlineNode* node = outline.Node(i)) need += node->CountRows(true);
    }
    return need;
  }
  const uint32_t sets = uint32_t(S().CountSets());
  for (uint32_t i = 1; i <= sets; ++i) need += uint32_t(S().CountSequences(S().GetSetAt(i)));
  return need;
}

// Sets the block and the list to `need` rows, redrawing what went or came.
int32_t ResizeRows(DialogWindow* dialog, uint32_t need) {
  PaletteState& state = *GetPaletteState(dialog);
  uint32_t have = 0;
  RowBlock(dialog, &have);
  if (need != have) {
    if (state.rows == nullptr) return 0;
    MemBlock block = state.rows;
    if (const int16_t status = Host().ResizeMemBlock(&block, need * uint32_t(sizeof(SequenceRow))); status != 0)
      return status;
    state.rows = block;
    for (uint32_t r = have; r < need; ++r) static_cast<SequenceRow*>(block)[r] = SequenceRow{};
  }
  const int32_t old = Host().GetListRowCount(dialog, kListItem);
  if (int32_t(need) == old) return 0;
  for (int32_t r = old; r > int32_t(need); --r) Host().InvalidateListRow(dialog, kListItem, r);
  Host().SetListRowCount(dialog, kListItem, int32_t(need));
  int32_t first = 0, lastShown = 0;
  palettekit::GetVisibleListRange(dialog, kListItem, &first, &lastShown);
  for (int32_t r = int32_t(need); r > old; --r) {
    if (r >= first && r <= lastShown) Host().InvalidateListRow(dialog, kListItem, r);
  }
  return 0;
}

}  // namespace

int32_t RebuildRows(DialogWindow* dialog) {
  PaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->outline == nullptr || Suite() == nullptr) return kNotFound;
  const bool tree = state->viewMode != kViewButtons;
  if (const int32_t status = ResizeRows(dialog, NeededRows(dialog, tree)); status != 0) return status;
  RowWalk walk{dialog, tree};
  int32_t status = 0;
  uint32_t next = 1;
  if (tree) {
    const uint32_t sets = state->outline->Count();
    for (uint32_t i = 1; i <= sets && status == 0; ++i) {
      ItemRef ref{};
      ref.set = S().GetSetAt(i);
      uint32_t last = next;
      status = walk.Row(ref, ItemPath{i, 0, 0, 0, 0}, next, &last);
      next = last + 1;
    }
  } else {
    const uint32_t sets = uint32_t(S().CountSets());
    for (uint32_t i = 1; i <= sets; ++i) {
      Set set = S().GetSetAt(i);
      const uint32_t sequences = uint32_t(S().CountSequences(set));
      for (uint32_t j = 1; j <= sequences; ++j) {
        ItemRef ref{};
        ref.set = set;
        ref.sequence = S().GetSequenceAt(set, j);
        uint32_t last = next;
        walk.Row(ref, ItemPath{i, j, 0, 0, 0}, next, &last);
        next = last + 1;
      }
    }
  }
  // No row may name what the walk did not reach: the table ends where it stopped.
  if (status != 0) ResizeRows(dialog, walk.written);
  return status;
}

void RowsChanged(DialogWindow* dialog) {
  RebuildRows(dialog);
  Host().UpdateDialogItem(dialog, kListItem);
}

uint32_t RowCount(DialogWindow* dialog) {
  uint32_t count = 0;
  RowBlock(dialog, &count);
  return count;
}

int32_t GetRow(DialogWindow* dialog, uint32_t row, SequenceRow* out) {
  uint32_t count = 0;
  SequenceRow* rows = RowBlock(dialog, &count);
  if (row == 0 || row > count || out == nullptr) return kNotFound;
  *out = rows[row - 1];
  return 0;
}

int32_t PutRow(DialogWindow* dialog, uint32_t row, const SequenceRow& in) {
  uint32_t count = 0;
  SequenceRow* rows = RowBlock(dialog, &count);
  if (row == 0 || row > count) return kNotFound;
  rows[row - 1] = in;
  return 0;
}

static void MarkRow(DialogWindow* dialog, uint32_t row, uint32_t selected) {
  SequenceRow record{};
  if (GetRow(dialog, row, &record) != 0) return;
  record.selected = selected;
  PutRow(dialog, row, record);
  Host().InvalidateListRow(dialog, kListItem, int32_t(row));
  Host().UpdateDialogItem(dialog, kListItem);
}

void MarkRowSelected(DialogWindow* dialog, uint32_t row) { MarkRow(dialog, row, 1); }
void MarkRowUnselected(DialogWindow* dialog, uint32_t row) { MarkRow(dialog, row, 0); }

void GetColumnRect(int32_t column, const Rect16& row, Rect16* out) {
  if (out == nullptr) return;
  *out = row;
  const int16_t dialogLeft = int16_t(row.right - 2 * kDialogColumnWidth);
  const int16_t enableLeft = int16_t(row.right - kDialogColumnWidth);
  if (column == 1) out->right = dialogLeft;
  if (column == 2) out->left = dialogLeft, out->right = enableLeft;
  if (column == 3) out->left = enableLeft;
}

void GetCellRect(int32_t cell, const Rect16& column, Rect16* out, const ItemRef& ref) {
  if (out == nullptr) return;
  *out = column;
  const int16_t box = int16_t(column.left + GetLevelIndent(ref));
  if (cell == 1) out->left = box, out->right = int16_t(box + kCellSpan);
  if (cell == 2) out->left = int16_t(box + kCellSpan), out->right = int16_t(box + 2 * kCellSpan);
  if (cell == 3) out->left = int16_t(box + 2 * kCellSpan), out->right = int16_t(column.right - kTextRightMargin);
}

int32_t HitTestRowColumns(const Rect16& row, Point16 point) {
  for (int32_t column = 1; column <= 3; ++column) {
    Rect16 rect{};
    GetColumnRect(column, row, &rect);
    if (InRect16(rect, point)) return column;
  }
  return 0;
}

int32_t HitTestRowCells(DialogWindow* dialog, uint32_t row, Point16 point) {
  SequenceRow record{};
  if (GetRow(dialog, row, &record) != 0) return 0;
  Rect16 rect{}, column{};
  Host().GetListRowRect(dialog, kListItem, int32_t(row), &rect);
  GetColumnRect(1, rect, &column);
  for (int32_t cell = 1; cell <= 3; ++cell) {
    Rect16 r{};
    GetCellRect(cell, column, &r, record.ref);
    if (InRect16(r, point)) return cell;
  }
  return 0;
}

// --- the selection

static RecordArray<ItemPath>* SelectionOf(DialogWindow* dialog) {
  PaletteState* state = GetPaletteState(dialog);
  return state != nullptr ? state->selection : nullptr;
}

bool IsPathSelected(DialogWindow* dialog, const ItemPath& path) {
  const RecordArray<ItemPath>* selection = SelectionOf(dialog);
  if (selection == nullptr) return false;
  return std::any_of(selection->begin(), selection->end(),
                     [&](const ItemPath& entry) { return ItemPathEquals(entry, path); });
}

int32_t SelectPath(DialogWindow* dialog, const ItemPath& path) {
  RecordArray<ItemPath>* selection = SelectionOf(dialog);
  if (selection == nullptr) return kNotFound;
  if (IsPathSelected(dialog, path)) return 0;
  if (!selection->empty() && ItemLevel(GetPathDepth(&path) + 1) != ItemLevel(GetPathDepth(&selection->front()) + 1))
    return 0;
  try {
    selection->push_back(path);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

int32_t DeselectPath(DialogWindow* dialog, const ItemPath& path) {
  RecordArray<ItemPath>* selection = SelectionOf(dialog);
  if (selection == nullptr) return kNotFound;
  for (size_t i = 0; i < selection->size(); ++i) {
    if (ItemPathEquals((*selection)[i], path)) {
      selection->erase(selection->begin() + std::ptrdiff_t(i));
      break;
    }
  }
  return 0;
}

void ClearSelection(DialogWindow* dialog) {
  if (RecordArray<ItemPath>* selection = SelectionOf(dialog)) selection->clear();
}

uint32_t CountSelected(DialogWindow* dialog) {
  const RecordArray<ItemPath>* selection = SelectionOf(dialog);
  return selection != nullptr ? uint32_t(selection->size()) : 0;
}

int32_t GetSelectedPath(DialogWindow* dialog, uint32_t index, ItemPath* out) {
  const RecordArray<ItemPath>* selection = SelectionOf(dialog);
  if (selection == nullptr || out == nullptr || index >= selection->size()) return kNotFound;
  *out = (*selection)[index];
  return 0;
}

int32_t CopySelection(DialogWindow* dialog, RecordArray<ItemPath>* out) {
  const RecordArray<ItemPath>* selection = SelectionOf(dialog);
  if (selection == nullptr || out == nullptr) return kNotFound;
  try {
    out->insert(out->end(), selection->begin(), selection->end());
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

int32_t GetSelectedRefs(DialogWindow* dialog, RecordArray<ItemRef>* out) {
  const RecordArray<ItemPath>* selection = SelectionOf(dialog);
  if (selection == nullptr || out == nullptr) return kNotFound;
  if (const int32_t status = MakeItemRefs(out, *selection); status != 0) return status;
  // A path that names an item no longer there (its reference stops short
  // of its depth) is a stale selection: no command may act on its parent.
  for (size_t i = 0; i < out->size(); ++i) {
    const uint32_t depth = std::min<uint32_t>(GetPathDepth(&(*selection)[i]) + 1, LevelStep);
    if (GetItemLevel((*out)[i]) < depth || (*out)[i].set == nullptr) return kNotFound;
  }
  return 0;
}

ItemLevel SelectionLevel(DialogWindow* dialog) {
  RecordArray<ItemRef> refs;
  if (GetSelectedRefs(dialog, &refs) != 0 || refs.empty()) return LevelNone;
  return GetCommonLevel(refs);
}

void SelectRowRange(DialogWindow* dialog, uint32_t from, uint32_t to) {
  const int32_t step = from <= to ? 1 : -1;
  for (int64_t r = from;; r += step) {
    SequenceRow row{};
    if (GetRow(dialog, uint32_t(r), &row) == 0) SelectPath(dialog, row.path);
    if (r == int64_t(to)) break;
  }
}

int32_t ApplyClickSelection(DialogWindow* dialog, uint32_t action, uint32_t row) {
  SequenceRow record{};
  if (GetRow(dialog, row, &record) != 0) return kNotFound;
  switch (action) {
    case kClickExtend: {
      uint32_t anchor = row;
      ItemPath first{};
      if (GetSelectedPath(dialog, 0, &first) == 0) {
        FindRowOfPath(dialog, first, &anchor);
        if (anchor == 0) anchor = row;
      }
      SelectRowRange(dialog, anchor, row);
      return 0;
    }
    case kClickAdd: return SelectPath(dialog, record.path);
    case kClickOnly: ClearSelection(dialog); return SelectPath(dialog, record.path);
    case kClickRemove: return DeselectPath(dialog, record.path);
    default: return 0;
  }
}

int32_t FindRowOfPath(DialogWindow* dialog, const ItemPath& path, uint32_t* row) {
  PaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || row == nullptr) return kNotFound;
  return FindRowNumber(*state->outline, path, true, row);
}

}  // namespace lm::sequencer
