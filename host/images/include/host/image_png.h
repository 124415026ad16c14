// Image documents from and to PNG files (libpng): grey images as grayscale,
// colour and palette images as RGB, an alpha channel as the transparency
// channel. Colours of an image with transparency are kept composed over
// white, so reading mattes them and writing takes the white out again.
#pragma once

#include <filesystem>
#include <string>

#include "sdk/image_records.h"

namespace lm::host {

// A new image document of the host's, or null and *problem (one line).
ImageDoc* LoadImageDocPng(const std::filesystem::path& path, std::string* problem);
// Writes grayscale and RGB images (with their transparency) through a
// temporary file and a rename; false and *problem when it cannot.
bool SaveImageDocPng(const ImageDoc& image, const std::filesystem::path& path, std::string* problem);

}  // namespace lm::host
