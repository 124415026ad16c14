#include "palette_drag.h"

#include "outline_state.h"
#include "palette_buttons.h"
#include "palette_state.h"
#include "palettekit/list_geometry.h"
#include "registry.h"
#include "row_table.h"
#include "selection_commands.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

void RedrawRow(DialogWindow* palette, int32_t row) {
  if (row > 0) Host().InvalidateListRow(palette, kListItem, row);
}

// The drop marker follows the row under the pointer and its half.
void TrackDropTarget(DialogWindow* palette, const ListRowRecord& record) {
  PaletteState& state = *GetPaletteState(palette);
  const int32_t above = IsUpperHalf(record.rect.top, record.rect.bottom, record.point.v) ? 1 : 0;
  bool changed = false;
  if (above != state.dropAbove) {
    state.dropAbove = above;
    RedrawRow(palette, record.row);
    changed = true;
  }
  if (record.row != state.dropRow) {
    RedrawRow(palette, state.dropRow);
    state.dropRow = record.row;
    RedrawRow(palette, record.row);
    changed = true;
  }
  if (changed) Host().UpdateDialogItem(palette, kListItem);
}

// Where dropped items go: their new parent and the position in it, taken
// before any of them leaves its place.
bool DropPlace(ItemLevel level, const ItemRef& target, bool above, ItemRef* parent, uint32_t* position) {
  const ItemLevel onto = GetItemLevel(target);
  const uint32_t after = above ? 0 : 1;
  *parent = ItemRef{};
  if (level == LevelSet && onto == LevelSet) return FindSetIndex(target.set, position) == 0 && (*position += after);
  if (level == LevelSequence && (onto == LevelSet || onto == LevelSequence)) {
    parent->set = target.set;
    if (onto == LevelSet) return (*position = 1);
    return FindSequenceIndex(target.sequence, target.set, position) == 0 && (*position += after);
  }
  if (level == LevelStep && (onto == LevelSequence || onto == LevelStep)) {
    parent->set = target.set;
    parent->sequence = target.sequence;
    if (onto == LevelSequence) return (*position = 1);
    return FindStepIndex(target.step, target.sequence, position) == 0 && (*position += after);
  }
  return false;
}

// One item taken out and put at the position; its old position comes
// before the insertion's when both are in one parent, which then moves up.
int32_t MoveItem(const ItemRef& item, const ItemRef& parent, uint32_t* position, ItemRef* made) {
  *made = item;
  uint32_t old = 0;
  switch (GetItemLevel(item)) {
    case LevelSet:
      if (FindSetIndex(item.set, &old) == 0 && old < *position) --*position;
      return MoveSetTo(item.set, *position);
    case LevelSequence:
      made->set = parent.set;
      if (item.set == parent.set && FindSequenceIndex(item.sequence, item.set, &old) == 0 && old < *position)
        --*position;
      return MoveSequenceTo(item.sequence, item.set, parent.set, *position);
    case LevelStep:
      made->set = parent.set;
      made->sequence = parent.sequence;
      if (item.sequence == parent.sequence && FindStepIndex(item.step, item.sequence, &old) == 0 && old < *position)
        --*position;
      SetRegistryEntry(item.set, 1, nullptr);
      return MoveStepTo(item.step, item.sequence, parent.sequence, *position);
    default: return kNotFound;
  }
}

// Whether the button takes the selected rows.
bool ButtonTakes(DialogWindow* palette, int32_t item) {
  RecordArray<ItemRef> dragged;
  if (GetSelectedRefs(palette, &dragged) != 0 || dragged.empty() || GetCommonDropCode(dragged) == 0) return false;
  const ItemLevel level = GetCommonLevel(dragged);
  switch (item) {
    case kNewSetButton: return level == LevelSet;
    case kNewSequenceButton: return level == LevelSequence;
    case kRecordButton: return level == LevelStep;
    case kTrashButton: return level == LevelSet || level == LevelSequence || level == LevelStep;
    default: return false;
  }
}

}  // namespace

int32_t DragOverItem(DialogWindow* palette, int32_t item) {
  if (RowDragActive() == 0) return 0;
  if (ButtonTakes(palette, item)) {
    ShowButtonState(palette, item, kButtonHot);
  } else {
    Host().SetStandardCursor(kNoCursor);
  }
  return 1;
}

int32_t DropOnItem(DialogWindow* palette, int32_t item) {
  if (RowDragActive() == 0) return 0;
  RowDragActive() = 0;
  PaletteState& state = *GetPaletteState(palette);
  *state.dragGesture = DragGesture{};
  *state.clickGesture = ClickGesture{};
  if (!ButtonTakes(palette, item)) return 1;
  ShowButtonState(palette, item, kButtonNormal);
  if (item == kTrashButton) {
    DeleteSelection(palette);
  } else {
    DuplicateCommand(palette);
  }
  return 1;
}

