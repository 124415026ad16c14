#include "host/ui.h"

#include "host/host.h"

namespace lm::host {

Ui::Ui(Host& /*host*/) {}

}  // namespace lm::host
