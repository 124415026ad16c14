// Asking the modules that keep links between objects (smart lines tied to
// their ends, a text running along its path) whether an object takes part
// in none, before an operation that would part it from its partners.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::host {

class Host;

// True when no module says the object (a group: any member) is linked.
bool TakesPartInNoLink(Host& host, ObjectRef object);

}  // namespace lm::host
