// The chains that involve an object the host reports changed are checked a
// little later, once for every object changed meanwhile, as copies and
// deletions of frames come in bursts.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Queues the object for the deferred chain check; nothing for -1.
void QueueChainCheck(ObjectRef object);
// The deferred task's procedure: repairs the chains of every queued object.
int32_t ChainCheckTask(ProcRecord* task, int32_t word, uint32_t code, void* data);

}  // namespace lm::flowwrap
