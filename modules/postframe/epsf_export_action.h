// EPS export as a recorded step: the settings the host's EPS writer used
// come back to the module while the host records, which keeps them as the
// export step's options under numbered keys and hands them back to the
// writer when the step is replayed or performed.
#pragma once

#include <cstdint>

#include "fileactionkit/file_export_action.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace lm::postframe {

inline constexpr uint32_t kEpsfExportActionId = 26924;
// TM_ACTION_PERFORM's data: the FileRecord and the 36 bytes of options.
inline constexpr uint32_t kEpsfPerformDataSize = 336;

// The writer's options; what each means is the writer's.
struct EpsfExportOptions {
  uint8_t flagA = 0;
  int16_t valueA = 1;
  int16_t valueB = 1;
  uint8_t flagB = 1;
  int32_t choiceA = 3;
  uint8_t flagC = 1;
  int32_t choiceB = 4;
  int32_t choiceC = 4;
  int32_t choiceD = 1;
  uint8_t flagD = 0;
  int16_t valueC = 300;
  uint8_t flagE = 0;
  uint8_t flagF = 0;
  uint8_t flagG = 1;
};
static_assert(sizeof(EpsfExportOptions) == 36);

// The options a replay starts from.
EpsfExportOptions ResetEpsfExportOptions();

// The codes of enumerated options in a step (maps 1, 2 and 3) and back.
uint32_t CodeOfMap1(int32_t value);
int32_t ValueOfMap1(uint32_t code);
uint32_t CodeOfMap2(int32_t value);
int32_t ValueOfMap2(uint32_t code);
uint32_t CodeOfMap3(int32_t value);
int32_t ValueOfMap3(uint32_t code);

// The options as the writer's request holds them, and back.
void OptionsToRequest(const EpsfExportOptions& options, EpsExportRequest& request);
EpsfExportOptions OptionsFromRequest(const EpsExportRequest& request);

class EpsfExportAction : public fileaction::FileExportAction {
 public:
  EpsfExportAction();
  EpsfExportAction(const FileRecord& record, const EpsfExportOptions& options);
  int32_t OnRun() override;

  EpsfExportOptions options;

 protected:
  uint32_t StepId() const override { return kEpsfExportActionId; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override;
  void ResetOptions() override { options = ResetEpsfExportOptions(); }
};

// TM_FILE_EXPORT: the document to the host's EPS writer, recorded while the
// host records.
int32_t ExportEpsThroughHost(FileRecord& record);
// TM_ACTION_PLAY: a recorded step replayed.
int32_t PlayEpsfExportAction(ActionPlayRecord& request);
// TM_ACTION_PERFORM: 1 when performed, -1 for data that is not a step's,
// 0 for another step.
int32_t PerformEpsfExportAction(const ActionPerformRecord& request);

}  // namespace lm::postframe
