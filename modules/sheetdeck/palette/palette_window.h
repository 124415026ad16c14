// The window procedure of the Document Layout palette and of the modal
// item-choosing dialog, both made from dialog 4999: the set-up, the table
// that routes the host's events, the picture buttons, the notifications the
// window follows, the search field and the chooser's two buttons.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Items of dialog 4999.
enum PaletteItem : int32_t {
  kItemSelect = 1,
  kItemCancel = 2,
  kItemPaletteMenu = 101,
  kItemEyeHeader = 104,
  kItemTrash = 311,
  kItemLockedHeader = 330,
  kItemPrintableHeader = 340,
  kItemColorOverrideHeader = 350,
  kItemMasterHeader = 590,
  kItemNewPage = 594,
  kItemNewLayer = 596,
  kItemFrameDurationHeader = 597,
  kItemSearchField = 1120,
  kItemSearchPicture = 1140,
  kItemOnionSkin = 1150,
};
inline constexpr int32_t kSearchFieldLimit = 124;

// What the item-choosing dialog is opened with: the kinds it offers (1
// page-level items, 2 layers, 4 objects); on Select the chosen items (a new
// block, the opener's) and the status.
struct ItemChoiceRecord {
  uint32_t kindMask;
  MemBlock chosen;
  int32_t status;
};

int32_t LayoutPaletteProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra);
// 0, or -108 when the palette menu could not be made (the window stays).
int32_t InitLayoutPalette(DialogWindow* dialog);
// `document`: the document the notice is about, or null for the current one.
void OnLayoutDocumentChanged(DialogWindow* dialog, const DocumentRef* document);
uint8_t DrawPaletteItem(DialogWindow* dialog, int32_t item, const DialogDrawItemRecord& record);
int32_t FindNextMatchingRow(DialogWindow* dialog);
int32_t AcceptItemChoice(DialogWindow* dialog);
void CancelItemChoice(DialogWindow* dialog);

}  // namespace lm::sheetdeck
