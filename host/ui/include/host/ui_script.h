// The user, scripted: a queue of actions the host carries out while a modal
// dialog runs (or, for menu choices and the clock, whenever it is asked to).
// With nothing queued the user presses the dialog's OK item, as the command
// line does. Outside dialogs the same actions (and those on the document:
// selecting, editing text, the toolbox and the pointer) are played one by
// one with Ui::Play; `lumaro play` reads them from a JSON script
// (host/ui_play.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lm::host {

class Ui;

struct UserAction {
  enum class Kind {
    kPressItem,     // item
    kTypeText,      // item, text: replaces the item's text
    kSetValue,      // item, value: a slider, pop-up entry, check box ...
    kChooseMenu,    // menu, text: a command item of a host menu
    kPressKey,      // key (kKeyReturn, kKeyEscape ...), modifiers
    kSetModifiers,  // modifiers held from now on
    kAdvanceClock,  // milliseconds: the host's clock moves on, the dialog idles
    kClickRow,      // item, value = row: a drawn list's row, scrolled into view first
    kOpenRow,       // item, value = row: the same, clicked twice
    kScrollList,    // item, value = the row to show first
    kClickCell,     // item = a grid's control id, value = cell: the newest such grid; see `through`
    kOpenCell,      // the same, clicked twice
    kClosePanel,    // item = the panel's id (0: the newest panel), value = the result
    kTearOffPanel,  // item = the pop-up panel's id: dragged off to point (screen) and let go there
    kDockPanel,     // item = the panel's id
    kUndockPanel,   // item = the panel's id
    // Outside dialogs, on the current document:
    kSelectObjects,  // objects: they become the selection (none: nothing selected); code 1: they leave it
    kEditText,       // objects[0] is edited with the selection [start, end] (end -1: a caret)
    kChooseTool,     // code: the toolbox tool of that code
    kPointerDown,    // point (page points from the page's top left), modifiers
    kPointerMove,
    kPointerUp,
    kRunFilter,          // text = the module's name or tool code, item = the filter's PiPL id, descriptor
    kChooseInk,          // value = an entry of the current document's ink palette (from 1)
    kApplyInkToObjects,  // value = an entry, given to the selected objects as wholes
    kDropInk,            // value = such an entry, a colour, dropped at point
    kPickColor,          // path[0] = red, green; path[1] = blue: what the colour pop-up gives next
    // In a dialog: item = a toolbar, value = one of its drop-down buttons,
    // pressed on its arrow; text (when given): the item then chosen in the
    // menu the button shows.
    kDropDown,
    kAskHelp,    // item, value = row or 0: what the item (a list's row) does, the pointer resting on it
    kChooseTab,  // item = the panel's id (0: the newest panel), value = the tab (from 1) of its tab pane
    // point, text: a right click there; the popup it shows takes the item of
    // that text (empty: the popup is dismissed).
    kContextClick,
    // The document's selection dragged onto a grid that takes drops: item =
    // the grid's control id (the newest such grid), value = the cell it is
    // let go on (0: the empty place after the last cell).
    kDropObjects,
    // In a dialog: the pointer pressed (value 0), moved (1) or released (2)
    // at `point` in a user-drawn item, in the item's own pixels from its top
    // left. The moves and the release after a press are the drag the module
    // follows while the button is held. Value 3: a whole drag along `path`
    // (pressed at its first point, moved through the others, released at
    // the last), which the module follows in a palette too.
    kItemPointer,
    // point: a double click there (the pointer pressed twice in place).
    kDoubleClick,
    // The selection's first object, as a picture, becomes the clipboard's
    // only item (the host's picture format).
    kCopyPicture,
    // value = a picture (from 0) of the pop-up panel open: its drawn list's
    // cell is clicked and the panel closes.
    kChoosePicture,
    // point: the plug-in object there is selected and its owner asked to
    // edit it (TM_EDIT_OBJECT), as its edit command does.
    kEditObjectAt,
    // In a dialog: the menu of the pop-up item `item` opens (the dialog
    // hears TM_DIALOG_POPUP_OPENING first) and its enabled entry named
    // `text` is chosen (TM_DIALOG_POPUP_COMMAND); an empty text closes the
    // menu without a choice.
    kOpenItemMenu,
    // text = "foreground" or "background", path = the colour's four bytes
    // (one a plane) as two pairs: the host's current paint colour, which
    // filters are given.
    kSetPaintColor,
    // In a dialog: rows of the drawn list `item` dragged from row `value`
    // onto row point[0] (its upper half when point[1] is 1) or, when
    // point[0] names another shown item of the dialog and no row, let go on
    // that item; `modifiers` held throughout; the pointer rests
    // `milliseconds` over the target before it is let go.
    kDragListRows,
    // The brush button of the current painting tool's option bar is clicked:
    // its module shows the brush pop-up (TM_SHOW_BRUSH_POPUP).
    kBrushButton,
    // In a dialog: value = a column (from 0) of the list view `item`, whose
    // header is clicked.
    kClickColumn,
    // A grid's cell (item, value as kClickCell) pressed and dragged onto
    // the page, let go at document point `point`.
    kDragCell,
    // In a dialog: the user drags the dialog's corner to the size point[0] x
    // point[1] (within its frame's limits); item = the dialog's id.
    kResizeDialog,
    // In a dialog: its picture as it stands now goes into the snapshot
    // folder (nothing without one); item = the dialog's id.
    kSavePicture,
    // item = a grid's control id (the newest such grid that shows), value =
    // the scroll bar's request (SB_LINEUP ... SB_BOTTOM).
    kScrollGrid,
    // value = a stroke of the current document (from 1): a running hook
    // takes it (TM_HOOK_SET_STROKE), or else the selection.
    kChooseStroke,
    // value = an entry of the ink palette (from 1), opened twice: the
    // colour picker edits a copy of its colour, and what the user accepts
    // goes to the palette's target as a chosen colour does.
    kEditInk,
    // point: the ink palette's eyedropper clicked there; the fill (the pen,
    // when the palette's target is the pen) of the object there is picked.
    kPickInk,
    // The pen settings' list of the stroke styles modules registered opens
    // as a dialog, answered by the actions that follow.
    kShowStrokeStyles,
    // path[0] = ink palette entries (from 1, 0 none) for the highlight ([0])
    // and the box ([1]), value = a stroke of the document (0 none): the
    // selected characters of the text being edited take that link style.
    kLinkStyle,
    // value = a brush of the painting tools' list (from 1; 0 none, beyond
    // the last: the last), chosen for the current painting tool as its
    // Brushes palette would (TM_SELECT_BRUSH to the paint tools' owner).
    kSelectBrush,
    // In a dialog: item = the dialog's id, value = a count: the dialog is
    // given that many steps of its live preview, one TM_DIALOG_PREVIEW_STEP
    // each; with a snapshot folder the preview's picture then goes there.
    kPreviewStep,
  };
  explicit UserAction(Kind kind, int32_t item = 0) : kind(kind), item(item) {}
  Kind kind;
  int32_t item = 0;
  std::string text;
  // kTypeText from a script: what is typed as it was written (UTF-8), for a
  // text whose font holds characters `text` (the host's) cannot.
  std::string typed;
  double value = 0.0;
  int32_t menu = 0;
  uint16_t key = 0;
  uint32_t modifiers = 0;
  uint64_t milliseconds = 0;
  // A pointer action's pen pressure, 0..65536 (65536 = full); -1: none given.
  int32_t pressure = -1;
  std::vector<int32_t> objects;
  int32_t start = 0;
  int32_t end = -1;
  uint32_t code = 0;
  double point[2] = {0, 0};  // horizontal, vertical
  // A filter's scripting values: (key, integer) in order.
  std::vector<std::pair<uint32_t, int32_t>> descriptor;
  // Where a played script holds the action (its place in the array); -1
  // for actions the host queues itself.
  int64_t origin = -1;
  // A pointer in an item of a platform dialog: 0 the left button, 1 the right.
  int32_t button = 0;
  // kDropDown: the picture then chosen in the pop-up panel the button shows
  // (from 0); -1: none.
  int32_t picture = -1;
  // kItemPointer with value 3: the drag's points (horizontal, vertical).
  std::vector<std::array<double, 2>> path;
  // kClickRow, kOpenRow: where in the row the pointer presses, in pixels from
  // the row's left edge; -1: the row's middle.
  int32_t rowX = -1;
  // kClickCell in a dialog's drawn grid: the cells the held button is
  // brought over after the press (0: off the grid), let go over the last.
  std::vector<int32_t> through;
};

