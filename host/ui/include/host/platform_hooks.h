// The host's side of the platform layer's hooks.
#pragma once

namespace lm::host {

class Host;

void InstallPlatformHooks(Host& host);
void RemovePlatformHooks();

}  // namespace lm::host
