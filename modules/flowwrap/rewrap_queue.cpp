#include "rewrap_queue.h"

#include <vector>

#include "flowwrap_ids.h"
#include "object_task_queue.h"
#include "proc_handles.h"
#include "reflow_queue.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_build.h"
#include "wrap_state.h"

namespace lm::flowwrap {
namespace {

ProcHandle RewrapTaskProc() { return GetSlotProc(kSlotRewrapTask, Guarded<&RewrapTaskHandler>); }

}  // namespace

void QueueTextRewrap(ObjectRef text) {
  WrapState& wrap = Wrap();
  if (wrap.rewrapSuppressed || text == kNoObject) return;
  QueueObjectInTask(wrap.pendingRewrapTask, text, &RewrapTaskProc, kFlowTaskDelay);
}

int32_t RewrapTaskHandler(ProcRecord* task, int32_t, uint32_t code, void* data) {
  if (code != TM_DEFERRED_TASK) return 0;
  WrapState& wrap = Wrap();
  if (task == wrap.pendingRewrapTask) wrap.pendingRewrapTask = nullptr;
  const std::vector<ObjectRef> texts = QueuedObjects(task, data);
  for (ObjectRef text : texts) {
    // A text deleted, or closed with its document, meanwhile is passed over.
    if (Host().GetObjectKind(text) != kTextObjectKind) continue;
    const AttachmentRef attachment = FindTextAttachment(text, kWrapAttachmentKey);
    if (attachment != kNoObject) RebuildWrap(attachment, nullptr);
  }
  return 1;
}

}  // namespace lm::flowwrap
