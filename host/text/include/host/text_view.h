// Where the view of a document was put to show a text selection
// (the Text Reveal suite), in page points; (0, 0) until then.
#pragma once

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {

FixedPoint ViewOriginOf(DocumentRef document);

}  // namespace lm::host
