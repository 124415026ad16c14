#include "show_export.h"

#include "fileactionkit/file_export_action.h"
#include "sdk/file_status.h"
#include "sdk/fourcc.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/file_system_service.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"
#include "show_builder.h"
#include "show_panel.h"

namespace lm::presenter {
namespace {

// The action id the show's step carries; the host hands the step back under it.
constexpr uint32_t kShowExportId = 26929;
constexpr int32_t kFileNameSize = 260;

// The export step: the file record alone; the quality is the panel's when
// the step runs.
class ShowExportAction : public fileaction::FileExportAction {
 public:
  ShowExportAction() { ResetParameters(); }
  explicit ShowExportAction(const FileRecord& record) { SetFileRecord(record); }
  int32_t OnRun() override {
    ExportShow(record_);
    return record_.status == kFileDone ? 0 : -1;
  }

 protected:
  uint32_t StepId() const override { return kShowExportId; }
  int32_t WriteItems(ActionService&, ActionWriter*) override { return 0; }
  int32_t ReadItem(ActionService&, ActionReader*, uint32_t) override { return -1; }
  const uint32_t* RequiredKeys() const override {
    static constexpr uint32_t kKeys[] = {fileaction::kKeyHead, fileaction::kKeyActionId, fileaction::kKeyFile, 0};
    return kKeys;
  }
  void ResetOptions() override {}
};

void RecordShowExport(const FileRecord& record) {
  if (Services().action->IsRecording() == 0) return;
  ShowExportAction action(record);
  Services().action->PerformAction(&action, kActionContextRecordOnly);
}

}  // namespace

void RegisterShowFileType() {
  FileTypeRecord record = MakeFileTypeRecord({
      .owner = FourCC(LUMARO_MODULE_CODE),
      .pattern = "*.exe",
      .name = "Lumaro Slide Show (*.exe)",
      .extension = "exe",
      .hasOptionText = 0,
  });
  Host().RegisterExportFileType(&record);
}

void ExportShow(FileRecord& record) {
  char path[kFileNameSize] = {};
  if (record.fileSpec == 0 || Services().fileSystem->GetFileSpecName(record.fileSpec, path, sizeof path) != 0) {
    FailFileRequest(record, kFileFailed);
    return;
  }
  if (BuildStandaloneShow(PanelQualityIndex(), path) != 0) {
    FailFileRequest(record, kFileFailed);
    return;
  }
  record.status = kFileDone;
  RecordShowExport(record);
}

void RecordShowBuild(const std::string& path) {
  if (Services().action->IsRecording() == 0) return;
  FileRecord record{};
  record.kind = fileaction::kScopePage;
  if (Services().fileSystem->NewFileSpecFromPath(path.c_str(), &record.fileSpec) != 0) return;
  record.status = kFileDone;
  RecordShowExport(record);
  Services().fileSystem->DisposeFileSpec(record.fileSpec);
}

int32_t PlayShowExport(ActionPlayRecord& request) {
  if (request.actionId != kShowExportId && request.actionId != fileaction::kFileExportStep) {
    request.result = -1;
    return 1;
  }
  ShowExportAction action;
  request.result = Services().action->ReplayAction(&action, request.descriptor, request.context);
  return 1;
}

}  // namespace lm::presenter
