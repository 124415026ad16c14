// The text-flow links of the text objects an import made.
#pragma once

namespace lm::legacydoc {

// Links the chain of every text object the import noted as starting one
// (ImportState::textLinks); false when an attachment could not be made.
// The document's current layer is current again afterwards.
bool LinkTextFrames();

}  // namespace lm::legacydoc
