// The host suites the module acquires at start-up: the guide suite and the
// object attribute suite (absent on hosts that do not publish it).
#pragma once

#include <cstdint>

#include "sdk/services/guide_service.h"

namespace lm::sheetdeck {

// Acquires both; a suite the host does not publish stays null.
void AcquireLayoutSuites();
void ReleaseLayoutSuites();
GuideService* GuideSuite();

}  // namespace lm::sheetdeck
