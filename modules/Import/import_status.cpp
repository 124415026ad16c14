#include "import_status.h"

namespace lm::import {

namespace {
bool cadImport = false;
}  // namespace

bool IsCadImport() { return cadImport; }
void SetCadImport(bool cad) { cadImport = cad; }

}  // namespace lm::import
