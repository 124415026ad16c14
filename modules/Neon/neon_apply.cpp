#include "neon_apply.h"

#include "neon_record.h"
#include "sdk/host_services.h"
#include "sdk/procs/documents_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::neon {

int32_t ApplyNeonRecord(const void* record) {
  if (record == nullptr) return 0;
  HostProcs& host = Host();
  SelectionService& selection = *Services().selection;
  const uint32_t size = host.GetBlockSize(const_cast<void*>(record));
  int32_t applied = 0;
  const int32_t count = selection.GetSelectionCount();
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = selection.GetSelectedObject(i);
    if (Services().page->IsLayerEditable(host.GetObjectLayer(object)) == 0) continue;
    if ((host.GetObjectFlags(object) & kObjectLocked) != 0) continue;
    if (host.SetObjectStrokeData(object, kNeonOwner, record, size) == 0) ++applied;
  }
  if (applied > 0) Services().document->MarkDocumentChanged();
  return applied;
}

int32_t ApplyNeonStroke(const void* record) {
  if (record == nullptr) return kResultRefused;
  if (Services().selection->GetSelectionCount() > 0) {
    ApplyNeonRecord(record);
    return 0;
  }
  const uint32_t size = Host().GetBlockSize(const_cast<void*>(record));
  return Host().SetDefaultStrokeData(kNeonOwner, record, size);
}

}  // namespace lm::neon
