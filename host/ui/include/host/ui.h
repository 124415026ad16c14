// The host's user interface, headless. Dialogs are built from the modules'
// templates and run against the user script; menus, palettes and the toolbox
// are models; what the user would have seen (dialogs, status texts,
// progress, cursors) is recorded for tests.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "host/file_preview_picture.h"
#include "host/ui_clipboard.h"
#include "host/ui_model.h"
#include "host/ui_panels.h"
#include "host/ui_pointer.h"
#include "host/ui_script.h"
#include "host/ui_status.h"
#include "sdk/menu_label.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {

class Host;
class ToolEntry;
class WindowLayer;

// One item as the user saw it.
struct ItemSnapshot {
  int16_t id;
  DialogItemKind kind;
  std::string text;
  double value;
  bool enabled;
  bool visible;
  bool operator==(const ItemSnapshot&) const = default;
};

// A dialog the user saw: its items after the module set it up, and as it closed.
struct ShownDialog {
  int16_t id = 0;
  std::string title;
  uint32_t owner = 0;
  std::vector<ItemSnapshot> opened;
  std::vector<ItemSnapshot> closed;
  int32_t result = 0;
  const ItemSnapshot* OpenedItem(int16_t item) const;
  // A pop-up panel's window on the screen, as it was placed.
  int32_t screenLeft = 0, screenTop = 0, screenRight = 0, screenBottom = 0;
};

// One event the host sent to a dialog procedure.
struct DialogEvent {
  int16_t dialog;
  int32_t item;
  uint32_t code;
  int32_t answer;
};

// A pop-up menu the user saw (PopUpMenuAt): where, and each item as shown,
// a submenu's items after it one level deeper.
struct ShownPopup {
  Point16 at{};
  struct Line {
    std::string text;
    int32_t depth = 0;
    bool enabled = true;
    bool checked = false;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
  std::string chosen;  // empty: dismissed
};

// Why `item` was not chosen in the pop-up shown: disabled or not there,
// with the items that could be chosen.
std::string PopupMiss(const ShownPopup& popup, const std::string& item);

// A menu item's text as the user reads it (see sdk/menu_label.h).
using lm::MenuLabel;
// Whether an item of text `itemText` is the one a user names `text`: the
// text as stored, or as read.
bool NamesMenuItem(const std::string& itemText, const std::string& text);

// One host menu: its id and the command items placed in it.
struct HostMenu {
  int32_t id;
  const char* name;
  std::vector<MenuNode*> items;
};

// What the command line asks of every dialog a run shows. It is process-wide
// because each command makes its own host.
struct DialogAnswer {
  int16_t dialog = 0;  // 0: any dialog
  int16_t item = 0;
  std::string value;
  bool used = false;  // some dialog showed the item and took the value
};
struct CommandLineDialogs {
  std::filesystem::path snapshotFolder;          // empty: no snapshots
  std::vector<DialogAnswer> answers;             // given before the dialog's defaults are accepted
  std::vector<std::filesystem::path> snapshots;  // written, in order
  std::vector<std::string> problems;             // snapshots that could not be written
  std::vector<std::string> refusals;             // answers an item could not take (out of its range)
  // With a snapshot folder: a full-screen window's picture also after every
  // step of what it plays (each wait on the host's clock).
  bool snapshotSteps = false;
};
CommandLineDialogs& CommandLineDialogSettings();

// Where a pop-up panel stands and how big it is, in place of its template's size.
struct PopupPlace {
  int16_t left;
  int16_t top;
  int16_t width;
  int16_t height;
};

// A help text a dialog procedure gave when the user asked about an item
// (TM_DIALOG_ITEM_HELP) or a row of its list (TM_DIALOG_LIST_TIP).
struct ShownHelp {
  int16_t dialog = 0;
  int32_t item = 0;
  std::string text;
  int16_t width = -1;
  // A list row's tip: the row the procedure answered for (0: the item's
  // own help).
  int32_t row = 0;
};

class Messages;
class SelectionDrag;

// The host's object menu as scripts name it, and the menu number the played
// step carries for it.
inline constexpr const char* kObjectMenuName = "Object";
inline constexpr int32_t kObjectMenuId = -2;
// The object menu's item that shows a picture's camera data.
inline constexpr const char* kCameraInformationItem = "Camera Information...";
// The host's View menu, which others add their own view choices under.
inline constexpr int32_t kViewMenuId = 1108;
// The host's Image menu: the edited image's mode (Mode/NAME).
inline constexpr int32_t kImageMenuId = 1113;

// The document window as the host lays it out: the view (item 1) and its
// vertical scroll bar (2), the side band (7) right of the view and the top
// band (8) over both, as high and as wide as the panes the owners of the
// open palettes dock there. Main-window pixels.
struct DocumentWindowLayout {
  Rect16 view{};
  Rect16 scrollBar{};
  Rect16 sideBand{};
  Rect16 topBand{};
  int16_t rulers = 0;    // the thickness of the document's own rulers (0 hidden)
  bool laidOut = false;  // a document was open when it was laid out
};

class Ui {
 public:
  explicit Ui(Host& host);
  ~Ui();
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;
  // The host messages the user interface answers: an align request goes to
  // the running tool-event hooks (taken: nonzero), else it is the sender's.
  void InstallMessageHandlers(Messages& messages);

