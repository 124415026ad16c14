#include "dxf_export_state.h"

#include "dxf_state.h"

namespace lm::cadbridge {

DxfExportState& ExportState() {
  static DxfExportState state;
  return state;
}

void ResetExportState() { ExportState() = DxfExportState{}; }

int16_t KeepExportError(int16_t status) {
  if (status != kStatusOk && Stream().lastError == kStatusOk) Stream().lastError = status;
  return status;
}

int16_t FailExport(int16_t status, std::string sentence) {
  if (Stream().lastError == kStatusOk) {
    Stream().lastError = status;
    ExportState().failure = std::move(sentence);
  }
  return status;
}

}  // namespace lm::cadbridge
