// The EPSF module's frame: initialisation and its file types, the routing
// of the import, export and action messages, the file preview of EPS files,
// the export by path, and the table of its object suite.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/file_messages.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"

namespace lm::postframe {

inline constexpr int32_t kEpsfStringBase = 500;
// String 500 + n of the module's table, at most 255 characters.
std::string LoadEpsfString(int32_t n);

// TM_INIT: the object-command listener and the two file types.
void InitEpsfModule();
// TM_PUBLISH_SUITES: the block of defaults.
void WriteEpsfDefaults();

// The import, export and action messages, as the object suite's first
// function answers them; other codes go to the object messages.
int32_t HandleEpsfMessage(uint32_t code, void* data);

// TM_FILE_PREVIEW: 0 when a preview was drawn, else -1 (the texts are
// filled either way).
int32_t PreviewEpsFile(FilePreviewRecord& record);

// TM_FILE_BY_PATH with its path block.
void ExportByPath(FileByPathRequest& request);

// The object suite's table: published (unless another module has published
// one), put back in place, or swapped for the broker's placeholder while the
// host withdraws the suites.
int32_t PublishEpsfObjectSuite();
int32_t ReplaceEpsfObjectSuite();
int32_t WithdrawEpsfObjectSuite();

}  // namespace lm::postframe
