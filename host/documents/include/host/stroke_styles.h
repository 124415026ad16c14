// The host's stroke styles, offered to modules as the Stroke Style Suite.
#pragma once

namespace lm::host {

class Host;
// Publishes the suite; a new host starts with no style.
void PublishStrokeStyleSuite(Host& host);

}  // namespace lm::host