// Keys pressed outside dialogs, into the text being edited; Return, Enter,
// Tab and Escape are the dialog keys (sdk/procs/ui_types.h). A key 0 with
// one character of `text` types that character.
inline constexpr uint16_t kKeyBackspace = 0x0908;
inline constexpr uint16_t kKeyDelete = 0x097F;
inline constexpr uint16_t kKeyLeft = 0x091C;
inline constexpr uint16_t kKeyRight = 0x091D;
inline constexpr uint16_t kKeyUp = 0x091E;
inline constexpr uint16_t kKeyDown = 0x091F;
inline constexpr uint16_t kKeyHome = 0x0924;
inline constexpr uint16_t kKeyEnd = 0x0923;
inline constexpr uint16_t kKeyPageUp = 0x0925;
inline constexpr uint16_t kKeyPageDown = 0x0926;
inline constexpr uint16_t kKeySpace = 0x0927;
// Toggles the stand-in keyboard's Caps Lock, as the key does.
inline constexpr uint16_t kKeyCapsLock = 0x0928;
// F1 to F12: kKeyF1 + 0 to 11.
inline constexpr uint16_t kKeyF1 = 0x0A01;

// The platform's virtual key of a scripted key (a key code, or one character
// of `text`); 0 for none.
uint32_t VirtualKeyOf(uint16_t key, const std::string& text);

