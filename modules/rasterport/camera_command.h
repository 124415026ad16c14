// The "DSC information (EXIF)" command (220) and the request to show an
// image's camera information: enabled for one selected picture that carries
// camera data; the data is checked before anything is shown.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"

namespace lm::rasterport {

bool CameraCommandEnabled();
int32_t CameraCommand();
// -1 when the image has no camera block or its block is damaged.
int32_t ShowCameraData(ImageDoc& image);

}  // namespace lm::rasterport
