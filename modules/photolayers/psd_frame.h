// The module frame: registration at TM_INIT, the two commands with their
// enabling and help, the preview handed to the raster module, and the
// export by path.
#pragma once

#include <cstdint>

#include "sdk/file_messages.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::photolayers {

inline constexpr int32_t kCommandAcquire = 100, kCommandExport = 101;
inline constexpr int32_t kHelpAcquire = 25029, kHelpExport = 25030;
inline constexpr int32_t kStringAcquireHelp = 26389, kStringExportHelp = 26390;
inline constexpr uint32_t kFileTypeImportValue = 1, kFileTypeExportValue = 2;
inline constexpr uint32_t kPreviewFormat = 1001;

void InitPhotoshopModule();
void RunPhotoshopCommand(int32_t command);
void EnablePhotoshopCommand(int32_t command, MenuHandle item);
void ShowPhotoshopCommandHelp(int32_t command);
// 1 when the document has nothing to export (or there is no document).
uint8_t HasExportableObjects();
void ForwardFilePreview(FilePreviewRecord& record);
void HandleFileByPath(FileByPathRequest& request);

}  // namespace lm::photolayers
