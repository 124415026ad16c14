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
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr uint32_t kFileTypeFlags = 0x408;

void RegisterDxfFileType() {
  FileTypeRecord record{};
  record.owner = FourCC(LUMARO_MODULE_CODE);
  record.version = 1;
  std::snprintf(record.pattern, sizeof record.pattern, "*.DXF");
  std::snprintf(record.name, sizeof record.name, "DXF (*.DXF)");
  std::snprintf(record.extension, sizeof record.extension, "dxf");
  record.count = 1;
  record.flags = kFileTypeFlags;
  record.hasOptionText = 1;
  // The circle key as the export looks it up, so that the text's own value decides.
  std::snprintf(record.optionText, sizeof record.optionText, "OS=DOS, lines=asPoly, circles=asPoly");
  Host().RegisterExportFileType(&record);
}

void LoadErrorText(char* dest, size_t size, int32_t stringId) {
  std::snprintf(dest, size < 80 ? size : 80, "%s", ToolString().FromResource(stringId).Text());
}

void HandleImport(FileRecord& record) {
  Import().importKindHigh = int16_t(record.kind >> 16);
  const int32_t acquired = AcquireSuiteEntries();
  if (acquired != 0) {
    ReleaseAcquiredSuites();
    record.status = -1;
    const int16_t error = int16_t(acquired);
    std::memcpy(record.text, &error, sizeof error);
    return;
  }
  const int32_t status = ImportDxf(&record);
  ReleaseAcquiredSuites();
  if (status == 0) {
    record.status = 0;
    return;
  }
  const int16_t lastError = Stream().lastError;
  if (State().stopped != 0) {
    record.status = 2;
  } else if (lastError == kStatusNotDxf) {
    record.status = 1;
  } else {
    record.status = -1;
    if (lastError == kStatusBadData)
      LoadErrorText(record.text + 2, sizeof record.text - 2, kStringBadData);
    else if (lastError == kStatusTooManyObjects)
      LoadErrorText(record.text + 2, sizeof record.text - 2, kStringTooManyObjects);
    else
      std::memcpy(record.text, &lastError, sizeof lastError);
  }
}

void HandleExport(FileRecord& record) {
  State().currentExportRecord = &record;
  State().exportStarted = 0;
  const int32_t acquired = AcquireSuiteEntries();
  if (acquired != 0) {
    // The suites acquired go back; the export reports that it could not start.
    ReleaseAcquiredSuites();
    record.status = -3;
    record.errorWord = int16_t(acquired);
    return;
  }
  const uint8_t written = ExportDxfFile(&record, nullptr);
  ReleaseAcquiredSuites();
  if (written != 0) {
    record.status = 0;
    if (Services().action->IsRecording() != 0) RecordExportAction(record, nullptr, 0);
    if (State().paintObjectsSkipped != 0)
      Host().ShowAlert(ToolString().FromResource(kStringPaintSkipped), ToolString().FromResource(kHostStringOk), "",
                       "");
    return;
  }
  record.status = State().stopped != 0 ? 2 : State().exportStarted != 0 ? -2 : -3;
  record.errorWord = Stream().lastError;
  if (!ExportState().failure.empty())
    std::snprintf(record.text, sizeof record.text, "%s", ExportState().failure.c_str());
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
