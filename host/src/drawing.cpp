#include "host/drawing.h"

#include "host/host.h"

namespace lm::host {

Drawing::Drawing(Host& /*host*/) {}

}  // namespace lm::host
