#include "object_task_queue.h"

#include <algorithm>
#include <cstring>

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

std::vector<ObjectRef> QueuedObjects(ProcRecord* task, const void* data) {
  const uint32_t size = Host().GetProcRecordDataSize(task);
  if (data == nullptr) data = Host().GetProcRecordData(task);
  std::vector<ObjectRef> objects(data != nullptr ? size / sizeof(ObjectRef) : 0);
  if (!objects.empty()) std::memcpy(objects.data(), data, objects.size() * sizeof(ObjectRef));
  return objects;
}

}  // namespace lm::flowwrap
