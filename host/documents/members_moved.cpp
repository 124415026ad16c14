// The notices of moved group members (members_moved.h).
#include "host/members_moved.h"

#include <algorithm>

#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"

namespace lm::host {

void TellMembersMoved(Host& host, uint32_t how) {
  Documents& documents = host.documents();
  const Document* document = documents.current();
  if (document == nullptr) return;
  const std::vector<ObjectRef> selected = document->selection;
  const bool inGroup = std::any_of(selected.begin(), selected.end(), [&](ObjectRef ref) {
    const DrawingObject* object = documents.FindObject(ref);
    return object != nullptr && object->parent != kNoObject;
  });
  if (!inGroup) return;
  MembersMovedNotice notice{how, uint32_t(selected.size())};
  host.messages().Broadcast(TM_NOTIFY_MEMBERS_MOVED, &notice);
  host.messages().Broadcast(TM_NOTIFY_MEMBERS_SETTLED, &notice);
}

}  // namespace lm::host
