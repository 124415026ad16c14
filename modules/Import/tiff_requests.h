// Requests of other modules that want a TIFF image rather than a drawing
// object: a TIFF stored inside a file they have open, and a TIFF file read
// into an image document. Files the kit cannot read go on to the raster
// module; nothing is shown, the answers are in the records.
#pragma once

#include "sdk/file_messages.h"

namespace lm::import {

// TM_ACQUIRE_TIFF_PROXY: the image document of the TIFF data at the
// record's offset and length; result 0 when read, -1 when not.
void RunAcquireTiffProxy(AcquireTiffProxyRequest& request);
// TM_EXPORT_IMAGE: the image document of the record's file.
void RunReadTiffImage(ReadImageRequest& request);

}  // namespace lm::import
