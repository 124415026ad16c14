// The export framework's small services this module uses beside those of
// the export kit (suites, memory blocks, the restore list, the busy cursor).
#pragma once

#include <cstdint>

namespace lm::exporter {

// Sets the progress display to `percent`, clamped to 0..100 (a value outside
// is reported).
void ProgressSet(int32_t percent);

// One summary property of the current document (1 title, 2 subject,
// 3 author, 4 company, 5 keywords, 6 comments, 7 last author, 8 revision
// number) in a buffer of the module's; null when it has none as text or the
// index is unknown (which is reported).
const char* GetDocumentProperty(int32_t index);

}  // namespace lm::exporter
