// A script of user actions, as `lumaro play` reads it: a JSON array of
// objects of one action each (a few take a second member), played in order
// through the user script (host/ui_script.h):
//
//   {"select": ["/pages/0/layers/1/objects/2", ...]}   objects by their path in the document file
//   {"edit": PATH, "range": [A, B]}                     a text object edited with that selection, or
//                                                       a paint object's image edited with the paint tools
//   {"type": "text"}                                    typed into the text being edited
//   {"key": "Return", "modifiers": ["shift"]}           Return Enter Tab Escape Backspace Delete
//                                                       Left Right Up Down Home End, or one character
//   {"menu": ["Text", "item text"]}                     a host menu by name or number
//   {"tool": "CODE"}                                    a toolbox tool
//   {"press": [X, Y]} {"move": [X, Y]} {"release": [X, Y]}   the pointer, page points
//                                                       ("pressure": P: a pen sample, 0..65536, clamped)
//                                                       (while a paint object is edited, "edit" on it,
//                                                       and a tool is chosen: pixels of the image's
//                                                       view, the whole press handed to the tool at
//                                                       its release)
//   {"double-click": [X, Y]}                            a double click, page points: on a ruler guide
//                                                       of the page the host asks for its Guide
//                                                       dialog, elsewhere the chosen tool takes it
//   {"clock": MS}                                       the host's clock moves on
//   {"wait": MS}                                        MS real milliseconds (at most 30000) pass
//                                                       while the host idles, for what other
//                                                       threads and programs answer
//   {"cancel-progress": N}                              the user stops the next progress display
//                                                       at its Nth update (also the output's export)
//   {"ink": N}                                          entry N (from 1) of the ink palette, the
//                                                       document's inks in the order made, is chosen
//   {"edit-ink": N}                                     entry N opened twice: the colour picker edits
//                                                       its colour (the dialog answers that follow),
//                                                       and the colour accepted goes to the palette's
//                                                       target as a chosen ink does
//   {"pick-ink": [X, Y]}                                the ink palette's eyedropper clicked at page
//                                                       point X, Y: the fill (or pen, as the
//                                                       palette's target says) of the object there
//                                                       becomes the current ink; the colour
//                                                       palettes hear of the pick
//   {"link-style": {"highlight": N, "box": N, "stroke": N}}   the selected characters of the text
//                                                       being edited take a link style: ink palette
//                                                       entries for its highlight and box, a stroke
//                                                       of the document for the box's pen (each
//                                                       from 1, each optional; one undo step)
//   {"stroke-styles": true}                             the pen settings' list of the stroke styles
//                                                       modules registered opens: a pop-up of their
//                                                       names over the chosen style's own pane,
//                                                       answered by the actions that follow
//   {"filter": [MODULE, ID], "descriptor": {KEY: N}}    the filter of PiPL id ID of the module (its name
//                                                       or tool code) on the selected paint object (or
//                                                       the first one), its dialog shown; KEY a
//                                                       four-character or numeric scripting key
//   {"dialog": [ITEM, VALUE]}                           an answer for the dialog the action
//                                                       before it opens (no VALUE: presses ITEM)
//   {"dialog": [TOOLBAR, {"arrow": B, "choose": "X"}]}  the arrow of the toolbar's drop-down button B,
//                                                       then X chosen in the menu it shows
//   {"dialog": [PANEL, {"tear-off": [X, Y]}]}           the open pop-up panel of that id dragged off
//                                                       and let go with its top left at screen X, Y
//   {"dialog": [BUTTON, {"choose": "X"}]}               the dialog's button clicked in its middle, then
//                                                       X chosen in the menu it pops up
//   {"alert": N} {"alert": "text"}                     an answer for the alerts the action before it
//                                                       shows: the next alert's button N (from 1), or
//                                                       the text typed into the next text prompt;
//   {"alert": [N, CHECKED]}                             button N with the alert's check box ticked
//                                                       (true) or not (false)
//   {"drop": [GRID, CELL]}                              the selection dragged onto the newest palette
//                                                       grid of that control id and let go on the cell
//                                                       (0: the empty place after its last cell);
//                                                       [ITEM, 0] on an item of an open palette,
//                                                       [ITEM, N] on row N of a drawn list of an
//                                                       open palette, or entry N of the stroke
//                                                       window's list of arrowheads dragged there
//                                                       ("modifiers": [...]: keys held as it is let go)
//   {"close": PANEL}                                    the open panel (palette) of that id is closed
//   {"brush-button": true}                              the brush button of the chosen painting
//                                                       tool's option bar clicked (its brush pop-up)
//   {"file": "PATH"} {"file": ["PATH", ...]}            an answer for the file dialogs the action
//                                                       before it opens: the next one takes these
//                                                       files
//   {"undo": N}                                         the host's Undo, N times
//   {"record": "start"} {"record": "stop"}              the host's Start and Stop Recording
//   {"replay": true}                                    the steps recorded so far, played again in
//                                                       order (each step's dialog shown as it says)
//   {"replay": "FILE"}                                  the steps of a recording file
//                                                       (host/ui_play_recording.h), or the
//                                                       enabled steps of a sequence set file
//   {"quit": true}                                      the host is told it closes
//                                                       (TM_APPLICATION_CLOSING); the answers
//                                                       after it go to what its listeners ask
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/ui_script.h"
#include "sdk/procs/documents_types.h"

