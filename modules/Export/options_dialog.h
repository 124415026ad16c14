// The options dialog of the Illustrator format.
#pragma once

#include <cstdint>

namespace lm::exporter {

struct InsoExportOptions;

// Nonzero when OK was pressed; the options then hold the dialog's values.
int32_t RunOptionsDialog(InsoExportOptions* options);

}  // namespace lm::exporter
