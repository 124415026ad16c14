#include "chain_check.h"

#include <vector>

#include "chain_repair.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "object_task_queue.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

inline constexpr uint32_t kChainCheckDelay = 5000;

ProcHandle ChainCheckProc() { return Host().NewProcHandle(Guarded<&ChainCheckTask>); }

}  // namespace

void QueueChainCheck(ObjectRef object) {
  if (object == ObjectRef(-1)) return;
  QueueObjectInTask(Flow().pendingChainCheck, object, &ChainCheckProc, kChainCheckDelay);
}

int32_t ChainCheckTask(ProcRecord* task, int32_t, uint32_t code, void* data) {
  if (code != TM_DEFERRED_TASK) return 0;
  FlowState& flow = Flow();
  if (task == flow.pendingChainCheck) flow.pendingChainCheck = nullptr;
  const std::vector<ObjectRef> objects = QueuedObjects(task, data);
  ItemList* list = Host().NewList(sizeof(ChainItem), 1);
  if (list == nullptr) return 1;
  for (ObjectRef object : objects) {
    // An object deleted, or closed with its document, meanwhile is passed over.
    if (Host().GetObjectKind(object) >= 0) CollectChainItems(list, object, 0);
  }
  RepairCollectedChains(list);
  return 1;
}

}  // namespace lm::flowwrap
