// The host-side model of the user interface: dialogs with their items,
// menus and command items, palette tools. Modules hold pointers to these and
// never see inside; every pointer they pass in is checked against the live ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows_types.h"
#include "sdk/dialog_template.h"
#include "sdk/procs/ui_types.h"

namespace platform {
struct ImageListData;
}

namespace lm {

// The rows of a drawn list: how many, their cell, who draws them and what
// the module keeps with each.
struct ListRows {
  int32_t count = 0;
  int16_t cellHeight = 16;
  int16_t cellWidth = 0;  // 0: as wide as the list
  DialogProc rowProc = nullptr;
  uint32_t style = 0;
  std::vector<uintptr_t> data;
  // The press the next release of the button ends: its row (0: none), the
  // modifier bits held and the point, in dialog coordinates.
  int32_t pressedRow = 0;
  int32_t pressModifiers = 0;
  Point16 pressPoint{};
  // While the button is held: the row the pointer is over (0: none), and
  // whether it has left the pressed row since the press.
  int32_t hilitedRow = 0;
  bool tracked = false;
};

// The id a removed item keeps: no call names it.
inline constexpr int16_t kRemovedItem = INT16_MIN;

struct DialogItem {
  int16_t id = 0;
  DialogItemKind kind = DialogItemKind::kText;
  Rect16 rect{};
  std::string text;
  // The help a template text gives after its label ("Label-+1506": module
  // string 1506).
  std::string tip;
  double value = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;  // minimum == maximum: no range
  double step = 0.0;
  int16_t decimals = 0;
  bool numeric = false;  // an edit or combo that holds a number
  bool readOnly = false;
  bool enabled = true;
  bool visible = true;
  MenuHandle source = nullptr;
  bool ownsSource = false;
  uintptr_t userData = 0;
  ColorRecord* color = nullptr;  // a colour item's colour, owned by the module
  int32_t invalidations = 0;
  ListRows list;  // drawn lists
  // The platform control that shows the item; module code may send it messages.
  platform::HWND window = nullptr;
  platform::WNDPROC controlProc = nullptr;  // the control's own procedure, under the host's
  bool mayBeEmpty = false;                  // a number field that commits empty, as 0
  bool masked = false;                      // a secret: only GetDialogItemText hands out its text
  bool typed = false;                       // the user typed its text since it was last set or committed
  // A tab item's pictures: the image of each tab in `tabPictures` (-1 none).
  std::vector<int32_t> tabImages;
  std::shared_ptr<platform::ImageListData> tabPictures;
  // A picture button's bitmap among the module's resources (0 none): drawn
  // as it is when off; when on, the on bitmap or else the off one pressed
  // in; disabled, the disabled bitmap or else the shown one greyed.
  InstanceHandle pictureModule = nullptr;
  int32_t picture = 0;
  int32_t pictureOn = 0;
  int32_t pictureDisabled = 0;
  // A pop-up of pictures: entry n shows bitmap firstEntryPicture + n - 1 of
  // pictureModule, up to lastEntryPicture (0: the entries show their names).
  int32_t firstEntryPicture = 0;
  int32_t lastEntryPicture = 0;
  // A stroke chooser: a pop-up of the document's strokes whose value is the
  // chosen stroke's reference (0: none), not the entry's place.
  bool strokeChooser = false;
  // An entry field's selection: where the user started it and where the
  // caret is now, in bytes of `text` (-1: at its end, as after typing).
  int32_t selectionAnchor = -1;
  int32_t caret = -1;
};

// The text an item shows: a masked item's as one '*' per character.
inline std::string ShownItemText(const DialogItem& item) {
  return item.masked ? std::string(item.text.size(), '*') : item.text;
}

struct DialogWindow {
  int16_t id = 0;
  int16_t ownerTool = -1;  // the tool whose template and procedure these are
  DialogProc proc = nullptr;
  void* userData = nullptr;
  std::string title;
  int16_t width = 0;
  int16_t height = 0;
  int16_t okItem = 1;
  int16_t cancelItem = 2;
  // A deque: items added while the dialog runs leave the others where they are.
  std::deque<DialogItem> items;
  // Radio buttons from `first` to `last` (ids): checking one clears the others.
  struct RadioGroup {
    int16_t first;
    int16_t last;
  };
  std::vector<RadioGroup> radioGroups;
  std::vector<std::byte> privateData;
  int32_t focus = 0;
  bool modal = false;
  bool palette = false;
  uint32_t paletteOwner = 0;
  int32_t paletteStateId = 0;
  DialogWindow* parent = nullptr;
  std::vector<DialogWindow*> children;
  // A pane of its parent's window (CreateChildPane): how it is placed there
  // (kPanePlaced... bits) and moved from that place; 0 for a window of its
  // own. A parent keeps the height its template gave it, which its panes
  // below it grow it from.
  int16_t placement = 0;
  int16_t paneLeft = 0, paneTop = 0;
  int16_t templateHeight = 0;
  bool closed = false;
  int32_t result = 0;
  int32_t shown = -1;               // index of its record among the shown dialogs
  platform::HWND window = nullptr;  // the platform window that holds the item controls
  // Item 0 is the window itself: its place on the screen and whether it shows.
  int16_t left = 0;
  int16_t top = 0;
  bool visible = true;
  // A palette's frame: the sizes it keeps to, and the items that follow its
  // right and bottom edges when it is resized (SetWindowData,
  // RegisterNamedControl).
  int16_t minWidth = 0, minHeight = 0, maxWidth = INT16_MAX, maxHeight = INT16_MAX;
  struct Anchor {
    int32_t item;
    std::string name;
    bool left, top, right, bottom;
  };
  std::vector<Anchor> anchors;

  DialogItem* Item(int32_t item);
};

struct MenuNode {
  std::string text;  // a menu's name or an item's text
  bool isMenu = false;
  MenuNode* parent = nullptr;
  std::vector<MenuNode*> items;  // a menu's items, in order
  bool enabled = true;
  bool checked = false;
  // Command items.
  bool command = false;
  uint32_t owner = 0;  // the tool code that gets the menu messages
  int32_t number = 0;  // handed back in TM_MENU_COMMAND
  int32_t hostCommand = 0;
  int32_t hostMenu = 0;  // the host menu it was placed in, 0 when none
  int32_t helpId = 0;    // format commands: the help topic
  uint32_t madeBy = 0;   // the tool code that made it
};

struct PaletteTool {
  PaletteToolData data{};
  PaletteToolProc proc = nullptr;
  int32_t icon = 0;
  // Set once the tool has heard TM_TOOL_PREPARE, before its first event.
  bool prepared = false;
};

}  // namespace lm
