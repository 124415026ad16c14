// Dialog 128: a document with slide settings opens as an illustration or
// as a presentation.
#pragma once

#include <cstdint>

#include "sdk/dialog_template.h"

namespace lm::legacydoc {

inline constexpr int16_t kImportOptionsDialog = 128;
inline constexpr int16_t kItemIllustration = 104, kItemPresentation = 105;

const DialogTemplate& ImportOptionsTemplate();

// The document kind chosen (1 illustration, 3 presentation), 0 when cancelled.
int32_t RunImportOptions();

}  // namespace lm::legacydoc
