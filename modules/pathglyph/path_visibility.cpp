#include "path_visibility.h"

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "edit_session.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr uint32_t kHiddenFlags = kObjectBusy | kObjectHidden;

void InvalidatePath(ObjectRef path) {
  if (const ObjectHeader* header = Host().GetObjectHeader(path))
    Services().document->InvalidateDocumentRect(&header->bounds);
}

// Back to its stacking place on its layer, when it has moved from there.
void RestoreStackingPlace(ObjectRef path, int32_t index) {
  ObjectPosition now{};
  if (Services().page->GetObjectPosition(path, &now) != 0 || now.index == index || index <= 0) return;
  if (index > Services().page->GetObjectCount(now.layer)) return;
  if (Services().page->RemoveObjectAt(&now) != 0) return;
  const ObjectPosition place{now.layer, index, 0};
  if (Services().page->InsertObjectAt(&place, path) != 0) Services().page->InsertObjectAt(&now, path);
}

}  // namespace

bool HidePathFor(ObjectRef object, PathVisibility mode) {
  return HidePathOfRecord(object, static_cast<CurveTextRecord*>(Host().GetObjectRecord(object)), mode);
}

bool HidePathForEdited(ObjectRef object, PathVisibility mode) {
  CurveTextRecord* record = object == EditedObject() && WorkingRecord() != nullptr
                                ? WorkingRecord()
                                : static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  return HidePathOfRecord(object, record, mode);
}

bool HidePathOfRecord(ObjectRef object, CurveTextRecord* record, PathVisibility mode) {
  const ObjectRef path = PathOfCurveText(object);
  if (path == -1 || record == nullptr) return false;
  if (mode == kHidePath) {
    InvalidatePath(path);
    ObjectPosition place{};
    if (Services().page->GetObjectPosition(path, &place) == 0) record->savedPathOrder = place.index;
    Host().SetObjectFlags(path, kHiddenFlags, 1);
  } else {
    // The hidden path of a copy was never placed: it comes above its text.
    ObjectPosition place{};
    if (Services().page->GetObjectPosition(path, &place) != 0 &&
        Services().page->GetObjectPosition(object, &place) == 0) {
      ++place.index;
      Services().page->PlaceObjectAt(&place, path);
    }
    RestoreStackingPlace(path, record->savedPathOrder);
    Host().SetObjectFlags(path, kHiddenFlags, 0);
  }
  Host().RecalcObjectBounds(path, 1);
  InvalidatePath(path);
  return true;
}

}  // namespace lm::pathglyph
