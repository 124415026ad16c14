#include "host/documents.h"

#include "host/host.h"

namespace lm::host {

Documents::Documents(Host& /*host*/) {}

}  // namespace lm::host
