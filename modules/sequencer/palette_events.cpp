#include "palette_events.h"

#include <cstring>
#include <string>

#include "editing_commands.h"
#include "outline.h"
#include "outline_restore.h"
#include "outline_state.h"
#include "palette_buttons.h"
#include "palette_drag.h"
#include "palette_menu.h"
#include "palette_state.h"
#include "playback.h"
#include "recording.h"
#include "row_context_menu.h"
#include "row_drawing.h"
#include "row_table.h"
#include "selection_commands.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/dialog_events.h"
#include "shell/module_globals.h"
#include "stop_commands.h"

namespace lm::sequencer {
namespace {

// The user-drawn items, their names and which edges follow the frame's
// right (left, right) and bottom (top, bottom) edges.
struct ItemAnchors {
  int32_t id;
  const char* name;
  int32_t left, top, right, bottom;
};
constexpr ItemAnchors kAnchoredItems[] = {
    {kPlayOptionsItem, "kPlayOptItemID", 1, 0, 1, 0},      {kUserOptionsItem, "kUserOptItemID", 1, 0, 1, 0},
    {kNewSetButton, "kNewActionSet_ButtonID", 0, 1, 0, 1}, {kNewSequenceButton, "kNewUserAction_ButtonID", 0, 1, 0, 1},
    {kRecordButton, "kRecord_ButtonID", 0, 1, 0, 1},       {kStopButton, "kStop_ButtonID", 0, 1, 0, 1},
    {kPlayButton, "kPlay_ButtonID", 0, 1, 0, 1},           {kTrashButton, "kTrash_ButtonID", 1, 1, 1, 1},
};
constexpr uint32_t kWindowMoving = 0x46;
constexpr int16_t kTipEnableWidth = 14, kTipDialogWidth = 30;
constexpr int32_t kEnableTipTag = 10000, kDialogTipTag = 20000;

uint32_t GestureModifiers(int32_t list) {
  return ((list & kListClickRange) != 0 ? kExtendModifier : 0) | ((list & kListClickToggle) != 0 ? kToggleModifier : 0);
}

bool IsList(int32_t item) { return item == kListItem; }

// A press on a row: the box opens or closes it, the icon and text select.
void ListMouseDown(DialogWindow* dialog, const ListRowRecord& record) {
  PaletteState& state = *GetPaletteState(dialog);
  SequenceRow row{};
  if (GetRow(dialog, uint32_t(record.row), &row) != 0) return;
  if (state.viewMode == kViewButtons) {
    state.clickGesture->Feed(TM_DIALOG_LIST_SELECT, 0, false, false);
    MarkRowSelected(dialog, uint32_t(record.row));
    PlayButtonSequence(row.ref.sequence);
    return;
  }
  const bool wasSelected = IsPathSelected(dialog, row.path);
  const uint32_t action =
      state.clickGesture->Feed(TM_DIALOG_LIST_SELECT, GestureModifiers(record.modifiers), wasSelected, false);
  state.dragGesture->state = 0;
  const int32_t column = HitTestRowColumns(record.rect, record.point);
  if (column == 2) {
    ToggleDialogState(dialog, row);
    return;
  }
  if (column == 3) {
    ToggleEnabledState(dialog, row);
    return;
  }
  const int32_t cell = HitTestRowCells(dialog, uint32_t(record.row), record.point);
  if (cell == 1 && row.expandState != kNodeEmpty && row.expandState != 0) {
    SetExpandState(dialog, row.path, row.expandState == kNodeOpen ? kNodeClosed : kNodeOpen);
    RowsChanged(dialog);
  } else if (cell == 2 || cell == 3) {
    ApplyClickSelection(dialog, action, uint32_t(record.row));
    RowsChanged(dialog);
    state.dragGesture->state = kDragPressedOnRow;
  }
}

// A double click: the box opens or closes the row; on its icon or text the
// one selected row is renamed, edited or (a step) played with its dialog.
void ListDoubleClick(DialogWindow* dialog, const ListRowRecord& record) {
  PaletteState& state = *GetPaletteState(dialog);
  SequenceRow row{};
  if (state.viewMode == kViewButtons || GetRow(dialog, uint32_t(record.row), &row) != 0) return;
  if (HitTestRowColumns(record.rect, record.point) != 1) return;
  const int32_t cell = HitTestRowCells(dialog, uint32_t(record.row), record.point);
  if (cell == 1) return;  // the press before it opened or closed the row
  ItemPath path{};
  ItemRef ref{};
  if (cell == 0 || CountSelected(dialog) != 1 || GetSelectedPath(dialog, 0, &path) != 0 || MakeItemRef(&ref, path) != 0)
    return;
  switch (GetItemLevel(ref)) {
    case LevelSet: RenameSet(dialog, ref.set); break;
    case LevelSequence: EditSequence(dialog, ref, path); break;
    case LevelStep:
      if (S().GetStepActionId(ref.step) == kStopActionId && S().GetStepToolCode(ref.step) == kOwner) {
        EditStopStep(dialog, ref.step);
      } else {
        PlayStepShowingDialog(dialog, ref.step, path);
      }
      break;
    default: break;
  }
  state.stopRequested = 0;
}

void ListMouseUp(DialogWindow* dialog, const ListRowRecord& record) {
  PaletteState& state = *GetPaletteState(dialog);
  const bool dragged = state.dragGesture->origin != 0;
  const uint32_t action = state.clickGesture->Feed(TM_DIALOG_LIST_MOUSE_UP, 0, false, dragged);
  *state.dragGesture = DragGesture{};
  if (state.viewMode == kViewButtons) {
    MarkRowUnselected(dialog, uint32_t(record.row));
    return;
  }
  const int32_t rows = Host().GetListRowCount(dialog, kListItem);
  if (record.row < 1 || record.row > rows) return;
  const int32_t cell = HitTestRowCells(dialog, uint32_t(record.row), record.point);
  if (cell != 2 && cell != 3) return;
  ApplyClickSelection(dialog, action, uint32_t(record.row));
  RowsChanged(dialog);
}

// The tip of a row: the two right columns name what they switch, elsewhere
// a sequence shows its info text. The tag changes with the row and column.
// The point is in the list's pixels.
int32_t RowTip(DialogWindow* dialog, ListTipRecord& record) {
  if (Host().GetListRowCount(dialog, kListItem) == 0) return 0;
  Rect16 list{}, rect{};
  Host().GetDialogItemRect(dialog, kListItem, &list);
  const auto h = int16_t(record.h + list.left), v = int16_t(record.v + list.top);
  const int32_t number = Host().GetListCellAtPoint(dialog, kListItem, h, v);
  SequenceRow row{};
  if (number <= 0 || GetRow(dialog, uint32_t(number), &row) != 0) return 0;
  Host().GetListRowRect(dialog, kListItem, number, &rect);
  std::string text;
  int32_t tag = 0;
  if (h > rect.right - kTipEnableWidth) {
    text = ToolString().FromResource(kStrEnableTip).Text();
    tag = kEnableTipTag;
  } else if (h > rect.right - kTipDialogWidth) {
    text = ToolString().FromResource(kStrDialogTip).Text();
    tag = kDialogTipTag;
  } else if (GetItemLevel(row.ref) == LevelSequence) {
    char info[501] = {};
    S().GetSequenceInfo(row.ref.sequence, 500, info);
    text = info;
  } else {
    return 0;
  }
  const auto length = int16_t(text.size() + 1);
  auto* block = static_cast<char*>(Host().AllocMemBlock(uint32_t(length), 66));
  if (block == nullptr) return 0;
  std::memcpy(block, text.c_str(), size_t(length));
  record.text = block;
  record.length = length;
  record.row = number + tag;
  record.shown = 1;
  return 1;
}

// At a drawing pass the cells follow the dialog's width.
void FitCells(DialogWindow* dialog) {
  if (Host().GetListRowCount(dialog, kListItem) == 0) return;
  Rect16 whole{}, first{};
  Host().GetDialogItemRect(dialog, 0, &whole);
  const int16_t width = int16_t(whole.right - whole.left - 24);
  Host().GetListRowRect(dialog, kListItem, Host().GetListTopRow(dialog, kListItem), &first);
  if (width > 0 && first.right - first.left != width) Host().SetListCellSize(dialog, kListItem, kRowHeight, width);
}

void Closing(DialogWindow* dialog) {
  if (Services().action->IsRecording() != 0) {
    const std::string question = ToolString().FromResource(kStrRecordingOnQuestion).Text();
    const std::string stop = ToolString().FromResource(kStrStop).Text();
    const std::string goOn = ToolString().FromResource(kStrContinue).Text();
    if (Host().ShowAlert(question.c_str(), stop.c_str(), goOn.c_str(), "") == 1) S().StopRecording();
  }
  if (PaletteState* state = GetPaletteState(dialog)) SetTarget(state->target);
  SaveOutlineState(dialog);
  FreePaletteState(dialog);
  SetPalette(nullptr);
}

}  // namespace

int32_t InitSequencesPalette(DialogWindow* dialog) {
  const int32_t status = InitPaletteState(dialog);
  void* frame = Host().GetFrameWindow(dialog);
  if (frame != nullptr) {
    ListItemSetup setup{};
    setup.itemId = kListItem;
    setup.rowProc = &SequencesPaletteProc;
    setup.style = 0x400;
    setup.cellHeight = kRowHeight;
    setup.cellWidth = kCellWidth;
    setup.flags[0] = setup.flags[1] = 1;
    Host().InitListItem(dialog, &setup);
    Host().RegisterNamedControl(frame, dialog, kListItem, "kGridItemID", 0, 0, 1, 1);
    // Never smaller than the template.
    Host().SetWindowData(frame, kFrameMinimumHeight, kMinimumHeight);
    Host().SetWindowData(frame, kFrameMaximumHeight, 10000);
    Host().SetWindowData(frame, kFrameMinimumWidth, kMinimumWidth);
    Host().SetWindowData(frame, kFrameMaximumWidth, 10000);
  }
  for (const ItemAnchors& item : kAnchoredItems) {
    Host().InitUserDrawnItem(dialog, item.id);
    Host().RegisterNamedControl(frame, dialog, item.id, item.name, item.left, item.top, item.right, item.bottom);
  }
  InitPaletteMenu(dialog);
  Host().RegisterNamedControl(frame, dialog, kMenuItem, "kMain_PopUpID", 1, 1, 1, 1);
  Host().SetDialogItemText(dialog, 0, ToolString().FromResource(kStrTitle).Text());
  if (status != 0 || Suite() == nullptr) return status;
  const uint32_t sets = uint32_t(S().CountSets());
  for (uint32_t i = 1; i <= sets; ++i) AddSetNode(dialog, ItemPath{i, 0, 0, 0, 0});
  RestoreOutlineState(dialog);
  return RebuildRows(dialog);
}

namespace {

// The events of the list's rows; the palette's other items leave them alone.
const DialogEvents kListEvents =
    DialogEvents{}
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow* dialog, int32_t, const ListRowDrawRecord& record) {
          DrawRow(dialog, record);
          return 1;
        })
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow* dialog, int32_t, const ListRowRecord& record) {
          ListMouseDown(dialog, record);
          return 1;
        })
        // The let-go comes with the whole row under the pointer.
        .On<TM_DIALOG_LIST_MOUSE_UP, ListRowRecord>([](DialogWindow* dialog, int32_t, const ListRowRecord& record) {
          ListMouseUp(dialog, record);
          return 1;
        })
        .On<TM_DIALOG_LIST_DOUBLE_CLICK>([](DialogWindow* dialog, int32_t, const ListRowRecord& record) {
          ListDoubleClick(dialog, record);
          return 1;
        })
        .On<TM_DIALOG_LIST_DRAG_BEGIN>(
            [](DialogWindow* dialog, int32_t, const ListDragRecord& record) { return BeginRowDrag(dialog, record); })
        .On<TM_DIALOG_LIST_DRAG_OVER>(
            [](DialogWindow* dialog, int32_t, const ListRowRecord& record) { return DragOver(dialog, record); })
        .On<TM_DIALOG_LIST_DROP>([](DialogWindow* dialog, int32_t, const ListRowRecord& record) {
          DropRows(dialog, record);
          return 1;
        })
        .On<TM_DIALOG_LIST_TIP>(
            [](DialogWindow* dialog, int32_t, ListTipRecord& record) { return RowTip(dialog, record); })
        .On<TM_DIALOG_LIST_CONTEXT_CLICK>([](DialogWindow* dialog, int32_t, const ListContextClickRecord& record) {
          ShowRowContextMenu(dialog, record);
          return 1;
        });

