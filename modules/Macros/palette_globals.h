// The Macros module's one record of state, PaletteGlobals, kept in the
// 'MACO' tool record's data word, and the set lists behind the grids.
//
// The record lives in host memory and holds native pointers; the parts of it
// that go into the preference stream (PaletteOptions, ShareState,
// Confirmations) are written and read field by field (macro_preferences.h).
#pragma once

#include <cstdint>

#include "sdk/procs/macros_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr int32_t kLibraryFolderSize = 1024;
inline constexpr int32_t kOptionsFolderSize = 1020;
inline constexpr int32_t kIndexPathSize = 1024;

// The first block of the preference stream (2050 bytes stored).
struct PaletteOptions {
  char libraryFolder[kOptionsFolderSize];
  uint8_t largeCells;
  uint8_t clipArtLargeCells;
  uint8_t matchAllWords;
  uint8_t folderFallback;
  uint8_t searchType;
  int8_t clipArtMode;
  char indexPath[kIndexPathSize];
};
static_assert(sizeof(PaletteOptions) == 2050);

// The third block of the preference stream (43 bytes stored).
struct Confirmations {
  uint8_t reserved0[2];
  uint8_t skipLoadWarning;
  uint8_t skipUnlinkAllWarning;
  uint8_t reserved4[39];
};
static_assert(sizeof(Confirmations) == 43);

// The sharing client's stored settings (2336 bytes stored); the pane's
// window is run-time only and is stored as 0.
struct ShareState {
  char sharedFolder[1024];
  char downloadFolder[1024];
  DialogWindow* sharingPalette;
  uint32_t reservedAfterPalette;
  uint32_t searchIdLow;
  uint32_t searchIdHigh;
  int32_t shareSearchType;
  int32_t searchAllWords;
  uint32_t reserved2072;
  int32_t maxResults;
  uint32_t reserved2080;
  char serverName[64];
  uint32_t listingRequests;
  uint32_t sharedViewFolderIdLow;
  uint32_t sharedViewFolderIdHigh;
  int32_t sharingDisabled;
  int32_t maxUploads;
  int32_t maxDownloads;
  int32_t chatEnabled;
  uint32_t reservedFlag;
  uint32_t fileTypeMask;
  int32_t soundsEnabled;
  int32_t useProxy;
  char webProxyAddress[32];
  int32_t webProxyPort;
  char socksProxyAddress[32];
  int32_t socksProxyPort;
  int32_t naturalLanguage;
  int32_t rankResults;
  int32_t exitServerOnQuit;
  int32_t allowBrowserAccess;
  int32_t serverPort;
  int32_t bigPreviewSize;
  int32_t bigPreviewQuality;
  int32_t smallPreviewSize;
  int32_t smallPreviewQuality;
  int32_t proxyFieldsLocked;
  uint8_t reserved2304[32];
};

// The entries behind one grid: for the macro sets an array of `count`
// MacroEntry; for the ClipArt palette's list the library listing block.
struct SetList {
  int32_t topRow;
  int32_t count;
  MemBlock entries;
};

inline constexpr uint8_t kDocumentSet = 1;
inline constexpr uint8_t kApplicationSet = 2;

struct PaletteGlobals {
  PanelWindow macroPalette;
  PanelWindow documentPage;
  PanelWindow applicationPage;
  DialogWindow* macroBar;
  DialogWindow* clipArtPalette;
  ShareState share;
  int16_t collapsedHeight;
  int32_t isPopupCopy;
  int32_t barCollapsed;
  MacroEntry pickedMacro;
  int16_t pickedItem;
  uint8_t currentSet;
  int32_t itemCount;
  void* recordFile;
  void* indexFile;
  void* pointerFile;
  HostList* previewList;
  MemBlock documentExtensions;
  MemBlock cellRedrawQueue;
  uint8_t drawCellsNow;
  MemBlock lexiconHeader;
  MemBlock pictureBlock;
  MemBlock letterTable;
  MemBlock resultList;
  MemBlock packedPreview;
  MemBlock folderPasswords;
  MemBlock jdxNamePool;
  MemBlock jdxRecordTable;
  MemBlock jdxWordTable;
  uint32_t jdxWordTableSize;
  uint32_t jdxRecordTableSize;
  uint32_t jdxNamePoolSize;
  int32_t clipArtMode;
  char libraryFolder[kLibraryFolderSize];
  char volumeFolder[200];
  int32_t placeMode;
  uint8_t measuringMacro;
  SetList sets[3];
  PaletteTool* macroTool;
  uint8_t loadAbandoned;
  uint8_t volumeLoaded;
  uint8_t volumeStale;
  uint32_t volumeSize;
  uint8_t queuePaused;
  int16_t firstCategory;
  int32_t jdxIndex;
  char sharedViewFolder[2056];
  int32_t browsingFriend;
  uint64_t browseUserId;
  uint64_t browseFolderId;
  char browseText[120];
  void* serverStartThread;
  int16_t serverStartState;
  int16_t serverCheckPending;
  // The pane is to open once the running launch has ended.
  int32_t paneRequested;
  PaletteOptions options;
  Confirmations confirmations;
  uint32_t busySince;
  MemBlock savedResults;
  MemBlock pickedResult;
  MemBlock banList;
  uint32_t chatSequence;
  uint32_t searchSwitchPending;
};

// What the Macro tool places (placeMode).
enum PlaceMode : int32_t {
  kPlaceNothing = 0,
  kPlaceMacro = 1,
  kPlaceClipArt = 2,
  kPlaceLibraryItem = 3,
  kPlaceSearchResult = 4,
};

// The module's record, made on first use; null when memory ran out.
PaletteGlobals* ModuleGlobals();
// Makes the module's record when the tool record has none: 0, or the
// host's memory error.
int32_t EnsureModuleGlobals();
// Frees the module's record (its blocks are the caller's) and forgets it.
void ForgetModuleGlobals();
// The record a window works on: a pop-up copy's own, else the module's.
PaletteGlobals* GetPaletteGlobals(PanelWindow window);
// The record a palette frame carries of its own (a pop-up copy), or null.
PaletteGlobals* GetFrameRecord(PanelWindow frame);
void SetFrameRecord(PanelWindow frame, PaletteGlobals* record);
SetList* GetCurrentSetList(PanelWindow window);
SetList* GetLibrarySetList();
int32_t InitMacroSets();

// The entry at `index` (from 0) of a macro set list.
MacroEntry SetEntryAt(const SetList& list, int32_t index);
bool SameEntry(const MacroEntry& a, const MacroEntry& b);
bool IsNoEntry(const MacroEntry& entry);
void FreeSetList(SetList& list);

bool SetContainsEntry(const MacroEntry& entry);
// Appends to the current set list: 1 when it is there already, else the new
// count, or 0 when memory ran out (the list is then unchanged).
int32_t AppendToCurrentSet(PanelWindow page, const MacroEntry& entry);
// Shows a grown list in the page's grid (macro_palette.cpp).
void NotifyPageRowsChanged(PanelWindow page);

}  // namespace lm::macros
