#include "legacydoc_action.h"

#include "export/document_writer.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {

void SaveToRecord(FileRecord& record) {
  Services().fileSystem->SetFileCreatorAndType(record.fileSpec, FourCC("QZX8"), FourCC("drw2"));
  int16_t error = 0;
  if (WriteDocument(record, int32_t(record.kind), &error, int32_t(record.keepContents)) != 0)
    return FailFileRequest(record, kFileFailed, {}, error);
  record.status = kFileDone;
  record.errorWord = 0;
}

int32_t SaveAction::OnRun() {
  SaveToRecord(record_);
  return record_.status;
}

void PlaySaveAction(ActionPlayRecord& request) {
  if (request.actionId != kSaveActionId) return;
  SaveAction action;
  request.result = Services().action->ReplayAction(&action, request.descriptor, request.context);
}

}  // namespace lm::legacydoc
