// PageService ("QZX LM Page Suite"): pages, their layers and the objects on
// each layer. Pages, layers and objects are counted from 1.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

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
  // Puts the layer on the page at `position` (from 1; 0 or past the end: on top).
  int32_t (*AddLayerToPage)(PageRef page, LayerRef layer, int32_t position);
  // A new layer on the current page at `position`.
  LayerRef (*InsertLayer)(const char* name, int32_t position);
  // Takes the layer off the page and frees it with its objects.
  int32_t (*RemoveLayer)(PageRef page, LayerRef layer);
  int32_t (*MoveLayer)(PageRef page, LayerRef layer, PageRef targetPage, int32_t targetIndex);
  int32_t (*GetLayerName)(LayerRef layer, char* name, int32_t size);
  int32_t (*SetLayerName)(LayerRef layer, const char* name);
  uint32_t (*GetLayerFlags)(LayerRef layer);
  int32_t (*GetLayerVisible)(PageRef page, LayerRef layer);
  int32_t (*SetLayerVisible)(LayerRef layer, int32_t on);
  int32_t (*GetLayerPrintable)(PageRef page, LayerRef layer);
  int32_t (*SetLayerPrintable)(LayerRef layer, int32_t on);
  int32_t (*GetLayerLocked)(LayerRef layer);
  int32_t (*SetLayerLocked)(LayerRef layer, int32_t on);
  int32_t (*GetLayerGrayed)(PageRef page, LayerRef layer);
  int32_t (*SetLayerGrayed)(LayerRef layer, int32_t on);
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
  int32_t (*SetLayerColor)(LayerRef layer, const ColorRecord* color);
  int32_t (*GetLayerPassword)(LayerRef layer, char* text, int32_t size);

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
  // The document of a page, layer or object.
  DocumentRef (*GetDocumentId)(int32_t reference);

  // --- layers made by a tool for objects of its own, and z-order of several
  // Puts a new layer on the document's master page (the current page when it
  // is one, else the first) at `position` (from 1; 0 or past the end: on top).
  int32_t (*AddMasterLayer)(LayerRef layer, int32_t position);
  // Frees a layer on no page; a layer on a page is removed from it first.
  int32_t (*DisposeLayer)(LayerRef layer);
  // The layer's name (its information line).
  int32_t (*SetLayerInfo)(LayerRef layer, const char* name);
  // A protected layer belongs to the tool that protected it: other tools can
  // neither change its objects nor put objects on it.
  int32_t (*SetLayerProtected)(LayerRef layer, int32_t on);
  // Undoable changes of the lock and print states; the lock change is
  // broadcast (TM_NOTIFY_LAYER_LOCK_CHANGED).
  int32_t (*ChangeLayerLocked)(LayerRef layer, int32_t on);
  int32_t (*ChangeLayerPrintable)(PageRef page, LayerRef layer, int32_t on);
  // Puts `count` unplaced objects at the position in one undoable step, the
  // first at the index and each next above it; 0 when all were placed.
  int32_t (*InsertObjectsAt)(const ObjectPosition* position, const ObjectRef* objects, int32_t count);
};

}  // namespace lm
