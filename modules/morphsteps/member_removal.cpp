#include "member_removal.h"

#include <algorithm>
#include <cstring>

#include "module_state.h"
#include "sdk/procs/attachments_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

struct RemovalTask {
  AttachmentRef attachment;
  ObjectRef object;
};

// At once after the event, at the host's next deferred call.
constexpr uint32_t kRemovalDelay = 0;

ProcHandle gHandler = nullptr;

// The record lists a deleted member as no object; one that is listed by
// its reference again came back (an undo) and stays.
void RemoveIfStillDeleted(AttachmentRef attachment, ObjectRef object) {
  const AttachmentRecord* record = Host().GetAttachmentRecord(attachment);
  if (record == nullptr || record->owner != kBlendOwner || record->memberCount <= 0) return;
  const ObjectRef* end = record->members + record->memberCount;
  if (std::find(record->members, end, object) != end) return;
  Host().RemoveAttachmentMembers(attachment, 1, &object);
}

int32_t RunRemoval(ProcRecord* task, int32_t, uint32_t code, void*) {
  if (code != TM_DEFERRED_TASK) return 0;
  RemovalTask removal{};
  const void* data = Host().GetProcRecordData(task);
  if (data == nullptr || Host().GetProcRecordDataSize(task) != sizeof removal) return 0;
  std::memcpy(&removal, data, sizeof removal);
  RemoveIfStillDeleted(removal.attachment, removal.object);
  return 1;
}

}  // namespace

void RemoveMemberLater(AttachmentRef attachment, ObjectRef object) {
  if (gHandler == nullptr) gHandler = Host().NewProcHandle(Guarded<&RunRemoval>);
  const RemovalTask removal{attachment, object};
  if (gHandler == nullptr || Host().NewDeferredTask(gHandler, &removal, sizeof removal, kRemovalDelay) == nullptr)
    RemoveIfStillDeleted(attachment, object);
}

void ForgetMemberRemovals() {
  if (gHandler != nullptr) Host().DisposeProcHandle(gHandler);
  gHandler = nullptr;
}

}  // namespace lm::morphsteps
