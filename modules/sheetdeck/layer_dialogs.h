// New Layer and Layer Options: their dialog (one set of items for both),
// the steps that add a layer or change one, and the palette menu's
// commands that run them and record them.
#pragma once

#include <cstdint>

#include "layer_attributes.h"
#include "layout_items.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kNewLayerDialogId = 5002;
inline constexpr int16_t kLayerOptionsDialogId = 5004;

// Item 300 of a layer dialog: "Current Page :" (by the document's kind) and
// the current page's name.
void SetCurrentPageLabel(DialogWindow* dialog);
// TM_DIALOG_DRAW_ITEM of a layer dialog's pictures; false for another item.
bool DrawLayerDialogPicture(int32_t item, const DialogDrawItemRecord& draw);
// The same as a handler of a DialogTable<Context>.
template <typename Context>
bool DrawDialogPicture(Context&, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  return DrawLayerDialogPicture(item, draw);
}
// The host's layer word and the page's own layers + 1.
void DefaultLayerName(char* out, int32_t size);
// A layer on top of the current page (on the master, shared by every page
// linked to it) with the record's options, made current; one undo step.
int32_t NewLayer(const NewLayerRecord& record);
// The record's options on `layer` of `page`; one undo step. A layer of the
// master changed from its own row changes on every page that shows it.
int32_t ApplyLayerOptions(PageRef page, LayerRef layer, const LayerOptionsRecord& record, int32_t fromMasterLayerRow);
// Nonzero when the dialog closed with OK.
uint8_t ShowNewLayerDialog(NewLayerRecord* record);
// An untouched password field keeps `layer`'s password.
uint8_t ShowLayerOptionsDialog(LayerRef layer, LayerOptionsRecord* record);
void NewLayerCommand(DialogWindow* palette);
// For the palette's one selected layer row, not one shown under a master
// row; a password-protected layer asks for its password first.
void LayerOptionsCommand(DialogWindow* palette);
// The same for the layer of a row (a double click on its name).
void LayerOptionsForItem(DialogWindow* palette, const LayoutItem& item);

}  // namespace lm::sheetdeck
