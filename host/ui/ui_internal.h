// Installs the user-interface operations into the host's tables.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "host/ui_model.h"
#include "sdk/geometry.h"
#include "sdk/host_procs.h"

namespace lm::host {
class Host;
class Documents;
class Ui;
void InstallUiProcs(Host& host);
// File > Place... of a GIF (ui_place_frames.cpp): each frame's picture
// placed where the GIF shows it, the GIF's screen centred on `page`, all
// selected; "" when done, the problem when not, none when the file is no
// GIF (it is placed as any raster file).
std::optional<std::string> PlaceGifFrames(Host& host, const std::string& path, const FixedRect& page);
// The host's rectangle, oval and polygon tools (ui_drawing_tools.cpp).
void RegisterDrawingTools(Ui& ui);
// A new object of `kind` in `frame` on the current layer, selected alone, as
// one "Undo Create" step; *made (when given) gets it. 0, or the failure.
int32_t MakeShape(Host& host, int8_t kind, const FixedRect& frame, ObjectRef* made = nullptr);
// The host's text tool ('TEXT') and the operations of tools that make text
// through it (ui_text_tool.cpp).
void RegisterTextTool(Host& host, Ui& ui);
// The user typed `text` into the item: a number field's value follows the
// text whenever it reads as a number, so that a procedure reading the value
// while the user types sees what is typed (clamped to the range).
void TypeIntoItem(DialogItem& item, std::string text);
// The words for a dialog item the user could not reach (ui_item_reach.cpp):
// "item N of dialog D", then whether the dialog has no such item (with the
// ids it has), or the item is hidden or disabled.
std::string UnreachableItem(Host& host, const DialogWindow& window, int16_t id);
// The static text that labels `item` on its row ("Radius"), or "".
std::string ItemLabel(const DialogWindow& window, const DialogItem& item);
// Why a number item cannot take `value` ("item 101 (Radius) of dialog 16000
// takes 0.1 to 250.0, not 9999"); "" when it can, or the item takes no number.
std::string ValueRefusal(const DialogWindow& window, const DialogItem& item, const std::string& value);
// The texts of a popup's or tab item's entries, quoted and joined by ", ".
std::string EntryNames(const DialogItem& item);
// The user chose the colour 0xRRGGBB in a colour item: its value and the
// module's colour record follow.
void SetColorItemValue(HostProcs& procs, DialogItem& item, uint32_t rgb);
// The view (ui_pointer.cpp): the current page's rectangle in points (empty
// without a document) and the pixels a point takes.
FixedRect ViewedPage();
double ViewScale();
// The event modifier word (kEventAddKey ...) of the host's modifier keys.
uint16_t EventModifierBits(uint32_t keys);
void InstallPointerProcs(Host& host);
// With --snapshot, while an image is edited in place: the main window's
// picture, the pointer's own cursor on it.
void SaveMainWindowPicture(Host& host, platform::HWND main);
// RegisterTransition (ui_transitions.cpp).
void InstallTransitionProcs(HostProcs& procs);
// An entry field's selection, start first, within its text; the arrow,
// Home and End keys moving its caret (Shift extends the selection): false
// for another key or item (ui_edit_selection.cpp).
std::pair<int32_t, int32_t> EditSelection(const DialogItem& item);
bool MoveEditCaret(DialogItem& item, uint16_t key, uint32_t modifiers);
void InstallEditSelectionProcs(HostProcs& procs);
// "LM Dialog Items Suite": items added and removed while a dialog runs, and
// radio groups (ui_page_items.cpp).
void PublishDialogItemsSuite(Host& host);
// An item added to a live dialog (its control made); null when the id is 0,
// taken or out of range.
DialogItem* AddDialogItem(DialogWindow* window, int32_t id, DialogItemKind kind, const Rect16& rect, const char* text);
void InstallClipboardService(Host& host);
// The Text menu's items of wraps and text flow (ui_text_flow_menu.cpp): *own
// is set when `label` names one of them; what went wrong, or "".
std::string ChooseTextFlowMenuItem(Host& host, const std::string& label, bool* own);
// The drag a list's press began, run by the host inside the call
// (ui_list_drag.cpp): -1 when no drag of that list is under way.
int32_t RunListDrag(DialogWindow* window, int32_t item, const void* press, const void* data);
// The pointer over dialog items and the drawing of their graphics (ui_item_pointer.cpp).
void GetMousePoint(Point16* point);
void GlobalToItemPoint(DialogWindow* window, int32_t item, Point16* point);
void InvalidateDialogItemRect(DialogWindow* window, int32_t item, const Rect16* rect);
uint8_t BeginItemDrawing(DialogWindow* window, int32_t item, void* dc, int32_t flags, ItemDrawState* state);
void EndItemDrawing(DialogWindow* window, ItemDrawState* state);
int32_t DrawBitmapResourceAt(void* target, int32_t x, int32_t y, InstanceHandle instance, int32_t id, uint32_t rop);
// A module's "BITMAP" resource as a bitmap the caller owns; null without one.
platform::HBITMAP LoadBitmapResource(InstanceHandle instance, int32_t id);
// "LM Paint Tool UI Suite" (ui_popup_menus.cpp).
void PublishPaintToolUiSuite(Host& host);
// The registered user's name and initials, from the stand-in's settings.
void PublishRegUserSuite(Host& host);
// Drags of a palette's data (ui_palette_drag.cpp).
int32_t StartPaletteDrag(const PaletteDragRecord* drag);
uint8_t DragHasKind(const PaletteDragRecord* drag, uint32_t kind);
// A stroke effect let go at `at` (ui_palette_drag_stroke.cpp).
int32_t DropStrokeEffect(Host& host, const PaletteDragRecord& drag, const FixedPoint& at);
// The topmost object of the current page under the document point (ui_play.cpp).
ObjectRef ObjectUnderPoint(Documents& documents, Fixed h, Fixed v);
// Stroke `entry` (from 1) of the current document, chosen while a script
// plays (ui_play_stroke.cpp): "" when done, else why not.
std::string ChooseStrokeEntry(Host& host, size_t entry);
// An item's entries from `source` (null: none); the item owns the menu when
// the source says so (ui_procs.cpp).
void ApplyItemSource(DialogItem& item, const ItemSource* source);
// The stroke chooser (ui_stroke_chooser.cpp): its entries made again from
// the current document's strokes; the stroke of entry `place` (from 1; 0
// for none); the entry of the stroke it holds (0: none); its field drawn.
void RefreshStrokeEntries(DialogItem& item);
double StrokeAtEntry(const DialogItem& item, double place);
int32_t EntryOfStroke(const DialogItem& item);
bool PaintStrokeChooser(const DialogItem& item);
// The selected characters of the text being edited take a link style of
// ink palette entries `highlight` and `box` and document stroke `stroke`
// (each from 1, 0 none) through the URL engine (ui_play_link_style.cpp):
// "" when done, else why not.
std::string ApplyLinkStyle(Host& host, int32_t highlight, int32_t box, int32_t stroke);
// The pen settings' list of stroke styles, shown until the user closes it.
std::string ShowStrokeStyles(Host& host);
// Ink palette entry `entry` (from 1) edited in the colour picker
// (ui_play_ink_tools.cpp): "" when done or cancelled, else why not.
std::string EditInkEntry(Host& host, size_t entry);
// The ink palette's eyedropper clicked at the document point h, v
// (ui_play_ink_tools.cpp): "" when an ink was picked, else why not.
std::string PickInkAt(Host& host, double h, double v);
}  // namespace lm::host
