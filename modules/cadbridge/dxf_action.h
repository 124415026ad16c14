// The DXF save as a recorded step: the file-export step with the line
// ending and the lines and circles choices, recorded, performed and replayed.
#pragma once

#include <cstdint>

#include "dxf_state.h"
#include "fileactionkit/file_export_action.h"
#include "sdk/services/action_service.h"

namespace lm::cadbridge {

inline constexpr uint32_t kDxfActionId = 26921;
inline constexpr uint32_t kKeyLineEnding = 36594, kKeyLines = 36595, kKeyCircles = 36596;
inline constexpr uint32_t kCodeLineEndingOther = 36597, kCodeLineEndingDos = 36598, kCodeLineEndingNone = 36599;
// The action's data in TM_ACTION_PERFORM: a FileRecord and four option bytes.
inline constexpr uint32_t kPerformDataSize = 304;

class DxfExportAction : public fileaction::FileExportAction {
 public:
  DxfExportAction();
  DxfExportAction(const FileRecord& record, const uint8_t options[4]);
  int32_t OnRun() override;

  int16_t os = 1;
  uint8_t linesAsLines = 1;
  uint8_t circlesAsCircles = 1;

 protected:
  uint32_t StepId() const override { return kDxfActionId; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override;
  void ResetOptions() override;
};

// The stored code of an operating system and back.
uint32_t LineEndingCode(int16_t os);
int16_t OperatingSystemOfCode(uint32_t code);

// Records the export of `record` (the current options when `options` is null).
int32_t RecordExportAction(const FileRecord& record, const uint8_t* options, int32_t context);
void PlayExportActionMessage(ActionPlayRecord& request);
void PerformExportActionMessage(const ActionPerformRecord& request);

}  // namespace lm::cadbridge
