// The Play Options dialog (500: the feedback between played steps, the
// pause's seconds and whether the host collects the steps' settings again)
// and the Info dialog (591: a sequence's comment), each changing its values
// only when the user confirms.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

inline constexpr int16_t kPlayOptionsDialog = 500, kInfoDialog = 591;
inline constexpr int32_t kNoFeedbackRadio = 510, kRefreshRadio = 520, kPauseRadio = 530, kFeedbackGroup = 540;
inline constexpr int32_t kSecondsField = 550, kSecondsLabel = 560, kUpdateSettingsBox = 570;
inline constexpr int32_t kInfoField = 120;
inline constexpr uint32_t kInfoChars = 450, kInfoBuffer = 500;

struct PlayOptions {
  uint32_t feedbackMode;
  uint32_t pauseSeconds;
  uint32_t updateSettings;
};

int32_t RunPlayOptionsDialog(PlayOptions* options);
// The palette's Play Options command: its two options and the host's.
int32_t PlayOptionsCommand(DialogWindow* palette);
// Edits the sequence's comment; on Save the set holding it is marked changed.
int32_t RunInfoDialog(DialogWindow* palette, const ItemRef& ref);
// The Info command: the first selected row, when it is a sequence.
int32_t InfoCommand(DialogWindow* palette);

}  // namespace lm::sequencer
