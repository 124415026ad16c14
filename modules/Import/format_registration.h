// The formats as the host and the kit see them: which filters the kit
// folder holds, the kit's answer to which format a file is, and the import
// file types registered with the host at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "format_table.h"
#include "sdk/procs/files_types.h"

namespace lm::import {

class CLMToolBase;

// True when the kit folder holds the row's filter file.
bool IsFilterInstalled(const FormatEntry& entry);
// The row of the format the kit's type detector finds for the file, or -1;
// on success `filterName` (`size` bytes) holds the kit type table's
// lower-case filter file name, cut to fit.
int32_t FindFormatByType(const char* path, char* filterName, size_t size);
// Throws CToolErrException 701 when `kitFolder` holds no graphics stream
// driver.
void CheckKitDriver(const std::string& kitFolder);
// The start-up work: the visible rows whose filter is installed become the
// host's import file types, in row order; a missing filter is told about
// until the user asks not to be told again.
void RegisterImportTypes(const CLMToolBase& tool);
// Fills the type record for one row and hands it to the host.
void RegisterImportType(const FormatEntry& entry, uint32_t owner, uint32_t formatId);

}  // namespace lm::import
