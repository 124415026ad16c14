// Installs the user-interface operations into the host's tables.
#pragma once

namespace lm::host {
class Host;
void InstallUiProcs(Host& host);
}  // namespace lm::host
