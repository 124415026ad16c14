#pragma once

namespace lm::host {

class Host;

// The clean-up pass the host runs over the current document before it is
// written: modules drop the records no object uses any more.
void RunPurgePass(Host& host);

}  // namespace lm::host
