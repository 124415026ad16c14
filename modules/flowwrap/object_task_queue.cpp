#include "object_task_queue.h"

#include <algorithm>

#include "shell/module_globals.h"

namespace lm::flowwrap {

void QueueObjectInTask(ProcRecord*& pending, ObjectRef object, ProcHandle (*procedure)(), uint32_t delay) {
  if (pending != nullptr) {
    const std::vector<ObjectRef> queued = QueuedObjects(pending, nullptr);
    if (std::find(queued.begin(), queued.end(), object) != queued.end()) return;
    if (Host().AppendTaskData(pending, &object, sizeof object) == 0) return;
    pending = nullptr;
  }
  if (ProcHandle proc = procedure()) pending = Host().NewDeferredTask(proc, &object, sizeof object, delay);
}

}  // namespace lm::flowwrap
