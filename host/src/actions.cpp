#include "host/actions.h"

#include "host/host.h"

namespace lm::host {

Actions::Actions(Host& /*host*/) {}

}  // namespace lm::host