  // The user.
  UserScript& script() { return script_; }
  Mouse& mouse() { return mouse_; }
  Clipboards& clipboards() { return clipboards_; }
  Status& status() { return status_; }

  // Dialogs.
  // A pop-up (`popup` given) takes that place and size; with nothing scripted
  // its user clicks outside it, which closes it with 0.
  int8_t RunModal(const DialogRecord& record, const PopupPlace* popup = nullptr);
  // With `pane`, the dialog is a pane of the parent's window, placed as it says.
  DialogWindow* Open(const DialogRecord& record, DialogWindow* parent, bool palette,
                     const ChildPaneRecord* pane = nullptr);
  void Close(DialogWindow* window, int32_t result);
  void Dispose(DialogWindow* window);
  // The window if it is live, else null.
  DialogWindow* Live(DialogWindow* window) const;
  // Sends one event to the dialog's procedure, then the host's own handling
  // when the procedure leaves it; answers what the procedure answered.
  int32_t Event(DialogWindow& window, int32_t item, uint32_t code, void* extra = nullptr);
  // An event of a drawn list, to its row procedure (the dialog's when it has none).
  int32_t ListEvent(DialogWindow& window, DialogItem& item, uint32_t code, void* extra);
  // The innermost running modal dialog, or null.
  DialogWindow* ModalTop() const { return modal_.empty() ? nullptr : modal_.back(); }
  const std::vector<ShownDialog>& shownDialogs() const { return shown_; }
  const std::vector<DialogEvent>& dialogEvents() const { return events_; }
  // Templates a RunModalDialog asked for and did not find ("module:id").
  const std::vector<std::string>& missingTemplates() const { return missing_; }
  // For each of missingTemplates(): the origin of the scripted action taken
  // last when it was missed (UserScript::lastOrigin).
  const std::vector<int64_t>& missingOrigins() const { return missingOrigins_; }
  const std::vector<ShownHelp>& shownHelp() const { return helps_; }
  // A tip a window of the platform's own showed (a toolbar button's).
  void NoteShownHelp(ShownHelp help) { helps_.push_back(std::move(help)); }

