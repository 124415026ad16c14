// The ways an image is exported: the host's export module call, the export
// command, the host's file export and the export by path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sdk/file_messages.h"
#include "sdk/file_status.h"
#include "sdk/image_records.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/records.h"

namespace lm::photolayers {

// The modes the file export takes from a paint object as they are.
inline constexpr uint32_t kExportModes = 543;

int16_t ExportPhotoshopImage(FileSpec target, ImageDoc* image, uint32_t openFlag);
int16_t ExportSelectedImage();
// Answers the record (sdk/file_status.h) and returns its status.
int32_t ExportPhotoshopFile(FileRecord& record, bool replaying);
int16_t ExportFileByPath(const PathExportRecord& path);
// The rendering options an export by path carries as text: six numbers
// (antialiasing, resolution, mode, unused, transparency, reserved) with two
// commas between each; nothing when six cannot be read.
std::optional<RenderOptionsRecord> PathExportOptions(const char* text, size_t size);

}  // namespace lm::photolayers
