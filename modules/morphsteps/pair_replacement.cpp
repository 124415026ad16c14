#include "pair_replacement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sdk/procs/attachments_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

struct ReplacementTask {
  AttachmentRef first;
  AttachmentRef second;
  SplitUndo* undo;
};

// At once after the event, at the host's next deferred call.
constexpr uint32_t kReplacementDelay = 0;

ProcHandle gReplacementHandler = nullptr;
// The undo records of changes whose replacement has not run yet.
std::vector<const SplitUndo*> gWaitingReplacements;

void ReplaceNow(const ReplacementTask& task) {
  bool alive = true;
  for (AttachmentRef each : {task.first, task.second})
    alive = alive && (each == kNoObject || Host().GetAttachmentRecord(each) != nullptr);
  for (AttachmentRef each : {task.first, task.second}) {
    if (each == kNoObject || Host().GetAttachmentRecord(each) == nullptr) continue;
    if (alive) {
      Host().DisposeAttachment(each);
    } else {
      Host().ResumeAttachment(each);
    }
  }
  if (alive) ShowPairsAfter(*task.undo);
}

int32_t RunReplacement(ProcRecord* record, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  ReplacementTask task{};
  const void* data = Host().GetProcRecordData(record);
  if (data == nullptr || Host().GetProcRecordDataSize(record) != sizeof task) return 0;
  std::memcpy(&task, data, sizeof task);
  const auto waiting = std::find(gWaitingReplacements.begin(), gWaitingReplacements.end(), task.undo);
  if (waiting == gWaitingReplacements.end()) return 1;
  gWaitingReplacements.erase(waiting);
  ReplaceNow(task);
  return 1;
}

}  // namespace

void ReplacePairsLater(AttachmentRef first, AttachmentRef second, SplitUndo& undo) {
  if (gReplacementHandler == nullptr) gReplacementHandler = Host().NewProcHandle(Guarded<&RunReplacement>);
  const ReplacementTask task{first, second, &undo};
  if (gReplacementHandler == nullptr ||
      Host().NewDeferredTask(gReplacementHandler, &task, sizeof task, kReplacementDelay) == nullptr) {
    ReplaceNow(task);
    return;
  }
  gWaitingReplacements.push_back(&undo);
}

void ForgetPairReplacement(const SplitUndo& undo) { std::erase(gWaitingReplacements, &undo); }

void ForgetPairReplacements() {
  if (gReplacementHandler != nullptr) Host().DisposeProcHandle(gReplacementHandler);
  gReplacementHandler = nullptr;
  gWaitingReplacements.clear();
}

}  // namespace lm::morphsteps