class UserScript {
 public:
  explicit UserScript(Ui& ui) : ui_(ui) {}

  UserScript& PressItem(int32_t item) { return Add(UserAction(UserAction::Kind::kPressItem, item)); }
  // Any dialog action, as it is (its origin with it).
  UserScript& Queue(UserAction action) { return Add(std::move(action)); }
  // Presses the arrow of the toolbar's button `button`, then chooses `choose` in its menu.
  UserScript& DropDown(int32_t toolbar, int32_t button, std::string choose = "");
  UserScript& TypeText(int32_t item, std::string text);
  UserScript& SetValue(int32_t item, double value);
  UserScript& ChooseMenu(int32_t menu, std::string text);
  // The item of that text in the next pop-up menu shown (PopUpMenuAt).
  UserScript& ChoosePopupItem(std::string text) { return ChooseMenu(kPopupMenu, std::move(text)); }
  static constexpr int32_t kPopupMenu = -1;
  // The same, ahead of the answers already queued (for the dialogs the
  // chosen item opens).
  UserScript& ChoosePopupItemFirst(std::string text) {
    ChooseMenu(kPopupMenu, std::move(text));
    std::rotate(actions_.rbegin(), actions_.rbegin() + 1, actions_.rend());
    return *this;
  }
  UserScript& PressKey(uint16_t key, uint32_t modifiers = 0);
  UserScript& HoldModifiers(uint32_t modifiers);
  UserScript& AdvanceClock(uint64_t milliseconds);
  UserScript& ClickRow(int32_t item, int32_t row);
  UserScript& ClickColumn(int32_t item, int32_t column);
  UserScript& OpenRow(int32_t item, int32_t row);
  UserScript& ScrollList(int32_t item, int32_t topRow);
  UserScript& ClickCell(int32_t grid, int32_t cell);
  UserScript& OpenCell(int32_t grid, int32_t cell);
  UserScript& ClosePanel(int32_t panel, int32_t result);
  // The pop-up panel dragged off and let go with its top left at (left, top) of the screen.
  UserScript& TearOffPanel(int32_t panel, int32_t left, int32_t top);
  UserScript& DockPanel(int32_t panel);
  UserScript& UndockPanel(int32_t panel);
  UserScript& AskHelp(int32_t item) { return Add(UserAction(UserAction::Kind::kAskHelp, item)); }
  UserScript& AskRowHelp(int32_t item, int32_t row) {
    UserAction action(UserAction::Kind::kAskHelp, item);
    action.value = row;
    return Add(std::move(action));
  }
  UserScript& ChooseTab(int32_t panel, int32_t tab);
  // Alerts keep their own queue; this is a shortcut to it.
  UserScript& AnswerAlert(std::initializer_list<int> buttons);
  // The n-th progress update from now (1 = the next) reports that the user
  // asked to stop.
  UserScript& CancelProgressAt(int32_t update);

  bool empty() const { return actions_.empty(); }
  size_t size() const { return actions_.size(); }
  const UserAction& front() const { return actions_.front(); }
  UserAction Take();
  // The origin of the last action taken that has one; -1 since Forget.
  int64_t lastOrigin() const { return lastOrigin_; }
  void ForgetOrigin() { lastOrigin_ = -1; }
  // Carries out the menu choices, modifier changes, clock steps and panel
  // and grid actions at the head of the queue, outside any dialog; stops at
  // a dialog action.
  void RunPending();

  // Makes the script's clock the host's (milliseconds from 0), so that
  // AdvanceClock moves deferred tasks and GetTimeSeconds on.
  void UseScriptedClock();
  uint64_t now() const { return now_; }

 private:
  UserScript& Add(UserAction action);
  Ui& ui_;
  std::deque<UserAction> actions_;
  uint64_t now_ = 0;
  int64_t lastOrigin_ = -1;
  friend class Ui;
};

}  // namespace lm::host
