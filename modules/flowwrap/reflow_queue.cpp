#include "reflow_queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "curvetextkit/curve_text_routines.h"
#include "flow_chain.h"
#include "flow_state.h"
#include "frame_text.h"
#include "object_task_queue.h"
#include "proc_handles.h"
#include "reflow.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "text_movers.h"

namespace lm::flowwrap {
namespace {

// The object in edit and its selection, kept while deferred work puts other
// frames in edit.
struct EditedText {
  ObjectRef object = kNoObject;
  int32_t selStart = 0;
  int32_t selEnd = 0;
  int32_t chainOffset = 0;

  static EditedText Current() {
    EditedText edited;
    if (Context().activeText == nullptr || Context().editObject == kNoObject) return edited;
    edited.object = Context().editObject;
    edited.selStart = Context().activeText->selStart;
    edited.selEnd = Context().activeText->selEnd;
    edited.chainOffset = Host().GetLinkedTextOffset(edited.object);
    return edited;
  }
  // The object in edit again; its selection moves with the characters that
  // went into or came from the frames before it.
  void Restore() const {
    if (object == kNoObject || Host().GetObjectKind(object) != kObjectText || Host().SetEditObject(object) != 0) return;
    TextRecord* record = Context().activeText;
    const int32_t moved = Host().GetLinkedTextOffset(object) - chainOffset;
    const int32_t start = std::clamp(selStart - moved, 0, record->length);
    const int32_t end = std::clamp(selEnd - moved, start, record->length);
    Host().SetTextSelection(start, end, &Context().activeText);
    Host().BeginTextEditing(&Context().activeText);
  }
};

// While it lives, what is recorded joins the undo step that queued the work,
// when that step is still the last one done; otherwise it makes its own.
class StepJoiner {
 public:
  explicit StepJoiner(uint32_t step) : open_(step != 0 && Host().ReopenUndoStep(step) == 0) {}
  ~StepJoiner() {
    if (open_) Host().EndUndoStep();
  }
  StepJoiner(const StepJoiner&) = delete;
  StepJoiner& operator=(const StepJoiner&) = delete;

