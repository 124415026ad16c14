// The small operations every part of the palette makes on the host's
// document: which layers are a page's own, counts and look-ups, summaries of
// a page for its row, changes of one attribute over many layers, removal and
// placement of a layer, the next or previous eligible layer, the name and
// number a page shows, and the undo texts. Nothing is cached: each call
// reads the host anew.
#pragma once

#include <cstdint>

#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace lm::sheetdeck {

PageService& Pages();

// --- layer membership, counts and look-ups
int32_t GetLayerIndexOnPage(PageRef page, LayerRef layer);  // from 1, 0 when not on the page
bool PageHasLayer(PageRef page, LayerRef layer);
bool IsLayerOffPage(PageRef page, LayerRef layer);
bool IsMasterPage(PageRef page);
// Whether the page shows its master page's layers.
bool HasMasterLink(PageRef page);
// Own layers: on the master page every layer, elsewhere those not shared.
int32_t CountOwnLayers(PageRef page);
// True with the layer's place among the own layers; otherwise *ordinal is
// their number.
bool GetOwnLayerOrdinal(PageRef page, LayerRef layer, int32_t* ordinal);
LayerRef GetOwnLayerAt(PageRef page, int32_t ordinal);
LayerRef GetFirstOwnLayer(PageRef page);
int32_t CountLeadingSharedLayers(PageRef page);
int32_t CountGridLayers(PageRef page);
int32_t CountGuideLayers(PageRef page);
int32_t CountVisibleLayers(PageRef page);
int32_t CountHiddenLayers(PageRef page);
// The objects the palette lists: none on a protected layer, a guide layer's
// first two objects left out.
int32_t CountListedObjects(LayerRef layer);
// `*out` is left untouched outside 1..count.
void GetListedObject(LayerRef layer, int32_t index, ObjectRef* out);
bool HasLockedObject(LayerRef layer);
// 1 a group directly on its layer, 2 a group in a group, 3 any other object.
int32_t GetGroupKind(ObjectRef object);
// The document's master page; 0 in a sheets document.
PageRef GetMasterPage();
PageRef FindMasterBefore(int32_t index);
bool PointInShortRect(const Rect16& rect, int32_t h, int32_t v);

// --- summaries of a page for its row
bool IsAnyLayerVisible(PageRef page, PageRef visibilityPage, bool useVisibilityPage);
bool IsAnyLayerPrintable(PageRef page, PageRef visibilityPage, bool useVisibilityPage);
bool AreAllLayersLocked(PageRef page);
int32_t IsAnySharedLayerVisible(PageRef page);
bool IsPageGrayed(PageRef page);
// Whether the page's layers (on the master page its shared ones) share one
// password state: false when they differ. Only whether a password is set is
// ever learnt; the host keeps passwords as hashes.
bool GetPagePassword(PageRef page, int32_t* hasPassword);

// --- changes over layers: the host's status
int32_t ChangeLayerVisibleWithPrintable(PageRef page, LayerRef layer, int32_t visible);
// Never hides the current layer of the current page.
int32_t ChangeLayerVisibleUnlessCurrent(PageRef page, LayerRef layer, int32_t visible, int32_t* changed);
void ChangeOwnLayersVisible(PageRef page, int32_t visible);
void ChangeSharedLayersVisible(PageRef page, int32_t visible);
int32_t ChangeOwnLayersPrintable(PageRef page, int32_t printable);
int32_t ChangeSharedLayersPrintable(PageRef page, int32_t printable);
int32_t ChangeLayerGrayedEverywhere(PageRef page, LayerRef layer, int32_t grayed);
int32_t ChangePagePassword(PageRef page, const char* password);

// --- structure
int32_t RemoveLayerFromPage(PageRef page, LayerRef layer);
int32_t PlaceNewLayer(PageRef page, LayerRef layer, int32_t position);
LayerRef FindNextLayer(PageRef page, LayerRef layer, bool visibleOnly);
LayerRef FindPreviousLayer(PageRef page, LayerRef layer, bool visibleOnly);

// --- names, numbers, undo
int32_t GetPageDisplayNumber(PageRef page, int32_t index, int32_t layoutType, int32_t facing);
inline constexpr int32_t kPageNameSize = 124;
// `out` holds kPageNameSize bytes.
void GetPageDisplayName(PageRef page, char* out, int32_t number);
// Text entry and the running tool end before the page or layer changes.
void FinishDrawingTool();
int32_t SetUndoTexts(const char* undoText, const char* redoText);
void MarkDocumentChanged();
void InitPageTransition(PageTransition* out);
int32_t ApplyDefaultTransition(PageRef page);

}  // namespace lm::sheetdeck
