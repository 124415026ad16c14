// The work behind the import filters' ImportFile and GetFileInfo entries.
#pragma once

#include "filterkit/import_records.h"
#include "filterkit/kit.h"

namespace filterkit::detail {

int32_t ImportFile(int filter, const char* path, ImportRequest* request);
int32_t GetFileInfo(int filter, SetupHandle setup, const char* path, void* info, int32_t size);
ImportRunReport LastImportRun();

}  // namespace filterkit::detail
