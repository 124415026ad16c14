#include "exportkit/filter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"
#include "exportkit/message_text.h"
#include "exportkit/suites.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/status_service.h"

#include "sdk/byte_order.h"
#include "sdk/procs/files_types.h"
#include "shell/file_request.h"
#include "shell/message_table.h"

namespace lm::exportkit {

LmFilter* LmFilter::CurrentFilter = nullptr;

namespace {
int32_t gBusy = 0;
int32_t gLastPercent = 0;

FileSystemService& Fs() { return *Services().fileSystem; }
StatusService& Status() { return *Services().status; }

}  // namespace

LmFilter::~LmFilter() {
  ReleaseAllSuites();
  if (CurrentFilter == this) CurrentFilter = nullptr;
}

int32_t LmFilter::OnProgress(int32_t event, int32_t count, int32_t /*unused*/) {
  if (event != kProgressStepsDone) return 1;
  stepsLeft -= count;
  if (stepsLeft >= 0 && stepTotal > stepsLeft) {
    const auto pct = static_cast<int32_t>((stepTotal - stepsLeft) * progressSpan / stepTotal);
    if (pct != gLastPercent) {
      ProgressSet(static_cast<int32_t>(progressBase) + pct);
      gLastPercent = pct;
    }
  }
  return 1;
}

int32_t LmFilter::RegisterFileType() {
  const ExportTypeInfo info = TypeInfo();
  return RegisterFileTypeOf(info, 51328);
}

int32_t LmFilter::RegisterFileTypeOf(const ExportTypeInfo& info, uint32_t flags) {
  // The kit's patterns are short: a type's pattern ends within 13 letters.
  FileTypeRecord record = MakeFileTypeRecord({
      .owner = info.code,
      .pattern = std::string_view(info.pattern).substr(0, 13),
      .formatId = 1,
      .name = info.description,
      .extension = info.extension,
      .count = 2,
      .flags = flags,
      .hasOptionText = 0,
  });
  if (RegisterExportType(record) == 0) return kRegisterFailed;
  return FinishRegistration(record) != 0 ? 0 : kRegisterFailed;
}

int32_t LmFilter::RegisterExportType(FileTypeRecord& /*record*/) { return 1; }

void LmFilter::EndImport() { ReleaseAllSuites(); }

int32_t LmFilter::Export(FileRecord& /*record*/, const void* /*optionData*/) {
  PushError(kErrorNotSupported, "File Export");
  return 0;
}

int32_t LmFilter::Import(FileRecord& /*record*/) {
  PushError(kErrorNotSupported, "File Import");
  return 0;
}

int32_t LmFilter::PathExportData(const char* /*path*/, lm::MemBlock* block) {
  if (block) *block = nullptr;
  return -1;
}

int32_t LmFilter::HandleMessage(uint32_t code, void* data) {
  ClearErrors();
  CurrentFilter = this;
  // Defined here so that its handlers reach the filter's private steps.
  static const ContextMessageTable<LmFilter&> kMessages =
      ContextMessageTable<LmFilter&>{}
          .On<TM_INIT>([](LmFilter& filter) { return filter.RegisterFileType(); })
          .On<TM_FILE_BY_PATH>(
              [](LmFilter& filter, FileByPathRequest& request) { return filter.OnFileByPath(&request); })
          .On<TM_EXPORT_DOCUMENT>(
              [](LmFilter& filter, const ExportDocumentRequest& request) { return filter.OnExportDocument(&request); })
          .On<TM_ACTION_PLAY>([](LmFilter& filter, ActionPlayRecord& request) {
            filter.OnActionPlay(request);
            return 1;
          })
          .On<TM_ACTION_PERFORM>([](LmFilter& filter, const ActionPerformRecord& request) {
            filter.OnActionPerform(request);
            return 1;
          })
          .On<TM_FILE_IMPORT>([](LmFilter& filter, FileRecord& record) { return filter.OnFileImport(&record); })
          .On<TM_FILE_EXPORT>([](LmFilter& filter, FileRecord& record) { return filter.RunExport(record, nullptr); })
          .On<TM_FILE_PREVIEW>([] { return 1; });
  return kMessages.Dispatch(code, data, 0, *this);
}

int32_t LmFilter::RunExport(FileRecord& record, const void* optionData) {
  DocumentRef before = kNoRef;
  Services().document->GetCurrentDocument(&before);
  Fs().SetFileCreatorAndType(record.fileSpec, kExportCreator, kExportFileType);
  record.status = -1;
  ClearSuiteTable();
  ProgressBegin(nullptr);
  if (Export(record, optionData) != 0) record.status = 0;
  ProgressSet(100);
  int32_t result = 0;
  if (record.status != 0) {
    // A failure stays a failure for the host: the status says the run did
    // not succeed even when its reason was shown to the user.
    ReportPendingErrors(record, offsetof(FileRecord, text));
    result = record.status;
  }
  ProgressEnd();
  ReleaseAllSuites();
  DocumentRef now = kNoRef;
  Services().document->GetCurrentDocument(&now);
  if (now != before) Services().document->SetCurrentDocument(before);
  return result;
}

void LmFilter::ReportPendingErrors(FileRecord& record, size_t shownFlag) {
  reinterpret_cast<uint8_t*>(&record)[shownFlag] = 0;
  if (GetErrorCount() > 0 && GetError(1) == kErrorCancelled) return FailFileRequest(record, kFileCancelled);
  // The reason is shown once, in an alert, and the host reports what was
  // shown: the record's text stays empty.
  if (GetErrorCount() > 0) ReportError(1, kBoxExclamation);
  // An option value the export refused is the caller's mistake, told apart
  // from a failed write by its file error.
  const bool badValue = GetErrorCount() > 0 && GetError(1) == kErrorBadOptionValue;
  FailFileRequest(record, kFileFailed, {}, badValue ? int16_t(kFileParamError) : int16_t(0));
}

int32_t LmFilter::OnExportDocument(const ExportDocumentRequest* request) {
  if (request == nullptr) return kResultRefused;
  FileRecord record{};
  record.kind = request->kindSelector == kFileExportCurrentPage ? kFileExportCurrentPage : kFileExportOrdinary;
  record.fileSpec = request->fileSpec;
  return RunExport(record, request->optionData);
}

int32_t LmFilter::OnFileByPath(FileByPathRequest* request) {
  if (request == nullptr) return -1;
  if (request->kind == kFileByPathExport) {
    request->result = ExportByPath(*request);
  } else {
    request->done = 0;
    request->result = -1;
  }
  return request->result;
}

int32_t LmFilter::ExportByPath(FileByPathRequest& request) {
  if (request.path == nullptr || request.path->path[0] == '\0') {
    request.result = -1;
    request.done = 0;
    return -1;
  }
  lm::MemBlock block = nullptr;
  // The path is used only up to the end of its field.
  const std::string path(request.path->path, strnlen(request.path->path, sizeof request.path->path));
  int32_t r = PathExportData(path.c_str(), &block);
  if (r == 0) {
    FileSpec spec = 0;
    if (Fs().NewFileSpec(&spec) != 0 || Fs().SetFileSpecPath(spec, path.c_str()) != 0) {
      if (spec != 0) Fs().DisposeFileSpec(spec);
      spec = 0;
    }
    if (spec != 0) {
      FileRecord record{};
      record.kind = kFileExportOrdinary;
      record.fileSpec = spec;
      const void* data = block ? Host().LockHandleTracked(block, 1, 0, 0, __LINE__, __FILE__) : nullptr;
      r = RunExport(record, data);
      Fs().DisposeFileSpec(spec);
    }
    if (block) Host().FreeMemBlock(block);
  }
  request.done = r == 0 ? 1 : 0;
  return r;
}

int32_t LmFilter::OnFileImport(FileRecord* record) {
  if (record == nullptr || BeginImport() == 0) return 0;
  int32_t result = 0;
  if (Import(*record) != 0) {
    record->status = 0;
  } else {
    ReportPendingErrors(*record, offsetof(FileRecord, text) + 2);
    result = record->status;
  }
  EndImport();
  return result;
}

void ProgressBegin(const char* title) {
  ProgressRecord record{};
  record.total = 100.0;
  record.current = 0.0;
  record.flag = LmFilter::CurrentFilter && LmFilter::CurrentFilter->ProgressFlag() != 0 ? 1 : 0;
  record.title = title;
  Status().BeginProgress(&record);
}

void ProgressEnd() { Status().EndProgress(); }

void ProgressSet(double percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  Status().SetProgress(static_cast<double>(percent), 100.0);
}

void ProgressSetText(const char* text) { Status().SetProgressText(text); }

int32_t ProgressCancelled() { return Status().IsProgressCancelled(); }

LmFilter* AcquireFilter() {
  auto* filter = reinterpret_cast<LmFilter*>(CurrentToolParams->toolData);
  if (filter != nullptr) return filter;
  filter = CreateModuleFilter();
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(filter);
  return filter;
}

int32_t RunExportFromAction(FileRecord& record, const void* optionData) {
  LmFilter* filter = AcquireFilter();
  return filter != nullptr ? filter->RunExport(record, optionData) : -1;
}

int32_t DestroyFilter() {
  auto* filter = reinterpret_cast<LmFilter*>(CurrentToolParams->toolData);
  CurrentToolParams->toolData = 0;
  delete filter;
  return 0;
}

int32_t IsFilterMessage() {
  const uint32_t code = CurrentToolParams->messageCode;
  return code != TM_QUIT && code != TM_RELEASE ? 1 : 0;
}

int32_t PluginDispatch() {
  if (gBusy != 0) return kResultRefused;
  gBusy = 1;
  int32_t result = 0;
  try {
    if (IsFilterMessage() != 0) {
      LmFilter* filter = AcquireFilter();
      result = filter ? filter->HandleMessage(CurrentToolParams->messageCode, CurrentToolParams->messageData)
                      : kResultRefused;
    } else {
      DestroyFilter();
      FreeMessageTable();
    }
  } catch (...) {
    gBusy = 0;
    throw;
  }
  gBusy = 0;
  return result;
}

}  // namespace lm::exportkit
