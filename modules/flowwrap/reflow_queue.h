// The flow's deferred work. Reflows that arrive while one runs wait in one
// host task (procedure slot 8) and run later with the frame in edit; frames
// whose chain is to flow again wait in another (slot 7), which lets each
// reflow on its own in a temporary record until nothing changes.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// How long the host waits before it runs a queued task.
inline constexpr uint32_t kFlowTaskDelay = 10000;

// What a queued reflow keeps of its request: the frame it is for instead of
// the record (which does not outlive the message).
struct QueuedReflow {
  int32_t lineCount;
  ObjectRef frame;
  uint16_t flags;
  uint16_t reserved;
};
static_assert(sizeof(QueuedReflow) == 12);

// 1 when the request was added to the queue; 0 when an equal one (same
// frame and flags) waits already or it could not be queued: the caller then
// runs it at once.
int16_t QueueReflow(const ReflowRequest& request, ObjectRef frame);
// Queues the frame for a reflow of its chain (once while it waits).
void QueueChainReflow(ObjectRef object);

// The deferred tasks' procedures (TM_DEFERRED_TASK).
int32_t ReflowTaskHandler(ProcRecord* task, int32_t word, uint32_t code, void* data);
int32_t ChainReflowTaskHandler(ProcRecord* task, int32_t word, uint32_t code, void* data);

// Reflows one frame in a temporary record of its text: mode 0 pulls until
// nothing more comes, 1 pushes the whole text on, 2 only prepares the
// record, 3 pulls up to the character target. 0 when the frame ended
// empty, else 1.
int16_t ReflowObjectOffline(ObjectRef object, int16_t mode);
// What does not fit the frame (with `whole`, all of its text) goes on into
// the next frame, with its runs and formats, in the frame's own record.
void PushOverflowOn(ObjectRef frame, bool whole);

}  // namespace lm::flowwrap
