// The export framework's small services this module uses beside those of
// the export kit (suites, memory blocks, the restore list, the busy cursor).
#pragma once

#include <cstdint>

namespace lm::exporter {

// Sets the progress display to `percent`, clamped to 0..100 (a value outside
// is reported).
void ProgressSet(int32_t percent);

}  // namespace lm::exporter
