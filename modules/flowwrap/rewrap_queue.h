// Wraps built again later: a member of a wrap moved or changed, and its text
// waits (once) in one deferred task until the host is idle.
#pragma once

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Queues the text for a new wrap shape; nothing while the module itself
// moves the text onto its shape.
void QueueTextRewrap(ObjectRef text);
// The deferred task's procedure (TM_DEFERRED_TASK).
int32_t RewrapTaskHandler(ProcRecord* task, int32_t word, uint32_t code, void* data);

}  // namespace lm::flowwrap
