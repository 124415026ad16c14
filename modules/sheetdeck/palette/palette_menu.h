// The palette menu's items enabled and named from the palette selection and
// the document's kind each time the menu opens; the closing of a palette
// window; the modal dialogs of the module.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Places (= command numbers) of the palette menu.
enum PaletteMenuItem : int32_t {
  kMenuExpandAll = 1,
  kMenuCollapseAll = 2,
  kMenuAddPageItem = 4,
  kMenuAddLayer = 6,
  kMenuAddGridLayer = 7,
  kMenuAddGuideLayer = 8,
  kMenuDuplicateLayer = 10,
  kMenuShareLayer = 11,
  kMenuUnshareLayer = 12,
  kMenuLinkMaster = 14,
  kMenuUnlinkMaster = 15,
  kMenuDisposeItem = 17,
  kMenuMergeLayers = 18,
  kMenuOptions = 20,
  kMenuPaletteOptions = 21,
};
inline constexpr int32_t kPaletteMenuId = 102;

void UpdatePaletteMenu(DialogWindow* dialog, MenuHandle menu);
// Stops the window's listeners, hands the palette's place to the host or
// keeps the chooser's size, and frees the state record. A second call finds
// nothing left to do.
void ClosePalette(DialogWindow* dialog);
void SaveChooserSize(DialogWindow* dialog);
// Nonzero when the dialog ended with OK.
uint8_t RunLayoutDialog(int16_t dialogId, DialogProc proc, void* userData, const char* title);

}  // namespace lm::sheetdeck
