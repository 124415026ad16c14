// The Stop step the user makes or edits: the Insert Stop dialog (200) with
// its message and Continue choice, the command that records a new Stop step
// where recording would put it, and the double click that edits one.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"
#include "step_descriptors.h"

namespace lm::sequencer {

inline constexpr int16_t kInsertStopDialog = 200;
inline constexpr int32_t kStopContinueBox = 110, kStopMessageField = 120;
inline constexpr int32_t kStopMessageChars = 111;

// *ok becomes 1 only when the user confirmed (callers set it to 0 first).
int32_t RunInsertStopDialog(StopStepSettings* settings, uint32_t* ok);
int32_t WriteStopDescriptor(ActionDescriptor** out, const char* text, int32_t withContinue);
// Cancel changes nothing and answers 0.
int32_t InsertStopCommand(DialogWindow* palette);
int32_t EditStopStep(DialogWindow* palette, Step step);

}  // namespace lm::sequencer