bool IsUpperHalf(int16_t top, int16_t bottom, int16_t y) { return y < int16_t(top + int16_t(bottom - top) / 2); }

int32_t BeginRowDrag(DialogWindow* palette, const ListDragRecord& record) {
  PaletteState* state = GetPaletteState(palette);
  SequenceRow row{};
  if (state == nullptr || state->viewMode != kViewTree || GetRow(palette, uint32_t(record.row), &row) != 0 ||
      state->dragGesture->state != kDragPressedOnRow || GetDropCode(row.ref) == 0)
    return 0;
  RowDragActive() = 1;
  state->dragGesture->origin = 1;
  return 1;
}

uint32_t ChooseDropOperation(const RecordArray<ItemRef>& dragged, const ItemRef& target) {
  if (dragged.empty()) return 0;
  const uint32_t allowed = GetCommonDropCode(dragged) & GetCommonDropTargetCode(dragged, target);
  const bool copy = palettekit::GetHostGlobalFlag() != 0, alt = Host().IsAltKeyDown() != 0;
  if (copy && !alt && (allowed & kDragCopy) != 0) return kDragCopy;
  if (alt && !copy && (allowed & kDragOther) != 0) return kDragOther;
  return (allowed & kDragMove) != 0 ? kDragMove : 0;
}

int32_t DragOver(DialogWindow* palette, const ListRowRecord& record) {
  SequenceRow row{};
  if (GetRow(palette, uint32_t(record.row), &row) != 0) return 0;
  TrackDropTarget(palette, record);
  RecordArray<ItemRef> dragged;
  const uint32_t operation = GetSelectedRefs(palette, &dragged) == 0 ? ChooseDropOperation(dragged, row.ref) : 0;
  Host().SetStandardCursor(operation == kDragCopy    ? kCopyCursor
                           : operation == kDragMove  ? kMoveCursor
                           : operation == kDragOther ? kOtherCursor
                                                     : kNoCursor);
  return 1;
}

int32_t MoveItems(DialogWindow* palette, const RecordArray<ItemRef>& items, const ItemRef& parent, uint32_t position,
                  RecordArray<ItemPath>* moved) {
  int32_t status = 0;
  for (size_t i = 0; i < items.size() && status == 0; ++i, ++position) {
    ItemPath from{}, to{};
    if ((status = MakeItemPath(items[i], &from)) != 0) break;
    OutlineNode* node = TakeOutlineNode(palette, from);
    ItemRef made{};
    status = MoveItem(items[i], parent, &position, &made);
    // A move that failed put the item back where it was.
    if (status != 0 || MakeItemPath(made, &to) != 0) {
      PlaceOutlineNode(palette, from, node);
      break;
    }
    if (node != nullptr) {
      PlaceOutlineNode(palette, to, node);
    } else {
      AddItemNodes(palette, to, made);
    }
    moved->push_back(to);
  }
  return status;
}

int32_t DropRows(DialogWindow* palette, const ListRowRecord& record) {
  PaletteState& state = *GetPaletteState(palette);
  RowDragActive() = 0;
  // The drop ends the press the drag began with: no click follows it.
  *state.dragGesture = DragGesture{};
  *state.clickGesture = ClickGesture{};
  RedrawRow(palette, state.dropRow);
  state.dropRow = 0;
  SequenceRow row{};
  RecordArray<ItemRef> dragged;
  ItemRef parent{};
  uint32_t position = 0;
  int32_t status = GetRow(palette, uint32_t(record.row), &row);
  if (status == 0) status = GetSelectedRefs(palette, &dragged);
  const uint32_t operation = status == 0 ? ChooseDropOperation(dragged, row.ref) : 0;
  const ItemLevel level = GetCommonLevel(dragged);
  const bool above = IsUpperHalf(record.rect.top, record.rect.bottom, record.point.v);
  if (operation != kDragMove && operation != kDragCopy) {
    RowsChanged(palette);
    return kNotFound;
  }
  if (!DropPlace(level, row.ref, above, &parent, &position)) {
    RowsChanged(palette);
    return kNotFound;
  }
  if (level != LevelSet) SetRegistryEntry(parent.set, 1, nullptr);
  ClearSelection(palette);
  RecordArray<ItemPath> placed;
  status = operation == kDragMove ? MoveItems(palette, dragged, parent, position, &placed)
                                  : CopyItems(palette, dragged, parent, position, &placed);
  for (const ItemPath& path : placed) SelectPath(palette, path);
  RowsChanged(palette);
  return status;
}

}  // namespace lm::sequencer
