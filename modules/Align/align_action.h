// AlignAction: one align run as a step of the host's action recording. Its
// parameters go into a descriptor by key; playing the step back runs the
// same settings.
#pragma once

#include <cstdint>

#include "align_settings.h"
#include "shell/module_action.h"

namespace lm::align {

inline constexpr uint32_t kAlignActionId = 26320;

// Descriptor keys, in writing order.
inline constexpr uint32_t kKeyStandard = 25116;  // integer 8000010
inline constexpr uint32_t kKeyReference = 28501;
inline constexpr uint32_t kKeyVertical = 28502;
inline constexpr uint32_t kKeyHorizontal = 28503;
inline constexpr uint32_t kKeySort = 28504;
inline constexpr uint32_t kKeyOutsideStroke = 28505;
inline constexpr int32_t kStandardValue = 8000010;

// The enumerated code of an axis's (mode, kind): 28506 for a pair that has
// none. The reverse gives false for a code outside the axis's table.
uint32_t AxisCode(bool horizontal, int16_t mode, int16_t kind);
bool AxisFromCode(bool horizontal, uint32_t code, int16_t& mode, int16_t& kind);
uint32_t ReferenceCode(int16_t reference);
bool ReferenceFromCode(uint32_t code, int16_t& reference);

class AlignAction : public ModuleAction {
 public:
  AlignAction();
  explicit AlignAction(const AlignSettings& settings);

  AlignSettings settings;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  // Reads what the descriptor holds up to the first key or value it cannot
  // take; answers 0 in every case.
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override { settings = AlignSettings{}; }
  // With a tool-event hook running the settings go to the host; else the
  // objects move.
  int32_t OnRun() override;
};

// Hands a finished run to the recording (nothing is run again).
void RecordAlignRun(const AlignSettings& settings);
// TM_ACTION_PLAY of a recorded step: the host's answer.
int32_t ReplayAlignStep(ActionDescriptor** holder, int32_t context);
// TM_ACTION_PERFORM from the step's 14 bytes.
int32_t PerformAlignStep(const void* data, uint32_t size, int32_t context);

// One run from any source: the request to the host while a hook runs, else
// the moves; then the run becomes a recorded step. 0 or the run's error.
int32_t RunAndRecord(const AlignSettings& settings);

}  // namespace lm::align
