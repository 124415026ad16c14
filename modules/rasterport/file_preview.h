// Pictures of files for the open dialog, and thumbnails of images given as
// file data for other modules: the image fitted into the caller's rectangle
// keeping its proportions, centred, and copied into its device context.
#pragma once

#include <cstdint>

#include "sdk/file_messages.h"
#include "sdk/procs/files_types.h"

namespace lm::rasterport {

// Where a picture of `width` x `height` goes in the rectangle (top, left,
// bottom, right): reduced to fit, and with `enlarge` also enlarged.
struct PreviewPlace {
  int32_t x = 0, y = 0, width = 0, height = 0;
};
PreviewPlace FitPreview(int32_t width, int32_t height, const int16_t rect[4], bool enlarge);

// TM_FILE_PREVIEW: the row 1000 stands for the TIFF row, 1001 for the Amiga
// IFF row; 0 when drawn, else nonzero with nothing drawn.
int32_t RunFilePreview(FilePreviewRecord& record);
int32_t DrawImageThumbnail(DrawImageThumbnailRequest& request);

}  // namespace lm::rasterport
