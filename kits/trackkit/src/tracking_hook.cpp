#include "trackkit/tracking_hook.h"

#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "shell/module_globals.h"

namespace lm::trackkit {
namespace {

HostContext& Context() { return *ModuleHostGlobals->hostContext; }

void MarkModeChanged(DrawState& state) {
  state.penStateFlags |= kDrawStatePenModeChanged;
  state.fillStateFlags |= kDrawStatePenModeChanged;
}

}  // namespace

int16_t SetDrawMode(int16_t mode) {
  DrawState& state = *Context().drawState;
  const int16_t previous = int16_t(state.penMode);
  Context().drawPort->SetPenMode(mode);
  MarkModeChanged(state);
  return previous;
}

PenModeProc HookDrawProc() {
  DrawPortProcs& port = *Context().drawPort;
  const PenModeProc previous = port.SetPenMode;
  port.SetPenMode = &TrackingPenModeProc;
  return previous;
}

void RestoreDrawProc(PenModeProc proc) { Context().drawPort->SetPenMode = proc; }

void TrackingPenModeProc(int32_t) {
  DrawState& state = *Context().drawState;
  state.penMode = kPenXor;
  MarkModeChanged(state);
}

}  // namespace lm::trackkit
