// Text converters of the host.
#include "host/strings.h"

#include "host/host.h"

namespace lm::host {

Strings::Strings(Host& host) { host.globals().appInstance = &kHostResources; }

}  // namespace lm::host
