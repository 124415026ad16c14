// The suites the module holds around every file operation.
#pragma once

#include <cstdint>

namespace lm::cadbridge {

// Acquires every entry of the module's suite list; the status of the last
// acquisition. ReleaseAcquiredSuites gives back those that were acquired.
int32_t AcquireSuiteEntries();
void ReleaseAcquiredSuites();

}  // namespace lm::cadbridge
