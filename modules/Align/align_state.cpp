#include "align_state.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::align {

AlignState& State() {
  static AlignState state;
  return state;
}

Listener* StartListener(HostProc proc, const uint32_t* codes, int count) {
  ProcHandle handle = Host().NewProcHandle(proc);
  Listener* listener = handle != nullptr ? Host().NewListener() : nullptr;
  bool subscribed = listener != nullptr && Host().SetListenerProc(listener, handle) == 0;
  for (int i = 0; i < count && subscribed; ++i) subscribed = Host().ListenForMessage(codes[i], listener) != 0;
  if (subscribed) return listener;
  if (listener != nullptr) {
    for (int i = 0; i < count; ++i) Host().StopListeningForMessage(codes[i], listener);
    Host().DisposeProcRecord(listener);
  }
  if (handle != nullptr) Host().DisposeProcHandle(handle);
  return nullptr;
}

void StopListener(Listener*& listener, const uint32_t* codes, int count) {
  if (listener == nullptr) return;
  for (int i = 0; i < count; ++i) Host().StopListeningForMessage(codes[i], listener);
  if (ProcHandle handle = Host().GetListenerProc(listener)) Host().DisposeProcHandle(handle);
  Host().DisposeProcRecord(listener);
  listener = nullptr;
}

}  // namespace lm::align
