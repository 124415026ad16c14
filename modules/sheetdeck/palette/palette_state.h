// LayoutPaletteState: the record every window of the layout list keeps as
// its dialog's private data: its rows, selection, columns, button states,
// search text, drag and click tracking, and the onion-skin frames. The host
// may move the record when the rows grow, so nothing holds a pointer to it
// across calls: every operation takes the window and looks the record up.
#pragma once

#include <cstdint>

#include "layout_items.h"
#include "layout_tool_data.h"
#include "palette/layout_row.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

struct LayoutSelection;
struct LayoutExpansionList;

// The two words of the state machine that follows presses, drags and drops.
struct ClickTracker {
  int32_t state;
  int32_t mode;
};

inline constexpr uint32_t kPaletteMode = 8;  // the floating palette; else a chooser's kind bits
// A picture button: up, the pointer over it, held down on it.
enum ButtonState : uint32_t { kButtonUp = 1, kButtonOver = 2, kButtonHeld = 3 };
enum ClickPhase : uint32_t { kClickIdle = 1, kClickWaiting = 2, kClickScrolling = 3 };
inline constexpr int32_t kSearchTextSize = 124;

struct LayoutPaletteState {
  uint32_t mode;
  uint32_t toolId;
  int32_t rowCount;
  uint32_t layoutStamp;  // a row with another stamp is refreshed before it is drawn
  int16_t clickModifiers;
  int16_t dragRow;    // the drop target while rows are dragged, -1 none
  int16_t dragging;   // the row where the running drag began, 0 none
  uint32_t dragFlag;  // 1: the pointer is in the upper half of the target row
  LayoutItem currentItem;
  LayoutSelection* selection;
  uint32_t syncSuspended;
  int32_t anchorRow;
  uint32_t newPageButtonState;
  uint32_t newLayerButtonState;
  uint32_t onionSkinButtonState;
  uint32_t trashEnabled;
  uint32_t trashHighlighted;
  uint32_t pressInfo;
  LayoutExpansionList* dialogExpansionStore;
  LayoutColumn* columns;     // a host block of kColumnCount entries
  PageRef* onionSkinFrames;  // a host block of page references, or null
  uint32_t refreshMark;
  char searchText[kSearchTextSize];
  double lastSearchTime;
  double lastClickTime;
  uint32_t clickPhase;
  ClickTracker* clickTracker;
  uint32_t closed;  // 1 once the window's closing freed what the record held
  // The rows follow the record (RowsOf).
};

// The window's own column order; widths and visibility come from the
// module-wide table.
inline constexpr LayoutColumn kDefaultWindowColumns[kColumnCount] = {
    {632, 0, 1}, {597, 35, 1}, {590, 16, 1}, {104, 16, 1}, {330, 16, 1}, {340, 16, 1}, {350, 16, 1},
};

// Bytes of a record with room for `rows` rows (at least one).
uint32_t PaletteStateSize(int32_t rows);
LayoutRow* RowsOf(LayoutPaletteState* state);

LayoutPaletteState* GetPaletteState(DialogWindow* dialog);
// 0, or -108 (or the host's block error) with the parts not made left null.
int32_t InitPaletteState(DialogWindow* dialog, uint32_t toolId);
void ReleasePaletteState(DialogWindow* dialog);

// Grows the record for n rows (never shrinks) and sets rowCount; -108 leaves
// both as they were.
int32_t SetRowCount(DialogWindow* dialog, int32_t n);
// Row n (from 1), or the all-zero row outside 1..rowCount.
LayoutRow GetRow(DialogWindow* dialog, int32_t n);
void SetRow(DialogWindow* dialog, int32_t n, const LayoutRow& row);
LayoutRow* GetRowPointer(DialogWindow* dialog, int32_t n, int32_t* found);
void SetRowStamp(DialogWindow* dialog, int32_t n, uint32_t stamp);

void SetColumnShownInWindow(DialogWindow* dialog, int32_t itemId, int32_t shown);
void GetSearchText(DialogWindow* dialog, char (&out)[kSearchTextSize]);
void SetSearchText(DialogWindow* dialog, const char (&text)[kSearchTextSize]);
// 1 or 2, and 3 for any other tracker mode (or no tracker).
int32_t GetClickTrackerMode(DialogWindow* dialog);
int32_t GetClickTrackerState(DialogWindow* dialog);
// The tracker's states: idle, over a target, over none, pressed on a row,
// dropped, rows dragged out of the list.
enum TrackerState : int32_t {
  kTrackIdle = 0,
  kTrackOverTarget = 1,
  kTrackOverNone = 2,
  kTrackPressed = 3,
  kTrackDropped = 4,
  kTrackOutside = 5,
};
// Its modes: rows of this list dragged, or the document's objects.
enum TrackerMode : int32_t { kTrackRows = 1, kTrackDocumentObjects = 2 };
// Feeds a list event (TM_DIALOG_LIST_SELECT, _MOUSE_UP, _DRAG_START,
// _DRAG_ENTER, _DRAG_OVER with `marked` whether a target was marked,
// _DROP, TM_DIALOG_DRAG_LEAVE) to the tracker; the state before it.
int32_t FeedClickTracker(DialogWindow* dialog, uint32_t event, bool marked = false);

// Takes the host's current page and layer into currentItem; a layer the
// palette made current stays until the host's current layer changes.
void SyncCurrentItem(DialogWindow* dialog);
int32_t BuildOnionSkinFrames(DialogWindow* dialog);
void FreeOnionSkinFrames(DialogWindow* dialog);
bool IsOnionSkinFrame(DialogWindow* dialog, PageRef page);

// The window's expansion store: the active document's for the palette, the
// module-wide one for a chooser; null when there is none.
LayoutExpansionList* GetExpansionStore(DialogWindow* dialog);

}  // namespace lm::sheetdeck
