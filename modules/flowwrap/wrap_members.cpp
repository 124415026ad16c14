#include "wrap_members.h"

#include <cstring>
#include <vector>

#include "rewrap_queue.h"
#include "shell/module_globals.h"
#include "wrap_records.h"

namespace lm::flowwrap {

void UpdateWrapMembersOf(const AttachmentEvent& event, bool deleted) {
  // A member's grouping changes who takes part only through the host's list
  // of objects, which these events do not carry here.
  if (!deleted) return;
  WrapRecord* record = WrapRecordOf(event.attachment);
  if (record == nullptr) return;
  const ObjectRef text = WrapMembers(record)[0];
  ObjectRef* members = WrapMembers(record);
  uint8_t* active = WrapActive(record);
  const int32_t n = record->memberCount;
  for (int32_t i = 1; i < n; ++i) {
    if (members[i] != event.object) continue;
    // The references close up over the member, then the active bytes move
    // down with them (the reference list is one shorter).
    std::vector<uint8_t> flags(active, active + n);
    flags.erase(flags.begin() + i);
    std::memmove(members + i, members + i + 1, size_t(n - i - 1) * sizeof(ObjectRef));
    record->memberCount = n - 1;
    std::memcpy(WrapActive(record), flags.data(), flags.size());
    break;
  }
  QueueTextRewrap(text);
}

}  // namespace lm::flowwrap
