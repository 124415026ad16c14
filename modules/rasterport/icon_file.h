// Windows icon files, read and written by the module itself rather than by
// the imaging library, so that an icon's AND mask becomes the transparency of
// an imported image and an exported image's transparency becomes the mask.
#pragma once

#include <cstdint>
#include <vector>

#include "import_records.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"

namespace lm::rasterport {

// An exported icon is exactly this many pixels square.
inline constexpr int32_t kIconSide = 32;
// "Images saved in the ICON format must have a fixed size of 32 by 32 pixels!"
inline constexpr int32_t kStatusIconSize = -8023;

// 0 when `image` can leave as an icon, else kStatusIconSize; nothing is opened.
int32_t PrepareIconExport(const ImageDoc& image);

// The bytes of a one-image icon file of `image` (modes bitmap, grey, indexed
// and RGB). The mask comes from the image's own transparency channel (its
// last one, when imageFlags says it has one), else from `transparency` (0 is
// transparent), else every pixel is opaque.
int32_t EncodeIcon(const ImageDoc& image, const Channel* transparency, std::vector<uint8_t>* out);

// The icon row's import handler: the request's image of the file, its AND
// mask (or a 32-bit entry's alpha) as the request's transparency channel.
// Entries stored as PNG are read by the imaging library.
int16_t IconImportHandler(int16_t selector, ImportImageRecord* record, ImportRequest* request);

}  // namespace lm::rasterport