  // Menus.
  MenuNode* NewNode(std::string text, bool isMenu);
  MenuNode* Live(MenuNode* node) const;
  void DisposeNode(MenuNode* node);
  bool PlaceInHostMenu(int32_t menuId, MenuNode* item);
  const HostMenu* FindHostMenu(int32_t menuId) const;
  const std::vector<HostMenu>& hostMenus() const { return hostMenus_; }
  // The user chooses a command item of a host menu, by its text or its
  // number: TM_MENU_ENABLE to the owner, then TM_MENU_COMMAND when the item
  // stayed enabled. Answers the owner's answer to the command, -1 when no
  // item matched or it was disabled.
  int32_t ChooseMenuItem(int32_t menuId, const std::string& text);
  // The same; *chosen says whether an enabled item took the command.
  int32_t ChooseMenuItem(int32_t menuId, const std::string& text, bool* chosen);
  int32_t ChooseMenuItem(int32_t menuId, int32_t number);
  // The user's choice of a host menu's item by its label as read (see
  // MenuLabel): "" when the owner took the command, else what kept it from
  // the user (the item is disabled, or missing: then the menu's items), or
  // what the owner told the user when it does not carry the command yet.
  std::string ChooseMenuItemAsRead(int32_t menuId, const std::string& label);
  // The help of a command item, as the pointer resting on it asks for it:
  // TM_MENU_HELP to its owner, which shows the help in the status line; the
  // text it showed, empty when it showed none.
  std::string MenuHelp(MenuNode& item);
  // The Edit menu's own items (ui_edit_menu.cpp): Undo, Redo, Cut, Copy and
  // Paste; *own says whether the label is one of them.
  std::string SelectAllOnPage();
  std::string ChooseEditMenuItem(const std::string& label, bool* own);
  std::string ChooseArrangeMenuItem(const std::string& label, bool* own);
  std::vector<ObjectRef> PluginObjectsAt(Point16 window);
  std::string ChooseFileMenuItem(const std::string& label, bool* own);
  std::string NewDocumentBySetup();
  std::string PlaceChosenRaster();
  // The View menu's own item "Rulers": the current document window's rulers
  // shown or hidden (ShowDocumentRulers).
  std::string ChooseViewMenuItem();
  // The View menu's "Hide Palettes" and "Show Palettes" (and the Tab key
  // outside text, ui_hide_palettes.cpp): every open palette is hidden, the
  // type module's ruler panes with them (TM_SHOW_RULER_PANES 0), and shown
  // again as they were (TM_SHOW_RULER_PANES 1). "" or why not.
  std::string HidePalettes(bool hide);
  // 1 shows the current document window's own rulers, 0 hides them, -1 only
  // asks: whether they are shown afterwards, -1 without a document. A change
  // is broadcast (TM_NOTIFY_RULERS_CHANGED, its byte the new state) and the
  // window laid out again.
  int32_t ShowDocumentRulers(int32_t show);
  // The current page seen `zoom` times as large from `h`, `v` points right
  // and down of its top left; "" or what kept it from being shown.
  std::string ShowView(double zoom, double h, double v);
  // The view scrolled so that the page point shows at its centre, the zoom
  // kept: 0, -1 without a document or a view.
  int32_t ScrollViewToPoint(const FixedPoint& point);
  // The view's width and height in pixels: the laid-out view, else the
  // whole main window.
  std::array<double, 2> ViewSize();
  // File > Open...: the open dialog with the previews of the files the
  // user highlights (previews() keeps what it showed).
  std::string RunOpenDialog();
  const std::vector<ShownPreview>& previews() const { return previews_; }
  // The formats File > Export... offers, a line each: the type's name, its
  // module and the format level that module speaks (TM_FILE_FORMAT_LEVEL)
  // where it answers one.
  std::vector<std::string> ExportDialogFormats();
  // The commands the host lists for tools that register no menu item
  // (ui_file_menu.cpp): File > Acquire > the import tool's "TIFF...".
  void ListHostCommands();
  // The slide transitions the modules registered, offered by the host's
  // per-slide settings (ui_transitions.cpp).
  struct RegisteredTransition {
    ProcRecord* handler;
    int32_t number;
    std::string name;
  };
  std::vector<RegisteredTransition>& transitions() { return transitions_; }
  // The Layout menu's "Slide Transition/NAME": the current slide takes the
  // transition NAME (its own settings when it had another one) and, when the
  // transition has options, its options dialog runs. "" or why not.
  // "Slide Transition/Preview" plays the current slide's transition.
  std::string ChooseSlideTransition(const std::string& name);
  std::string PreviewSlideTransition();
  // The window points the view was asked to show (RevealWindowPoint), in order.
  std::vector<Point16>& revealedPoints() { return revealedPoints_; }
  // The object menu (kObjectMenuName in scripts) is built for each choice:
  // a new menu that the modules fill on TM_BUILD_OBJECT_MENU. `path` is
  // "SUBMENU/ITEM" or an item's label; the chosen item's owner hears
  // TM_OBJECT_COMMAND. "" when an owner took it, else what kept it from
  // the user (a greyed submenu or item, or no such item).
  std::string ChooseObjectMenuItem(const std::string& path);
  // The object menu's own item (ui_camera_info.cpp): the selected picture's
  // camera data in the raster module's dialog.
  std::string ShowCameraInformation();
  // A filter dialog given `steps` steps of its live preview, then the
  // preview's picture among the snapshots (ui_preview_step.cpp).
  void GivePreviewSteps(DialogWindow& window, int32_t steps);
  // The texts of a host menu's items, after TM_MENU_ENABLE to their owners.
  std::vector<std::string> MenuTexts(int32_t menuId);
  // A host menu about to show (or a command of it about to run): the owners
  // of its entries, in its submenus too, bring them up to date
  // (TM_MENU_ENTRY_UPDATE, ui_menu_entries.cpp).
  void UpdateMenuEntries(int32_t menuId);
  // Pop-up menus: the user chooses the item the script's next
  // ChoosePopupItem names, when it is enabled; else the menu is dismissed.
  MenuNode* PopUp(MenuNode* menu, Point16 at);
  // The user chooses an entry of the ink palette (an ink of the current
  // document): it becomes the current fill or pen of the palette's target,
  // and the open palettes hear TM_DIALOG_INK_CHOICE with it.
  void ChooseInkPaletteEntry(InkRef entry);
  // The text of the item the user chooses in the pop-up shown now: the
  // script's next ChoosePopupItem, taken; empty when none is next.
  std::string TakePopupChoice();
  // A right click whose answer may be a pop-up: `show` shows it (true when
  // it did); `item`, when not empty, is the user's choice in it. "" when the
  // pop-up came and had that item enabled, else what kept the click from it.
  std::string ContextPopup(const std::string& item, const std::function<bool()>& show, const std::string& none);
  void NotePopup(ShownPopup shown) { shownPopups_.push_back(std::move(shown)); }
  const std::vector<ShownPopup>& shownPopups() const { return shownPopups_; }

