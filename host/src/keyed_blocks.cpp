#include "host/keyed_blocks.h"

#include "host/host.h"

namespace lm::host {

KeyedBlocks::KeyedBlocks(Host& /*host*/) {}

}  // namespace lm::host
