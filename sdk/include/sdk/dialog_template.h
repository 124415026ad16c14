// Dialog templates, declared by a module as data and carried among its
// resources as typed blobs. The host builds its dialogs from them; module
// code never reads them itself.
//
//   constexpr lm::DialogItemTemplate kItems[] = {
//       {lm::DialogItemKind::kButton, 1, {150, 10, 170, 70}, "OK"},
//       {lm::DialogItemKind::kButton, 2, {150, 80, 170, 140}, "Cancel"},
//       {lm::DialogItemKind::kEdit, 101, {20, 10, 40, 100}, "12", 12.0},
//   };
//   constexpr lm::DialogTemplate kOptions = {1000, "Options", 180, 200, lm::ResourceList(kItems)};
//   constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kOptions)};
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/module_resources.h"

namespace lm {

// The resource type of a dialog template blob.
inline constexpr const char* kDialogTemplateType = "DLGT";

enum class DialogItemKind : uint16_t {
  kButton,     // push button; ids 1 and 2 are OK and Cancel unless the template says otherwise
  kEdit,       // text or number field
  kSlider,     // value in a range
  kPopup,      // value = 1-based entry
  kCombo,      // field with a list of entries
  kCheckBox,   // value 0 or 1
  kRadio,      // value 0 or 1
  kGroupBox,   // frame with a caption
  kText,       // static text
  kUserDrawn,  // drawn by the module
  kList,       // rows
  kTab,        // a row of tabs; value = 1-based tab, names from the item's source menu
  kToolbar,    // buttons the module adds through the item's window; a click is an ITEM_HIT
  kDrawnList,  // rows or cells the module draws (InitListItem); value = the selected row, 0 none
  kColor,      // colour swatch (InitColorItem); value = 0xRRGGBB, the module's colour edited in place
  kPicture,    // an illustration from the module's bitmaps; only shown or hidden
};

struct DialogItemTemplate {
  DialogItemKind kind;
  int16_t id;
  Rect16 rect;  // top, left, bottom, right in the template's units
  const char* text = "";
  double value = 0.0;
  // A drawn item sized to its drawing: its place is in the template's units,
  // its width and height in pixels.
  bool pixelSize = false;
};

// An item's place given as x, y, width and height, as resource editors
// write it.
constexpr Rect16 ItemPlace(int16_t x, int16_t y, int16_t width, int16_t height) {
  return {y, x, int16_t(y + height), int16_t(x + width)};
}

struct DialogTemplate {
  int16_t id;
  const char* title;
  int16_t width;  // in the template's units, as the items' places
  int16_t height;
  ResourceSpan<DialogItemTemplate> items;
  int16_t okItem = 1;      // pressed by Return, and by the command line
  int16_t cancelItem = 2;  // pressed by Escape
  // The places are dialog units, turned into pixels with the dialog font's
  // base units; otherwise they are pixels.
  bool dialogUnits = false;
};

constexpr BlobResource DialogBlob(const DialogTemplate& dialog) {
  return {kDialogTemplateType, uint32_t(uint16_t(dialog.id)), &dialog, sizeof(DialogTemplate)};
}

}  // namespace lm
