// The objects of a page's guide store on its guide layer, shared by the
// grid and guides operations and the section operations of GuideService.
#pragma once

#include <cstdint>

#include "document_ops.h"
#include "host/documents.h"
#include "sdk/services/guide_service.h"

namespace lm::host {

// The page's guide layer: its special layer, made on top when asked for.
Layer* GuideLayer(Page& page, bool make);
// The page's store object of `owner`, or null.
DrawingObject* StoreObject(Page& page, uint32_t owner);
// A new store object of `owner` on the page's guide layer, framed by the page.
DrawingObject* MakeStoreObject(Page& page, uint32_t owner);
// `*present` 1 when the page has its store object of `owner`, and
// FindStoreObject the object; 0, -1 for no page.
int32_t HasStoreObject(PageRef page, int32_t* present, uint32_t owner);
int32_t FindStoreObject(PageRef page, uint32_t owner, int32_t* present, ObjectRef* object);
// Changes the record of the page's store object of `owner`; -1 when the
// page has none or `change` refuses the changed record.
template <typename Record, typename Change>
int32_t ChangeStoreRecord(PageRef ref, uint32_t owner, Record (*read)(const DrawingObject&),
                          void (*write)(DrawingObject&, const Record&), Change&& change) {
  Page* page = Docs().FindPage(ref);
  DrawingObject* object = page != nullptr ? StoreObject(*page, owner) : nullptr;
  if (object == nullptr) return kResultRefused;
  Record record = read(*object);
  if (!change(record)) return kResultRefused;
  // The change is one the undo history can take back (a failed group drops it).
  ObjectChange undoable(CurrentHost(), {object->ref});
  write(*object, record);
  undoable.Commit();
  Docs().FindDocument(page->document)->changed = true;
  return kResultOk;
}

// The section operations of the table (document_section_store.cpp).
void FillSectionOperations(GuideService& table);
// Their hit tests and drags (document_section_tracking.cpp).
void FillSectionToolOperations(GuideService& table);
// Grid and guide layers (document_kind_layers.cpp).
void FillKindLayerOperations(GuideService& table);

}  // namespace lm::host
