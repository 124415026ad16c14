// The Export Preview dialog of the GIF/JPEG export: up to four panes, each
// previewing the image with its own settings and the file size they give;
// Export hands the selected pane's encoder and settings to the caller.
#pragma once

#include <cstdint>

#include "sdk/suites/image_io.h"
#include "web_settings.h"

namespace lm::rasterport {

// What the export gives the dialog and what it gets back.
struct ExportPreviewRequest {
  WebImageEncoder* encoder = nullptr;  // out: the selected pane's, now the caller's
  uint32_t kind = 0;                   // in: the kind every pane starts with; 0 keeps the stored ones
  uint32_t error = 0;                  // out: always 0
  WebSettings* settings = nullptr;     // in: the caller's settings (replaced by a copy on Export)
  uint32_t paletteSize = 0;            // out: the selected GIF preview's colours
  ImageDoc* source = nullptr;          // in: the image; the dialog works on a copy
  uint8_t transparentIndex = 0;        // out: the first transparent colour of a GIF, or paletteSize
};

// Whether four RGB previews of a picture that size stay within the
// module's limit of one picture.
bool PreviewsFit(int32_t width, int32_t height);
inline constexpr uint64_t kPreviewBytesPerPixel = 3, kMostPanes = 4;

// 1 after Export, 0 after Cancel or when the dialog cannot run (a source
// whose four previews would not fit is refused with an alert).
int8_t RunExportPreviewDialog(ExportPreviewRequest* request);

}  // namespace lm::rasterport
