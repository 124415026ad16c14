// The module's two dialogs: the import options (2030) and the export
// options (2029), their templates and procedures.
#pragma once

#include <cstdint>

#include "dxf_state.h"
#include "sdk/dialog_template.h"

namespace lm::cadbridge {

const DialogTemplate& ImportOptionsTemplate();
const DialogTemplate& ExportOptionsTemplate();

// Runs dialog 2029 on `options`: 1 OK, 0 cancelled.
int32_t RunExportOptionsDialog(DxfExportOptions& options);

}  // namespace lm::cadbridge
