#include "slice_export_settings.h"

#include <cstring>

#include "slicer_dialog_base.h"

namespace lm::webcutter {

SliceExportSettings DefaultSliceExportSettings() {
  SliceExportSettings settings;
  uint8_t* b = settings.bytes.data();
  b[kExportReplaceExisting] = 1;
  b[kExportRenderEmpty] = 1;
  b[kExportUseSpacerGifs] = 1;
  std::memcpy(b + kExportSpacerName, "spacer", 7);
  std::memcpy(b + kExportSubfolderName, "Images", 7);
  b[kExportImageFormat] = 1;
  b[kExportJpegQuality] = 2;
  b[kExportAntiAliasing] = 2;
  b[kExportTextEncoding] = 1;
  SealSlicerRecord(b, kSliceExportSettingsSize, 1, 0);
  return settings;
}

}  // namespace lm::webcutter
