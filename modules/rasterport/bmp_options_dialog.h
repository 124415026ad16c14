// The BMP row's options: "None" or "Compressed" (run-length coded), the
// latter only for grey and indexed images, the one kind the BMP coder packs.
#pragma once

#include "export_driver.h"

namespace lm::rasterport {

// Asks for the compression of `image`'s BMP file into info.compression (0 or
// kBmpCompressed); false when the user cancelled.
bool BmpExportOptions(ExportFormatInfo& info, const ImageDoc& image);

}  // namespace lm::rasterport
