// PageService ("QZX LM Page Suite"): pages, their layers and the objects on
// each layer. Pages, layers and objects are counted from 1; the page-level
// item lists, master links, spreads, transitions and layer instances are
// those of sdk/procs/layout_types.h.
//
// A layer or page attribute comes as Get, Set (no undo step) and Change (one
// undo step, and TM_NOTIFY_LAYER_STATE_CHANGED for a layer's state; undo and
// redo give the old value back and notify again). Where a state belongs to a
// layer's instance, page 0 means every instance (Set, Change) or the first
// one (Get).
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/layout_types.h"

namespace lm {

struct PageService {
  // --- pages of the current document
  PageRef (*GetCurrentPage)();
  int32_t (*SetCurrentPage)(PageRef page);
  // 0 when the page became current.
  int32_t (*GoToPage)(PageRef page);
  int32_t (*GetPageCount)();
  PageRef (*GetPageByIndex)(int32_t index);
  // Index from 1, 0 when the page is not in the current document.
  int32_t (*GetPageIndex)(PageRef page);
  // Copies at most `size` bytes (128 at most), always terminated.
  int32_t (*GetPageName)(PageRef page, char* name, int32_t size);
  int32_t (*SetPageName)(PageRef page, const char* name);
  int32_t (*GetPageRect)(PageRef page, FixedRect* rect);
  // Nonzero for a master page.
  int32_t (*GetPageFlag)(PageRef page);
  int32_t (*SetPageFlag)(PageRef page, int32_t flag);
  int32_t (*GetPageType)(PageRef page);
  int32_t (*SetPageType)(PageRef page, int32_t type);
  int32_t (*GetPageValue)(PageRef page);
  int32_t (*SetPageValue)(PageRef page, int32_t value);
  // Inserts `count` pages after page `index` (0: at the front); the first
  // new page in `*first` when given. Each new page has one layer.
  int32_t (*InsertPages)(int32_t index, int32_t after, int32_t count, int32_t copies, PageRef* first);
  int32_t (*DeletePages)(int32_t index, int32_t count);
  // 1 for a right-hand page of a facing-pages document, else 0.
  int32_t (*GetPageSide)(PageRef page);

  // --- layers of a page
  int32_t (*GetLayerCount)(PageRef page);
  LayerRef (*GetLayerByIndex)(PageRef page, int32_t index);
  LayerRef (*GetCurrentLayer)();
  int32_t (*SetCurrentLayer)(LayerRef layer);
  // A new layer, not yet on any page; -1 on failure.
  LayerRef (*NewLayer)(const char* name);
  // Puts the layer on the page at `position` (from 1; 0 or past the end: on
  // top): a layer on no page yet, or another instance of one on other pages.
  // On a master page it becomes a shared layer. Undoable.
  int32_t (*AddLayerToPage)(PageRef page, LayerRef layer, int32_t position);
  // A new layer on the current page at `position`.
  LayerRef (*InsertLayer)(const char* name, int32_t position);
  // Takes the layer off the page; off its last page it goes with its objects
  // (kept by the undo step until the history lets it go). Undoable.
  int32_t (*RemoveLayer)(PageRef page, LayerRef layer);
  // Moves the page's instance to `targetIndex` of `targetPage` (0: the same
  // page). Undoable.
  int32_t (*MoveLayer)(PageRef page, LayerRef layer, PageRef targetPage, int32_t targetIndex);
  int32_t (*GetLayerName)(LayerRef layer, char* name, int32_t size);
  int32_t (*SetLayerName)(LayerRef layer, const char* name);
  uint32_t (*GetLayerFlags)(LayerRef layer);
  int32_t (*GetLayerVisible)(PageRef page, LayerRef layer);
  int32_t (*SetLayerVisible)(PageRef page, LayerRef layer, int32_t on);
  int32_t (*GetLayerPrintable)(PageRef page, LayerRef layer);
  int32_t (*SetLayerPrintable)(PageRef page, LayerRef layer, int32_t on);
  int32_t (*GetLayerLocked)(LayerRef layer);
  int32_t (*SetLayerLocked)(LayerRef layer, int32_t on);
  int32_t (*GetLayerGrayed)(PageRef page, LayerRef layer);
  int32_t (*SetLayerGrayed)(PageRef page, LayerRef layer, int32_t on);
  int32_t (*IsLayerEditable)(LayerRef layer);
  int32_t (*SetLayerEditable)(LayerRef layer, int32_t on);
  int32_t (*IsLayerExportable)(LayerRef layer);
  int32_t (*SetLayerExportable)(LayerRef layer, int32_t on);
  int32_t (*IsLayerShared)(LayerRef layer);
  int32_t (*IsLayerRestricted)(LayerRef layer);
  int32_t (*IsLayerProtected)(LayerRef layer);
  int32_t (*IsLayerSpecial)(LayerRef layer);
  // Nonzero in `*present` with the colour when the layer has a colour override.
  int32_t (*GetLayerColor)(LayerRef layer, int32_t* present, ColorRecord* color);
  // Null removes the override.
  int32_t (*SetLayerColor)(LayerRef layer, const ColorRecord* color);
  // A password is never handed out: `*hasPassword` says whether the layer has
  // one and `text` (of `size` bytes) is made empty. Compare with
  // VerifyLayerPassword.
  int32_t (*GetLayerPassword)(LayerRef layer, int32_t* hasPassword, char* text, int32_t size);

