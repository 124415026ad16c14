// A module's listener for host notifications: made with its handler and
// the notices it hears, and taken down again with them.
#pragma once

#include <cstdint>
#include <span>

#include "shell/module_globals.h"

namespace lm {

// The listener that hears `notices` through `handler`; null when the host
// made none (nothing is left behind then).
inline Listener* StartNoticeListener(HostProc handler, std::span<const uint32_t> notices) {
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return nullptr;
  ProcHandle handle = Host().NewProcHandle(handler);
  if (handle == nullptr) {
    Host().DisposeProcRecord(listener);
    return nullptr;
  }
  Host().SetListenerProc(listener, handle);
  for (uint32_t notice : notices) Host().ListenForMessage(notice, listener);
  return listener;
}

// Stops `listener` hearing `notices` and disposes of it; null afterwards.
inline void StopNoticeListener(Listener*& listener, std::span<const uint32_t> notices) {
  if (listener == nullptr) return;
  for (uint32_t notice : notices) Host().StopListeningForMessage(notice, listener);
  if (ProcHandle handle = Host().GetListenerProc(listener)) Host().DisposeProcHandle(handle);
  Host().DisposeProcRecord(listener);
  listener = nullptr;
}

}  // namespace lm
