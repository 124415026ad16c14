// Objects that wait, each once, in the data of one deferred task: a second
// request for an object already waiting adds nothing, and the task's
// handler reads the objects back in the order they came.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {

// Adds `object` to `pending`, or makes a new task with `procedure` when
// there is none (or the host cannot grow it); `pending` names the task
// afterwards, null when none could be made.
void QueueObjectInTask(ProcRecord*& pending, ObjectRef object, ProcHandle (*procedure)(), uint32_t delay);

// The items a deferred task's data holds; `data` is what the host handed
// the handler (null: read from the task).
template <typename Item>
std::vector<Item> TaskItems(ProcRecord* task, const void* data) {
  const uint32_t size = Host().GetProcRecordDataSize(task);
  if (data == nullptr) data = Host().GetProcRecordData(task);
  std::vector<Item> items(data != nullptr ? size / sizeof(Item) : 0);
  if (!items.empty()) std::memcpy(items.data(), data, items.size() * sizeof(Item));
  return items;
}

// The objects the task holds.
inline std::vector<ObjectRef> QueuedObjects(ProcRecord* task, const void* data) {
  return TaskItems<ObjectRef>(task, data);
}

}  // namespace lm::flowwrap