// The events of every item, the list's included; the list's own go on to its table.
const DialogEvents kPaletteEvents =
    DialogEvents{}
        .On<TM_DIALOG_DRAW_BEGIN>([](DialogWindow* dialog, int32_t) {
          FitCells(dialog);
          return 0;
        })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawPaletteItem)
        .On<TM_DIALOG_MOUSE_ENTER>(&ButtonPointerEvent)
        .On<TM_DIALOG_MOUSE_LEAVE>(&ButtonPointerEvent)
        .On<TM_DIALOG_MOUSE_DOWN>(&ButtonPointerEvent)
        .On<TM_DIALOG_DRAG_OVER_ITEM>(&DragOverItem)
        .On<TM_DIALOG_DROP_ON_ITEM>(&DropOnItem)
        .On<TM_DIALOG_POPUP_OPENING>([](DialogWindow* dialog, int32_t item, const PaletteMenuRecord& record) {
          return item == kMenuItem ? UpdatePaletteMenu(dialog, record.menu) : 0;
        })
        .On<TM_DIALOG_POPUP_COMMAND>([](DialogWindow* dialog, int32_t item, const PaletteMenuCommandRecord& record) {
          if (item != kMenuItem) return 0;
          RunPaletteCommand(dialog, record.command);
          return 1;
        })
        // The window is moving: the items at its right edge are drawn again; the host goes on.
        .On<TM_DIALOG_WINDOW_MESSAGE>([](DialogWindow* dialog, int32_t item, const WindowMessageRecord& record) {
          if (item == 0 && record.message == kWindowMoving) {
            for (int32_t right : {kPlayOptionsItem, kUserOptionsItem, kTrashButton})
              Host().InvalidateDialogItem(dialog, right);
          }
          return 0;
        })
        .Otherwise([](DialogWindow* dialog, int32_t item, ToolParams& params) {
          return IsList(item) ? kListEvents.Dispatch(params, dialog, item) : 0;
        });

}  // namespace

int32_t SequencesPaletteProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  if (code == TM_DIALOG_INIT) {
    InitSequencesPalette(dialog);
    return 1;
  }
  if (code == TM_DIALOG_CLOSING) {
    Closing(dialog);
    return 0;
  }
  if (GetPaletteState(dialog) == nullptr || Suite() == nullptr) return 0;
  return kPaletteEvents.Dispatch(code, extra, 0, dialog, item);
}

}  // namespace lm::sequencer
