// Forcing the inverting pen mode for the whole of a tracking loop, the
// host's own drawing of objects included, and putting the port back after.
//
// A loop calls SetDrawMode(kPenXor) and HookDrawProc() once it has opened its
// drawing, RestoreDrawProc(kept) and SetDrawMode(kept mode) when it ends.
// Around a host operation that must see the real pen-mode procedure it
// restores the kept procedure and hooks again, keeping what the new hook
// answers. Every change sets kDrawStatePenModeChanged in the drawing state's
// two flag words; nothing here clears it.
#pragma once

#include <cstdint>

namespace lm::trackkit {

using PenModeProc = void (*)(int32_t mode);

// Sets the port's pen mode through its current procedure; answers the mode
// the drawing state held before.
int16_t SetDrawMode(int16_t mode);

// Installs TrackingPenModeProc as the port's pen-mode procedure and answers
// the procedure it replaced (TrackingPenModeProc itself when already hooked).
PenModeProc HookDrawProc();

// Puts `proc` back as the port's pen-mode procedure.
void RestoreDrawProc(PenModeProc proc);

// The hooked procedure: whatever is asked, the pen mode becomes kPenXor.
void TrackingPenModeProc(int32_t mode);

}  // namespace lm::trackkit