 private:
  bool open_;
};

// What was deferred runs now: were each reflow it asks for deferred again
// (the flow always deferred), the flow would never be done. A reflow that
// comes while these run waits as ever.
ScopedValue<int16_t> RunDeferredNow(FlowState& flow) {
  return ScopedValue<int16_t>(flow.deferralMode, std::min<int16_t>(flow.deferralMode, kDeferWhileRunning));
}

}  // namespace

int16_t QueueReflow(const ReflowRequest& request, ObjectRef frame) {
  FlowState& flow = Flow();
  const QueuedReflow item{request.lineCount, frame, request.flags, 0};
  flow.reflowCause = Host().GetCurrentUndoStepId();
  if (flow.pendingReflowTask != nullptr) {
    for (const QueuedReflow& queued : TaskItems<QueuedReflow>(flow.pendingReflowTask, nullptr)) {
      if (queued.frame == item.frame && queued.flags == item.flags) return 0;
    }
    if (Host().AppendTaskData(flow.pendingReflowTask, &item, sizeof item) == 0) return 1;
    flow.pendingReflowTask = nullptr;
    return 0;
  }
  ProcHandle proc = GetSlotProc(kSlotReflowTask, Guarded<&ReflowTaskHandler>);
  if (proc == nullptr) return 0;
  flow.pendingReflowTask = Host().NewDeferredTask(proc, &item, sizeof item, kFlowTaskDelay);
  return flow.pendingReflowTask != nullptr ? 1 : 0;
}

void QueueChainReflow(ObjectRef object) {
  FlowState& flow = Flow();
  // The chain task does not queue itself again while it runs.
  if (flow.chainTaskBusy != 0 && flow.keepQueuing == 0) return;
  flow.chainCause = Host().GetCurrentUndoStepId();
  if (flow.pendingChainTask != nullptr) {
    if (curvetextkit::IsObjectInList(flow.pendingChainTask, object) != 0) return;
    if (Host().AppendTaskData(flow.pendingChainTask, &object, sizeof object) == 0) return;
    flow.pendingChainTask = nullptr;
  }
  if (ProcHandle proc = GetSlotProc(kSlotChainReflowTask, Guarded<&ChainReflowTaskHandler>)) {
    flow.pendingChainTask = Host().NewDeferredTask(proc, &object, sizeof object, kFlowTaskDelay);
  }
}

int32_t ReflowTaskHandler(ProcRecord* task, int32_t /*word*/, uint32_t code, void* data) {
  if (code != TM_DEFERRED_TASK) return 0;
  FlowState& flow = Flow();
  if (task == flow.pendingReflowTask) flow.pendingReflowTask = nullptr;
  const std::vector<QueuedReflow> items = TaskItems<QueuedReflow>(task, data);
  const ScopedValue<int16_t> deferral = RunDeferredNow(flow);
  const StepJoiner joined(flow.reflowCause);
  const EditedText before = EditedText::Current();
  ScopedValue<uint8_t> update(ModuleHostGlobals->inTextUpdate, 1);
  if (Context().activeText != nullptr) {
    Context().activeText->selMode = 0;
    Host().UpdateTextObject();
  }
  bool caretLeft = false;
  for (const QueuedReflow& item : items) {
    if (Host().GetObjectKind(item.frame) != kObjectText) continue;
    if (item.frame != Context().editObject && Host().SetEditObject(item.frame) != 0) continue;
    TextRecord* record = Context().activeText;
    ReflowEditState state{};
    state.caretLine = int16_t(std::max(record->lineCount - 1, 0));
    std::memcpy(state.rect, &record->rect, sizeof state.rect);
    ReflowRequest request{&Context().activeText, item.lineCount, &state, item.flags, 0};
    ReflowLinkedText(&request, record->shapeBlock);
    // A push that took the caret on into the next frame leaves it there.
    if (state.caretLine == -1 && item.frame == before.object) caretLeft = true;
  }
  if (!caretLeft) {
    if (before.object != kNoObject) {
      before.Restore();
    } else {
      Host().EndTextEdit();
    }
  }
  return 1;
}

int32_t ChainReflowTaskHandler(ProcRecord* task, int32_t /*word*/, uint32_t code, void* data) {
  if (code != TM_DEFERRED_TASK) return 0;
  FlowState& flow = Flow();
  const int16_t keep = flow.keepQueuing;
  if (task == flow.pendingChainTask) flow.pendingChainTask = nullptr;
  const std::vector<ObjectRef> objects = TaskItems<ObjectRef>(task, data);
  const ScopedValue<int16_t> deferral = RunDeferredNow(flow);
  const StepJoiner joined(flow.chainCause);
  const EditedText before = EditedText::Current();
  {
    ScopedValue<int16_t> busy(flow.chainTaskBusy, 1);
    // The frames reflow in records of their own: the text in edit goes into
    // its object first and is opened again afterwards.
    if (before.object != kNoObject) {
      ScopedValue<uint8_t> update(ModuleHostGlobals->inTextUpdate, 1);
      Host().UpdateTextObject();
      Host().EndTextEdit();
    }
    int32_t emptied = -1;
    for (size_t round = 0; round <= objects.size(); ++round) {
      int32_t empty = 0;
      for (ObjectRef object : objects) {
        if (Host().GetObjectKind(object) == kObjectText && ReflowObjectOffline(object, 0) == 0) ++empty;
      }
      if (empty == 0 || empty == emptied) break;
      emptied = empty;
    }
  }
  before.Restore();
  if (keep != 0) flow.keepQueuing = 0;
  return 1;
}

int16_t ReflowObjectOffline(ObjectRef object, int16_t mode) {
  FlowState& flow = Flow();
  ScopedValue<int16_t> deferral(flow.deferralMode, flow.deferralMode);
  FrameText text(object);
  if (!text) return 1;
  int16_t answer = 1;
  switch (mode) {
    case 1:
      flow.flowMode = kFlowPushAll;
      Host().RecalcText(text.handle());
      break;
    case 0:
    case 3:
      flow.flowMode = kFlowPullToTarget;
      if (mode == 0) flow.characterTarget = 0;
      Host().RecalcText(text.handle());
      if (text.record()->length == 0) answer = 0;
      break;
    default: Host().PrepareTextRecord(text.record()); break;
  }
  flow.flowMode = kFlowNormal;
  ScopedValue<uint8_t> update(ModuleHostGlobals->inTextUpdate, 1);
  text.Store();
  return answer;
}

void PushOverflowOn(ObjectRef frame, bool whole) {
  FrameText text(frame);
  if (!text || text.record()->length == 0) return;
  TextLinkData* link = Host().GetTextLinkData(text.record()->shapeBlock);
  if (link == nullptr) return;
  ReflowEditState state{};
  ReflowRequest request{text.handle(), 0, &state, kReflowFillFromNext, 0};
  {
    // A frame that may hold no line keeps none.
    ScopedValue<int16_t> capacity(link->capacity, whole ? int16_t(0) : link->capacity);
    PushOverflow(text.record(), &request);
  }
  text.Store();
}

}  // namespace lm::flowwrap
