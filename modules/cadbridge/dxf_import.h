// The import driver: options, the file, the section loop, placement on the
// page, warnings, and the clean-up that leaves the document as it was when
// nothing could be imported.
#pragma once

#include <cstdint>

#include "sdk/records.h"

namespace lm::cadbridge {

// 0 on success; the status is also kept in the stream's lastError.
int32_t ImportDxf(FileRecord* record);

}  // namespace lm::cadbridge
