// The ways an image is exported: the host's export module call, the export
// command, the host's file export and the export by path.
#pragma once

#include <cstdint>

#include "sdk/file_messages.h"
#include "sdk/image_records.h"
#include "sdk/records.h"

namespace lm::photolayers {

// Results of ExportPhotoshopFile.
inline constexpr int32_t kExportDone = 0, kExportCancelled = 2, kExportFailedBefore = -2, kExportFailedWriting = -1;
// The modes the file export takes from a paint object as they are.
inline constexpr uint32_t kExportModes = 543;

int16_t ExportPhotoshopImage(FileSpec target, ImageDoc* image, uint32_t openFlag);
int16_t ExportSelectedImage();
int32_t ExportPhotoshopFile(FileRecord& record, bool replaying);
int16_t ExportFileByPath(const PathExportRecord& path);

}  // namespace lm::photolayers
