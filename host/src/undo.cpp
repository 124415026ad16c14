#include "host/undo.h"

#include "host/host.h"

namespace lm::host {

Undo::Undo(Host& /*host*/) {}

}  // namespace lm::host