  // Panels, palette panels and their grids.
  Panels& panels() { return panels_; }
  // Carries out one scripted action wherever it applies: a panel or grid
  // action on its panel, a dialog action in the innermost modal dialog.
  void PerformAnywhere(const UserAction& action);
  // Plays one action of the user outside dialogs (ui_play.cpp): on the
  // document, its text, the menus, the toolbox and the pointer. The dialogs
  // it opens take their answers from the script's queue. "" when it was
  // done, else what stood in the way.
  std::string Play(const UserAction& action);
  // What runs a filter action (the filter host installs it); answers the
  // problem, empty when the filter ran.
  using FilterRunner = std::function<std::string(const UserAction& action)>;
  void SetFilterRunner(FilterRunner runner) { filterRunner_ = std::move(runner); }
  // Writes the picture of the running filter's live preview as a PNG (the
  // filter host installs it); false and *problem when it cannot.
  using PreviewPictureWriter = std::function<bool(const std::filesystem::path& path, std::string* problem)>;
  void SetPreviewPictureWriter(PreviewPictureWriter writer) { previewPictureWriter_ = std::move(writer); }
  // The current paint colours (one byte a plane) that filters are given:
  // black and white until a script sets them.
  const uint8_t* foregroundColor() const { return foregroundColor_; }
  const uint8_t* backgroundColor() const { return backgroundColor_; }
  // What takes the actions of paint editing (the paint host installs it):
  // "edit" on a paint object and the pointer while its image is edited.
  // Answers nullopt for an action it does not take, else as Play does.
  using PaintPlayer = std::function<std::optional<std::string>(const UserAction& action)>;
  void SetPaintPlayer(PaintPlayer player) { paintPlayer_ = std::move(player); }

