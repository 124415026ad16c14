#include "import/import_state.h"

#include <algorithm>

namespace lm::legacydoc {

ImportState& Import() {
  static ImportState state;
  return state;
}

void ResetImport() { Import() = ImportState{}; }

void AddMissingKind(uint32_t code, uint16_t bit) {
  ImportState& s = Import();
  if (bit != 0) {
    if (s.warnings & bit) return;
    s.warnings |= bit;
  } else if (std::find(s.missingKinds.begin(), s.missingKinds.end(), code) != s.missingKinds.end()) {
    return;
  }
  s.missingKinds.push_back(code);
}

}  // namespace lm::legacydoc
