#include "deferred_join.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pair_split.h"
#include "sdk/procs/attachments_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

struct JoinTask {
  AttachmentRef first;
  AttachmentRef second;
  SplitUndo* undo;
};

// At once after the event, at the host's next deferred call.
constexpr uint32_t kJoinDelay = 0;

ProcHandle gJoinHandler = nullptr;
// The undo records of joins whose task has not run yet.
std::vector<const SplitUndo*> gWaitingJoins;

void JoinNow(const JoinTask& join) {
  const bool alive =
      Host().GetAttachmentRecord(join.first) != nullptr && Host().GetAttachmentRecord(join.second) != nullptr;
  if (!alive) {
    for (AttachmentRef each : {join.first, join.second}) {
      if (Host().GetAttachmentRecord(each) != nullptr) Host().ResumeAttachment(each);
    }
    return;
  }
  Host().DisposeAttachment(join.first);
  Host().DisposeAttachment(join.second);
  join.undo->attachment1 = uint32_t(NewPairAttachment(join.undo->before, join.undo->beforeRecord));
}

int32_t RunJoin(ProcRecord* task, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  JoinTask join{};
  const void* data = Host().GetProcRecordData(task);
  if (data == nullptr || Host().GetProcRecordDataSize(task) != sizeof join) return 0;
  std::memcpy(&join, data, sizeof join);
  const auto waiting = std::find(gWaitingJoins.begin(), gWaitingJoins.end(), join.undo);
  if (waiting == gWaitingJoins.end()) return 1;
  gWaitingJoins.erase(waiting);
  JoinNow(join);
  return 1;
}

}  // namespace

void JoinPairsLater(AttachmentRef first, AttachmentRef second, SplitUndo& undo) {
  if (gJoinHandler == nullptr) gJoinHandler = Host().NewProcHandle(Guarded<&RunJoin>);
  const JoinTask join{first, second, &undo};
  if (gJoinHandler == nullptr || Host().NewDeferredTask(gJoinHandler, &join, sizeof join, kJoinDelay) == nullptr) {
    JoinNow(join);
    return;
  }
  gWaitingJoins.push_back(&undo);
}

void ForgetJoinRecord(const SplitUndo& undo) { std::erase(gWaitingJoins, &undo); }

void ForgetJoinTasks() {
  if (gJoinHandler != nullptr) Host().DisposeProcHandle(gJoinHandler);
  gJoinHandler = nullptr;
  gWaitingJoins.clear();
}

}  // namespace lm::morphsteps
