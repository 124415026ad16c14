#include "host/memory.h"

#include "host/host.h"

namespace lm::host {

Memory::Memory(Host& /*host*/) {}

}  // namespace lm::host
