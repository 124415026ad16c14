// Module-wide facts of the import in progress.
#pragma once

namespace lm::import {

// The import reads a drawing (CAD) format: its hairlines become visible.
bool IsCadImport();
void SetCadImport(bool cad);

}  // namespace lm::import
