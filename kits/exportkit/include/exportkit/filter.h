// The filter object of an export module and the module's dispatcher: one
// object per module, kept in the tool's data word, that answers the host's
// file messages and wraps every export in one run with progress and the
// report of the first recorded error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/file_messages.h"
#include "sdk/file_status.h"
#include "sdk/host_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace lm::exportkit {

// Steps-done event of LmFilter::OnProgress.
inline constexpr int32_t kProgressStepsDone = 4097;
inline constexpr uint32_t kExportCreator = FourCC("MSIE");
inline constexpr uint32_t kExportFileType = FourCC("TEXT");
inline constexpr int32_t kRegisterFailed = 65535;
// The status of a run the user cancelled (the others are in sdk/file_status.h).
inline constexpr int32_t kRunCancelled = kFileCancelled;

// What a module's export file type looks like in the host's list.
struct ExportTypeInfo {
  uint32_t code;
  const char* pattern;
  const char* description;
  const char* extension;
};

class LmFilter {
 public:
  LmFilter() = default;
  virtual ~LmFilter();
  LmFilter(const LmFilter&) = delete;
  LmFilter& operator=(const LmFilter&) = delete;

  virtual int32_t OnProgress(int32_t event, int32_t count, int32_t unused);
  virtual int32_t RegisterFileType();
  // Registers the type `info` names with the dialogs' `flags`.
  int32_t RegisterFileTypeOf(const ExportTypeInfo& info, uint32_t flags);
  virtual int32_t RegisterExportType(FileTypeRecord& record);
  virtual int32_t FinishRegistration(FileTypeRecord& /*record*/) { return 1; }
  virtual int32_t BeginImport() { return 1; }
  virtual void EndImport();
  virtual int32_t ProgressFlag() { return 0; }
  virtual int32_t Export(FileRecord& record, const void* optionData);
  virtual int32_t Import(FileRecord& record);
  // 0 when the filter exports to a file named by path, with *block as option data.
  virtual int32_t PathExportData(const char* path, lm::MemBlock* block);
  // The module's file type; every module names its own.
  virtual ExportTypeInfo TypeInfo() const = 0;
  // A recorded export step to replay from its descriptor (the result goes
  // into request.result) or to perform from its stored data; a filter
  // without recordable exports does nothing.
  virtual void OnActionPlay(ActionPlayRecord& /*request*/) {}
  virtual void OnActionPerform(const ActionPerformRecord& /*request*/) {}

  int32_t HandleMessage(uint32_t code, void* data);
  int32_t RunExport(FileRecord& record, const void* optionData);
  // Answers a failed run's record from the error stack: the first error is
  // shown to the user (a cancel needs none). The record's byte at
  // `shownFlag` says the host need show nothing more.
  void ReportPendingErrors(FileRecord& record, size_t shownFlag);

  static LmFilter* CurrentFilter;

  double progressBase = 0;
  double progressSpan = 0;
  int32_t stepTotal = 0;
  int32_t stepsLeft = 0;

 private:
  int32_t OnExportDocument(const ExportDocumentRequest* request);
  int32_t OnFileByPath(FileByPathRequest* request);
  int32_t ExportByPath(FileByPathRequest& request);
  int32_t OnFileImport(FileRecord* record);
};

// Progress through the host's status service.
void ProgressBegin(const char* title);
void ProgressEnd();
void ProgressSet(double percent);
void ProgressSetText(const char* text);
// Nonzero once the user asked the host's progress display to stop.
int32_t ProgressCancelled();

// The export run of a recorded step, on the module's filter (made when
// needed) and past the dispatcher, which is busy with the step's message;
// -1 without a filter.
int32_t RunExportFromAction(FileRecord& record, const void* optionData);

// The module's factory; defined by each module built on the framework.
LmFilter* CreateModuleFilter();

// The module's dispatcher: call it from ToolDispatch.
int32_t PluginDispatch();
LmFilter* AcquireFilter();
int32_t DestroyFilter();
int32_t IsFilterMessage();

}  // namespace lm::exportkit
