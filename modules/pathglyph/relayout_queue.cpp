#include "relayout_queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "curve_text_make.h"
#include "edit_undo.h"
#include "muted_changes.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

// The host waits this long after the change before the task runs.
constexpr uint32_t kRelayoutDelay = 10000;

ProcHandle gHandler = nullptr;
ProcRecord* gTask = nullptr;

std::vector<ObjectRef> QueuedObjects(ProcRecord* task) {
  const uint32_t size = Host().GetProcRecordDataSize(task);
  const void* data = Host().GetProcRecordData(task);
  std::vector<ObjectRef> objects(data != nullptr ? size / sizeof(ObjectRef) : 0);
  if (!objects.empty()) std::memcpy(objects.data(), data, objects.size() * sizeof(ObjectRef));
  return objects;
}

int32_t RunRelayouts(ProcRecord* task, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  const std::vector<ObjectRef> objects = QueuedObjects(task);
  // A change made while these run queues a task of its own.
  if (task == gTask) gTask = nullptr;
  MutedObjectChanges muted;
  // A later placement follows a change the history holds already: it is no
  // step of its own.
  UnrecordedChanges unrecorded;
  for (ObjectRef object : objects) {
    RelayoutObject(object);
    const ObjectRef group = Host().GetEnclosingGroup(object);
    if (group != kNoObject && group != 0) Host().RecalcObjectBounds(group, 1);
  }
  return 1;
}

}  // namespace

void QueueRelayout(ObjectRef object) {
  if (gTask != nullptr) {
    const std::vector<ObjectRef> queued = QueuedObjects(gTask);
    if (std::find(queued.begin(), queued.end(), object) == queued.end()) {
      Host().AppendTaskData(gTask, &object, sizeof object);
    }
    return;
  }
  if (gHandler == nullptr) gHandler = Host().NewProcHandle(Guarded<&RunRelayouts>);
  if (gHandler != nullptr) gTask = Host().NewDeferredTask(gHandler, &object, sizeof object, kRelayoutDelay);
}

void ForgetRelayoutQueue() {
  if (gTask != nullptr) Host().DisposeProcRecord(gTask);
  gTask = nullptr;
  if (gHandler != nullptr) Host().DisposeProcHandle(gHandler);
  gHandler = nullptr;
}

}  // namespace lm::pathglyph
