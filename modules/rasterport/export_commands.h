// The module's export entry points: the host's save in a raster format and
// the export commands of the module's menu.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"

namespace lm::rasterport {

// TM_FILE_EXPORT: writes what the record's kind names (the current page's
// objects, the selection or an object list) through the record's row. The
// record answers done, cancelled or failed (sdk/file_status.h), with the error in
// errorWord and, on failure, the reason in text. `image`, when given, is
// written instead; `fromAction` is 1 when a recorded step runs it.
int32_t HandleFileExport(FileRecord& record, ImageDoc* image = nullptr, int32_t fromAction = 0);

// The export command of `row`: asks for a file and writes the selection.
int32_t ExportSelectionCommand(int32_t row);

// TM_FILE_BY_PATH: writes the current page's objects to `path` through `row`,
// without dialogs; the GIF/JPEG row writes a GIF with default settings.
int32_t ExportByPath(const char* path, int32_t row);

// TM_ACQUIRE_IMAGE: writes another module's image to `file` through `row`.
// The hidden JPEG row uses the default JPEG settings (-108 when they cannot
// be made); the other rows go through the export driver.
int16_t WriteImageForTool(int32_t row, FileSpec file, ImageDoc* image, uint32_t keepContents);

inline constexpr int32_t kStrNoExportableObjects = 10011;
inline constexpr int32_t kStrUntitled = 8009;
inline constexpr int32_t kStrExportImage = 8011;

}  // namespace lm::rasterport
