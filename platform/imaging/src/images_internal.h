// Making library images, shared by the loaders and the TWAIN source.
#pragma once

#include <vector>

#include "imaging/imaging.h"
#include "raster.h"

namespace imaging::detail {

// A packed DIB (header, palette, bottom-up rows) of a decoded image.
int32_t MakeDib(const Raster& source, std::vector<uint8_t>* dib);
// Takes the DIB as a new image (its header must be a BITMAPINFOHEADER).
ImageHandle AddImage(std::vector<uint8_t> dib);

}  // namespace imaging::detail
