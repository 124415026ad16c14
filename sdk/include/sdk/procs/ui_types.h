// Types used by the user-interface operations of HostProcs: dialogs and their
// items, menus and command items, palettes, the toolbox, progress and input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/message_record.h"

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/module_resources.h"

namespace lm {

// A dialog or palette window as the host hands it out. Modules hold the
// pointer and never look inside.
struct DialogWindow;
// A menu, a menu item or a command item: one kind of node, so that one
// DisposeMenu takes either.
struct MenuNode;
using MenuHandle = MenuNode*;
// A tool of the host's toolbox.
struct PaletteTool;
struct ToolParamRecord;
struct ColorRecord;

// Dialog procedure: (window, item id, event code, event data) -> nonzero
// when the module handled the event; 0 lets the host's own handling run.
using DialogProc = int32_t (*)(DialogWindow* window, int32_t item, uint32_t code, void* extra);

// Messages a module sends to the window of a host picture button, picture
// radio button or picture check box (GetDialogItemWindow): first argument
// the module instance that holds the bitmap, second the bitmap's id; the
// look when off, when on and when the item cannot be used.
inline constexpr uint32_t HCM_SET_IMAGE_OFF = 0x480;
inline constexpr uint32_t HCM_SET_IMAGE_ON = 0x481;
inline constexpr uint32_t HCM_SET_IMAGE_DISABLED = 0x482;

// Dialog events (class 0x0A).
// The host menus that AddAcquireMenuCommand and AddExportMenuCommand fill.
inline constexpr int32_t kAcquireHostMenu = 1300;
inline constexpr int32_t kExportHostMenu = 1301;
// The Window menu, whose "Stroke" opens the host's stroke window.
inline constexpr int32_t kWindowHostMenu = 1112;
// The Edit menu, whose Undo, Redo, Cut, Copy and Paste are the host's own.
inline constexpr int32_t kEditHostMenu = 1006;
// The File menu, whose "Export..." is the host's own.
inline constexpr int32_t kFileHostMenu = 1005;

inline constexpr uint32_t TM_DIALOG_OPENED = 0x0A000002;
inline constexpr uint32_t TM_DIALOG_IDLE = 0x0A000004;
inline constexpr uint32_t TM_DIALOG_DRAW_ITEM = 0x0A000009;
struct DialogDrawItemRecord;
template <>
struct MessageRecord<TM_DIALOG_DRAW_ITEM> {
  using type = DialogDrawItemRecord;
};
template <>
struct MessageDoor<TM_DIALOG_DRAW_ITEM> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_CHANGED = 0x0A00000C;
inline constexpr uint32_t TM_DIALOG_ITEM_CHANGED = TM_DIALOG_CHANGED;
inline constexpr uint32_t TM_DIALOG_MOUSE_DOWN = 0x0A00000D;
struct DialogMouseRecord;
template <>
struct MessageRecord<TM_DIALOG_MOUSE_DOWN> {
  using type = DialogMouseRecord;
};
template <>
struct MessageDoor<TM_DIALOG_MOUSE_DOWN> : EventDoor {};
// The pointer over a user-drawn item: it comes in, moves (the module may set
// the cursor) and goes out. Each carries a DialogMouseRecord, as does
// TM_DIALOG_MOUSE_DOWN.
inline constexpr uint32_t TM_DIALOG_MOUSE_ENTER = 0x0A000011;
template <>
struct MessageRecord<TM_DIALOG_MOUSE_ENTER> {
  using type = DialogMouseRecord;
};
template <>
struct MessageDoor<TM_DIALOG_MOUSE_ENTER> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_ADJUST_CURSOR = 0x0A000012;
template <>
struct MessageRecord<TM_DIALOG_ADJUST_CURSOR> {
  using type = DialogMouseRecord;
};
template <>
struct MessageDoor<TM_DIALOG_ADJUST_CURSOR> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_MOUSE_LEAVE = 0x0A000013;
template <>
struct MessageRecord<TM_DIALOG_MOUSE_LEAVE> {
  using type = DialogMouseRecord;
};
template <>
struct MessageDoor<TM_DIALOG_MOUSE_LEAVE> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_CLOSING = 0x0A00001F;
inline constexpr uint32_t TM_DIALOG_KEY_DOWN = 0x0A000035;
struct DialogKeyRecord;
template <>
struct MessageRecord<TM_DIALOG_KEY_DOWN> {
  using type = DialogKeyRecord;
};
template <>
struct MessageDoor<TM_DIALOG_KEY_DOWN> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_KEY_UP = 0x0A000036;
template <>
struct MessageRecord<TM_DIALOG_KEY_UP> {
  using type = DialogKeyRecord;
};
template <>
struct MessageDoor<TM_DIALOG_KEY_UP> : EventDoor {};
// The host asks a filter dialog for one step of its live preview.
inline constexpr uint32_t TM_DIALOG_PREVIEW_STEP = 0x0A00002D;
// A tab item's value changed (item = the tab item).
inline constexpr uint32_t TM_DIALOG_TAB_CHANGED = 0x0A00005C;
// List items: the user selected a row (ListRowRecord), opened one with a
// double click (ListRowRecord); the host asks for a row to be drawn
// (ListRowDrawRecord). They go to the list's row procedure.
inline constexpr uint32_t TM_DIALOG_LIST_SELECT = 0x0A000015;
struct ListRowRecord;
template <>
struct MessageRecord<TM_DIALOG_LIST_SELECT> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_SELECT> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_DOUBLE_CLICK = 0x0A000016;
template <>
struct MessageRecord<TM_DIALOG_LIST_DOUBLE_CLICK> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_DOUBLE_CLICK> : EventDoor {};
// A drawn list scrolled: the row (ListRowRecord's `row`, from 1) it shows
// first now; only `row` is set. It goes to the list's row procedure.
inline constexpr uint32_t TM_DIALOG_LIST_TOP_ROW = 0x0A000053;
template <>
struct MessageRecord<TM_DIALOG_LIST_TOP_ROW> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_TOP_ROW> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_DRAW_LIST_ROW = 0x0A000024;
struct ListRowDrawRecord;
template <>
struct MessageRecord<TM_DIALOG_DRAW_LIST_ROW> {
  using type = ListRowDrawRecord;
};
template <>
struct MessageDoor<TM_DIALOG_DRAW_LIST_ROW> : EventDoor {};

// What ShowFramePicker names its strokes by.
enum FramePickKind : int32_t { kFramePickDash = 2, kFramePickArrows = 4, kFramePickPenSize = 25 };

// How InitListItem makes an item a list of rows the module draws (64 bytes
// in the original view, zeroed by the caller). A cell narrower than the
// item makes the list a grid: cells left to right, then top to bottom.
struct ListItemSetup {
  uint32_t reserved0[2];
  int16_t itemId;      // +8
  DialogProc rowProc;  // +12: gets the list's events; null: the dialog's procedure
  uint32_t style;      // +16: 0x400 and 0x401 are what callers give; kept, no effect
  int16_t cellHeight;  // +20
  int16_t cellWidth;   // +22
  int16_t rowCount;    // +24
  uint8_t reserved26[6];
  int32_t flags[6];  // +32 ... +52: kept, no effect
  uint8_t reserved56[8];
  void* frame;  // +64
};

// TM_DIALOG_DRAW_LIST_ROW: draw `row` (from 1) into `target`, a device
// context of the list whose origin is the list's top left; `rect` is the
// row's cell in it.
struct ListRowDrawRecord {
  void* target;  // +0
  Rect16 rect;   // +4
  int32_t reserved[2];
  int32_t row;  // +20
};

// TM_DIALOG_LIST_SELECT, TM_DIALOG_LIST_DOUBLE_CLICK and
// TM_DIALOG_LIST_MOUSE_UP: the row (from 1), the modifier keys held and the
// pointer at the press (dialog coordinates), and the row's cell in dialog
// coordinates.
struct ListRowRecord {
  int32_t row;        // +0
  int32_t modifiers;  // +4: kListClickRange, kListClickToggle
  Point16 point;      // +8
  int32_t reserved;   // +12
  Rect16 rect;        // +16
};
// Modifier bits of a list click: Shift extends over a range of rows,
// Control toggles one row.
inline constexpr int32_t kListClickRange = 0x200;
inline constexpr int32_t kListClickToggle = 0x1000;
// Alt held: the list's own meaning (the Brushes palette deletes the brush).
inline constexpr int32_t kListClickOption = 0x20;
static_assert(sizeof(ListRowRecord) == 24);

// Palettes.
inline constexpr uint32_t TM_GET_PALETTE_INFO = 0x31000001;
struct PaletteInfoRecord;
template <>
struct MessageRecord<TM_GET_PALETTE_INFO> {
  using type = PaletteInfoRecord;
};
template <>
struct MessageDoor<TM_GET_PALETTE_INFO> : EventDoor {};
inline constexpr uint32_t TM_CREATE_PALETTE = 0x31000002;
struct CreatePaletteRecord;
template <>
struct MessageRecord<TM_CREATE_PALETTE> {
  using type = CreatePaletteRecord;
};

// Tool events of the toolbox (sent to the current tool's procedure and to
// the installed tool-event hooks first). The pointer events carry a
// ToolMouseEvent (sdk/procs/pointer_types.h).
inline constexpr uint32_t TM_TOOL_OPTIONS = 0x03000002;
inline constexpr uint32_t TM_TOOL_SHOW_POPUP = 0x03000003;
inline constexpr uint32_t TM_OPEN_TOOL_PALETTE = TM_TOOL_SHOW_POPUP;
inline constexpr uint32_t TM_TOOL_SET_CURSOR = 0x03000004;
inline constexpr uint32_t TM_TOOL_MOUSE_DOWN = 0x03000005;
inline constexpr uint32_t TM_TOOL_SELECTED = 0x03000006;
inline constexpr uint32_t TM_TOOL_DESELECT = 0x03000007;
inline constexpr uint32_t TM_TOOL_KEY_DOWN = 0x03000008;
inline constexpr uint32_t TM_TOOL_DOUBLE_CLICK = 0x03000009;
inline constexpr uint32_t TM_TOOL_CONTEXT_MENU = 0x0300000A;
inline constexpr uint32_t TM_TOOL_SHOW_TIP = 0x0300000D;
inline constexpr uint32_t TM_TOOL_REFRESH_CURSOR = 0x0300000F;
inline constexpr uint32_t TM_TOOL_STATUS = 0x03000015;
inline constexpr uint32_t TM_TOOL_GET_NAME = 0x03000016;
struct ToolNameRecord;
template <>
struct MessageRecord<TM_TOOL_GET_NAME> {
  using type = ToolNameRecord;
};
inline constexpr uint32_t TM_TOOL_LAST_EVENT = TM_TOOL_GET_NAME;
// A pointer, key or menu event whose record is missing is not handled. Their
// records depend on the tool: a paint tool's are in sdk/paint_records.h.
template <>
struct MessageDoor<TM_TOOL_SET_CURSOR> : EventDoor {};
template <>
struct MessageDoor<TM_TOOL_MOUSE_DOWN> : EventDoor {};
template <>
struct MessageDoor<TM_TOOL_KEY_DOWN> : EventDoor {};
template <>
struct MessageDoor<TM_TOOL_DOUBLE_CLICK> : EventDoor {};
template <>
struct MessageDoor<TM_TOOL_CONTEXT_MENU> : EventDoor {};
// A tool's or hook's record is about to be used.
inline constexpr uint32_t TM_TOOL_PREPARE = 0x02001386;

// Events of the tool-event hooks (InstallToolEventHook), sent after the
// current tool's event. A press and a cursor move carry a ToolMouseEvent;
// a key a ToolKeyRecord.
struct ToolMouseEvent;
inline constexpr uint32_t TM_HOOK_MOUSE_DOWN = 0x03000032;
template <>
struct MessageRecord<TM_HOOK_MOUSE_DOWN> {
  using type = ToolMouseEvent;
};
template <>
struct MessageDoor<TM_HOOK_MOUSE_DOWN> : EventDoor {};
inline constexpr uint32_t TM_HOOK_SET_CURSOR = 0x03000036;
template <>
struct MessageRecord<TM_HOOK_SET_CURSOR> {
  using type = ToolMouseEvent;
};
template <>
struct MessageDoor<TM_HOOK_SET_CURSOR> : EventDoor {};
inline constexpr uint32_t TM_HOOK_END = 0x03000038;
inline constexpr uint32_t TM_HOOK_KEY_DOWN = 0x03000039;
struct ToolKeyRecord;
template <>
struct MessageRecord<TM_HOOK_KEY_DOWN> {
  using type = ToolKeyRecord;
};
template <>
struct MessageDoor<TM_HOOK_KEY_DOWN> : EventDoor {};
inline constexpr uint32_t TM_HOOK_FINISH = 0x0300003A;
inline constexpr uint32_t TM_HOOK_REDRAW = 0x0300003B;
// The user chose an ink while the hooks run: a hook may paint the object it
// edits with it. The size and the type sit where they sit in the 32-bit
// record (+8, +12), where hooks read the type; the pointers follow.
inline constexpr uint32_t TM_HOOK_SET_INK = 0x0300003F;
struct HookInkRecord {
  int16_t target;  // 0 the fill, anything else the pen
  int16_t unused;
  uint32_t reserved;
  uint32_t size;  // of the ink's data
  uint32_t type;  // the ink's type (kInkSolid ...)
  const void* data;
  const char* name;
};
template <>
struct MessageRecord<TM_HOOK_SET_INK> {
  using type = HookInkRecord;
};
// Edit > Select All while the hooks run.
inline constexpr uint32_t TM_HOOK_SELECT_ALL = 0x0300004A;
inline constexpr uint32_t TM_HOOK_TOGGLE = 0x03000060;
// The user chose another tool while the hooks run; every hook hears it.
inline constexpr uint32_t TM_HOOK_TOOL_CHANGED = 0x030000D6;
struct ToolChangedRecord {
  uint32_t code;  // the chosen tool's code
};
template <>
struct MessageRecord<TM_HOOK_TOOL_CHANGED> {
  using type = ToolChangedRecord;
};

// A colour of the ink palette dropped on the view while the hooks run
// (ColorDropRecord, sdk/procs/pointer_types.h).
inline constexpr uint32_t TM_HOOK_COLOR_DROP = 0x030000D7;
struct ColorDropRecord;
template <>
struct MessageRecord<TM_HOOK_COLOR_DROP> {
  using type = ColorDropRecord;
};
template <>
struct MessageDoor<TM_HOOK_COLOR_DROP> : EventDoor {};

// TM_TOOL_GET_NAME.
struct ToolNameRecord {
  char* buffer;
  int32_t size;
  uint8_t given;  // set to 1 when the name was copied
};

struct ToolKeyRecord {
  int16_t modifiers;  // +0: the event modifier bits (sdk/procs/pointer_types.h)
  int16_t key;        // +2: 4 home, 5 end, 8 backspace, 9 tab, 27 escape, 28-31 arrows
                      // (left, right, up, down), 127 delete, other characters
  int16_t reserved;   // +4
  uint16_t command;   // +6: the key command (kKeyCommand...), 0 for a plain key
};
static_assert(sizeof(ToolKeyRecord) == 8);

// The key commands a tool-event hook may be handed in place of a key
// (ToolKeyRecord::command) lie from 0x900 to 0x9FF.
inline constexpr uint16_t kKeyCommandFirst = 0x0900;
inline constexpr uint16_t kKeyCommandLast = 0x09FF;

// Key codes of TM_DIALOG_KEY_DOWN.
inline constexpr uint16_t kKeyReturn = 0x0940;
inline constexpr uint16_t kKeyEnter = 0x0941;
inline constexpr uint16_t kKeyTab = 0x0942;
inline constexpr uint16_t kKeyEscape = 0x0901;

// Modifier bits of GetModifierKeys.
inline constexpr uint32_t kModifierShift = 0x1;
inline constexpr uint32_t kModifierControl = 0x2;
inline constexpr uint32_t kModifierAlt = 0x4;

// An accelerator table: typed blobs of kAcceleratorTableType whose entries
// map a key (a virtual key code) with modifiers to a command number.
inline constexpr const char* kAcceleratorTableType = "ACCL";
struct AcceleratorEntry {
  uint16_t virtualKey;
  uint16_t modifiers;  // kModifier bits
  int32_t command;
};

// The key record of TM_DIALOG_KEY_DOWN/UP: the key code is the upper half of
// the first word.
struct DialogKeyRecord {
  uint16_t character;
  uint16_t key;
  uint32_t modifiers;
};
static_assert(sizeof(DialogKeyRecord) == 8);

// What RunModalDialog is given. The placement words after the title are
// what every caller presets (0, 1, 3000, 180, 3000, 180, 0, 1); the host
// accepts and ignores them.
struct DialogRecord {
  InstanceHandle instance;
  int16_t id;
  DialogProc proc;
  void* data;
  char title[52];
  int32_t placement0;
  int32_t placement1;
  int16_t sizes[4];
  int32_t reserved;
  uint8_t flags[4];
};

// Where CreateChildPane puts a pane in its parent: a 32-byte record, the
// pane's name (NUL-padded, no terminator needed), how it is placed and
// where, then words the host keeps for the owner. The pane is a child of
// the parent's window: the parent's picture shows it, it moves and hides
// with it.
struct ChildPaneRecord {
  char name[10];
  int16_t placement;  // kPanePlaced... bits
  int16_t left;
  int16_t top;
  int32_t words[4];
};
static_assert(sizeof(ChildPaneRecord) == 32);

// A pane record of `name` (its first ten characters), placed as said.
inline ChildPaneRecord MakeChildPane(const char* name, int16_t placement, int16_t left = 0, int16_t top = 0) {
  ChildPaneRecord pane{};
  for (int i = 0; i < int(sizeof pane.name) && name[i] != '\0'; ++i) pane.name[i] = name[i];
  pane.placement = placement;
  pane.left = left;
  pane.top = top;
  return pane;
}

// At (left, top) of the parent.
inline constexpr int16_t kPanePlacedAt = 0x40;
// Under everything the parent shows above it (its items and its other
// panes), moved by (left, top); the parent grows to hold it while it shows.
inline constexpr int16_t kPanePlacedBelow = 0x08;
// A page under the parent's tab item, moved by (left, top): every page of
// the tabs takes the same place.
inline constexpr int16_t kPanePlacedUnderTabs = 0x10;

// Set-up of a number or text field (InitEditItem): 128 bytes, zeroed by the
// caller; ranges in 16.16.
struct EditItemSetup {
  uint32_t reserved0[2];
  Fixed minimum;  // +8
  Fixed maximum;  // +12
  Fixed step;     // +16
  uint8_t reserved20[12];
  int32_t word32;  // +32
  int32_t word36;  // +36
  int32_t kind;    // +40: 1 text, 2 number
  uint8_t reserved44[4];
  int16_t decimals;  // +48
  int16_t itemId;    // +50
  uint8_t reserved52[32];
  int32_t word84;  // +84
  uint8_t reserved88[8];
  int32_t readOnly;    // +96: 1 when the text cannot be changed
  int32_t mayBeEmpty;  // +100: 1 when a number field may be left empty (it then reads 0)
  int32_t masked;      // +104: 1 for a secret (a password): shown, pictured and listed as '*'s
  uint8_t reserved108[20];
};
static_assert(sizeof(EditItemSetup) == 128);
inline constexpr int32_t kEditKindText = 1;
inline constexpr int32_t kEditKindNumber = 2;

// Set-up of a slider (InitSliderItem): 60 bytes, zeroed by the caller.
struct SliderItemSetup {
  uint8_t reserved0[22];
  int16_t style22;  // +22
  int16_t style24;  // +24
  uint8_t reserved26[18];
  Fixed minimum;  // +44
  Fixed maximum;  // +48
  uint8_t reserved52[8];
};
static_assert(sizeof(SliderItemSetup) == 60);

// Where a pop-up or combo item takes its entries from. A numeric combo
// accepts typed numbers in [minimum, maximum].
struct ItemSource {
  MenuHandle menu;
  uint8_t ownsMenu;
  uint8_t reserved[3];
  int32_t itemId;
  uint8_t numeric;
  double minimum;
  double maximum;
  // A pop-up of pictures: entry n (from 1) shows bitmap firstPicture + n - 1
  // of `pictures`' resources in the closed pop-up, up to lastPicture; the
  // menu's entries name them. Null `pictures`: the entries show their names.
  InstanceHandle pictures;
  int32_t firstPicture;
  int32_t lastPicture;
};

// What NewCommandItem is given (36 bytes in the original view; zeroed by
// the caller). `number` comes back in TM_MENU_COMMAND.
struct CommandItemRecord {
  InstanceHandle appInstance;
  const char* text;
  uint32_t owner;
  uint32_t number;
  uint16_t one;
  uint32_t command;
  uint32_t reserved[3];
};

// What NewPopUpMenu is given (36 bytes in the original view; zeroed by the
// caller): the module instance and the menu's name.
struct PopUpMenuRecord {
  InstanceHandle appInstance;
  const char* name;
  uint32_t reserved[7];
};

// The record of TM_MENU_COMMAND, TM_MENU_ENABLE and TM_MENU_HELP.
struct MenuCommandRecord {
  MenuHandle item;
  int32_t command;
};

// What OpenPaletteDialog is given: the dialog record and the palette's
// owner code, window-state id and position.
struct PaletteRecord {
  DialogRecord dialog;
  uint32_t owner;
  int32_t stateId;
};

// The record of TM_CREATE_PALETTE: the palette the host wants opened.
struct CreatePaletteRecord {
  int32_t paletteId;
  DialogWindow* window;  // out: the palette the module opened
  int32_t opened;        // out: 1 when `window` is a palette
};

// A toolbox tool's handler: (tool, event code, event data) -> nonzero when
// handled.
using PaletteToolProc = int32_t (*)(PaletteTool* tool, uint32_t code, void* data);
// A tool-event hook sees every tool event first: nonzero swallows it.
using ToolEventHook = int32_t (*)(uint32_t code, void* data);

// The record of TM_GET_TOOL_TARGET.
struct ToolTargetRecord {
  PaletteTool* handler;  // out: null before the call; the tool the events go to
  int32_t one;           // 1
  uint8_t reserved;      // 0
};

// What GetPaletteToolData answers.
struct PaletteToolData {
  uint32_t reserved[2];
  int32_t id;     // +8
  uint32_t code;  // +12
  int32_t kind;   // +16
  uint32_t group;
  int32_t position;
  int16_t ownerTool;
};

// Progress through the status service (40 bytes in the original view).
struct ProgressRecord {
  uint32_t reserved0;
  uint32_t reserved4;
  double total;
  double current;
  uint32_t flag;
  uint32_t reserved28;
  const char* title;  // null: no title
  uint32_t reserved36;
};

// Panels and grid panes are platform windows: a module gives them window
// procedures and sends them window messages.
}  // namespace lm
namespace platform {
struct HWND__;
struct RECT;
struct POINT;
}  // namespace platform
namespace lm {
using PanelWindow = platform::HWND__*;
using PanelProc = intptr_t (*)(PanelWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Messages of a panel's procedure: describe the panel (lParam = PanelDescription*,
// answer 1 when filled) and build its content (the panel window is the
// parent of the window that gets the message).
inline constexpr uint32_t PM_PANEL_DESCRIBE = 0x408;
inline constexpr uint32_t PM_PANEL_BUILD = 0x40A;

// What a panel's procedure fills in on PM_PANEL_DESCRIBE. The host zeroes it
// and points `title` at a buffer of kPanelTitleSize bytes first.
struct PanelDescription {
  uint16_t style;  // +0
  uint16_t reserved2;
  uint16_t reserved4;
  int16_t width;   // +6
  int16_t height;  // +8
  int16_t minimumWidth;
  int16_t minimumHeight;
  int16_t maximumWidth;
  int16_t maximumHeight;
  uint16_t reserved18;
  char* title;  // +20 in the original view
  uint32_t reserved24;
  uint32_t reserved28;
  uint32_t id;  // +32: the palette id or owner code FindPaletteWindow looks for
};
inline constexpr int32_t kPanelTitleSize = 256;

// Messages of the host's grid class "PALETTEWIN" to the grid's procedure;
// wParam is a 1-based cell number (0: none). What the procedure leaves goes
// to DefaultGridProc.
inline constexpr uint32_t GM_GRID_DESCRIBE = 0x414;   // lParam = GridDescription*
inline constexpr uint32_t GM_GRID_PAINT = 0x415;      // lParam = the PAINTSTRUCT, or 0: every shown cell
inline constexpr uint32_t GM_GRID_DRAW_CELL = 0x416;  // lParam = GridCellDrawRecord*
inline constexpr uint32_t GM_GRID_CHOSEN = 0x419;     // the user chose the cell
inline constexpr uint32_t GM_GRID_HIGHLIGHT = 0x41D;
inline constexpr uint32_t GM_GRID_UNHIGHLIGHT = 0x41E;
inline constexpr const char* kGridClassName = "PALETTEWIN";

// Drawing objects dragged from a document over a registered drop target
// (RegisterDropTarget): the window's procedure hears GM_DRAG_OVER and sets
// `answer` nonzero when it would take them, then GM_DROP with wParam
// kDragDrawingObjects when they are let go there (answer 1 when taken).
inline constexpr uint32_t GM_DRAG_OVER = 0x67B;
inline constexpr uint32_t GM_DROP = 0x67C;
inline constexpr uint32_t kDragDrawingObjects = 0x06000400;

struct ObjectList;
struct DropRecord {
  uint32_t kind;   // kDragDrawingObjects
  int32_t answer;  // GM_DRAG_OVER: the window's answer
  int32_t cursor;  // the pointer in screen pixels, (v << 16) | h
  int32_t h;       // the drop point in the window's client pixels
  int32_t v;
  ObjectList* objects;  // the dragged objects, the first in front
};

// The grid's layout as its procedure gives it on GM_GRID_DESCRIBE (zeroed by
// the host). Cells run left to right, then top to bottom.
struct GridDescription {
  uint16_t flags;     // +0: kept, no effect
  int16_t cellCount;  // +2
  int16_t reserved4;
  int16_t columns;     // +6: 0 = as many as fit the grid's width
  int16_t cellWidth;   // +8
  int16_t cellHeight;  // +10
  int16_t selected;    // +12: the cell shown chosen at first, 0 none
  int16_t reserved14;
  int32_t reserved16;
};
static_assert(sizeof(GridDescription) == 20);

// GM_GRID_DRAW_CELL: the cell's rectangle in the grid's client coordinates
// and the device context to draw it into.
struct GridCellDrawRecord {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  void* target;  // +16: an HDC
};

// What CreateGridPane is given: the class name, the pane's control id.
struct GridPaneSetup {
  char className[10];
  int16_t id;
  uint8_t reserved[20];
};
static_assert(sizeof(GridPaneSetup) == 32);

// A colour picker a module offers the host (RegisterColorPicker): its owner,
// the kind of picker, the owner's tool id, the name the host lists it under
// and the owner's module instance.
struct ColorPickerRegistration {
  uint32_t owner;    // +0
  uint16_t version;  // +4
  uint8_t reserved6[10];
  uint32_t kind;   // +16
  int16_t toolId;  // +20
  char name[21];   // +22: at most 20 characters
  uint8_t reserved43[21];
  InstanceHandle instance;  // +64
};
static_assert(offsetof(ColorPickerRegistration, kind) == 16);
static_assert(offsetof(ColorPickerRegistration, name) == 22);
static_assert(offsetof(ColorPickerRegistration, instance) == 64);

// SetStandardCursor ids.
inline constexpr int32_t kCursorArrow = 1;
inline constexpr int32_t kCursorCross = 2;
inline constexpr int32_t kCursorZoomOut = 20;
inline constexpr int32_t kCursorZoomIn = 21;
inline constexpr int32_t kCursorRefused = 55;
inline constexpr int32_t kCursorMove = 667;
inline constexpr int32_t kCursorCopy = 3000;
inline constexpr int32_t kCursorOperation = 6660;
// What the busy cursor shows.
inline constexpr int32_t kCursorBusy = 4;

// A toolbar item's drop-down button was pressed on its arrow (item = the
// toolbar item): the button's command id and its rectangle in the dialog.
// The module shows the button's menu (a pop-up menu of the platform, which
// the user's script answers like the host's own).
inline constexpr uint32_t TM_DIALOG_TOOLBAR_DROPDOWN = 0x0A00005D;
struct ToolbarDropDownRecord;
template <>
struct MessageRecord<TM_DIALOG_TOOLBAR_DROPDOWN> {
  using type = ToolbarDropDownRecord;
};
template <>
struct MessageDoor<TM_DIALOG_TOOLBAR_DROPDOWN> : EventDoor {};
struct ToolbarDropDownRecord {
  int32_t button;
  Rect16 rect;
};
// The user chose an entry of the ink palette; every open palette hears it
// (item 0, `extra` the InkRef of the entry, as GetPaletteInk* read it).
inline constexpr uint32_t TM_DIALOG_INK_CHOICE = 0x0A00047B;
template <>
struct MessageRecord<TM_DIALOG_INK_CHOICE> {
  using type = int32_t;  // the InkRef
};
template <>
struct MessageDoor<TM_DIALOG_INK_CHOICE> : EventDoor {};

// Tab panes (CreatePaneWindow): a row of tabs over pages. A page's window
// procedure is the module's; it gets WM_INITDIALOG when the page is made,
// WM_SIZE, PM_PAGE_SELECTED when its tab is chosen and PM_PAGE_LEFT when the
// tab shown before it is left for another.
inline constexpr uint32_t PM_PAGE_SELECTED = 0x4DD;
inline constexpr uint32_t PM_PAGE_LEFT = 0x4DE;
// A page: the dialog template whose items it holds (InitGridItem) and its procedure.
struct TabPageRecord {
  InstanceHandle instance;
  int16_t dialogId;
  PanelProc proc;
};

// Dialog events of palettes with lists and tabs. Where two names mean one
// event both are kept.
inline constexpr uint32_t TM_DIALOG_LIST_ROW_PICKED = 0x0A000027;
template <>
struct MessageRecord<TM_DIALOG_LIST_ROW_PICKED> {
  using type = int32_t;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_ROW_PICKED> : EventDoor {};
// SetWindowData's indexes: a palette's frame is never made smaller than its
// minimum or larger than its maximum size.
inline constexpr int32_t kFrameMinimumWidth = 12, kFrameMinimumHeight = 16;
inline constexpr int32_t kFrameMaximumWidth = 20, kFrameMaximumHeight = 24;
// The button let go after a press in a drawn list: a ListRowRecord of the
// row under the pointer (the pressed row when it left the list) goes to the
// list's row procedure, after the press's TM_DIALOG_LIST_SELECT.
inline constexpr uint32_t TM_DIALOG_LIST_MOUSE_UP = TM_DIALOG_LIST_ROW_PICKED;
inline constexpr uint32_t TM_DIALOG_WINDOW_MESSAGE = 0x0A00002E;
struct WindowMessageRecord;
template <>
struct MessageRecord<TM_DIALOG_WINDOW_MESSAGE> {
  using type = WindowMessageRecord;
};
template <>
struct MessageDoor<TM_DIALOG_WINDOW_MESSAGE> : EventDoor {};
inline constexpr uint32_t TM_PALETTE_MENU_BUILD = 0x0A00003E;
struct PaletteMenuRecord;
template <>
struct MessageRecord<TM_PALETTE_MENU_BUILD> {
  using type = PaletteMenuRecord;
};
template <>
struct MessageDoor<TM_PALETTE_MENU_BUILD> : EventDoor {};
// A pop-up item's menu is about to open (item = the pop-up item; the
// record's menu is the item's menu): the dialog enables and names its items.
inline constexpr uint32_t TM_DIALOG_POPUP_OPENING = TM_PALETTE_MENU_BUILD;
inline constexpr uint32_t TM_PALETTE_MENU_COMMAND = 0x0A000045;
struct PaletteMenuCommandRecord;
template <>
struct MessageRecord<TM_PALETTE_MENU_COMMAND> {
  using type = PaletteMenuCommandRecord;
};
template <>
struct MessageDoor<TM_PALETTE_MENU_COMMAND> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_POPUP_COMMAND = TM_PALETTE_MENU_COMMAND;
inline constexpr uint32_t TM_PALETTE_DROP_QUERY = 0x0A000048;
struct PaletteDropQueryRecord;
template <>
struct MessageRecord<TM_PALETTE_DROP_QUERY> {
  using type = PaletteDropQueryRecord;
};
template <>
struct MessageDoor<TM_PALETTE_DROP_QUERY> : EventDoor {};
inline constexpr uint32_t TM_PALETTE_DROP = 0x0A00004A;
struct PaletteDropRecord;
template <>
struct MessageRecord<TM_PALETTE_DROP> {
  using type = PaletteDropRecord;
};
template <>
struct MessageDoor<TM_PALETTE_DROP> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_DRAG_START = 0x0A00004B;
struct ListDragRecord;
template <>
struct MessageRecord<TM_DIALOG_LIST_DRAG_START> {
  using type = ListDragRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_DRAG_START> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_DRAG_BEGIN = TM_DIALOG_LIST_DRAG_START;
// Rows dragged out of a drawn list come over a row of it (its record the
// row under the pointer, as ListRowRecord with the pointer in dialog
// coordinates), move over it, and are let go on it.
inline constexpr uint32_t TM_DIALOG_LIST_DRAG_ENTER = 0x0A00004C;
template <>
struct MessageRecord<TM_DIALOG_LIST_DRAG_ENTER> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_DRAG_ENTER> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_DRAG_OVER = 0x0A00004D;
template <>
struct MessageRecord<TM_DIALOG_LIST_DRAG_OVER> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_DRAG_OVER> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_DROP = 0x0A00004F;
template <>
struct MessageRecord<TM_DIALOG_LIST_DROP> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_DROP> : EventDoor {};
// While a drag the host runs (RunListDrag) rests on a row: every 100 ms of
// the host's clock (ListRowRecord, as over the row). When the list scrolled
// under the pointer the dialog itself says the old row is left.
inline constexpr uint32_t TM_DIALOG_LIST_DRAG_TICK = 0x0A00004E;
template <>
struct MessageRecord<TM_DIALOG_LIST_DRAG_TICK> {
  using type = ListRowRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_DRAG_TICK> : EventDoor {};
// Rows dragged out of a drawn list (by RunListDrag) and let go on the
// current page, outside every window (ListPageDropRecord).
inline constexpr uint32_t TM_DIALOG_LIST_DROP_ON_PAGE = 0x0A000052;
struct ListPageDropRecord;
template <>
struct MessageRecord<TM_DIALOG_LIST_DROP_ON_PAGE> {
  using type = ListPageDropRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_DROP_ON_PAGE> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_LIST_DRAG_LEAVE_ROW = 0x0A000051;
// The dragged rows leave an item (the list, or another item they came over).
inline constexpr uint32_t TM_DIALOG_DRAG_LEAVE = 0x0A000046;
// Rows dragged out of a drawn list come over another item of its dialog and
// are let go on it (DialogMouseRecord: the item's rectangle and the pointer).
inline constexpr uint32_t TM_DIALOG_DRAG_OVER_ITEM = 0x0A000047;
inline constexpr uint32_t TM_DIALOG_DROP_ON_ITEM = TM_PALETTE_DROP;
inline constexpr uint32_t TM_DIALOG_LIST_TIP = 0x0A000050;
struct ListTipRecord;
template <>
struct MessageRecord<TM_DIALOG_LIST_TIP> {
  using type = ListTipRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_TIP> : EventDoor {};
// Bracket a pass that draws rows of a list or grid (the device context at
// byte 8 of the record).
inline constexpr uint32_t TM_DIALOG_DRAW_BEGIN = 0x0A000067;
struct DrawPassRecord;
template <>
struct MessageRecord<TM_DIALOG_DRAW_BEGIN> {
  using type = DrawPassRecord;
};
template <>
struct MessageDoor<TM_DIALOG_DRAW_BEGIN> : EventDoor {};
inline constexpr uint32_t TM_DIALOG_DRAW_END = 0x0A000068;
inline constexpr uint32_t TM_DIALOG_LIST_CONTEXT_CLICK = 0x0A000071;
struct ListContextClickRecord;
template <>
struct MessageRecord<TM_DIALOG_LIST_CONTEXT_CLICK> {
  using type = ListContextClickRecord;
};
template <>
struct MessageDoor<TM_DIALOG_LIST_CONTEXT_CLICK> : EventDoor {};
// The stroke window tells its panel to show a stroke's arrowheads (those a
// drop of a pair just gave a path).
inline constexpr uint32_t TM_PANEL_SHOW_STROKE_ARROWHEADS = 0x0A000419;
struct StrokeArrowheadsRecord;
template <>
struct MessageRecord<TM_PANEL_SHOW_STROKE_ARROWHEADS> {
  using type = StrokeArrowheadsRecord;
};
template <>
struct MessageDoor<TM_PANEL_SHOW_STROKE_ARROWHEADS> : EventDoor {};

// TM_DIALOG_WINDOW_MESSAGE: a window message a control of the dialog sent
// it (WM_NOTIFY from a list view), and what the dialog answers it. A
// palette is sent WM_PAINT this way whenever its window is drawn, before its
// items: wParam is the paint context, lParam points to the update RECT.
// The message of a modal dialog's frame that was resized: lParam points to
// the new width and height, two 32-bit values.
inline constexpr uint32_t kFrameResizedMessage = 0x409;
struct WindowMessageRecord {
  PanelWindow window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  intptr_t result;
};
// TM_GET_PALETTE_INFO: what a palette answers when the host asks who it is.
struct PaletteInfoRecord {
  char title[100];
  uint32_t owner;
  int32_t id;
  int32_t one;  // 1
};

// TM_DIALOG_DRAW_ITEM: a user-drawn item is drawn into `target` (a device
// context) at `rect`.
struct DialogDrawItemRecord {
  void* target;
  Rect16 rect;
};
// The pointer events of a user-drawn item: the item's rectangle and the
// pointer, both in the dialog's coordinates (those of GlobalToItemPoint).
struct DialogMouseRecord {
  Rect16 rect;
  Point16 point;
};
// BeginItemDrawing's state, handed back to EndItemDrawing.
struct ItemDrawState {
  void* target;  // the device context to draw into
  int32_t savedState;
  int32_t flags;
};
// TM_DIALOG_DRAW_BEGIN / TM_DIALOG_DRAW_END.
struct DrawPassRecord {
  uint32_t reserved[2];
  void* target;  // +8: the device context
};
// TM_DIALOG_LIST_CONTEXT_CLICK: the row (0 none) and the screen point.
struct ListContextClickRecord {
  int32_t row;
  Point16 point;
};
// TM_PALETTE_MENU_BUILD: the menu to fill, null to make one (out: the menu).
struct PaletteMenuRecord {
  MenuHandle menu;
};
// TM_PALETTE_MENU_COMMAND: the chosen item and its command id.
struct PaletteMenuCommandRecord {
  MenuHandle item;
  int32_t command;
};
// What a drag carries (PaletteDragRecord, PaletteDropRecord).
inline constexpr uint32_t kDragPicture = 0x6000002;        // a picture block
inline constexpr uint32_t kDragArrowheadPair = 0x6000020;  // an ArrowheadPairRecord
inline constexpr uint32_t kDragDocumentObjects = 0x6000400;
// TM_PALETTE_DROP_QUERY: what is dragged over the palette and where (the
// palette's coordinates); the answer word at byte 16 (1 accepts the drop).
struct PaletteDropQueryRecord {
  uint32_t kind;  // 0: the document's selection
  Point16 point;
  uint32_t reserved[2];
  int32_t accept;
};
// TM_PALETTE_DROP: where the drag was let go, in the palette; `kind` 0 (the
// document's selection) or what the drag carries, `data` its record.
struct PaletteDropRecord {
  int16_t v;
  int16_t h;
  uint32_t kind = 0;
  const void* data = nullptr;
};
// A start and an end arrowhead handed over together (each an
// ArrowheadPicture and its picture, or null); `block` is a block the reader
// frees, null when the maker has none.
struct ArrowheadPairRecord {
  int32_t first;   // 3
  int32_t second;  // 3
  MemBlock block;
  MemBlock start;
  MemBlock end;
};
// A drag of a module's data out of a palette (StartPaletteDrag): what it
// carries, the kind of the picture shown while it moves and the procedure
// that makes that picture (a new block, or null).
struct PaletteDragRecord;
using DragPictureProc = MemBlock (*)(const PaletteDragRecord* drag, uint32_t kind);
struct PaletteDragRecord {
  uint32_t kind;
  uint32_t pictureKind;
  DialogWindow* source;
  DragPictureProc picture;
  const void* data;
};
// TM_PANEL_SHOW_STROKE_ARROWHEADS.
struct StrokeArrowheadsRecord {
  int32_t stroke;  // a StrokeRef
};
// TM_DIALOG_LIST_DRAG_START: the row a drag of a list starts on.
struct ListDragRecord {
  int32_t row;
  int32_t reserved[7];
};
// TM_DIALOG_LIST_DROP_ON_PAGE: where the rows were let go (16.16 page
// points from the page's top left) and the `data` the dialog gave
// RunListDrag.
struct ListPageDropRecord {
  Fixed h;
  Fixed v;
  const void* data;
};
// TM_DIALOG_LIST_TIP: the point asked about; what the dialog answers: the
// row, the text's length + 1, the tip's width, a flag and the text (a
// memory block the host then owns).
struct ListTipRecord {
  int16_t v;
  int16_t h;
  char* text;        // +4 in the original view
  int32_t row;       // +8
  int32_t reserved;  // +12
  int16_t length;    // +16
  int16_t width;     // +18
  uint8_t reserved20[6];
  uint8_t shown;  // +26
};

// A right-button press in a user-drawn item, with a DialogMouseRecord; it
// starts no drag.
inline constexpr uint32_t TM_DIALOG_CONTEXT_CLICK = 0x0A00003D;
template <>
struct MessageRecord<TM_DIALOG_CONTEXT_CLICK> {
  using type = DialogMouseRecord;
};
template <>
struct MessageDoor<TM_DIALOG_CONTEXT_CLICK> : EventDoor {};

// A double click of the left button in a user-drawn item, with a
// DialogMouseRecord; it follows the press and release of its first click.
inline constexpr uint32_t TM_DIALOG_ITEM_DOUBLE_CLICK = 0x0A000010;
template <>
struct MessageRecord<TM_DIALOG_ITEM_DOUBLE_CLICK> {
  using type = DialogMouseRecord;
};
template <>
struct MessageDoor<TM_DIALOG_ITEM_DOUBLE_CLICK> : EventDoor {};

// The pointer rests or moves over a user-drawn item and the item may set its
// cursor, with a DialogMouseRecord; it follows TM_DIALOG_MOUSE_ENTER and every
// TM_DIALOG_ADJUST_CURSOR. An owner that sets no cursor leaves it unhandled.
inline constexpr uint32_t TM_DIALOG_SET_CURSOR = 0x0A000034;
template <>
struct MessageRecord<TM_DIALOG_SET_CURSOR> {
  using type = DialogMouseRecord;
};
template <>
struct MessageDoor<TM_DIALOG_SET_CURSOR> : EventDoor {};

// The user chose a stroke while the hooks run: a hook may give the object it
// edits that stroke. The stroke's kind and its data (a StrokeRecord for a
// plain stroke), read while the event runs.
inline constexpr uint32_t TM_HOOK_SET_STROKE = 0x03000040;
struct HookStrokeRecord {
  uint32_t kind;  // the stroke's kind (kStrokePlain ...)
  uint32_t size;  // of the stroke's data
  const void* data;
};
template <>
struct MessageRecord<TM_HOOK_SET_STROKE> {
  using type = HookStrokeRecord;
};

}  // namespace lm
