#include "epsf_flat_import.h"

#include "import_errors.h"
#include "import_ids.h"
#include "import_status.h"
#include "suite_table.h"

namespace lm::import {
namespace {

// Any extent counts, however small: half a point is an extent.
bool HasExtent(const FixedRect& r) {
  const int64_t height = int64_t(r.top - r.bottom) >> 16;
  const int64_t width = int64_t(r.left - r.right) >> 16;
  return height * width != 0;
}

}  // namespace

CEpsfFlatImport::CEpsfFlatImport(const FixedRect& rect, const ObjectPosition& position)
    : targetRect(rect), targetPosition(position) {}

CEpsfFlatImport::~CEpsfFlatImport() {
  if (!placed_) result.Release(true);
}

void CEpsfFlatImport::BeginPage(const char*, bool makePicture) {
  if (!makePicture) return;
  currentPicture = std::make_unique<CPicture>(&segmentMap);
  currentPicture->collector = &result;
}

int32_t CEpsfFlatImport::OnBeginLayer(uint8_t*) { return 0; }
int32_t CEpsfFlatImport::OnEndLayer(uint8_t*) { return 0; }

int32_t CEpsfFlatImport::OnEndMetafile(uint8_t*) {
  if (result.object == -1 || placed_) return 0;
  if (GetImportStatus() != 0) {
    result.Release(true);
    return 0;
  }
  if (HasExtent(targetRect)) {
    if (Suites().object->SetObjectBoundsRect(result.object, &targetRect) != 0)
      throw CToolErrException(-1, kMessageBadData);
  }
  // The object stands on no layer yet; a host that cannot put it where the
  // EPS object is ends the import, and the object goes with the importer.
  if (Suites().page->PlaceObjectAt(&targetPosition, result.object) != 0) throw CToolErrException(-1, kMessageBadData);
  placed_ = true;
  Suites().document->UpdateObject(result.object, 1);
  return 0;
}

}  // namespace lm::import
