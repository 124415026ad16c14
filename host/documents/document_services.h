// The document model's service tables, one builder per source file.
#pragma once

#include "sdk/document_settings.h"
#include "sdk/procs/documents_types.h"

namespace lm {
struct DocumentService;
struct PageService;
struct ObjectService;
struct GroupService;
struct SelectionService;
struct TransformService;
struct GuideService;
struct ObjectAttributeService;
struct PropertyService;
}  // namespace lm

namespace lm::host {

DocumentService* DocumentServiceTable();
PageService* PageServiceTable();
ObjectService* ObjectServiceTable();
GroupService* GroupServiceTable();
SelectionService* SelectionServiceTable();
TransformService* TransformServiceTable();
GuideService* GuideServiceTable();
ObjectAttributeService* ObjectAttributeServiceTable();
// The custom property lists of objects (document_property_service.cpp).
PropertyService* PropertyServiceTable();

// Takes the object (or each selected one) out of its place and frees it, as
// one undoable step; the owner of a plug-in object keeps nothing to free.
int32_t DeleteObjectUndoably(ObjectRef object);

// ObjectService::GetStrokedBounds and GetTextAlignBounds (document_stroked_bounds.cpp).
int32_t GetStrokedBounds(ObjectRef object, FixedRect* bounds, int32_t flags);
int32_t GetTextAlignBounds(ObjectRef object, FixedRect* bounds, int32_t pathOnly);

// DocumentService::GetDocumentSettings and SetDocumentSettings (document_settings.cpp).
int32_t GetDocumentSettings(DocumentSettings* settings);
int32_t SetDocumentSettings(const DocumentSettings* settings);

}  // namespace lm::host
