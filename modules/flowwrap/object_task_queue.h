// Objects that wait, each once, in the data of one deferred task: a second
// request for an object already waiting adds nothing, and the task's
// handler reads the objects back in the order they came.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Adds `object` to `pending`, or makes a new task with `procedure` when
// there is none (or the host cannot grow it); `pending` names the task
// afterwards, null when none could be made.
void QueueObjectInTask(ProcRecord*& pending, ObjectRef object, ProcHandle (*procedure)(), uint32_t delay);

// The objects the task holds; `data` is what the host handed the handler
// (null: read from the task).
std::vector<ObjectRef> QueuedObjects(ProcRecord* task, const void* data);

}  // namespace lm::flowwrap
