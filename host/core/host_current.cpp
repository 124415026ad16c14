// The one live host that host operations reach.
#include <cstdio>
#include <cstdlib>

#include "host/host.h"

namespace lm::host {
namespace {
Host* gCurrent = nullptr;
}  // namespace

Host* Host::Current() { return gCurrent; }

Host& CurrentHost() {
  if (gCurrent == nullptr) {
    std::fputs("lumaro: a host operation was called with no host\n", stderr);
    std::abort();
  }
  return *gCurrent;
}

void BecomeCurrentHost(Host* host) {
  if (host != nullptr && gCurrent != nullptr) {
    std::fputs("lumaro: only one host may exist at a time\n", stderr);
    std::abort();
  }
  gCurrent = host;
}

}  // namespace lm::host