  // Palettes.
  DialogWindow* FindPalette(uint32_t owner, int32_t stateId) const;
  // The stroke window (ui_stroke_window.cpp): a palette showing the panel
  // tool's dialog (RegisterPanelTool, kind 3), opened from the Window menu's
  // "Stroke". Null, with the reason in *why, when no tool gave a panel.
  DialogWindow* OpenStrokeWindow(std::string* why = nullptr);
  // The panel a module registered for inks of `inkType` (ui_ink_panel.cpp),
  // opened when not open yet; null when there is none or it cannot open.
  DialogWindow* OpenInkPanel(uint32_t inkType);
  // The user drags the selection onto an item of an open palette: its
  // procedure hears TM_PALETTE_DROP at the item's centre. False when no
  // open palette has the item; *taken says whether it took the objects.
  bool DropOnPaletteItem(int32_t item, bool* taken);
  // The same onto row `row` of a drawn list `item` of an open palette
  // (ui_list_drag.cpp): the pointer comes over the row's lower half and is
  // let go there, the host's object drag marked active meanwhile. False
  // when no open palette has such a list and row.
  bool DropOnPaletteList(int32_t item, int32_t row, bool* taken);
  // Drags of a palette's data (ui_palette_drag.cpp). A press held in a
  // palette's item leaves it: the user's next moves and release over the
  // page, the document point let go at (kept for the drag), or nothing when
  // the pointer is not let go on the page.
  std::optional<FixedPoint> DragOutOfPalette();
  // StartPaletteDrag: the drag lands where DragOutOfPalette let go.
  int32_t FinishPaletteDrag(const PaletteDragRecord& drag);
  // The pairs of arrowheads handed over by drags, which the stroke window
  // offers (each end a record's bytes, empty for none).
  struct ArrowheadPair {
    std::vector<std::byte> start, end;
  };
  const std::vector<ArrowheadPair>& arrowheadList() const { return arrowheadList_; }
  // Entry `entry` (from 1) of that list dragged onto the item of an open
  // palette, which is asked first (TM_PALETTE_DROP_QUERY); false when no
  // palette has the item or there is no such entry.
  bool DropArrowheadPair(int32_t item, int32_t entry, bool* taken);
  // The size of the picture the last drag showed under the pointer.
  uint32_t draggedPictureSize() const { return draggedPictureSize_; }
  // The queued actions, done in the palette (the answers of a played step
  // that opened or showed it).
  void AnswerInPalette(DialogWindow* palette);
  // Clicks on cells of an open panel's grid that no dialog took, as far as
  // the answers are such clicks.
  void AnswerInPanels();
  // Back to front.
  const std::vector<DialogWindow*>& palettes() const { return palettes_; }
  // Into the snapshot folder, when one is set: a picture of each open
  // palette as it stands now, drawn afresh, and beside it the texts drawn.
  void SaveOpenPalettePictures();
  // The pictures and item lists of the windows opened since the host last
  // had control, as they stand once their owners have filled them: a
  // palette's content and values are set after it opens, and the platform
  // paints it only when the command that opened it returns.
  void SaveOpenedPictures();
  // With panes docked, host-document-window.json in the snapshot folder:
  // the place of each item of the document window as last laid out.
  void SaveDocumentWindowLayout() const;
  // With the view zoomed or scrolled, host-view.json in the snapshot folder:
  // its zoom, its scroll and the page point at its middle.
  void SaveViewPlace();
  // Who an open palette says it is (TM_GET_PALETTE_INFO): its title, owner
  // and number; none when it does not answer.
  std::optional<PaletteInfoRecord> AskPaletteInfo(DialogWindow& palette);
  // The owner code and palette id that TM_CREATE_PALETTE makes an open
  // palette again by: its answer to TM_GET_PALETTE_INFO, else its owner's
  // code and its dialog id (ui_workspace.cpp).
  std::optional<std::pair<uint32_t, int32_t>> PaletteIdentity(DialogWindow& palette);
  // As the host quits: keeps which palettes stand open and where, and asks
  // every module to save its palettes (TM_SAVE_PALETTES); the palettes
  // closed after it stay saved as open.
  void SavePalettes();
  // At start, with the documents open: the palettes left open last time come
  // back, restored by their owners (TM_RESTORE_PALETTES) or made again
  // (TM_CREATE_PALETTE) and shown where they stood.
  void RestorePalettes();
  void RaisePalette(DialogWindow* palette);

