// The TIFF export's options: the "Export TIFF" dialog (compression and rows
// per strip), the defaults it leaves for the next export, and the codes a
// recorded export keeps of them.
#pragma once

#include <cstdint>

#include "export_driver.h"

namespace lm::rasterport {

// Strip modes of the options: all rows in one strip, strips of about 8 kB,
// one row per strip.
inline constexpr uint8_t kStripSingle = 0, kStripBuffered = 1, kStripPerRow = 2;

// The TIFF row's options: a replayed export's own, else the dialog's (false
// after Cancel).
bool RunTiffExportOptions(ExportFormatInfo& info, const ImageDoc& image);
// The options a replayed TIFF export recorded; false when the current
// export is no replayed TIFF export.
bool ReplayedTiffOptions(ExportFormatInfo* info);
// Forgets the choices of earlier exports (at module load).
void ResetTiffDefaults();

// The compression's code in a recorded action, in the defaults, and back;
// codes outside the table give 0 (none).
int32_t TiffActionCode(int32_t compression);
int32_t TiffCompressionOfAction(int32_t code);
int32_t TiffDefaultCode(int32_t compression);
int32_t TiffCompressionOfDefault(int32_t code);

}  // namespace lm::rasterport
