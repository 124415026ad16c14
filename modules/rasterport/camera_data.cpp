#include "camera_data.h"

#include <cctype>
#include <cstring>

#include "coders/tiff_reader.h"
#include "rasterport_ids.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "tiff_channels.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kJpegFormat = 21;
constexpr uint64_t kExifTiffStart = 12;

}  // namespace

void ReadCameraData(uint32_t formatCode, ImportRequest& request) {
  if (formatCode != kJpegFormat || request.document == nullptr || request.fileRef == 0) return;
  // The file's position is put back when the source goes.
  FileTiffSource source(request.fileRef);
  uint8_t head[10];
  const bool exifFirst = source.Read(0, head, sizeof head) == 0 && head[2] == 0xFF && head[3] == 0xE1 &&
                         std::toupper(head[6]) == 'E' && std::toupper(head[7]) == 'X' && std::toupper(head[8]) == 'I' &&
                         std::toupper(head[9]) == 'F';
  if (exifFirst) {
    TiffReader reader;
    reader.SetFlags(kTiffIntoExistingImage | kTiffOptionEight);
    const uint16_t image = uint16_t(request.currentImage == 0 ? 1 : request.currentImage);
    // A damaged block gives no camera data; the picture is read all the same.
    if (reader.ReadDirectory(source, image, kExifTiffStart) == 0 && reader.Directory(1) != nullptr &&
        reader.Directory(1)->Exif() != nullptr) {
      ExifBlock block;
      block.Pack(*reader.Directory(1)->Exif());
      SetCameraBlock(*request.document, block.bytes());
    }
  }
}

std::vector<uint8_t> CameraBlockOf(const ImageDoc& image) {
  const HostProcs& host = *ModuleHostProcs;
  if (image.taggedData == nullptr || host.HasTaggedData(image.taggedData, kCameraDataOwner, kCameraDataKind, 1) == 0)
    return {};
  std::vector<uint8_t> block(host.GetTaggedDataSize(image.taggedData, kCameraDataOwner, kCameraDataKind, 1));
  if (block.empty() || host.GetTaggedData(image.taggedData, kCameraDataOwner, kCameraDataKind, 1, block.data()) != 0)
    return {};
  return block;
}

int32_t SetCameraBlock(ImageDoc& image, const std::vector<uint8_t>& block) {
  const HostProcs& host = *ModuleHostProcs;
  if (image.taggedData == nullptr) image.taggedData = host.NewTaggedDataList();
  if (image.taggedData == nullptr) return -108;
  return host.SetTaggedData(image.taggedData, kCameraDataOwner, kCameraDataKind, 1, block.data(),
                            uint32_t(block.size()));
}

int32_t KeepCameraData(ObjectRef object, const ImageDoc& image) {
  const std::vector<uint8_t> block = CameraBlockOf(image);
  if (block.empty()) return 0;
  void* data = nullptr;
  const HostProcs& host = *ModuleHostProcs;
  host.DeleteObjectData(object, kOwner, kCameraRecordKind);
  if (int32_t e = host.NewObjectData(object, kOwner, kCameraRecordKind, uint32_t(block.size() + 4), &data)) return e;
  StoreLE32(data, kCameraRecordVersion);
  // Its own new object data: the record follows the version word.
  std::memcpy(static_cast<uint8_t*>(data) + 4, block.data(), block.size());
  return 0;
}

int32_t RestoreCameraData(ObjectRef object, ImageDoc& image) {
  if (!CameraBlockOf(image).empty()) return 0;
  uint32_t size = 0;
  void* data = nullptr;
  if (ModuleHostProcs->FindObjectData(object, kOwner, kCameraRecordKind, &size, &data) != 0 || data == nullptr ||
      size < 4 + kExifRecordSize)
    return 0;
  // Its own stored object data, not a message record.
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Only a version this module knows is read; a damaged block is left alone.
  ExifRecord record;
  if (LoadLE32(bytes) != kCameraRecordVersion || !UnpackExifRecord(bytes + 4, size - 4, &record)) return 0;
  return SetCameraBlock(image, std::vector<uint8_t>(bytes + 4, bytes + size));
}

}  // namespace lm::rasterport
