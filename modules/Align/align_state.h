// What the module keeps while it runs: the palette's settings and window,
// and its listeners.
#pragma once

#include "align_settings.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::align {

struct AlignState {
  AlignSettings palette{0, 0, 0, 0, 0, 0, 1};
  DialogWindow* dialog = nullptr;
  Listener* selectionListener = nullptr;
  Listener* objectMenuListener = nullptr;
};

AlignState& State();

// A listener of `codes` that calls `proc`; null when any part failed (then
// nothing is left behind). Stop undoes it.
Listener* StartListener(HostProc proc, const uint32_t* codes, int count);
void StopListener(Listener*& listener, const uint32_t* codes, int count);

}  // namespace lm::align
