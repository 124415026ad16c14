// The "Camera Information (EXIF)" dialog on an image's camera block: five
// pages (Misc, Image, User Info, Date/Time, Conditions) under a row of tabs;
// the maker note, the user comment and the related sound file can be
// edited, and an edit made with OK is one undoable step. The block is stored
// back on the image after every run.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::rasterport {

// `object` is the picture the image belongs to, or kNoObject when another
// module asks; then the undo step goes to the first selected object when
// that is the image's. -1 when the image has no camera block or a damaged one.
int32_t RunCameraDialog(ImageDoc& image, ObjectRef object);

}  // namespace lm::rasterport
