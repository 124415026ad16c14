#include "rewrap_queue.h"

#include <cstring>
#include <vector>

#include "flowwrap_ids.h"
#include "proc_handles.h"
#include "reflow_queue.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_build.h"
#include "wrap_state.h"

namespace lm::flowwrap {
namespace {

bool Queued(ProcRecord* task, ObjectRef text) {
  const uint32_t size = Host().GetProcRecordDataSize(task);
  const auto* refs = static_cast<const ObjectRef*>(Host().GetProcRecordData(task));
  for (uint32_t i = 0; refs != nullptr && i < size / sizeof(ObjectRef); ++i) {
    if (refs[i] == text) return true;
  }
  return false;
}

}  // namespace

void QueueTextRewrap(ObjectRef text) {
  WrapState& wrap = Wrap();
  if (wrap.rewrapSuppressed || text == kNoObject) return;
  if (wrap.pendingRewrapTask != nullptr) {
    if (Queued(wrap.pendingRewrapTask, text)) return;
    if (Host().AppendTaskData(wrap.pendingRewrapTask, &text, sizeof text) == 0) return;
    wrap.pendingRewrapTask = nullptr;
  }
  if (ProcHandle proc = GetSlotProc(kSlotRewrapTask, Guarded<&RewrapTaskHandler>)) {
    wrap.pendingRewrapTask = Host().NewDeferredTask(proc, &text, sizeof text, kFlowTaskDelay);
  }
}

int32_t RewrapTaskHandler(ProcRecord* task, int32_t, uint32_t code, void* data) {
  if (code != TM_DEFERRED_TASK) return 0;
  WrapState& wrap = Wrap();
  if (task == wrap.pendingRewrapTask) wrap.pendingRewrapTask = nullptr;
  const uint32_t size = Host().GetProcRecordDataSize(task);
  if (data == nullptr) data = Host().GetProcRecordData(task);
  std::vector<ObjectRef> texts(data != nullptr ? size / sizeof(ObjectRef) : 0);
  if (!texts.empty()) std::memcpy(texts.data(), data, texts.size() * sizeof(ObjectRef));
  for (ObjectRef text : texts) {
    // A text deleted, or closed with its document, meanwhile is passed over.
    if (Host().GetObjectKind(text) != kTextObjectKind) continue;
    const AttachmentRef attachment = FindTextAttachment(text, kWrapAttachmentKey);
    if (attachment != kNoObject) RebuildWrap(attachment, nullptr);
  }
  return 1;
}

}  // namespace lm::flowwrap
