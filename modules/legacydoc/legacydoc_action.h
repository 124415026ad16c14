// The recorded save in the version 3 format: the host's file-export step
// with this module's action id, replayed by saving again.
#pragma once

#include <cstdint>

#include "fileactionkit/file_export_action.h"
#include "sdk/services/action_service.h"

namespace lm::legacydoc {

inline constexpr uint32_t kSaveActionId = 26928;

class SaveAction : public fileaction::FileExportAction {
 public:
  SaveAction() { ResetParameters(); }
  explicit SaveAction(const FileRecord& record) { SetFileRecord(record); }
  int32_t OnRun() override;
  const FileRecord& fileRecord() const { return record_; }

 protected:
  uint32_t StepId() const override { return kSaveActionId; }
  int32_t WriteItems(ActionService&, ActionWriter*) override { return 0; }
  int32_t ReadItem(ActionService&, ActionReader*, uint32_t) override { return -1; }
  const uint32_t* RequiredKeys() const override { return nullptr; }
  void ResetOptions() override {}
};

// Saves the current document to `record`'s file, as TM_FILE_EXPORT does:
// the result (0, -2, -3) at +12 and the code at +30.
void SaveToRecord(FileRecord& record);
void PlaySaveAction(ActionPlayRecord& request);

}  // namespace lm::legacydoc