  // --- objects of a layer
  int32_t (*GetObjectCount)(LayerRef layer);
  // 0 when out of range.
  ObjectRef (*GetObjectByIndex)(LayerRef layer, int32_t index);
  // Nonzero with the index (from 1) when the object is on the layer.
  int32_t (*FindObjectIndex)(LayerRef layer, ObjectRef object, int32_t* index);
  // Nonzero with the position of the object (or of the top-level group that
  // holds it) on `page`, or on any page of the document when `page` is 0.
  int32_t (*FindObjectLayer)(PageRef page, ObjectRef object, ObjectPosition* position);
  int32_t (*GetObjectPosition)(ObjectRef object, ObjectPosition* position);
  // Puts an unplaced object at the position (index past the end: on top).
  int32_t (*InsertObjectAt)(const ObjectPosition* position, ObjectRef object);
  // As InsertObjectAt; a zero layer is the current layer, a zero index the top.
  int32_t (*PlaceObjectAt)(const ObjectPosition* position, ObjectRef object);
  // Takes the object at the position off its layer; it stays alive.
  int32_t (*RemoveObjectAt)(const ObjectPosition* position);
  // Takes it off and frees it.
  int32_t (*DeleteObjectAt)(const ObjectPosition* position);
  // The document of a page, layer or object; 0: the current document.
  DocumentRef (*GetDocumentId)(int32_t reference);

  // --- page-level item lists (PageItemList), links and spreads
  int32_t (*CountItems)(int32_t list);
  // -1 when out of range.
  PageRef (*GetItem)(int32_t list, int32_t index);
  // Nonzero with the item's index (from 1) when the list holds it.
  int32_t (*GetItemIndex)(int32_t list, PageRef page, int32_t* index);
  // kLinkMaster: nonzero when the page is linked to its master page. 0 when done.
  int32_t (*GetLinkedItem)(PageRef page, int32_t kind, int32_t* value);
  int32_t (*SetLinkedItem)(PageRef page, int32_t kind, int32_t value);
  // The page `step` places away in document order (1 the next, -1 the one
  // before); nonzero when there is one.
  int32_t (*GetNextPage)(PageRef page, PageRef* next, int32_t step);
  // In a facing-pages document the pages of list 1 pair into spreads (1, 2),
  // (3, 4) ...; a page without a partner, a master page and every page of
  // other documents stand alone and count as first pages.
  int32_t (*IsFirstSpreadPage)(PageRef page);
  int32_t (*IsOtherSidePage)(PageRef page);
  int32_t (*IsLoneSpreadPage)(PageRef page);
  // 0 with both pages when the page is one of a two-page spread.
  int32_t (*GetSpreadPages)(PageRef page, PageRef* first, PageRef* second);

  // --- transitions and frame durations
  int32_t (*GetPageTransition)(PageRef page, PageTransition* transition);
  int32_t (*SetPageTransition)(PageRef page, const PageTransition* transition);
  int32_t (*ChangePageTransition)(PageRef page, const PageTransition* transition);
  // Hundredths of a second; -1 for no page.
  int16_t (*GetFrameDuration)(PageRef page);
  int32_t (*SetFrameDuration)(PageRef page, int16_t duration);
  int32_t (*ChangeFrameDuration)(PageRef page, int16_t duration);

  // --- layers on several pages
  // How many pages hold the layer.
  int32_t (*GetLayerInstanceCount)(LayerRef layer);
  // The page's shared layers; `*ownCount` the others.
  int32_t (*GetLayerCounts)(PageRef page, int32_t* ownCount);
  int32_t (*SetLayerShared)(LayerRef layer, int32_t on);
  // Makes the layer current, on the current page when that holds it.
  int32_t (*ActivateLayer)(LayerRef layer);
  // Tells the layout's observers (TM_NOTIFY_LAYOUT_SETTLED).
  void (*NotifyLayoutChanged)();
  int32_t (*GetLayerWhiteFill)(LayerRef layer);
  int32_t (*SetLayerWhiteFill)(LayerRef layer, int32_t on);

