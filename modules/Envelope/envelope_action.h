// EnvelopeAction: an applied envelope as a step of the host's action
// recording. Its settings go into a descriptor by key (the style as an
// enumerated code, a Warp's rows and columns, a Template's number); playing
// the step back applies the same settings to the selection.
#pragma once

#include <cstdint>

#include "sdk/envelope_records.h"
#include "shell/module_action.h"

namespace lm::envelope {

inline constexpr uint32_t kEnvelopeActionId = 26330;

// Descriptor keys, in writing order.
inline constexpr uint32_t kKeyStandard = 25116;  // integer 8000010
inline constexpr uint32_t kKeyStyle = 29201;
inline constexpr uint32_t kKeyRows = 29202;
inline constexpr uint32_t kKeyColumns = 29203;
inline constexpr uint32_t kKeyTemplate = 29211;
inline constexpr int32_t kStandardValue = 8000010;

// The enumerated code of a style; any style outside the table is Distort's.
uint32_t StyleCode(int32_t style);
// The style of a code; an unknown code reads as Distort.
int32_t StyleOfCode(uint32_t code);

class EnvelopeAction : public ModuleAction {
 public:
  EnvelopeAction();
  explicit EnvelopeAction(const EnvelopeSettings& settings);

  EnvelopeSettings settings;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  // 0 when read; -1 or the reader's status for a descriptor whose first
  // item is not the standard key, that holds a key of no envelope step or
  // that lacks a required key (the settings then stay as they were).
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override { return 0; }
};

// Hands the step to the host: context 0 records an envelope the caller has
// applied, any other has the host apply it. The host's answer.
int32_t PerformEnvelopeAction(const EnvelopeSettings& settings, int32_t context);
// TM_ACTION_PLAY of a recorded step: the host's answer.
int32_t ReplayEnvelopeAction(ActionDescriptor** holder, int32_t context);

}  // namespace lm::envelope
