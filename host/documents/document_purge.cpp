#include "document_purge.h"

#include "host/host.h"
#include "sdk/gradient_records.h"
#include "sdk/host_procs.h"

namespace lm::host {

void RunPurgePass(Host& host) {
  // Listeners may hang entries of their own on the pass's block, which
  // starts empty and is freed when the pass ends; they are handed the
  // block's place, since growing it may move it.
  MemBlock entries = nullptr;
  if (host.procs().NewMemBlock(&entries, 0) != 0) entries = nullptr;
  host.procs().BroadcastMessage(TM_NOTIFY_COLLECT_BEGIN, entries != nullptr ? &entries : nullptr);
  host.procs().BroadcastMessage(TM_NOTIFY_COLLECT_END, entries != nullptr ? &entries : nullptr);
  if (entries != nullptr) host.procs().FreeMemBlock(entries);
}

}  // namespace lm::host
