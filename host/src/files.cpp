#include "host/files.h"

#include "host/host.h"

namespace lm::host {

Files::Files(Host& /*host*/) {}

}  // namespace lm::host
