#include "host/broker.h"

#include "host/host.h"

namespace lm::host {

Broker::Broker(Host& /*host*/) {}

}  // namespace lm::host
