// The question of links (unlinked_query.h).
#include "host/unlinked_query.h"

#include "host/host.h"
#include "host/messages.h"
#include "sdk/smart_line_records.h"

namespace lm::host {

bool TakesPartInNoLink(Host& host, ObjectRef object) {
  int32_t unlinked = 1;
  QueryUnlinkedRequest query{object, &unlinked};
  host.messages().Broadcast(TM_QUERY_UNLINKED, &query);
  return unlinked != 0;
}

}  // namespace lm::host
