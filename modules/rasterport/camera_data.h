// The camera information of imported pictures: read from a JPEG whose first
// segment is an Exif segment, kept packed as the image's tagged data
// ('QZX5', 'EXIF', 1), and kept with the placed object in the document file
// as the module's own record, from which an image read back gets it again.
#pragma once

#include <cstdint>
#include <vector>

#include "import_records.h"
#include "sdk/image_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::rasterport {

inline constexpr uint32_t kCameraDataOwner = 0x515A5835;  // 'QZX5'
inline constexpr uint32_t kCameraDataKind = 0x45584946;   // 'EXIF'
// The object's record: tag 'gear', kind 1: a 32-bit version, then the block.
inline constexpr int32_t kCameraRecordKind = 1;
inline constexpr uint32_t kCameraRecordVersion = 1;

// JPEG rows only: the camera block of the file's Exif segment onto the
// request's document. A file without one, or with a damaged one, gets none.
void ReadCameraData(uint32_t formatCode, ImportRequest& request);

// The image's packed camera block, empty when it has none.
std::vector<uint8_t> CameraBlockOf(const ImageDoc& image);
int32_t SetCameraBlock(ImageDoc& image, const std::vector<uint8_t>& block);

// Keeps the image's camera block with the object; puts it back on the
// object's image when the image has lost it (a document read from a file).
int32_t KeepCameraData(ObjectRef object, const ImageDoc& image);
int32_t RestoreCameraData(ObjectRef object, ImageDoc& image);

}  // namespace lm::rasterport