  // The toolbox.
  PaletteTool* RegisterTool(const PaletteToolData& data, int32_t icon, PaletteToolProc proc);
  PaletteTool* FindTool(uint32_t code) const;
  PaletteTool* LiveTool(PaletteTool* tool) const;
  void SelectTool(PaletteTool* tool) { currentTool_ = tool; }
  PaletteTool* currentTool() const { return currentTool_; }
  size_t toolCount() const { return tools_.size(); }
  const std::vector<std::unique_ptr<PaletteTool>>& tools() const { return tools_; }
  // Tool groups: a group code shown as one button of its parent group.
  struct ToolGroup {
    uint32_t group;
    uint32_t parent;
    std::string title;
  };
  bool AddToolGroup(uint32_t group, uint32_t parent, const std::string& title);
  const std::vector<ToolGroup>& toolGroups() const { return toolGroups_; }
  // The tool each group's button shows (ShowToolInGroup).
  std::map<uint32_t, PaletteTool*>& shownInGroup() { return shownInGroup_; }
  // The main window (GetMainWindow), made on the first request and
  // destroyed with the host.
  platform::HWND MainWindow();
  // Asks the owner of each open palette for the bands its panes take in the
  // current document's window (TM_GET_PANE_SIZES), lays the view out beside
  // them and tells those that answered the view's size (TM_RESIZE_PANES).
  // Nothing changes without a document. The played script does it after
  // each step.
  const DocumentWindowLayout& LayOutDocumentWindow();
  const DocumentWindowLayout& documentWindow() const { return documentWindow_; }
  // The colour pickers modules registered, by slot; a later one of a slot
  // takes its place.
  std::map<int32_t, ColorPickerRegistration>& colorPickers() { return colorPickers_; }
  // Where the keyboard's typing goes (SetTextEntryFocus): 1 the document's
  // text, 0 the focused window; -1 until a module said.
  int32_t textEntryFocus() const { return textEntryFocus_; }
  void SetTextEntryFocus(int32_t toDocument) { textEntryFocus_ = toDocument != 0 ? 1 : 0; }
  // The tools' own windows that are open (NotifyToolWindowOpened), oldest first.
  struct ToolWindow {
    uint32_t owner;
    int32_t window;
    int32_t kind;
    bool operator==(const ToolWindow&) const = default;
  };
  std::vector<ToolWindow>& toolWindows() { return toolWindows_; }
  // Depth of the modules' tool-change brackets (BeginToolChange).
  int32_t& toolChangeDepth() { return toolChangeDepth_; }
  // The drawing tools' entry of typed values.
  ToolEntry& toolEntry() { return *toolEntry_; }
  bool InstallHook(ToolEventHook hook);
  void RemoveHook(ToolEventHook hook);
  // Every installed hook hears TM_HOOK_TOOL_CHANGED with the chosen tool.
  void TellHooksToolChanged(uint32_t code);
  bool IsHookActive() const { return !hooks_.empty(); }
  // A hook runs that a module other than `tool` installed (the host's own
  // hooks, installed outside any module, are not counted).
  bool IsHookOfAnotherActive(int16_t tool) const {
    return std::any_of(hooks_.begin(), hooks_.end(),
                       [tool](const InstalledHook& h) { return h.owner >= 0 && h.owner != tool; });
  }
  // Around a moment when the host's own drawing would fight the hooks' marks
  // in the view (a modal dialog over it): PauseHooks toggles the running
  // hooks out (TM_HOOK_TOGGLE) and, with `showView`, shows the view as it
  // is then to `whilePaused`; false when no hook runs or they are out
  // already. ResumeHooks(what PauseHooks answered) toggles them back and
  // draws the view's marks anew (ui_hook_pause.cpp).
  bool PauseHooks(bool showView = true);
  void ResumeHooks(bool paused);
  void SetViewWhilePaused(std::function<void()> whilePaused) { viewWhilePaused_ = std::move(whilePaused); }
  // The view drawn anew: the marks in its window wiped, then TM_HOOK_REDRAW.
  void RedrawViewMarks();
  // A tool event as the host sends it: every hook first, the one installed
  // last first (nonzero swallows it), then the current tool's procedure, or
  // the host's own selection tool while none is current. Answers the last
  // answer.
  int32_t SendToolEvent(uint32_t code, void* data);
  // The name a toolbox tool gives itself (TM_TOOL_GET_NAME), as its tip and
  // the tools' list show it; "" when its module gives none.
  std::string ToolName(PaletteTool& tool);
  // A hook event (TM_HOOK_...): to the hooks alone, in the same order; a
  // hook removed by an earlier one while the event goes round is skipped.
  int32_t SendHookEvent(uint32_t code, void* data);
  void SetDefaultToolProc(PaletteToolProc proc) { defaultTool_ = proc; }
  // Ends every edit in progress, the host's text in edit and each hook's
  // (TM_HOOK_FINISH), so that the document holds what was typed before it
  // is written.
  void EndEdits();

