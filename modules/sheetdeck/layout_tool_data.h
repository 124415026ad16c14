// The module's own record, kept by the host as the tool's data block, and
// the two preference blocks it reads at start-up.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// One column of the palette: the dialog item of its cell, its width and
// whether it shows.
struct LayoutColumn {
  int32_t itemId;
  int32_t width;
  int32_t shown;
};
static_assert(sizeof(LayoutColumn) == 12);

inline constexpr int32_t kColumnCount = 7;
// Column cells: name, frame duration, master, eye, lock, printable, colour override.
inline constexpr LayoutColumn kDefaultColumns[kColumnCount] = {
    {632, 0, 1}, {597, 35, 1}, {590, 16, 0}, {104, 16, 1}, {330, 16, 1}, {340, 16, 1}, {350, 16, 1},
};

struct LayoutToolData {
  DialogWindow* paletteWindow;  // the floating palette, null while there is none
  MenuHandle pageMenu;          // the page-level item commands
  MenuHandle layerMenu;         // the layer commands
  int32_t paletteMade;          // 1 once the palette was made
  LayoutColumn columns[kColumnCount];
  int32_t showToolLoaded;  // 1 when the slide show module is loaded
  int32_t defaultUnits;
  Listener* listener;
  SharedSlot stateSlot;        // holds the active document's expansion state
  void* moduleExpansionStore;  // the module-wide expansion state, made with the palette's rows
};

// The module's record; null before TM_INIT sized it.
LayoutToolData* ToolData();

// --- ColumnPrefs ('LayD', 100): seven LayoutColumn entries, 84 bytes.
inline constexpr int32_t kColumnPrefsSize = kColumnCount * 12;
// Finds the block, or makes it with the defaults; a block of another size is
// replaced by the defaults and reported once. Copies the seven shown flags
// into `data`. 0, or -108 when no block can be made.
int32_t LoadColumnPrefs(LayoutToolData& data);
// Stores the shown flags of the owner's columns into the block (nothing when
// there is none) and redraws the palette's list.
void SavePaletteOptions(DialogWindow* dialog, int16_t owner);

// --- LayoutPrefs ('LayD', 1): nine 32-bit words, 36 bytes.
inline constexpr int32_t kLayoutPrefsSize = 36;
enum LayoutPrefsWord : int32_t {
  kPrefDocumentType = 0,
  kPrefAnimation,
  kPrefPageWidth,  // 16.16
  kPrefPageHeight,
  kPrefFacingPages,
  kPrefDialogUnits,
  kPrefDocumentUnits,
  kPrefChooserWidth,  // pixels of the item-choosing dialog's window
  kPrefChooserHeight,
  kLayoutPrefsWords,
};
// The words of a fresh block for the host's measurement convention.
void DefaultLayoutPrefs(int32_t hostMode, int32_t (&words)[kLayoutPrefsWords]);
// Finds the block, converts one of an older size (28 or 32 bytes) or
// replaces one of another size by the defaults (reported once), or makes it.
// 0, or -1 when the block cannot be made, sized or locked.
int32_t LoadLayoutPrefs();
// Reads and writes one word of the 36-byte block; -1 when it is missing.
int32_t ReadLayoutPref(int32_t word, int32_t* value);
int32_t WriteLayoutPref(int32_t word, int32_t value);

}  // namespace lm::sheetdeck
