// The palette's recorded steps: "modify object" (26326), the Data page's
// record applied to the selected object, and the trap settings (26328);
// their descriptors, and their replay.
#pragma once

#include <cstdint>

#include "sdk/services/action_service.h"
#include "shell/module_action.h"
#include "specs_record.h"

namespace lm::specsheet {

inline constexpr uint32_t kModifySpecsActionId = 26326;
inline constexpr uint32_t kTrapActionId = 26328;

class ModifySpecsAction : public ModuleAction {
 public:
  ModifySpecsAction();
  explicit ModifySpecsAction(const SpecsRecord& record);

  SpecsRecord record;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
};

// How the trap action traps.
enum TrapKind : int32_t { kNoTrap = 0, kTrapChoke = 1, kTrapSpread = 2 };

class TrapAction : public ModuleAction {
 public:
  TrapAction();
  TrapAction(bool overprint, int32_t trap);

  int32_t overprint = 0;
  int32_t trap = kNoTrap;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override { return overprint != 0 && trap != kNoTrap ? 0 : 1; }
  int32_t OnRun() override;
};

// Records the Data page's applied record as a step.
void RecordSpecsAction(const SpecsRecord& record);
// Records the Trap page's applied settings as a step.
void RecordTrapAction(bool overprint, int32_t trap);
// TM_ACTION_PLAY: the step replayed; -1 for an action of another id.
int32_t ReplaySpecsStep(ActionPlayRecord& record);

}  // namespace lm::specsheet