  // Input state, as the script sets it.
  uint32_t modifiers() const { return modifiers_; }
  // What GetUnattendedMode answers.
  bool unattended() const { return unattended_; }
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  // The double-click test: true when the last press it saw lies in the
  // rectangle (left, top, right, bottom) and within 500 ms before `time`;
  // the press given becomes the last one.
  bool TestDoubleClick(uint32_t time, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetModifiers(uint32_t modifiers) { modifiers_ = modifiers; }
  // What the Paint Utils suite's IsPenPressureAvailable answers: off until a
  // pen (or a script of pen samples) is there.
  bool penPressure() const { return penPressure_; }
  void SetPenPressure(bool available) { penPressure_ = available; }
  // What GetBrushPointerPreference answers.
  int16_t brushPointerPreference() const { return brushPointerPreference_; }
  void SetBrushPointerPreference(int16_t mode) { brushPointerPreference_ = mode; }
  // Text > Flow When Idle: the flow of linked text waits for idle time.
  bool flowWhenIdle() const { return flowWhenIdle_; }
  void SetFlowWhenIdle(bool on) { flowWhenIdle_ = on; }
  // How often modules said the painting brush was about to change.
  int32_t brushChangesNoted() const { return brushChangesNoted_; }
  void NoteBrushChanging() { ++brushChangesNoted_; }

  // Accelerator tables: keys pressed outside dialogs that choose the owner's
  // command item of the entry's number. False when the table is missing.
  bool AddAccelerators(InstanceHandle instance, int32_t tableId, uint32_t owner);
  // Chooses the command item of the accelerator for the key; false when no
  // accelerator takes it. `answer` gets the command's result (0 when its item was disabled).
  bool ChooseAccelerator(uint16_t virtualKey, uint32_t modifiers, int32_t* answer = nullptr);
  // What the user does next in a modal window: the queued action, else the
  // next one the source gives (a played script's following steps).
  std::optional<UserAction> NextModalAction();
  using ModalActionSource = std::function<std::optional<UserAction>()>;
  void SetModalActionSource(ModalActionSource source) { modalActions_ = std::move(source); }

  // The pointer over a dialog's user-drawn items (ui_item_pointer.cpp): its
  // screen point, and one step of a held button for IsMouseButtonDown (the
  // script's next move or release in the item; false once let go).
  struct ItemPointer {
    bool used = false;  // the pointer last moved in a dialog
    bool held = false;
    bool releasing = false;
    const DialogWindow* over = nullptr;  // the window and item it is over
    int32_t overItem = 0;
    Point16 screen{};
    // A scripted drag ({"drag": ...}, {"at": ...}) in a palette: its moves
    // and release are the module's to follow while the button is held, as a
    // modal dialog's are.
    DialogWindow* dragIn = nullptr;
    // The window of a press while its module follows the pointer: the moves
    // and the release the script gives in the pressed item go with it.
    DialogWindow* pressedIn = nullptr;
    int32_t pressedItem = 0;
  };
  const ItemPointer& itemPointer() const { return itemPointer_; }
  bool StepItemPointer();

 private:
  // Whether an alert shown from `first` on was a stop notice (it ends the action).
  bool StopNoticeSince(size_t first) const;
  // TM_ALIGN_ENABLE to the listeners as the first hook comes or the last goes.
  void TellAlignWhetherEnabled();
  void ItemPointerAction(DialogWindow& window, DialogItem& item, const UserAction& action);
  // The item point of a scripted pointer action, on the screen.
  Point16 ItemPointToScreen(const DialogWindow& window, const DialogItem& item, const UserAction& action) const;
  ItemPointer itemPointer_;
  std::optional<FixedPoint> paletteDrop_;
  std::vector<ArrowheadPair> arrowheadList_;
  uint32_t draggedPictureSize_ = 0;
  friend class UserScript;
  int32_t CallProc(DialogWindow& window, int32_t item, uint32_t code, void* extra, DialogProc proc = nullptr);
  int32_t DefaultHandling(DialogWindow& window, int32_t item, uint32_t code, void* extra);
  void Perform(DialogWindow& window, const UserAction& action);
  // Grid and panel actions; false for any other kind.
  bool PanelAction(const UserAction& action);
  // The actions that need no dialog item: panels, menus, modifiers and the
  // clock (whose idle event goes to `window` when one is given).
  bool AnywhereAction(const UserAction& action, DialogWindow* window);
  void RowAction(DialogWindow& window, DialogItem& item, const UserAction& action);
  void TrackRowAction(DialogWindow& window, DialogItem& item, const UserAction& action);
  void ItemMenuAction(DialogWindow& window, DialogItem& item, const UserAction& action);
  void DropDownAction(DialogWindow& window, DialogItem& item, const UserAction& action);
  void ChoosePanelPicture(DialogWindow& window, int32_t picture);
  // Asks the procedure for the item's help text, or for the tip of a row
  // of its list (row from 1), and keeps what it gives.
  // `x`: the pointer's place from the row's left (-1: the row's middle).
  void AskItemHelp(DialogWindow& window, DialogItem& item, int32_t row, int32_t x = -1);
  void Snapshot(const DialogWindow& window, std::vector<ItemSnapshot>& into) const;
  // The command line's answers for this dialog's items, as the user would give them.
  void GiveCommandLineAnswers(DialogWindow& window);
  // The name of the next snapshot of the window: its number, its module and
  // its id, then `ending`; cut to 95 characters.
  std::string SnapshotName(const DialogWindow& window, const char* ending) const;
  void SavePicture(DialogWindow& window);
  // Writes the window's picture and item list under a name already counted
  // among the snapshots; false (and the name taken back) when it cannot.
  bool WritePicture(DialogWindow& window, const std::string& name);
  // The opening picture of the window, when it waits, written now.
  void SaveOpenedPicture(const DialogWindow* window);
  // *found (when given) says whether an item matched, enabled or not.
  int32_t Choose(int32_t menuId, const std::function<bool(const MenuNode&)>& match, bool* chosen = nullptr,
                 bool* found = nullptr);
  // Set by Choose when an Export menu item was greyed because its module
  // found nothing in the document that it writes.
  bool nothingToExport_ = false;
  // The document point of a pointer action on the current page; "" or why not.
  std::string PointOnPage(const UserAction& action, double& h, double& v);
  // The selection's first object put on the clipboard as a picture; an error text, or "".
  std::string CopyPicture();
  std::string DropInkColor(const UserAction& action);
  std::string ContextClickOnText(const UserAction& action);
  std::string Pointer(const UserAction& action);
  std::string DoubleClick(const UserAction& action);   // ui_double_click.cpp
  std::string EditObjectAt(const UserAction& action);  // ui_double_click.cpp
  std::string ToolPointer(const UserAction& action, FixedPoint point);

  Host& host_;
  FilterRunner filterRunner_;
  PreviewPictureWriter previewPictureWriter_;
  uint8_t foregroundColor_[4] = {0, 0, 0, 0};
  uint8_t backgroundColor_[4] = {255, 255, 255, 255};
  PaintPlayer paintPlayer_;
  UserScript script_;
  Status status_;
  std::vector<ShownPreview> previews_;
  std::unordered_map<const DialogWindow*, std::unique_ptr<DialogWindow>> dialogs_;
  std::vector<DialogWindow*> modal_;
  std::vector<DialogWindow*> palettes_;
  // The palettes HidePalettes hid, shown again when they come back.
  bool palettesHidden_ = false;
  std::vector<DialogWindow*> hiddenPalettes_;
  std::vector<ShownDialog> shown_;
  // Opened windows whose pictures wait for the host's next turn, with the
  // snapshot name each was given when it opened.
  std::vector<std::pair<DialogWindow*, std::string>> openedPictures_;
  std::vector<DialogEvent> events_;
  std::vector<std::string> missing_;
  std::vector<int64_t> missingOrigins_;
  // What the user could not do, with the scripted action behind it.
  void NoteMissing(std::string what);
  std::unordered_map<const MenuNode*, std::unique_ptr<MenuNode>> menus_;
  std::vector<HostMenu> hostMenus_;
  std::vector<ShownPopup> shownPopups_;
  std::vector<std::unique_ptr<PaletteTool>> tools_;
  PaletteTool* currentTool_ = nullptr;
  std::vector<ToolGroup> toolGroups_;
  std::map<uint32_t, PaletteTool*> shownInGroup_;
  platform::HWND mainWindow_ = nullptr;
  DocumentWindowLayout documentWindow_;
  std::map<int32_t, ColorPickerRegistration> colorPickers_;
  int32_t textEntryFocus_ = -1;
  std::vector<ToolWindow> toolWindows_;
  int32_t toolChangeDepth_ = 0;
  // Each hook with the tool that installed it: the hook runs as that
  // tool's call, so that what it records or makes is the tool's own.
  struct InstalledHook {
    ToolEventHook hook;
    int16_t owner;
  };
  std::vector<InstalledHook> hooks_;
  bool hooksPaused_ = false;
  std::function<void()> viewWhilePaused_;
  int32_t SendToInstalledHooks(uint32_t code, void* data, bool toEvery, int* answered = nullptr);
  std::unique_ptr<ToolEntry> toolEntry_;
  std::vector<Point16> revealedPoints_;
  PaletteToolProc defaultTool_ = nullptr;
  uint32_t modifiers_ = 0;
  bool penPressure_ = false;
  int16_t brushPointerPreference_ = 0;
  bool flowWhenIdle_ = false;
  int32_t brushChangesNoted_ = 0;
  bool unattended_ = false;
  Mouse mouse_;
  Clipboards clipboards_;
  struct Press {
    uint32_t time;
    int32_t x, y;
  };
  std::optional<Press> lastPress_;
  struct Accelerator {
    uint32_t owner;
    AcceleratorEntry entry;
  };
  std::vector<Accelerator> accelerators_;
  ModalActionSource modalActions_;
  // The host's pointer while its button is down: the point it was last at.
  struct Drag {
    bool down = false;
    bool moving = false;  // it pressed on a selected object: a drag moves the selection
    double h = 0, v = 0;
    // The press, and the move of the selection its drag makes.
    double pressH = 0, pressV = 0;
    std::shared_ptr<SelectionDrag> moves;
  } drag_;
  std::vector<ShownHelp> helps_;
  std::vector<RegisteredTransition> transitions_;
  // Where palettes are, as saved window states keep it; the palette being
  // closed, while its procedure hears it.
  std::unique_ptr<WindowLayer> placements_;
  DialogWindow* disposing_ = nullptr;
  // Set by SavePalettes: the palettes closed from then on were open when the
  // user quit.
  bool quitting_ = false;
  friend class PalettePlacements;
  // Last, so that panels go before the dialogs and menus their modules use.
  Panels panels_;
};

}  // namespace lm::host
