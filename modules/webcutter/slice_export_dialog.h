// The "Slicer Export Options" dialog over the export settings.
#pragma once

#include <cstdint>

#include "slice_export_settings.h"

namespace lm::webcutter {

// 1 after OK with the settings the user accepted (stored in the document,
// and as the default when asked), 0 after Cancel.
int32_t RunSliceExportDialog(SliceExportSettings& settings);

}  // namespace lm::webcutter
