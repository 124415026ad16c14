#include "host/images.h"

#include "host/host.h"

namespace lm::host {

Images::Images(Host& /*host*/) {}

}  // namespace lm::host
