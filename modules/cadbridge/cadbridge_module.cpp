// The DXF module's dispatcher: the file type at TM_INIT, imports, exports,
// path requests and the recorded save's replay and perform, each run held
// between acquiring and releasing the module's suites.
#include <cstdio>
#include <cstring>

#include "dxf_action.h"
#include "dxf_export.h"
#include "dxf_export_state.h"
#include "dxf_ids.h"
#include "dxf_import.h"
#include "dxf_state.h"
#include "dxf_suites.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "shell/file_request.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr uint32_t kFileTypeFlags = 0x408;

void RegisterDxfFileType() {
  FileTypeRecord record = MakeFileTypeRecord({
      .owner = FourCC(LUMARO_MODULE_CODE),
      .pattern = "*.DXF",
      .name = "DXF (*.DXF)",
      .extension = "dxf",
      .flags = kFileTypeFlags,
      // The circle key as the export looks it up, so that the text's own value decides.
      .optionText = "OS=DOS, lines=asPoly, circles=asPoly",
  });
  Host().RegisterExportFileType(&record);
}

// The user's sentence of a string resource, cut as the import always cut it.
std::string ImportErrorText(int32_t stringId) {
  return std::string(ToolString().FromResource(stringId).Text()).substr(0, 79);
}

void HandleImport(FileRecord& record) {
  Import().importKindHigh = int16_t(record.kind >> 16);
  const int32_t acquired = AcquireSuiteEntries();
  if (acquired != 0) {
    ReleaseAcquiredSuites();
    FailFileRequest(record, kFileFailed, {}, int16_t(acquired));
    return;
  }
  const int32_t status = ImportDxf(&record);
  ReleaseAcquiredSuites();
  if (status == 0) {
    record.status = kFileDone;
    return;
  }
  const int16_t lastError = Stream().lastError;
  if (State().stopped != 0)
    FailFileRequest(record, kFileCancelled);
  else if (lastError == kStatusNotDxf)
    FailFileRequest(record, kFileNotMine);
  else if (lastError == kStatusBadData)
    FailFileRequest(record, kFileFailed, ImportErrorText(kStringBadData));
  else if (lastError == kStatusTooManyObjects)
    FailFileRequest(record, kFileFailed, ImportErrorText(kStringTooManyObjects));
  else if (lastError == kStatusBinaryDxf)
    FailFileRequest(record, kFileFailed, ImportErrorText(kStringBinaryDxf));
  else if (lastError == kStatusTooLarge)
    FailFileRequest(record, kFileFailed, ImportErrorText(kStringTooLarge));
  else
    FailFileRequest(record, kFileFailed, {}, lastError);
}

void HandleExport(FileRecord& record) {
  State().currentExportRecord = &record;
  State().exportStarted = 0;
  const int32_t acquired = AcquireSuiteEntries();
  if (acquired != 0) {
    // The suites acquired go back; the export reports that it could not start.
    ReleaseAcquiredSuites();
    FailFileRequest(record, kFileFailed, {}, int16_t(acquired));
    return;
  }
  const uint8_t written = ExportDxfFile(&record, nullptr);
  ReleaseAcquiredSuites();
  if (written != 0) {
    record.status = kFileDone;
    if (Services().action->IsRecording() != 0) RecordExportAction(record, nullptr, 0);
    if (State().paintObjectsSkipped != 0)
      Host().ShowAlert(ToolString().FromResource(kStringPaintSkipped), ToolString().FromResource(kHostStringOk), "",
                       "");
    return;
  }
  FailFileRequest(record, State().stopped != 0 ? kFileCancelled : kFileFailed, ExportState().failure,
                  Stream().lastError);
}

void HandlePathRequest(FileByPathRequest& request) {
  const int32_t acquired = AcquireSuiteEntries();
  FileRecord record{};
  record.word4 = 0;
  record.formatRow = request.path != nullptr ? uint32_t(int32_t(request.path->exportRow)) : 0;
  record.kind = kFileExportOrdinary;
  State().currentExportRecord = &record;
  if (request.kind == kFileByPathExport && acquired == 0 && request.path != nullptr) {
    request.result = ExportDxfToPath(request.path);
    if (request.result == 0) request.done = 1;
  }
  ReleaseAcquiredSuites();
  State().currentExportRecord = nullptr;
}

int32_t HandlePlay(ActionPlayRecord& request) {
  if (AcquireSuiteEntries() != 0) {
    ReleaseAcquiredSuites();
    return 0;
  }
  PlayExportActionMessage(request);
  ReleaseAcquiredSuites();
  return 1;
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>(&RegisterDxfFileType)
                                   .On<TM_FILE_IMPORT>(&HandleImport)
                                   .On<TM_FILE_EXPORT>(&HandleExport)
                                   .On<TM_FILE_BY_PATH>(&HandlePathRequest)
                                   .On<TM_ACTION_PLAY>(&HandlePlay)
                                   .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
                                     PerformExportActionMessage(record);
                                     return 1;
                                   });

}  // namespace
}  // namespace lm::cadbridge

int32_t ToolDispatch() { return lm::cadbridge::kMessages.Dispatch(*lm::CurrentToolParams); }
