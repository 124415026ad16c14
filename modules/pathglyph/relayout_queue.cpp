#include "relayout_queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "curve_text_make.h"
#include "edit_undo.h"
#include "muted_changes.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "spell_check.h"

namespace lm::pathglyph {
namespace {

// The host waits this long after the change before the task runs.
constexpr uint32_t kRelayoutDelay = 10000;
constexpr uint32_t kSpellRecheckDelay = 10000;

// Objects waiting for one deferred task; a change made while the task runs
// queues a task of its own.
struct ObjectQueue {
  ProcHandle handler = nullptr;
  ProcRecord* task = nullptr;
};
ObjectQueue gRelayouts;
ObjectQueue gSpellRechecks;

std::vector<ObjectRef> QueuedObjects(ProcRecord* task) {
  const uint32_t size = Host().GetProcRecordDataSize(task);
  const void* data = Host().GetProcRecordData(task);
  std::vector<ObjectRef> objects(data != nullptr ? size / sizeof(ObjectRef) : 0);
  if (!objects.empty()) std::memcpy(objects.data(), data, objects.size() * sizeof(ObjectRef));
  return objects;
}

// The objects of a task that runs now, the queue left empty for new ones.
std::vector<ObjectRef> TakeQueued(ObjectQueue& queue, ProcRecord* task) {
  if (task == queue.task) queue.task = nullptr;
  return QueuedObjects(task);
}

void Queue(ObjectQueue& queue, ObjectRef object, HostProc run, uint32_t delay) {
  if (queue.task != nullptr) {
    const std::vector<ObjectRef> queued = QueuedObjects(queue.task);
    if (std::find(queued.begin(), queued.end(), object) == queued.end()) {
      Host().AppendTaskData(queue.task, &object, sizeof object);
    }
    return;
  }
  if (queue.handler == nullptr) queue.handler = Host().NewProcHandle(run);
  if (queue.handler != nullptr) queue.task = Host().NewDeferredTask(queue.handler, &object, sizeof object, delay);
}

void Forget(ObjectQueue& queue) {
  if (queue.task != nullptr) Host().DisposeProcRecord(queue.task);
  queue.task = nullptr;
  if (queue.handler != nullptr) Host().DisposeProcHandle(queue.handler);
  queue.handler = nullptr;
}

int32_t RunRelayouts(ProcRecord* task, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  const std::vector<ObjectRef> objects = TakeQueued(gRelayouts, task);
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

int32_t RunSpellRechecks(ProcRecord* task, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  const std::vector<ObjectRef> objects = TakeQueued(gSpellRechecks, task);
  // The marks follow the dictionaries, not the user: no step of its own.
  UnrecordedChanges unrecorded;
  for (ObjectRef object : objects) {
    if (IsCurveTextObject(object)) RecheckObjectSpelling(object);
  }
  return 1;
}

}  // namespace

void QueueRelayout(ObjectRef object) { Queue(gRelayouts, object, Guarded<&RunRelayouts>, kRelayoutDelay); }

void QueueSpellRecheck(ObjectRef object) {
  Queue(gSpellRechecks, object, Guarded<&RunSpellRechecks>, kSpellRecheckDelay);
}

void ForgetRelayoutQueue() {
  Forget(gRelayouts);
  Forget(gSpellRechecks);
}

}  // namespace lm::pathglyph
