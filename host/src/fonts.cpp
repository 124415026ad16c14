#include "host/fonts.h"

#include "host/host.h"

namespace lm::host {

Fonts::Fonts(Host& /*host*/) {}

}  // namespace lm::host
