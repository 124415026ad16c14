// GuideService: the queries on the guide store's objects (the grid, guides
// and sections objects of a page's guide layer, sdk/services/guide_service.h).
#include "document_ops.h"
#include "document_services.h"
#include "sdk/services/guide_service.h"

namespace lm::host {

bool IsGuideStoreOwner(uint32_t owner) {
  return owner == kGridObjectOwner || owner == kGuidesObjectOwner || owner == kSectionsObjectOwner;
}

bool IsGuideStoreObject(const DrawingObject& object) {
  return object.kind() == kObjectPlugin && IsGuideStoreOwner(object.owner);
}

namespace {

int32_t Ask(ObjectRef ref, int32_t* result, bool (*is)(const DrawingObject&)) {
  if (result) *result = 0;
  const DrawingObject* object = Docs().FindObject(ref);
  if (object == nullptr) return kResultRefused;
  if (result) *result = is(*object) ? 1 : 0;
  return kResultOk;
}

int32_t IsGuideObject(ObjectRef object, int32_t* result) {
  return Ask(object, result, [](const DrawingObject& o) {
    return o.kind() == kObjectPlugin && (o.owner == kGridObjectOwner || o.owner == kGuidesObjectOwner);
  });
}

int32_t IsSectionObject(ObjectRef object, int32_t* result) {
  return Ask(object, result,
             [](const DrawingObject& o) { return o.kind() == kObjectPlugin && o.owner == kSectionsObjectOwner; });
}

}  // namespace

GuideService* GuideServiceTable() {
  static GuideService table = {
      .IsGuideObject = &IsGuideObject,
      .IsSectionObject = &IsSectionObject,
  };
  return &table;
}

}  // namespace lm::host
