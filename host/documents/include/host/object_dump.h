#pragma once

#include <string>

#include "sdk/procs/documents_types.h"

namespace lm::host {

class Host;

// The owner's readable dump of a plug-in object's record, one line per
// field; empty when the object has no owner that dumps it.
std::string DumpObject(Host& host, ObjectRef object);

}  // namespace lm::host
