#include "host/text.h"

#include "host/host.h"

namespace lm::host {

Text::Text(Host& /*host*/) {}

}  // namespace lm::host