  // --- undoable changes
  int32_t (*ChangeLayerVisible)(PageRef page, LayerRef layer, int32_t on);
  int32_t (*ChangeLayerPrintable)(PageRef page, LayerRef layer, int32_t on);
  int32_t (*ChangeLayerLocked)(LayerRef layer, int32_t on);
  int32_t (*ChangeLayerGrayed)(PageRef page, LayerRef layer, int32_t on);
  // Null removes the override.
  int32_t (*ChangeLayerColor)(LayerRef layer, const ColorRecord* color);
  int32_t (*ChangeLayerWhiteFill)(LayerRef layer, int32_t on);
  // Renames the layer.
  int32_t (*SetLayerInfo)(LayerRef layer, const char* name);

  // --- passwords: the host keeps a salted hash, never the text
  // Null or "" removes the password; otherwise 1 to kLayerPasswordMax bytes.
  int32_t (*ChangeLayerPassword)(LayerRef layer, const char* password);
  // 1 when the layer has a password and `password` is it, else 0.
  int32_t (*VerifyLayerPassword)(LayerRef layer, const char* password);
  // The page's own layers (on a master page its shared ones): 1 when they all
  // have no password, or all one password set together, with `*hasPassword`;
  // 0 when they differ (then `*hasPassword` is 0). `text` is made empty.
  int32_t (*GetPagePassword)(PageRef page, int32_t* hasPassword, char* text, int32_t size);
  // Gives every one of those layers the password (null or "": none), as one step.
  int32_t (*ChangePagePassword)(PageRef page, const char* password);
  // 1 when the page's password (as GetPagePassword finds it) is `password`.
  int32_t (*VerifyPagePassword)(PageRef page, const char* password);

  // --- layers made by a tool for objects of its own, and z-order of several
  // Puts a new layer on the document's master page (the current page when it
  // is one, else the first) at `position` (from 1; 0 or past the end: on top).
  int32_t (*AddMasterLayer)(LayerRef layer, int32_t position);
  // Frees a layer on no page; a layer on pages is taken off them first.
  int32_t (*DisposeLayer)(LayerRef layer);
  // A protected layer belongs to the tool that protected it: other tools can
  // neither change its objects nor put objects on it.
  int32_t (*SetLayerProtected)(LayerRef layer, int32_t on);
  // Puts `count` unplaced objects at the position in one undoable step, the
  // first at the index and each next above it; 0 when all were placed.
  int32_t (*InsertObjectsAt)(const ObjectPosition* position, const ObjectRef* objects, int32_t count);
  // A page linked to its master shows the master's layer: an instance of
  // `masterLayer` (a layer of a master page) goes onto the page at
  // `position` (from 1; past the end: on top), not as an undoable step.
  // 0 when the page shows it; -1 for a master page, a layer of no master
  // page, or a page that holds the layer already.
  int16_t (*AttachLinkedLayer)(PageRef page, int32_t position, LayerRef masterLayer);

  // --- print areas: each page of the document prints its rectangle inside
  // the document's margins. PreparePrintLayout lays the pages out for
  // printing (0; -1 without a document); FindPrintArea gives the page (its
  // index, from 1) and the tile (1) whose print area the rectangle's centre
  // lies on, the current page when none holds it (0; -1 without pages);
  // GetPrintAreaRect the print area of that page and tile (0; -1 for none).
  int32_t (*PreparePrintLayout)();
  int32_t (*FindPrintArea)(const FixedRect* rect, int32_t* page, int32_t* tile);
  int32_t (*GetPrintAreaRect)(int32_t page, int32_t tile, FixedRect* rect);
  // The page's layout rectangle: its rectangle inside the document's
  // margins (0; -1 for no page).
  int32_t (*GetPageLayoutRect)(PageRef page, FixedRect* rect);

  // --- copies of layers
  // A new layer on no page with copies of the layer's objects (in their
  // order) and its states; it shares nothing and belongs to no tool.
  int32_t (*CopyLayer)(LayerRef layer, LayerRef* copy);
  // Called once for each copy after it was placed or its placing failed: a
  // copy still on no page is freed with its objects.
  int32_t (*FinishLayerCopy)(LayerRef copy);

  // --- page order
  // Moves the item at `from` of the palette's list (kItemListPalette) to
  // place `to` of that list, as one undoable step; a master page stays
  // before the other pages. 0, or -1 for an index out of range.
  int32_t (*MovePageItem)(int32_t from, int32_t to);
  // The layer objects dropped on a page go to: its current layer when it is
  // the current page, else its top layer that is not locked; 0 for none.
  LayerRef (*GetPageDropLayer)(PageRef page);

  // --- one page's own size, as a file of pages of several sizes gives them
  // (DocumentService::SetPageSize sizes every page). Refused for no page or
  // an empty rectangle.
  int32_t (*SetPageRect)(PageRef page, const FixedRect* rect);
};

}  // namespace lm
