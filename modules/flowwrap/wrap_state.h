// What the wrap code keeps between messages (one module instance, the host's
// user-interface thread).
#pragma once

#include "sdk/sdk.h"

namespace lm::flowwrap {

struct WrapState {
  // Set while the wrap undo handler runs: no undo record is made meanwhile.
  bool inWrapUndo = false;
  // Set while the module itself moves a text frame onto its shape, so that
  // the members' events queue no re-wrap.
  bool rewrapSuppressed = false;
  // The deferred task collecting the texts to wrap again; null when none waits.
  ProcRecord* pendingRewrapTask = nullptr;
};

WrapState& Wrap();

}  // namespace lm::flowwrap
