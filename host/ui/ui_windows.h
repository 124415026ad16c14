// The platform windows behind the host's dialogs. The item model stays the
// host's record of what the user sees; each item also has a real control, so
// module code that sends an item window messages reads and changes the same
// state the host's item calls do.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/gdi.h"

#include "host/ui_model.h"

namespace lm::host {

// The dialog window and one control per item.
void MakeDialogWindows(DialogWindow& window);
void DestroyDialogWindows(DialogWindow& window);
// An item whose kind changed gets the control of its new kind.
void RemakeItemWindow(DialogWindow& window, DialogItem& item);
// Model to controls, after the host or the user changed items.
void PushItem(DialogWindow& window, DialogItem& item);
void PushDialog(DialogWindow& window);
// The item's control to the item's rect.
void MoveItemWindow(DialogItem& item);
// Model to controls, then what needs painting is painted.
void PaintDialog(DialogWindow& window);
// A drawn list's row cell in dialog coordinates; empty for no such row.
Rect16 ListRowRect(DialogItem& item, int32_t row);
// A message to a drawn list's control once it shows the model.
platform::LRESULT SendToList(DialogWindow& window, DialogItem& item, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam);
// The radio button is checked and the others of its group (ui_page_items.cpp) cleared.
void CheckRadio(DialogWindow& window, DialogItem& item);
// The host draws the items that have no platform control of their own
// (picture buttons, colour swatches, sliders) into their windows; false for
// other items (ui_item_painting.cpp).
bool PaintHostDrawnItem(const DialogItem& item);
// A bitmap a module gives a picture item for one of its looks
// (HCM_SET_IMAGE_OFF, _ON, _DISABLED); false for any other message.
bool TakeItemPicture(DialogItem& item, platform::UINT message, platform::WPARAM instance, platform::LPARAM bitmap);
// Bitmap `bitmap` of `module` drawn in `r`, centred down it and, when
// `centred`, across it (else at its left), with raster operation `rop`;
// `greyed` gives it the platform's disabled look. False without the bitmap.
bool DrawItemBitmap(platform::HDC dc, InstanceHandle module, int32_t bitmap, const platform::RECT& r, bool centred,
                    platform::DWORD rop, bool greyed);
// A pop-up of pictures, closed: its chosen entry's bitmap in its field
// (ui_picture_popup.cpp).
bool PaintPicturePopup(const DialogItem& item);
// A pop-up drawn by the host, closed: its sunken field, with what `field`
// draws inside the item's client rectangle.
bool PaintPopupField(const DialogItem& item, const std::function<void(platform::HDC, const platform::RECT&)>& field);
// Where a pane (DialogWindow::placement) stands in its parent's client
// area, by its placement (ui_child_panes.cpp).
platform::POINT PanePlace(const DialogWindow& pane);
// A pane shown or hidden; its parent fitted to the panes it then shows.
void ShowPane(DialogWindow& pane, bool shown);
// A parent as tall as its template made it, or as the lowest pane it shows
// below its content needs.
void FitParentToPanes(DialogWindow& parent);
// The panes of `window` placed in its window, and theirs, in the order made.
std::vector<const DialogWindow*> PlacedPanes(const DialogWindow& window);
// What the dialog shows now, as a PNG.
bool SaveDialogPng(DialogWindow& window, const std::string& path);
// The same with every item drawn again, answering the text calls the dialog
// and its controls made for it; nothing when it cannot be written
// (ui_drawn_texts.cpp).
std::optional<std::vector<platform::GdiCall>> SaveDrawnDialogPng(DialogWindow& window, const std::string& path);
// Each text of `drawn` that its drawing cut, with its ink's box, as "cut" of
// the item (in `dialog`'s "items") that drew it, or of `dialog` for text of
// no item.
void AddCutTexts(const DialogWindow& window, const std::vector<platform::GdiCall>& drawn, nlohmann::json& dialog);

}  // namespace lm::host