namespace lm {
struct DialogWindow;
}

namespace lm::host {

class Host;

// A script that cannot be played; `index` is the action's place in the array.
class PlayScriptError : public std::runtime_error {
 public:
  PlayScriptError(size_t index, const std::string& name, const std::string& problem);
  size_t index() const { return index_; }
  // How many alerts were shown before the action that failed began: those
  // after are the failure's own.
  size_t alertsBefore() const { return alertsBefore_; }
  void SetAlertsBefore(size_t count) { alertsBefore_ = count; }

 private:
  size_t index_;
  size_t alertsBefore_ = SIZE_MAX;
};

// Rows of a palette's list dragged onto another of its rows ("drag").
struct ListRowDrag {
  int32_t palette = 0, item = 0, from = 0, to = 0;
  bool above = true;
  int32_t onItem = 0;   // not 0: let go on this item of the palette instead of a row
  bool onPage = false;  // let go on the current page at (pageX, pageY) instead
  double pageX = 0, pageY = 0;
  uint32_t modifiers = 0;  // kModifier... held throughout
  // Milliseconds of the host's clock the pointer rests over the target row
  // before it is let go, a tick every 100 (a drag the palette runs through
  // the host only); it is let go on the row then under it.
  uint32_t restMs = 0;
};

struct PlayStep {
  size_t index = 0;
  std::string name;  // the action's member ("type", "menu", ...)
  UserAction action{UserAction::Kind::kPressItem};
  std::vector<std::string> paths;   // the objects, found when the step is played
  std::vector<UserAction> answers;  // the "dialog" actions right after it
  std::vector<int> alertButtons;    // the "alert" answers right after it
  std::vector<bool> alertChecks;    // the check boxes of those given as [N, CHECKED]
  std::vector<std::string> alertTexts;
  std::vector<std::string> fileAnswers;  // the "file" answers right after it, one per dialog
  std::vector<int32_t> fileOptions;      // each answer's option box: 0, 1, or -1 left as shown
  std::vector<bool> fileHighlights;      // each answer only highlights its files, then cancels
  uint32_t waitMs = 0;                   // "wait": real time that passes, the host idling
  int32_t cancelProgressAt = 0;          // "cancel-progress": the update at which the user stops
  // The host's own commands, not played through the user interface.
  enum class HostCommand {
    kNone,
    kUndo,
    kRedo,
    kRecordStart,
    kRecordStop,
    kReplayRecorded,
    kReplayFile,
    kSetProperty,
    kQuit,
    kBitmapEditor,
    kResizePalette,  // "resize": [PALETTE, WIDTH, HEIGHT] (count = the palette's id, action.point the size)
    kPlacePalette,   // "place": [PALETTE, LEFT, TOP] (count = the palette's id, action.point the screen place)
    // "transform": {"rotate": DEGREES} | {"scale": [SX, SY]} | {"flip": "horizontal"|"vertical"} of the
    // selection about its centre (count = the TransformKind, action.point the degrees or the factors)
    kTransformSelection,
    kDragRows,       // "drag": [PALETTE, LIST, FROM_ROW, TO_ROW, "above"|"below"] or [..., FROM_ROW, {"item": ID}]
    kOpenDocument,   // "open-document": FILE, a second document (file = FILE)
    kCloseDocument,  // "close-document": true, the front document
    // "view": {"zoom": Z, "scroll": [H, V]}: the view shows the page Z times
    // as large from H, V points right and down of its top left (action.point
    // the scroll, action.value the zoom); the pointer's points are then the
    // view's
    kSetView,
    // "compose": the stand-in input method's composition in the text a
    // tool-event hook edits (count = kCompose..., action.text the composed
    // bytes, action.value the cursor, clauses; action.start and action.end
    // the bytes given back to be composed again)
    kCompose,
    kTurnToPage,  // "page": N, the view turns to the document's page N, from 1 (count = N)
    kSetPrinter,  // "printer": [WIDTH, HEIGHT], the printer's paper in points (action.point)
    // "layout-palette": [LEFT, TOP], the document layout palette shown at
    // that place on the screen (action.point; 30000 or more keeps its place)
    kShowLayoutPalette
  };
  HostCommand command = HostCommand::kNone;
  ListRowDrag listDrag;
  uint32_t count = 0;  // "undo": how many steps
  // "compose": the composition's clauses (start, length in bytes, attribute).
  std::vector<std::array<int32_t, 3>> clauses;
  std::string file;  // "replay": the recording file; "property": the value (the label in action.text)
                     // "bitmap-editor": the bitmap read (the one written in action.text)
};

// Reads the whole script before anything is played; throws PlayScriptError.
std::vector<PlayStep> ParsePlayScript(const nlohmann::json& script);

// The object at a document file path ("/pages/P/layers/L/objects/O", then
// "/members/M" into groups) of the current document, or -1.
ObjectRef ObjectAtPath(Host& host, const std::string& path);

// Plays the steps in order; throws PlayScriptError naming the first that fails.
void PlayScript(Host& host, const std::vector<PlayStep>& steps);
// A step of the host's own commands (ui_play_commands.cpp): "" when done,
// else what stopped it.
std::string PlayHostCommand(Host& host, const PlayStep& step);
// "bitmap-editor": the button editor library's entry on a BMP file, its
// dialog played by the step's answers and the window input that follows.
std::string PlayBitmapEditor(Host& host, const PlayStep& step);
// "resize": the open palette of dialog `id` brought to `size` (width,
// height), as far as its frame's limits let it; a problem, or "".
std::string ResizePaletteNamed(Host& host, int32_t id, const double* size);
// "place": the open palette of dialog `id` moved so that its frame's top
// left corner is at `place` (screen pixels); a problem, or "".
std::string PlacePaletteNamed(Host& host, int32_t id, const double* place);
// The document layout palette shown at place[0], place[1] (ui_layout_palette.cpp).
std::string ShowLayoutPaletteAt(Host& host, const double* place);
// Rows of a palette's list dragged onto another row; "" or what was missing.
std::string DragListRows(Host& host, const ListRowDrag& drag);
// The same in an open dialog whose list item is `drag.item`.
std::string DragRowsInDialog(Host& host, DialogWindow* dialog, const ListRowDrag& drag);

// The alerts the host showed from `first` on (up to `end`), each on one
// line, joined by "; ".
std::string AlertsSince(Host& host, size_t first, size_t end = SIZE_MAX);
// The alerts from the first one after `first` that said the user's action
// was not done (ShownAlert::endsAction) on, as AlertsSince words them; ""
// when none did.
std::string RefusalsSince(Host& host, size_t first);
// Why a command, tool or key the user chose did nothing: the alerts its
// module showed from `first` on, or `fallback` when it showed none.
std::string NotDoneBecause(Host& host, size_t first, const std::string& fallback);

}  // namespace lm::host
